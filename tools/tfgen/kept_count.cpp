/*
 * Turns the `kept_while_as_many` key into the text of a C++ function, SyncWritten. The text is
 * built while the key is read, not when the Frame is emitted, so the write, the hooks, the record
 * and `id_from` must be in `api` before ReadKeptWhileAsMany runs. It passes through
 * `api.written_copy`, which is set once the checks have passed and which KeptWhileAsManyLines
 * hands back.
 */
#include "tools/tfgen/kept_count.h"

#include <fmt/format.h>

#include "tools/tfgen/desired_state.h"
#include "tools/tfgen/id_from.h"
#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

std::optional<std::string> ReadKeptWhileAsMany(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node kept = n["kept_while_as_many"];
  if (!kept) return std::nullopt;
  const std::string name = ScalarText(kept);
  const Attribute* a = TopAttribute(r, name);
  const bool collection = a != nullptr && (a->kind == Kind::kList || a->kind == Kind::kSet ||
                                           a->kind == Kind::kListNested || a->kind == Kind::kSetNested);
  // An unknown name and an attribute of another kind get the same error, so a null `a` goes no
  // further than this.
  if (!collection) {
    return fmt::format("kept_while_as_many: {:?} is not a top-level list or set", name);
  }
  if (!a->api) return fmt::format("kept_while_as_many: {} maps onto no field of the record", name);
  if (!api.write || api.write->call.empty()) {
    return "kept_while_as_many: the copy is of the answer of a setting's write call (write: {call: ...})";
  }
  // The form emits a SyncWritten itself, so a hook for the write's copy would compete with it.
  if (Hooked(api, "SyncWritten") || Hooked(api, "SyncAnswer")) {
    return "kept_while_as_many: the form is the write's copy; hooks name no SyncWritten or SyncAnswer";
  }
  std::string o;
  auto line = [&](const std::string& text) {
    o += text;
    o += '\n';
  };
  line(fmt::format("  // After a write the planned {} stand while the answer holds as many; otherwise", name));
  line("  // the answer's. The rest of the state stays as planned.");
  line(fmt::format("  static void SyncWritten(Model& m, const ::gen::{}& r, tf::diag::Diagnostics& diags) {{",
                   api.record));
  // The generated code converts into a copy of the model with diagnostics of its own: a failed
  // conversion leaves `m` as planned, and errors already in `diags` do not count as this one's.
  line("    tf::diag::Diagnostics converted;");
  line("    Model stored = m;");
  line("    Sync(stored, r, converted);");
  line("    diags.Append(converted);");
  line("    if (converted.HasError()) return;");
  // With three planned names and three answered the plan stands; with two answered the answer's
  // list is taken. A planned value that is not Known also takes the answer's, and its Elements()
  // are not asked for.
  line(fmt::format("    const bool same_count = tf::types::Known(m.{0}) && m.{0}.Elements().size() == r.{1}.size();",
                   a->field, a->api->member));
  line(fmt::format("    if (!same_count) m.{0} = std::move(stored.{0});", a->field));
  // `stored` is dropped apart from the collection, so an id made from other attributes has to be
  // set on `m` itself.
  if (!api.id_from.empty()) line(fmt::format("  {}", IdFromLine(r, api)));
  line("  }");
  api.written_copy = o;
  return std::nullopt;
}

std::string KeptWhileAsManyLines(const Api& api) { return api.written_copy; }

}  // namespace tfgen
