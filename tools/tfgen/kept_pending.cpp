/*
 * Reads the `kept_while_pending` mapping and builds from it the text of an inline function,
 * KeepPlanned. ReadKeptWhilePending checks the keys, then the body, then the two lists through
 * ReadNames, and returns the first error it meets. The text is built during reading and stored in
 * `api.kept_pending`, so `api.bodies` and the resource's attributes must be filled in beforehand.
 * KeptWhilePendingLines later returns the stored text.
 */
#include "tools/tfgen/kept_pending.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "tools/tfgen/desired_state.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

namespace {

constexpr const char* kPendingKey = "kept_while_pending";

// The attributes a list names, each a top-level attribute with an API
// field, named once in the form; the error's text otherwise.
std::optional<std::string> ReadNames(const YAML::Node& list, const char* key, const Resource& r,
                                     std::vector<std::string>& seen, std::vector<const Attribute*>& out) {
  // An absent list is no error here and adds no names; the caller decides whether an empty result
  // will do.
  if (!list) return std::nullopt;
  if (!list.IsSequence()) return fmt::format("{}: {}: a list of attributes", kPendingKey, key);
  for (const auto& e : list) {
    const std::string name = ScalarText(e);
    const Attribute* a = TopAttribute(r, name);
    if (a == nullptr || !a->api) {
      return fmt::format("{}: {}: {:?} is not a top-level attribute of an API field", kPendingKey, key, name);
    }
    // `seen` is shared by both lists, so `always: [name], sent: [name]` is refused just as `sent:
    // [name, name]` is.
    if (std::ranges::find(seen, name) != seen.end()) return fmt::format("{}: {:?} is named twice", kPendingKey, name);
    seen.push_back(name);
    out.push_back(a);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadKeptWhilePending(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node kept = n[kPendingKey];
  if (!kept) return std::nullopt;
  if (!kept.IsMap()) return fmt::format("{}: a mapping of body, always and sent", kPendingKey);
  // The keys are checked before any value, so a misspelt key is reported by its name and not as a
  // missing list.
  for (const auto& kv : kept) {
    const std::string key = kv.first.Scalar();
    if (key != "body" && key != "always" && key != "sent") return fmt::format("{}: unknown key {:?}", kPendingKey, key);
  }
  const std::string body = ScalarText(kept["body"]);
  const auto b = std::ranges::find_if(api.bodies, [&](const ApiBody& x) { return x.name == body; });
  if (b == api.bodies.end()) return fmt::format("{}: body: {:?} is not a body of bodies:", kPendingKey, body);
  std::vector<std::string> seen;
  std::vector<const Attribute*> always, sent;
  if (auto refused = ReadNames(kept["always"], "always", r, seen, always)) return refused;
  if (auto refused = ReadNames(kept["sent"], "sent", r, seen, sent)) return refused;
  // An absent `sent` and an empty sequence both end here, since ReadNames accepts either.
  if (sent.empty()) return fmt::format("{}: sent names the attributes kept while the body carries them", kPendingKey);
  const std::string model = r.camel + "Model";
  std::string o;
  auto line = [&](const std::string& text) {
    o += text;
    o += '\n';
  };
  line("");
  line("// The planned values an update leaves pending, over `model`: the first ones always, the others while");
  line("// `body` carries them.");
  line(fmt::format("inline void KeepPlanned({0}& model, const {0}& plan, const ::gen::{1}& body) {{", model, b->type));
  for (const Attribute* a : always) line(fmt::format("  model.{0} = plan.{0};", a->field));
  // The two names come from different places: `member` is the field in the API's body, `field` the
  // one in the model. The generated `if` needs a body member that converts to bool, such as an
  // optional.
  for (const Attribute* a : sent) line(fmt::format("  if (body.{0}) model.{1} = plan.{1};", a->api->member, a->field));
  line("}");
  api.kept_pending = o;
  return std::nullopt;
}

// A resource without an `api:` section gives no lines, the same as one without the form.
std::string KeptWhilePendingLines(const Resource& r) { return r.api ? r.api->kept_pending : std::string(); }

}  // namespace tfgen
