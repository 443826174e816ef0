/*
 * Reads a `write:` mapping into `api.write` and prints the generated unit from it. ReadWrite
 * resolves attribute names and adds the error prefix; ReadWriteMapping fills a local ApiWrite and
 * moves it into the section once its checks pass. EmitWrittenUnit then puts the includes, the
 * Shape struct and the factories together. The emitter relies on those checks and does not repeat
 * them. The section's hooks, bodies, record, area and other steps must be read before the mapping,
 * because the checks consult them.
 */
#include "tools/tfgen/forms.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "tools/tfgen/call_args.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/text_lines.h"
#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {
namespace {

// A key outside this set is refused rather than ignored, so a misspelt option is reported. A new
// key of the form must be added here as well as read below.
const std::set<std::string, std::less<>> kWriteKeys = {"create", "update", "call",   "path",
                                                       "body",   "answer", "read", "project",
                                                       "reset",  "query", "settle", "refuse"};
const std::set<std::string, std::less<>> kReadKeys = {"call", "path", "summary", "query", "find"};

// A text of the mapping, "" when left out; false when it is there but not a text.
bool Text(const YAML::Node& n, const char* key, std::string& out) {
  const YAML::Node v = n[key];
  if (!v) return true;
  // An empty text is refused, so when `out` starts empty and is still empty after a true result,
  // the key was left out.
  if (!v.IsScalar() || v.Scalar().empty()) return false;
  out = v.Scalar();
  return true;
}

// Each operand brings its own leading comma because the arguments follow `ctx`: a path holding
// Name.ValueString() gives ", m.Name.ValueString()", and an empty path adds nothing.
std::string Args(const std::vector<std::string>& path) {
  std::string out;
  for (const auto& p : path) out += ", m." + p;
  return out;
}

}  // namespace

namespace {

// The `write:` mapping `n` into `api.write`; `path_value(name)` gives the
// C++ operand of a path's attribute.
std::optional<std::string> ReadWriteMapping(const YAML::Node& n, Api& api,
                                            const std::function<std::string(const std::string&)>& path_value) {
  if (!n.IsMap()) return "a mapping of the steps' summaries and the write's call";
  if (auto key = UnknownKey(n, kWriteKeys)) return fmt::format("unknown key {:?}", *key);
  ApiWrite w;
  // The last alternative takes whatever the others do not match, so a key added to this list
  // without a branch of its own would be stored as the answer.
  for (const char* key : {"create", "update", "call", "body", "answer"}) {
    std::string* out = key == std::string_view("create")   ? &w.create
                       : key == std::string_view("update") ? &w.update
                       : key == std::string_view("call")   ? &w.call
                       : key == std::string_view("body")   ? &w.body
                                                           : &w.answer;
    if (!Text(n, key, *out)) return fmt::format("{} must be a text", key);
  }
  if (w.create.empty() || w.update.empty()) return "name the summaries of both steps (create, update)";
  if (std::string project; !Text(n, "project", project)) {
    return "project must be a text";
  } else if (!project.empty()) {
    // The operand's ending tells the attribute's kind. `name` gives Name.ValueString(), which is
    // cut to the member Name, while an int64 ends in .ValueInt64() and is refused. An unknown name
    // gives an empty operand and fails here too, but ReadWrite then reports the unknown name
    // instead.
    const std::string operand = path_value(project);  // a string attribute: "ProjectId.ValueString()"
    if (!operand.ends_with(".ValueString()")) return "project names a string attribute";
    w.project = operand.substr(0, operand.size() - std::string_view(".ValueString()").size());
  }
  if (api.area.empty()) return "the form is a generated unit's: name its area";
  if (api.update || api.create || api.immutable || api.update_writes_plan || api.update_keeps_prior ||
      Hooked(api, "Create") || Hooked(api, "Update")) {
    return "the write is the create and the update: name neither";
  }
  // Refuses both mistakes in one comparison: with neither a call nor a hook both sides are true,
  // with both given both sides are false. Past this line exactly one of them is the write.
  if (w.call.empty() == !Hooked(api, "Write")) return "name its call, or a Write hook (and then no call)";
  if (Hooked(api, "SyncWritten") && w.call.empty()) return "a SyncWritten hook copies the answer of the write's call";
  if (!w.call.empty()) {
    if (api.record.empty()) return "the write's answer is the record: name it";
    if (w.body.empty()) return "name the body the call sends";
    // EmitWriteShape looks this name up again and dereferences the result untested, so an unknown
    // body has to be stopped here.
    if (std::ranges::none_of(api.bodies, [&](const ApiBody& b) { return b.name == w.body; })) {
      return fmt::format("no body {:?}", w.body);
    }
    if (const YAML::Node path = n["path"]) {
      // A bad name does not end the loop: the callback notes it and returns an empty operand, and
      // ReadWrite reports it once the mapping has been read.
      for (const auto& p : path) w.path.push_back(path_value(p.Scalar()));
    }
  } else if (n["path"] || !w.body.empty() || !w.answer.empty()) {
    return "a Write hook is the call: no path, body or answer";
  }
  if (auto refused = ReadWrittenQuery(n, w.call, w.query, path_value)) return *refused;
  if (Hooked(api, "ReadStep")) {
    if (n["read"] || api.read || api.listing || Hooked(api, "Get") || Hooked(api, "Holds")) {
      return "a ReadStep hook is the whole read: no read, Get or Holds hook";
    }
  } else if (const YAML::Node read = n["read"]) {
    if (!read.IsMap()) return "read: a mapping of the call and its summary";
    if (auto key = UnknownKey(read, kReadKeys)) return fmt::format("read: unknown key {:?}", *key);
    if (api.read) return "read: the setting is read so or by the frame's read, not both";
    if (!Text(read, "call", w.read_call) || !Text(read, "summary", w.read_summary) || w.read_summary.empty()) {
      return "read: name its summary, and its call";
    }
    // The same either-or as for the write's call: a read has a call or a Get hook, not both and
    // not neither.
    if (w.read_call.empty() == !Hooked(api, "Get")) return "read: name its call, or a Get hook (and then no call)";
    if (!Hooked(api, "Holds") && !read["find"] && api.record.empty()) {
      return "read: copies the record: name it, or a Holds hook";
    }
    if (const YAML::Node path = read["path"]) {
      for (const auto& p : path) w.read_path.push_back(path_value(p.Scalar()));
    }
    if (auto refused = ReadWrittenQuery(read, w.read_call, w.read_query, path_value)) return "read: " + *refused;
  } else if (Hooked(api, "Holds")) {
    return "a Holds hook judges the read: name the read";
  }
  // A Kept hook without a Reset is a setting destroy always leaves (common::writtenFrame).
  if (auto refused = ReadEmptyReset(n, api, w, path_value)) return refused;
  // Moved in after the last check, so a refusal above does not store a half-read write.
  api.write = std::move(w);
  return std::nullopt;
}

}  // namespace

// Reads the form when the section has one. Without it, hooks that are steps of the form are
// refused, so that they are not silently left unused. The attributes of `r` must already be
// loaded, since path names are resolved against them.
std::optional<std::string> ReadWrite(const YAML::Node& n, Resource& r, Api& api) {
  const YAML::Node write = n["write"];
  if (!write) {
    if (Hooked(api, "Write") || Hooked(api, "Holds") || Hooked(api, "Reset") || Hooked(api, "Kept")) {
      return "hooks: Write, Holds, Reset and Kept are steps of write:";
    }
    if (Hooked(api, "ReadStep")) return "hooks: ReadStep is a step of write:";
    if (Hooked(api, "SyncWritten")) return "hooks: SyncWritten copies the answer of write:'s call";
    if (Hooked(api, "AfterWrite")) return "hooks: AfterWrite follows write:'s write";
    return std::nullopt;
  }
  // A path's attribute is a top-level string or int64; the first one that
  // is not refuses the write.
  std::optional<std::string> wrong;
  const auto path = [&](const std::string& name) -> std::string {
    const Attribute* a = TopAttribute(r, name);
    if (a != nullptr && a->kind == Kind::kString) return a->field + ".ValueString()";
    if (a != nullptr && a->kind == Kind::kInt64) return a->field + ".ValueInt64()";
    if (!wrong) {
      wrong = a == nullptr ? fmt::format("write: no attribute {:?}", name)
                           : fmt::format("write: {} is not a string or an int64", name);
    }
    return "";
  };
  const std::optional<std::string> refused = ReadWriteMapping(write, api, path);
  // Comes before `refused` because a bad name can also cause a second, less exact refusal, as an
  // unknown `project` does. The mapping itself may have been accepted and stored by now, so after
  // an error the section is not to be used.
  if (wrong) return wrong;
  if (refused) return "write: " + *refused;
  // A setting found in its read's list (found_setting.cpp).
  if (auto found = ReadFoundSetting(write["read"], r)) return "write: " + *found;
  return std::nullopt;
}

namespace {

// The unit's includes of the form (before its api header), one per line.
std::vector<std::string> WriteIncludes(const Resource& r) {
  const Api& api = *r.api;
  std::vector<std::string> out = {"#include <string>", "#include <utility>", ""};
  // One call among the write, the read and the reset is enough to need the generated client's
  // headers; a unit with none of them goes without.
  if (!api.write->call.empty() || !api.write->read_call.empty() || !api.write->reset_call.empty()) {
    out.push_back(fmt::format("#include \"api/gen/{}.api.gen.h\"", api.file));
    out.push_back(fmt::format("#include \"api/gen/{}.gen.h\"", api.file));
  }
  out.push_back(fmt::format("#include \"codegen/generated/{}_api.h\"", r.module));
  // These serve the Record and SyncModel calls that EmitWriteShape prints for a write's call.
  if (!api.write->call.empty()) {
    out.push_back("#include \"internal/resources/common/answers.h\"");
    out.push_back("#include \"internal/resources/common/sync_model.h\"");
  }
  out.push_back("#include \"internal/resources/common/written_frame.h\"");
  return out;
}

// The unit's `struct Shape : Frame` with the form's steps, each line
// without its newline.
std::vector<std::string> EmitWriteShape(const Resource& r) {
  // Both the section and its write are dereferenced untested here; EmitWrittenUnit has made sure
  // that they are set.
  const Api& api = *r.api;
  const ApiWrite& w = *api.write;
  const std::string view = ClientView(api);
  std::vector<std::string> o;
  o.push_back("// The steps common::writtenFrame takes: the create and the update are one write.");
  o.push_back("struct Shape : Frame {");
  o.push_back(fmt::format("  static constexpr const char* kWriteCreate = {};", CppString(w.create)));
  o.push_back(fmt::format("  static constexpr const char* kWriteUpdate = {};", CppString(w.update)));
  if (!w.project.empty()) o.push_back(fmt::format("  static constexpr auto kProject = &Model::{};", w.project));
  // A Write hook is already a member of the Frame that Shape derives from, so Shape declares none
  // in that case; one declared here would hide it.
  if (!w.call.empty()) {
    const ApiBody& body = *std::ranges::find_if(api.bodies, [&](const ApiBody& b) { return b.name == w.body; });
    o.push_back("  static bool Write(const common::frameTools& t, const base::Context& ctx, Model& m,");
    o.push_back("                    const std::string& summary, tf::diag::Diagnostics& diags) {");
    // Printed first in the function, so these lines run before the body is built and before
    // anything is sent.
    for (const auto& l : RefusedWriteLines(r)) o.push_back(l);
    // A body that does not convert is not sent.
    o.push_back(fmt::format("    const ::gen::{} body = {}(m, diags);", body.type, body.function));
    o.push_back("    if (diags.HasError()) return false;");
    for (const auto& l : WriteParamsLines(w)) o.push_back(l);
    // For PutDial with the path [name] this prints t.client.dials->PutDialWithResponse(ctx,
    // m.Name.ValueString(), body). With a query, `&params` stands between the path and the body,
    // which is why the params lines are printed before it.
    o.push_back(fmt::format("    const auto answer = {}{}WithResponse(ctx{}{}, body);", view, w.call, Args(w.path),
                            w.query.empty() ? "" : ", &params"));
    // Settle lines replace the whole handling of the answer, the return included: only the closing
    // brace of Write is printed after them.
    if (const auto settled = PlannedSettleLines(r); !settled.empty()) {
      o.insert(o.end(), settled.begin(), settled.end());
    } else {
      // Without a named answer Record gets no response member; with one it is told which, for
      // example &::gen::PutDialResponse::JSON202.
      if (w.answer.empty()) {
        o.push_back("    const auto* got = common::Record(t.client, answer, summary, diags);");
      } else {
        o.push_back(fmt::format(
            "    const auto* got = common::Record(t.client, answer, &::gen::{}Response::{}, summary, diags);", w.call,
            w.answer));
      }
      // The next printed line dereferences `got`, so a missing record must end the write first.
      o.push_back("    if (got == nullptr) return false;");
      // The write's own copy of its answer, where the type keeps more of the
      // plan than a read does.
      o.push_back(fmt::format("    common::SyncModel(ctx, {}, m, *got, diags);",
                              Hooked(api, "SyncWritten") ? "SyncWritten" : "Sync"));
      // Judged after the copy, which is handed the same diags, so an error it adds also fails the
      // write.
      o.push_back("    return !diags.HasError();");
    }
    o.push_back("  }");
  }
  // ReadWriteMapping refuses a read without a summary, so the summary shows that there is a read
  // even where a Get hook leaves `read_call` empty.
  if (!w.read_summary.empty()) {
    o.push_back(fmt::format("  static constexpr const char* kReadSetting = {};", CppString(w.read_summary)));
  }
  // A read with a query gets its Get from WrittenQueryLines, and the plain Get below is printed
  // only when that gives nothing. The text is split because each element of `o` gets its newline
  // later.
  if (const std::string get = WrittenQueryLines(w, view, Args(w.read_path)); !get.empty()) {
    EachLine(get, [&](std::string_view l) { o.emplace_back(l); });
  } else if (!w.read_call.empty()) {
    // The model parameter is named only when the path uses it, so a read without a path has no
    // unused parameter.
    o.push_back(
        fmt::format("  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model&{}) {{",
                    w.read_path.empty() ? "" : " m"));
    o.push_back(fmt::format("    return {}{}WithResponse(ctx{});", view, w.read_call, Args(w.read_path)));
    o.push_back("  }");
  }
  for (const auto& l : FoundSettingLines(w)) o.push_back(l);
  for (const auto& l : EmptyResetLines(api, w)) o.push_back(l);
  o.push_back("};");
  return o;
}

}  // namespace

// Gives an empty text for a resource without the form. Shape goes in an unnamed namespace, local
// to the unit, and the factories come after it because they name it as the argument of
// common::writtenFrame.
std::string EmitWrittenUnit(const Resource& r, const std::string& first) {
  if (!r.api || !r.api->write) return "";
  std::string c = first;
  c += fmt::format("#include \"codegen/generated/{}_resource.h\"\n\n", r.module);
  for (const auto& l : WriteIncludes(r)) c += l + "\n";
  // Doubled braces print one: the module resource_dial opens with "namespace resource_dial {".
  c += fmt::format("\nnamespace {} {{\nnamespace {{\n\n", r.module);
  for (const auto& l : EmitWriteShape(r)) c += l + "\n";
  c += "\n}  // namespace\n\n";
  c += UnitFactories("common::writtenFrame<Shape>");
  c += fmt::format("}}  // namespace {}\n", r.module);
  return c;
}

}  // namespace tfgen
