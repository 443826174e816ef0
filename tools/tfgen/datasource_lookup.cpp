/*
 * Reads a data source's `lookup`, which lists records page by page and may choose one of them, and
 * writes the code that does it. ReadDataSourceLookup checks the YAML and fills a DataSourceLookup;
 * DataSourceLookupHeader writes the functions List and Choose from it; DataSourceLookupReadLines
 * writes the Read that calls them. The two writers check nothing again, so they rely on the reader
 * having accepted the description. Pairs in `query` and `match` hold the API member first and the
 * attribute's name second, and their order fixes both the generated parameters and the arguments
 * passed to them.
 */
#include "tools/tfgen/forms.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "tools/tfgen/naming.h"
#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/text_lines.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {
namespace {

const std::set<std::string, std::less<>> kLookupKeys = {"list",    "query", "summary", "choose",
                                                          "records", "sort",  "by_id"};
const std::set<std::string, std::less<>> kChooseKeys = {"match", "none", "several"};
// The functions' own parameters, which no filter may be named.
const std::set<std::string, std::less<>> kTaken = {"ctx",    "client", "project", "diags", "listed",
                                                           "kept",   "query",  "c",       "token", "answer",
                                                           "page_query", "ids"};

// `detail` with its placeholders (each of `names`, in braces) made fmt's
// positional arguments, in the order of `names`; nothing when another brace
// stands in it.
std::optional<std::string> Positional(std::string_view detail, const std::vector<std::string_view>& names) {
  // With the names `count` and `ids`, "{count} found: {ids}" becomes "{0} found: {1}". The result
  // is written into the generated code as a fmt format string, where a stray brace or an unknown
  // name would not format.
  std::string out;
  while (!detail.empty()) {
    const char ch = detail.front();
    // Closing braces of placeholders are consumed further down, so one met here has no opening
    // brace.
    if (ch == '}') return std::nullopt;
    if (ch != '{') {
      out += ch;
      detail.remove_prefix(1);
      continue;
    }
    const auto end = detail.find('}');
    if (end == std::string_view::npos) return std::nullopt;
    const auto at = std::ranges::find(names, detail.substr(1, end - 1));
    if (at == names.end()) return std::nullopt;
    // The outer doubled braces are fmt's escapes for literal ones; the inner pair takes the index.
    out += fmt::format("{{{}}}", at - names.begin());
    detail.remove_prefix(end + 1);
  }
  return out;
}

// The summary and detail of the choice's error `n` (`none` or `several`).
std::optional<std::string> ReadError(const YAML::Node& n, std::string_view which,
                                     const std::vector<std::string_view>& placeholders, std::string& summary,
                                     std::string& detail) {
  std::string names;
  for (const auto& p : placeholders) names += fmt::format("{}{{{}}}", names.empty() ? "" : ", ", p);
  const auto refused = [&] {
    return fmt::format("choose: {}: a summary and a detail, whose placeholders are {}", which, names);
  };
  // Size two with both keys present also rules out any third key. The summary may not be empty,
  // while the detail may.
  if (!n || !n.IsMap() || n.size() != 2 || !n["summary"] || !n["detail"] || !n["summary"].IsScalar() ||
      !n["detail"].IsScalar() || n["summary"].Scalar().empty()) {
    return refused();
  }
  // Both outputs are assigned after the last check, so a refusal leaves them untouched.
  auto positional = Positional(n["detail"].Scalar(), placeholders);
  if (!positional) return refused();
  summary = n["summary"].Scalar();
  detail = std::move(*positional);
  return std::nullopt;
}

std::optional<std::string> ReadChoice(const YAML::Node& n, const Resource& r, DataSourceLookup& l) {
  if (!n.IsMap()) return "choose: a mapping of match, none and several";
  if (auto key = UnknownKey(n, kChooseKeys)) return fmt::format("choose: unknown key {:?}", *key);
  const YAML::Node match = n["match"];
  if (!match || !match.IsSequence() || match.size() == 0) return "choose: match lists the attributes a record equals";
  // Each matched attribute becomes a parameter of the generated Choose under its own name, so
  // names in kTaken, such as `kept` or `ids`, would clash with that function's parameters and
  // locals. It must be optional, since an absent text means no filtering by it.
  for (const auto& m : match) {
    const Attribute* a = m.IsScalar() ? TopAttribute(r, m.Scalar()) : nullptr;
    if (!a || a->kind != Kind::kString || !a->optional || !a->api || a->api->member.empty() ||
        kTaken.contains(a->name)) {
      return fmt::format("choose: match: {} is no optional string attribute of the record",
                         m.IsScalar() ? m.Scalar() : "?");
    }
    l.match.emplace_back(a->api->member, a->name);
  }
  const Attribute* id = TopAttribute(r, "id");
  if (!id || !id->api || id->api->member.empty()) return "choose: the record's id attribute (id) names those several";
  l.id_member = id->api->member;
  // The placeholder lists must keep the order of the arguments DataSourceLookupHeader passes: the
  // project for `none`, then the count and the joined ids for `several`.
  if (auto refused = ReadError(n["none"], "none", {"project"}, l.none_summary, l.none_detail)) return refused;
  return ReadError(n["several"], "several", {"count", "ids"}, l.several_summary, l.several_detail);
}

// The parameters of the configured texts, each `const std::optional<std::string>& name`.
std::string TextParameters(const std::vector<std::pair<std::string, std::string>>& texts) {
  // Each parameter begins with a space and ends with a comma, so the text fits between two fixed
  // parameters and an empty list adds nothing. An attribute `name` gives ` const
  // std::optional<std::string>& name,`.
  std::string out;
  for (const auto& [member, name] : texts) out += fmt::format(" const std::optional<std::string>& {},", name);
  return out;
}

}  // namespace

// Needs `r.api` set, with its read, record and hooks already loaded, as the checks depend on them.
// The lookup is built in a local and moved into `api` at the end, so a refused description leaves
// `api.lookup` as it was. Refusals carry no file or key prefix of their own.
std::optional<std::string> ReadDataSourceLookup(const YAML::Node& n, Resource& r) {
  Api& api = *r.api;
  if (!n.IsMap()) return "a mapping of list, query, summary and choose";
  if (auto key = UnknownKey(n, kLookupKeys)) return fmt::format("unknown key {:?}", *key);
  const bool own_read = Hooked(api, "Read");
  if (api.read || api.record.empty()) {
    return "a lookup is the data source's read, or its Read hook's, and names the record";
  }
  DataSourceLookup l;
  if (own_read && (n["records"] || n["sort"] || n["by_id"])) {
    return "records, sort and by_id are of the read the lookup makes: no Read hook";
  }
  // The generated Read fills `model.ProjectId` and lists in it, so the attribute must exist as an
  // optional string. A Read hook finds its project itself and is not held to this.
  if (!own_read) {
    const Attribute* project = TopAttribute(r, "project_id");
    if (!project || project->kind != Kind::kString || !project->optional) {
      return "the read the lookup makes lists in project_id, an optional string attribute";
    }
  }
  // Three cases follow from here: a chosen record, which may also be read by id; the whole list,
  // which needs `records`; and a Read hook, which enters neither branch and so leaves these fields
  // empty.
  if (!own_read && n["choose"]) {
    // The read of the one record chosen, or read by its id.
    if (n["records"] || n["sort"]) return "records and sort are of the read of every record: no choose";
    if (const YAML::Node by_id = n["by_id"]) {
      const Attribute* id = TopAttribute(r, "id");
      if (!by_id.IsMap() || by_id.size() != 2 || !by_id["call"] || !by_id["summary"] || !by_id["call"].IsScalar() ||
          !IsUpperCamelName(by_id["call"].Scalar()) || !by_id["summary"].IsScalar() || by_id["summary"].Scalar().empty()) {
        return "by_id names the call that reads a record by its id and its summary";
      }
      if (!id || id->kind != Kind::kString || !id->optional) return "by_id reads by id, an optional string attribute";
      l.by_id_call = by_id["call"].Scalar();
      l.by_id_summary = by_id["summary"].Scalar();
    }
  } else if (!own_read) {
    // The read the lookup makes: every listed record, sorted, copied as their list.
    if (n["by_id"]) return "by_id is of the read of the one record chosen";
    // Two types are at play: the section's record is the answer that holds `Items`, and `records`
    // names the type of one item. Without it List would have no element type for the generated
    // read.
    if (!n["records"] || !n["records"].IsScalar() || !IsUpperCamelName(n["records"].Scalar())) {
      return "records names the listed record, whose list the section's record is (Items)";
    }
    l.records = n["records"].Scalar();
    if (n["sort"] && (!n["sort"].IsScalar() || !IsUpperCamelName(n["sort"].Scalar()))) {
      return "sort names the records' member they are sorted by (Id)";
    }
    if (n["sort"]) l.sort = n["sort"].Scalar();
  }
  if (!n["list"] || !n["list"].IsScalar() || !IsUpperCamelName(n["list"].Scalar())) {
    return "list names the call that lists the records (ListThings)";
  }
  l.list = n["list"].Scalar();
  if (!n["summary"] || !n["summary"].IsScalar() || n["summary"].Scalar().empty()) {
    return "summary is the failed walk's error summary";
  }
  l.summary = n["summary"].Scalar();
  // The scalar `given` makes List take the call's whole parameter struct instead of one optional
  // text per filter. Another scalar falls to the next branch and is refused as no mapping.
  if (const YAML::Node query = n["query"]; query && query.IsScalar() && query.Scalar() == "given") {
    // The parameters the area's Read hook builds, sent whole.
    if (!own_read) return "query: given is of a Read hook's lookup, which builds the call's parameters";
    l.query_given = true;
  } else if (query) {
    if (!query.IsMap()) return "query is a mapping of the call's parameters to attributes, or given";
    for (const auto& kv : query) {
      const std::string member = kv.first.Scalar();
      const Attribute* a = kv.second.IsScalar() ? TopAttribute(r, kv.second.Scalar()) : nullptr;
      // The attribute's name becomes a parameter of List, hence the check against kTaken, and is
      // tested there for a value, hence optional.
      if (!IsUpperCamelName(member) || !a || a->kind != Kind::kString || !a->optional || kTaken.contains(a->name)) {
        return fmt::format("query: {} names a member of the call's parameters (Domain) and an optional string "
                           "attribute",
                           member);
      }
      l.query.emplace_back(member, a->name);
    }
  }
  // Read for a Read hook's lookup as well, which then gets a Choose in the header to call.
  if (const YAML::Node choose = n["choose"]) {
    if (auto refused = ReadChoice(choose, r, l)) return refused;
  }
  api.lookup = std::move(l);
  return std::nullopt;
}

std::string DataSourceLookupHeader(const Resource& r, const std::string& origin) {
  const Api& api = *r.api;
  const DataSourceLookup& l = *api.lookup;
  const std::string guard = GeneratedGuard(r.module, "_LOOKUP_H_");
  // `records` is set when the read copies the whole list; otherwise the section's record is itself
  // the listed item.
  const std::string record = "::gen::" + (l.records.empty() ? api.record : l.records);
  std::string o;
  const auto line = LineTo(o);
  line(GeneratedLine(origin));
  line(fmt::format("#ifndef {}", guard));
  line(fmt::format("#define {}", guard));
  line();
  for (const char* h : {"algorithm", "iterator", "optional", "string", "string_view", "utility", "vector"}) {
    line(fmt::format("#include <{}>", h));
  }
  line();
  line("#include <fmt/format.h>");
  line();
  line(fmt::format("#include \"api/gen/{}.api.gen.h\"", api.file));
  line(fmt::format("#include \"api/gen/{}.gen.h\"", api.file));
  line("#include \"base/context.h\"");
  line("#include \"base/text.h\"");
  line("#include \"framework/diag/diagnostics.h\"");
  line("#include \"internal/resources/common/client_api.h\"");
  line("#include \"internal/velmoraclient/poll.h\"");
  line();
  line(fmt::format("namespace {} {{", r.module));
  line();
  if (l.query_given) {
    line("// Every record of `project` the platform lists for `query`, across all");
    // The `{:?}` format quotes and escapes the summary, so a newline in it cannot end the
    // generated comment early.
    line(fmt::format("// pages, in page order. A failed walk adds {:?} and gives nothing.", l.summary));
  } else {
    line("// Every record of `project` the platform lists for the filters (each sent");
    line(fmt::format("// only when given), across all pages, in page order. A failed walk adds {:?}", l.summary));
    line("// and gives nothing.");
  }
  line(fmt::format("inline std::vector<{}> List(const base::Context& ctx, const common::clientAPI& client,", record));
  // Built in either case but used only with `query: given`; otherwise the filters' parameters take
  // its place between the project and the diagnostics.
  const std::string given = fmt::format(" const ::gen::{}Params& query,", l.list);
  line(fmt::format("                            std::string_view project,{} tf::diag::Diagnostics& diags) {{",
                   l.query_given ? given : TextParameters(l.query)));
  if (!l.query_given) line(fmt::format("  ::gen::{}Params query;", l.list));
  // A query entry `Domain: domain` gives `if (domain) query.Domain.emplace(*domain);`, so a filter
  // without a value stays out of the request.
  for (const auto& [member, name] : l.query) line(fmt::format("  if ({1}) query.{0}.emplace(*{1});", member, name));
  line("  auto listed = velmoraclient::WalkPages(");
  line("      ctx, [&](const base::Context& c,");
  line(fmt::format(
      "               const std::optional<std::string>& token) -> base::Result<velmoraclient::Page<{}>> {{", record));
  // Each page starts from a fresh copy of the query, so the filters stay the same through the walk
  // and just the token changes.
  line(fmt::format("        ::gen::{}Params page_query = query;", l.list));
  line("        page_query.PageToken = token;");
  line(fmt::format("        auto answer = client.{}->{}WithResponse(c, project, &page_query);", api.file, l.list));
  // Two failures end the walk: a call that gave no answer, and an answer without a JSON200 body,
  // which becomes an HTTP error from its status and body.
  line("        if (!answer) return std::unexpected(answer.error());");
  line("        if (!answer->JSON200) return std::unexpected(client.HTTPError(answer->StatusCode(), answer->Body));");
  line(fmt::format("        return velmoraclient::Page<{}>{{.Items = std::move(answer->JSON200->Items),", record));
  line("                                        .NextPageToken = std::move(answer->JSON200->NextPageToken)};");
  line("      });");
  line("  if (!listed) {");
  line(fmt::format("    diags.AddError({}, listed.error().Text());", CppString(l.summary)));
  line("    return {};");
  line("  }");
  line(fmt::format("  return std::vector<{}>(std::make_move_iterator(listed->begin()),", record));
  line("                  std::make_move_iterator(listed->end()));");
  line("}");
  // `match` is empty exactly when the description has no `choose`, as ReadChoice refuses an empty
  // list; the header then holds List alone.
  if (!l.match.empty()) {
    line();
    line("// A record's text, an absent one counting as \"\".");
    line("inline std::string_view MatchedText(const std::string& text) { return text; }");
    line("inline std::string_view MatchedText(const std::optional<std::string>& text) {");
    line("  return text ? std::string_view(*text) : std::string_view();");
    line("}");
    line();
    line("// Of `listed`, the one whose texts equal the given ones (an absent one keeps");
    line(fmt::format("// all). None or several add {:?} or {:?}", l.none_summary, l.several_summary));
    line("// and give nothing.");
    line(fmt::format("inline std::optional<{}> Choose(std::vector<{}> listed,{} std::string_view project,", record,
                     record, TextParameters(l.match)));
    line("                                tf::diag::Diagnostics& diags) {");
    line(fmt::format("  std::vector<{}> kept;", record));
    line("  for (auto& c : listed) {");
    std::string kept;
    for (const auto& [member, name] : l.match) {
      // Two matches, `name` and `area`, give `(!name || MatchedText(c.Name) == *name) && (!area ||
      // MatchedText(c.Area) == *area)` when the members are `Name` and `Area`. With no text
      // configured each record passes, so a project holding a single record still resolves to it.
      kept += fmt::format("{0}(!{2} || MatchedText(c.{1}) == *{2})", kept.empty() ? "" : " && ", member, name);
    }
    line(fmt::format("    if ({}) kept.push_back(std::move(c));", kept));
    line("  }");
    line("  if (kept.empty()) {");
    // The detail was made positional when it was read, so it is emitted as the format string
    // itself, with the project as argument 0.
    line(fmt::format("    diags.AddError({}, fmt::format({}, project));", CppString(l.none_summary),
                     CppString(l.none_detail)));
    line("    return std::nullopt;");
    line("  }");
    line("  if (kept.size() > 1) {");
    line("    std::vector<std::string> ids;");
    line(fmt::format("    for (const auto& c : kept) ids.push_back(c.{});", l.id_member));
    // Sorted so that the error reads the same whatever order the platform lists the records in.
    line("    std::sort(ids.begin(), ids.end());");
    line(fmt::format("    diags.AddError({}, fmt::format({}, kept.size(), base::Join(ids, \", \")));",
                     CppString(l.several_summary), CppString(l.several_detail)));
    line("    return std::nullopt;");
    line("  }");
    line("  return std::move(kept.front());");
    line("}");
  }
  line();
  line(fmt::format("}}  // namespace {}", r.module));
  line();
  line(fmt::format("#endif  // {}", guard));
  return o;
}

// Gives the Read member that DataSourceUnit places inside Shape, for a lookup without a Read hook.
// It calls the generated List and, with a `choose`, Choose, so its arguments must line up with the
// parameters DataSourceLookupHeader writes.
std::string DataSourceLookupReadLines(const Resource& r) {
  const Api& api = *r.api;
  const DataSourceLookup& l = *api.lookup;
  std::string o;
  const auto line = LineTo(o);
  line("  static void Read(const common::clientAPI& client, const base::Context& ctx, Model& model,");
  line("                   tf::datasource::ReadResponse& resp) {");
  // The project is settled first because the calls below take it from the model; an error here
  // ends the read before any request.
  line("    projectscope::Fill(&model.ProjectId, client.DefaultProject(), resp.diagnostics);");
  line("    if (resp.diagnostics.HasError()) return;");
  // Turns the pairs into arguments in the order TextParameters declares them. TopAttribute is
  // dereferenced directly, as the reader accepted only names it finds.
  const auto texts = [&](const std::vector<std::pair<std::string, std::string>>& of) {
    std::string out;
    for (const auto& [member, name] : of) {
      out += fmt::format(", common::OptionalString(model.{})", TopAttribute(r, name)->field);
    }
    return out;
  };
  const std::string* listed_hook = HookNamed(api, "Listed");
  if (!l.match.empty()) {
    // One record: read by its id when one is configured, else chosen.
    const std::string id = TopAttribute(r, "id")->field;
    line("    const std::string project = model.ProjectId.ValueString();");
    line(fmt::format("    std::optional<::gen::{}> found;", api.record));
    // Grows to six spaces when the listing sits in the else branch of the read by id, so the same
    // four lines serve both layouts.
    std::string indent = "    ";
    if (!l.by_id_call.empty()) {
      // An id that is unknown or an empty string counts as not configured and falls through to the
      // listing. When it is used, the filters and the choice are skipped altogether.
      line(fmt::format("    if (tf::types::Known(model.{0}) && !model.{0}.ValueString().empty()) {{", id));
      line(fmt::format("      auto answer = client.{}->{}WithResponse(ctx, project, model.{}.ValueString());", api.file,
                       l.by_id_call, id));
      line(fmt::format("      const auto* got = common::Record(client, answer, {}, resp.diagnostics);",
                       CppString(l.by_id_summary)));
      line("      if (!got) return;");
      // `got` points to a const record, so it is copied; the Listed hook below can then change
      // `found`.
      line("      found = *got;");
      line("    } else {");
      indent = "      ";
    }
    line(fmt::format("{}auto listed = List(ctx, client, project{}, resp.diagnostics);", indent, texts(l.query)));
    line(fmt::format("{}if (resp.diagnostics.HasError()) return;", indent));
    line(fmt::format("{}found = Choose(std::move(listed){}, project, resp.diagnostics);", indent, texts(l.match)));
    // Choose has already added its own error by then, so the generated read just stops.
    line(fmt::format("{}if (!found) return;", indent));
    if (!l.by_id_call.empty()) line("    }");
    // Runs on the record however it was found, by id or by choice, and before Sync, so the state
    // shows what the hook changed.
    if (listed_hook) line(fmt::format("    ::{}(*found);", *listed_hook));
    // The record is copied into an empty model, whose state is written
    // whatever the copy reports.
    line("    Model out;");
    line(fmt::format("    ::{}::Sync(out, *found, resp.diagnostics);", r.module));
    line("    resp.diagnostics.Append(resp.state.Set(out));");
    line("  }");
    return o;
  }
  line(fmt::format("    auto listed = List(ctx, client, model.ProjectId.ValueString(){}, resp.diagnostics);",
                   texts(l.query)));
  line("    if (resp.diagnostics.HasError()) return;");
  // Without `sort` the records keep the platform's page order. std::sort is not stable, so records
  // with equal keys may land in any order; a member that is unique gives a steady state.
  if (!l.sort.empty()) {
    line(fmt::format(
        "    std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) {{ return a.{0} < b.{0}; }});",
        l.sort));
  }
  // Follows the sort, so a change the hook makes to the sorted member does not move the record.
  if (listed_hook) line(fmt::format("    for (auto& c : listed) ::{}(c);", *listed_hook));
  // The sorted items are put back into the section's record, because Sync copies that type and not
  // a bare vector.
  line(fmt::format("    ::gen::{} all;", api.record));
  line("    all.Items = std::move(listed);");
  // Unlike the single record above, this copies onto the configured model, and an error from Sync
  // stops the read before the state is written.
  line(fmt::format("    ::{}::Sync(model, all, resp.diagnostics);", r.module));
  line("    if (resp.diagnostics.HasError()) return;");
  line("    resp.diagnostics.Append(resp.state.Set(model));");
  line("  }");
  return o;
}

}  // namespace tfgen
