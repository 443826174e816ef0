/*
 * Turns the listing form of a read into an ApiListing and later into the text of a header.
 * ListsRead recognises the form, ReadListing checks it against the resource and stores it, and
 * ListingHeader renders it as a find function and a frame derived from Frame. The attributes and
 * the section's record, area and hooks must be loaded before ReadListing runs, and ListingHeader
 * needs the stored listing.
 */
#include "tools/tfgen/forms.h"

#include <set>

#include <fmt/format.h>

#include "tools/tfgen/naming.h"
#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/text_lines.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {
namespace {

// The key set is closed, so a misspelt key is refused instead of being silently ignored.
const std::set<std::string> kListingKeys = {"list", "path", "pages", "match", "missing", "summary"};

std::string ListingGuard(const Resource& r) { return GeneratedGuard(r.module, "_LISTING_H_"); }

}  // namespace

// The map test has to come before the lookup, because yaml-cpp throws when a scalar is indexed by
// key.
bool ListsRead(const YAML::Node& read) { return read && read.IsMap() && read["list"]; }

// Fills a local ApiListing and moves it into the resource as the last step, so a refusal leaves
// api.listing as it was. Returns nullopt on success.
std::optional<std::string> ReadListing(const YAML::Node& n, Resource& r) {
  Api& api = *r.api;
  if (auto key = UnknownKey(n, kListingKeys)) {
    return fmt::format("unknown key {:?} of a read that walks a listing", *key);
  }
  ApiListing l;
  // A missing key and a value that is not a scalar both read as empty, so list: [a] gets the same
  // refusal as no list at all.
  auto text = [&](const char* key) -> std::string {
    const YAML::Node v = n[key];
    return v && v.IsScalar() ? v.Scalar() : std::string();
  };
  l.call = text("list");
  l.summary = text("summary");
  if (l.call.empty() || l.summary.empty()) return "name the list call and the summary";
  if (api.record.empty()) return "the listing's member is the record: name it";
  if (api.area.empty()) return "a read that walks a listing is of a resource's unit: name its area";
  if (Hooked(api, "Get") || Hooked(api, "Found")) return "a read that walks a listing takes no Get or Found hook";
  if (Hooked(api, "Find")) return "a read that walks a listing takes no Find hook: the walk is its find";
  // The path is optional. Its order is kept because the entries become the call's arguments:
  // parent_id, a string, is stored as "ParentId.ValueString()".
  if (const YAML::Node path = n["path"]) {
    if (!path.IsSequence()) return "path lists attributes";
    for (const auto& p : path) {
      const Attribute* a = TopAttribute(r, p.Scalar());
      if (a == nullptr) return fmt::format("path: no attribute {:?}", p.Scalar());
      if (a->kind == Kind::kString) {
        l.path.push_back(a->field + ".ValueString()");
      } else if (a->kind == Kind::kInt64) {
        l.path.push_back(a->field + ".ValueInt64()");
      } else {
        return fmt::format("path: {} is not a string or an int64", a->name);
      }
    }
  }
  // Compared as text, so other YAML spellings such as yes or True are refused.
  if (const YAML::Node pages = n["pages"]) {
    if (!pages.IsScalar() || (pages.Scalar() != "true" && pages.Scalar() != "false")) return "pages is true or false";
    l.pages = pages.Scalar() == "true";
  }
  // At least one match is required, since the generated predicate would otherwise return no
  // condition.
  const YAML::Node match = n["match"];
  if (!match || !match.IsSequence() || match.size() == 0) return "match lists the attributes a member must equal";
  for (const auto& m : match) {
    const Attribute* a = TopAttribute(r, m.Scalar());
    if (a == nullptr) return fmt::format("match: no attribute {:?}", m.Scalar());
    // Strings are required because the predicate reads ValueString() and the listed create wraps
    // the same member in a StringValue.
    if (a->kind != Kind::kString) return fmt::format("match: {} is not a string", a->name);
    // The member's field is the attribute's API field, or named as the
    // model's when the attribute maps onto none.
    l.match.emplace_back(a->api ? a->api->member : a->field, a->field + ".ValueString()");
  }
  // Has no default: leaving it out is refused too. The stored text is the enumerator name that the
  // header writes after common::ListMissing::.
  const std::string missing = text("missing");
  if (missing == "gone") {
    l.missing = "kGone";
  } else if (missing == "error") {
    l.missing = "kError";
  } else {
    return "missing is gone or error: what a 404 of the listing is";
  }
  api.listing = std::move(l);
  return std::nullopt;
}

// Requires r.api and its listing to be set, as both are dereferenced at once.
std::string ListingHeader(const Resource& r, const std::string& origin) {
  const Api& api = *r.api;
  const ApiListing& l = *api.listing;
  const std::string model = r.camel + "Model";
  std::string o;
  auto line = LineTo(o);
  // Each argument carries its own leading comma, so an empty path leaves the call as (ctx) and one
  // entry gives (ctx, m.ParentId.ValueString()).
  std::string path;
  for (const auto& p : l.path) path += fmt::format(", m.{}", p);
  std::string matches;
  // All matches must hold together: two entries give item.TargetId == m.TargetId.ValueString() &&
  // item.Id == m.Id.ValueString().
  for (const auto& [member, value] : l.match) {
    matches += fmt::format("{}item.{} == m.{}", matches.empty() ? "" : " && ", member, value);
  }
  line(GeneratedLine(origin));
  line(fmt::format("#ifndef {}", ListingGuard(r)));
  line(fmt::format("#define {}", ListingGuard(r)));
  line();
  line("#include <optional>");
  line("#include <string>");
  line();
  line("#include \"base/context.h\"");
  line(fmt::format("#include \"codegen/generated/{}_api.h\"", r.module));
  line("#include \"internal/resources/common/listed.h\"");
  line("#include \"internal/resources/common/resource_frame.h\"");
  line();
  line(fmt::format("namespace {} {{", r.module));
  line();
  line(fmt::format("// The member of the {} listing{} that `m` names; nullopt when it lists none{}.", l.call,
                   l.pages ? ", every page of it," : "",
                   l.missing == "kGone" ? " or answers 404" : " (a 404 is the listing's error)"));
  line("template <class Client>");
  line(fmt::format("auto FindListedMember(const Client& client, const base::Context& ctx, const {}& m) {{", model));
  // The paged form hands FindPaged a function that makes the request for a given token, while the
  // unpaged form makes its one request right in the argument list.
  if (l.pages) {
    line(fmt::format("  return common::FindPaged(ctx, client, common::ListMissing::{},", l.missing));
    line("      [&](const base::Context& c, const std::optional<std::string>& token) {");
    line(fmt::format("        ::gen::{}Params params;", l.call));
    line("        params.PageToken = token;");
    line(fmt::format("        return client.{}->{}WithResponse(c{}, &params);", api.file, l.call, path));
    line("      },");
  } else {
    line(fmt::format("  return common::FindListed(client, client.{}->{}WithResponse(ctx{}),", api.file, l.call, path));
    line(fmt::format("      common::ListMissing::{},", l.missing));
  }
  line(fmt::format("      [&](const ::gen::{}& item) {{ return {}; }});", api.record, matches));
  line("}");
  line();
  line("// The Frame with its read: the object among its parent's listing.");
  line("struct ListedFrame : Frame {");
  line(fmt::format("  static constexpr const char* kRead = {};", CppString(l.summary)));
  line("  static auto Find(const common::frameTools& t, const base::Context& ctx, const Model& m) {");
  line("    return FindListedMember(t.client, ctx, m);");
  line("  }");
  // Gives an empty string when the create does not settle in the listing, so it is appended
  // directly; passing it through line would leave a blank line in the struct.
  o += ListedCreateLines(r);
  line("};");
  line();
  line(fmt::format("}}  // namespace {}", r.module));
  line();
  line(fmt::format("#endif  // {}", ListingGuard(r)));
  return o;
}

}  // namespace tfgen
