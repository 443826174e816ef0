/*
 * Writes the C++ header that ties a resource's model to its API records: a Sync that copies an
 * answer into the model, a function per call body that fills it from the plan, and a Frame struct
 * naming the steps. ApiHeader drives it and needs r.api to be set; it appends the parts in order,
 * with the texts of the Forms() table in between. Nested attributes go through NestedRead and
 * NestedSend, which recurse through r.pairs and collect lines. The two functions at the end reuse
 * that recursion for a single attribute.
 */
#include "tools/tfgen/api_emitter.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "tools/tfgen/call_args.h"
#include "tools/tfgen/forms.h"
#include "tools/tfgen/import.h"
#include "tools/tfgen/keys.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/rules.h"
#include "tools/tfgen/text_lines.h"
#include "tools/tfgen/unit_emitter.h"

namespace tfgen {
namespace {

std::string ApiGuard(const Resource& r) { return GeneratedGuard(r.module, "_API_H_"); }

// The rule `a` is sent in `body` by, or none.
const std::string* SendRuleIn(const Attribute& a, const ApiBody& body) {
  // `sends` pairs a body's name with a rule, so an attribute may go into the create body by one
  // rule and be missing from the update body. The pointer returned leads into `a`.
  if (!a.api) return nullptr;
  for (const auto& [name, rule] : a.api->sends) {
    if (name == body.name) return &rule;
  }
  return nullptr;
}

// A rule told what the answer is to (a read or a write), and the argument
// it takes ("to, ", else "").
bool ReadByAnswer(const std::string& read) {
  return read == "kKeptAfterWrite" || read == "kKeptOrEmpty" || read == "kGivenAfterWrite";
}
// The comma and space belong to the argument, so it can stand directly before `diags` in the
// format strings: `to, diags` for kKeptAfterWrite, plain `diags` for kAsAnswered.
std::string ToArgument(const std::string& read) { return ReadByAnswer(read) ? "to, " : ""; }

// True when an attribute (or a member, however deep) is read by a rule
// told what the answer is to: the copy then takes it (SyncAnswer).
bool ReadsByAnswer(const Resource& r, const std::vector<Attribute>& attributes) {
  // One hit at any depth is enough, since the whole copy then needs the `to` parameter, which the
  // nested lambdas capture. An attribute without `api` is passed over together with its members.
  for (const auto& a : attributes) {
    if (a.api && (ReadByAnswer(a.api->read) || a.api->json_members)) return true;
    if (a.api && a.pair >= 0 && ReadsByAnswer(r, r.pairs[static_cast<std::size_t>(a.pair)].members)) return true;
  }
  return false;
}

// A nested attribute's state, element by element: each member by its own
// rule against the held element, a member without one as held; a member
// nested in turn the same way, one level deeper (its names suffixed by the
// depth, so that no lambda's names hide another's).
void NestedRead(const Resource& r, const Attribute& a, const std::string& held, const std::string& got, int depth,
                const std::string& indent, std::vector<std::string>& out, const std::string& tail) {
  // The caller must pass a nested attribute, as its `pair` is the index here. The first line gets
  // no indent because the caller puts text before it, and `tail` ends the last one: `;` for a
  // statement, or closing braces when the call is itself a member's value.
  const Pair& pair = r.pairs[static_cast<std::size_t>(a.pair)];
  const std::string value = pair.name + "Value";
  const std::string d = depth == 0 ? "" : std::to_string(depth);
  // Depth 0 gives h and e, depth 1 gives h1 and e1: the call for a member Options takes h.Options
  // and e.Options from the outer lambda, and its own lambda names its parameters h1 and e1.
  const std::string h = "h" + d, e = "e" + d;
  out.push_back(fmt::format("common::fields::ReadObjects<common::fields::ReadRule::{}, {}>(", a.api->read, value));
  out.push_back(fmt::format("{}    {}, {},", indent, held, got));
  out.push_back(fmt::format("{}    [&](const {}& {}, const auto& {}) {{", indent, value, h, e));
  for (auto& l : HeldObjectGuards(pair, value, e, indent)) out.push_back(std::move(l));
  out.push_back(fmt::format("{}      return New{}({}::AttributeTypes(),", indent, value, value));
  for (std::size_t i = 0; i < pair.members.size(); ++i) {
    const Attribute& m = pair.members[i];
    // The first member also opens the list and the last also closes it: two members give `{{"a",
    // ...},` and ` {"b", ...}},`, and a single one gets both, `{{"a", ...}},`.
    const std::string open = i == 0 ? "{{" : " {";
    const std::string close = i + 1 == pair.members.size() ? "}}," : "},";
    const std::string lead = fmt::format("{}          {}\"{}\", ", indent, open, m.name);
    if (m.api && !m.api->read.empty() && IsNested(m.kind)) {
      std::vector<std::string> inner;
      NestedRead(r, m, fmt::format("{}.{}", h, m.field), fmt::format("{}.{}", e, m.api->member), depth + 1,
                 indent + "          ", inner, close);
      out.push_back(lead + inner.front());
      out.insert(out.end(), inner.begin() + 1, inner.end());
    } else if (m.api && !m.api->read.empty()) {
      out.push_back(fmt::format("{}common::fields::Read<common::fields::ReadRule::{}>({}.{}, {}.{}, {}diags){}", lead,
                                m.api->read, h, m.field, e, m.api->member, ToArgument(m.api->read), close));
    } else {
      out.push_back(fmt::format("{}{}.{}{}", lead, h, m.field, close));
    }
  }
  out.push_back(fmt::format("{}          diags);", indent));
  out.push_back(fmt::format("{}    }},", indent));
  out.push_back(fmt::format("{}    diags){}", indent, tail));
}

// KeptByCall gives the text that goes around the read. Its opening part joins the assignment's
// first line, but the closing part must follow the last line of a call that spans many, so it
// travels as the tail together with the semicolon.
template <typename Line>
void EmitNestedRead(const Resource& r, const Attribute& a, Line& line) {
  std::vector<std::string> out;
  const auto [kept_open, kept_close] = KeptByCall(a);
  NestedRead(r, a, "m." + a.field, "r." + a.api->member, 0, "  ", out, kept_close + ";");
  line(fmt::format("  m.{} = {}{}", a.field, kept_open, out.front()));
  for (std::size_t i = 1; i < out.size(); ++i) line(out[i]);
}

// A nested attribute into a body: each member that the body sends, by its
// own rule; a member nested in turn the same way, one level deeper.
void NestedSend(const Resource& r, const Attribute& a, const ApiBody& body, const std::string& rule,
                const std::string& planned, const std::string& into, int depth, const std::string& indent,
                std::vector<std::string>& out) {
  const Pair& pair = r.pairs[static_cast<std::size_t>(a.pair)];
  const std::string value = pair.name + "Value";
  const std::string d = depth == 0 ? "" : std::to_string(depth);
  const std::string p = "p" + d, o = "o" + d;
  out.push_back(fmt::format("{}common::fields::SendObjects<common::fields::SendRule::{}, {}>(", indent, rule, value));
  out.push_back(fmt::format("{}    {}, {},", indent, planned, into));
  out.push_back(fmt::format("{}    [&](const {}& {}, auto& {}) {{", indent, value, p, o));
  // Stays false when this body sends none of the members; the lambda would then not use its two
  // parameters, and the `(void)` line below marks them as used.
  bool any = false;
  for (const auto& m : pair.members) {
    const std::string* member_rule = m.api ? SendRuleIn(m, body) : nullptr;
    if (member_rule == nullptr) continue;
    any = true;
    if (IsNested(m.kind)) {
      NestedSend(r, m, body, *member_rule, fmt::format("{}.{}", p, m.field), fmt::format("{}.{}", o, m.api->member),
                 depth + 1, indent + "      ", out);
      continue;
    }
    // The planned value fills the prior's place too, as the lambda has no prior element at hand:
    // `(p.Names, p.Names, o.Names, diags)`.
    out.push_back(fmt::format("{}      common::fields::Send<common::fields::SendRule::{}>({}.{}, {}.{}, {}.{}, diags);",
                              indent, *member_rule, p, m.field, p, m.field, o, m.api->member));
  }
  if (!any) out.push_back(fmt::format("{}      (void){}, (void){};", indent, p, o));
  out.push_back(fmt::format("{}    }},", indent));
  // An element of an outer list has no index here to place an error at.
  if (depth == 0) {
    // The element's noun: the attribute's name without its plural "s".
    const std::string noun = a.name.ends_with('s') ? a.name.substr(0, a.name.size() - 1) : a.name;
    out.push_back(fmt::format("{}    diags, tf::tftypes::AttributePath().WithAttributeName({}), {});", indent,
                              CppString(a.name), CppString(noun)));
  } else {
    out.push_back(fmt::format("{}    diags);", indent));
  }
}

// A nested attribute is sent from the plan alone. Even a body that takes the prior state hands
// none of it on here, so a member's rule gets no prior value.
template <typename Line>
void EmitNestedSend(const Resource& r, const Attribute& a, const ApiBody& body, const std::string& rule, Line& line) {
  std::vector<std::string> out;
  NestedSend(r, a, body, rule, "plan." + a.field, "body." + a.api->member, 0, "  ", out);
  for (const auto& l : out) line(l);
}

// The steps the description names, as a struct a shape of
// common::resourceFrame derives from.
template <typename Line>
void EmitFrame(const Resource& r, Line& line) {
  const Api& api = *r.api;
  const std::string model = r.camel + "Model";
  line();
  line("// The frame's steps as the description names them: the shape of a resource on");
  line("// common::resourceFrame derives from it and adds, or hides, what is its own.");
  line("struct Frame {");
  line(fmt::format("  using Model = {};", model));
  // substr(7) cuts off the seven letters of the prefix: velmora_thing leaves _thing, with its
  // underscore. A name shorter than seven characters would throw, so the type name must carry that
  // prefix.
  line(fmt::format("  static constexpr const char* kTypeSuffix = {};", CppString(r.type_name.substr(7))));
  if (!api.plan_rules.empty()) {
    for (const std::string& l : PlanRulesSchema(r)) line(l);
  } else if (!Hooked(api, "Schema")) {
    line(fmt::format("  static constexpr auto Schema = {};", r.schema_function));
  }
  // A hook for Sync, or for SyncAnswer, which AnswerSyncLines turns into all three copies, takes
  // this place; writing the alias as well would declare Sync twice.
  if (!api.record.empty() && !Hooked(api, "Sync") && !Hooked(api, "SyncAnswer")) {
    // Named from the global namespace because a bare Sync inside its own initializer would be the
    // member being declared, not the module's function.
    line(fmt::format("  static constexpr auto Sync = ::{}::Sync;", r.module));
    // The answer to a create or an update keeps what it leaves out.
    if (ReadsByAnswer(r, r.attributes)) {
      for (const char* step : {"SyncCreated", "SyncUpdated"}) {
        if (Hooked(api, step)) continue;
        line(fmt::format("  static void {}(Model& m, const ::gen::{}& r, tf::diag::Diagnostics& diags) {{", step,
                         api.record));
        line(fmt::format("    ::{}::SyncAnswer(m, r, common::AnswerTo::kWrite, diags);", r.module));
        line("  }");
      }
    }
  }
  // The steps and the forms that write into the frame, in the table's order.
  for (const Form& form : Forms()) {
    if (form.frame) EachLine(form.frame(r), line);
  }
  EachLine(HookLines(api), line);
  line("};");
}

}  // namespace

std::string ApiHeader(const Resource& r, const std::string& origin) {
  const Api& api = *r.api;
  const std::string& ns = r.module;
  const std::string model = r.camel + "Model";
  std::string o;
  auto line = LineTo(o);
  line(GeneratedLine(origin));
  line(fmt::format("#ifndef {}", ApiGuard(r)));
  line(fmt::format("#define {}", ApiGuard(r)));
  line();
  const bool calls = api.read || api.del || api.update || api.create;
  if (!api.import_parts.empty()) line("#include <array>");
  if (!api.import_parts.empty()) line();
  if (calls) line(fmt::format("#include \"api/gen/{}.api.gen.h\"", api.file));
  // The answers' records, which a caller of the steps reads.
  if (calls) line(fmt::format("#include \"api/gen/{}.gen.h\"", api.file));
  if (api.update) line("#include \"base/error.h\"");
  line(fmt::format("#include \"api/gen/{}.models.gen.h\"", api.file));
  line(fmt::format("#include \"codegen/generated/{}.h\"", r.module));
  line("#include \"framework/diag/diagnostics.h\"");
  line("#include \"internal/resources/common/api_fields.h\"");
  if (std::ranges::any_of(r.attributes, [](const Attribute& a) { return a.api && a.api->json_members; })) {
    line("#include \"internal/resources/common/json_text.h\"");
  }
  for (const Form& form : Forms()) {
    if (!form.includes) continue;
    for (const auto& h : form.includes(r)) line(fmt::format("#include \"{}\"", h));
  }
  for (const auto& h : api.includes) line(fmt::format("#include \"{}\"", h));
  line();
  line(fmt::format("namespace {} {{", ns));
  if (!api.record.empty()) {
    line();
    // Decides the copy's shape. With such a rule the work goes into SyncAnswer, which takes `to`,
    // and Sync becomes a wrapper that passes kRead; otherwise Sync does the work itself. Either
    // way the module has a Sync of the same signature for the frame to point at.
    const bool answers = ReadsByAnswer(r, r.attributes);
    if (answers) {
      line(fmt::format("// The state of every attribute the answer carries, from gen::{}, after a read or a write.",
                       api.record));
      line(fmt::format("inline void SyncAnswer({}& m, const ::gen::{}& r, common::AnswerTo to, "
                       "tf::diag::Diagnostics& diags) {{",
                       model, api.record));
    } else {
      line(fmt::format("// The state of every attribute the answer carries, from gen::{}.", api.record));
      line(fmt::format("inline void Sync({}& m, const ::gen::{}& r, tf::diag::Diagnostics& diags) {{", model,
                       api.record));
    }
    bool any = false;
    for (const auto& a : r.attributes) {
      // Nothing is copied from the answer for these: the model's own value is settled in place by
      // FalseIfUnset or NullIfUnknown, and the read rule is not looked at.
      if (a.api && a.api->unanswered) {
        any = true;
        line(fmt::format("  common::{}(m.{});", a.api->unanswered_false ? "FalseIfUnset" : "NullIfUnknown", a.field));
        continue;
      }
      if (!a.api || a.api->read.empty()) continue;
      any = true;
      if (IsNested(a.kind)) {
        EmitNestedRead(r, a, line);
        continue;
      }
      if (auto json = JSONReadLine(a)) {
        line(*json);
        continue;
      }
      const auto [kept_open, kept_close] = KeptByCall(a);
      // For a field and member Note with kKeptAfterWrite and no text from KeptByCall, the
      // arguments come out as `(m.Note, r.Note, to, diags)`: the held value goes in first and is
      // then overwritten by the result.
      line(fmt::format("  m.{0} = {4}common::fields::Read<common::fields::ReadRule::{1}>(m.{0}, r.{2}, {3}diags){5};",
                       a.field, a.api->read, a.api->member, ToArgument(a.api->read), kept_open, kept_close));
    }
    // Lines the copy ends with, each ending in a newline; the first of them
    // uses the answer and the diagnostics.
    const auto copy_lines = [&](const std::string& text) {
      if (text.empty()) return;
      // Only r and diags are marked as used, because the form's lines are expected to use m.
      // Setting `any` keeps this to the first form with text and stops the marking for an empty
      // copy below.
      if (!any) line("  (void)r, (void)diags;");
      any = true;
      EachLine(text, line);
    };
    for (const Form& form : Forms()) {
      if (form.sync) copy_lines(form.sync(r));
    }
    if (!any) line("  (void)m, (void)r, (void)diags;");
    line("}");
    if (answers) {
      line();
      line("// The state after a read.");
      line(fmt::format("inline void Sync({}& m, const ::gen::{}& r, tf::diag::Diagnostics& diags) {{", model,
                       api.record));
      // Written after SyncAnswer because the generated header must declare a function before
      // another one calls it.
      line("  SyncAnswer(m, r, common::AnswerTo::kRead, diags);");
      line("}");
    }
  }
  for (const auto& body : api.bodies) {
    line();
    line(fmt::format("// The {} call's body, gen::{}, from the plan{}.", body.name, body.type,
                     body.with_prior ? " and the prior state" : ""));
    if (body.with_prior) {
      line(fmt::format("inline ::gen::{} {}(const {}& plan, const {}& prior, tf::diag::Diagnostics& diags) {{",
                       body.type, body.function, model, model));
    } else {
      line(fmt::format("inline ::gen::{} {}(const {}& plan, tf::diag::Diagnostics& diags) {{", body.type,
                       body.function, model));
    }
    line(fmt::format("  ::gen::{} body;", body.type));
    bool any = false;
    for (const auto& a : r.attributes) {
      const std::string* rule = SendRuleIn(a, body);
      if (rule == nullptr) continue;
      any = true;
      if (IsNested(a.kind)) {
        EmitNestedSend(r, a, body, *rule, line);
        continue;
      }
      if (const auto json = JSONSendLines(a); !json.empty()) {
        for (const auto& l : json) line(l);
        continue;
      }
      // The second argument is the prior value when the body has one, `(plan.Note, prior.Note,
      // body.Note, diags)`, and otherwise the plan's again, `(plan.Note, plan.Note, body.Note,
      // diags)`.
      line(fmt::format("  common::fields::Send<common::fields::SendRule::{0}>(plan.{1}, {2}.{1}, body.{3}, diags);",
                       *rule, a.field, body.with_prior ? "prior" : "plan", a.api->member));
    }
    if (!any) line("  (void)plan, (void)diags;");
    line("  return body;");
    line("}");
  }
  // These texts go straight into `o`, the string that `line` writes to, so they follow the bodies
  // and precede the frame.
  o += AloneBlockFunctions(r);
  for (const Form& form : Forms()) {
    if (form.functions) o += form.functions(r);
  }
  // A data source's shape is not a resource's: it takes the copy alone.
  if (!r.module.starts_with("data_source_")) EmitFrame(r, line);
  line();
  line(fmt::format("}}  // namespace {}", ns));
  line();
  line(fmt::format("#endif  // {}", ApiGuard(r)));
  return o;
}

std::vector<std::string> NestedReadLines(const Resource& r, const Attribute& a, const std::string& held,
                                         const std::string& got) {
  // The unindented first line lets the caller put a `return` or an assignment before it. The text
  // of KeptByCall is not added here, as EmitNestedRead does for the type's own copy.
  std::vector<std::string> out;
  NestedRead(r, a, held, got, 0, "  ", out, ";");
  return out;
}

std::vector<std::string> NestedSendLines(const Resource& r, const Attribute& a, const std::string& body,
                                         const std::string& planned, const std::string& into) {
  // The block itself goes by kAsPlanned whatever rule its attribute has, while its members take
  // their rules from the body named. The lines are complete statements with their indent.
  std::vector<std::string> out;
  NestedSend(r, a, BodyNamed(*r.api, body), "kAsPlanned", planned, into, 0, "  ", out);
  return out;
}

}  // namespace tfgen
