/*
 * Reads a key's optional log name and, when there is one, prints an inline function that packs the
 * key's inputs into an idempotent request. An empty key.what stands for no log name, which is why
 * an empty text is refused on reading.
 */
#include "tools/tfgen/forms.h"

#include <fmt/format.h>

#include "tools/tfgen/naming.h"

namespace tfgen {

std::optional<std::string> ReadKeyedRequest(const YAML::Node& n, const std::string& where, ApiKey& key) {
  const YAML::Node what = n["what"];
  if (!what) return std::nullopt;
  if (!what.IsScalar() || what.Scalar().empty()) {
    return where + ": what is the request's log name (what: velmora_thing create)";
  }
  key.what = what.Scalar();
  return std::nullopt;
}

// key.function must have at least three characters, as its last three are cut off unchecked.
std::string KeyedRequestFunction(const ApiKey& key, const std::string& model) {
  if (key.what.empty()) return "";
  const bool update = key.step == "update";
  // "CreateKey" gives "CreateRequest".
  const std::string name = key.function.substr(0, key.function.size() - 3) + "Request";
  std::string o = "\n";
  o += fmt::format("// The {}'s idempotent request: the inputs of {} under the log name {:?}{}.\n", key.step,
                   key.function, key.what, update ? ", at the object's `revision`" : "");
  // Only an update takes a revision; the request of any other step carries an empty one.
  o += fmt::format("inline velmoraclient::IdempotentRequest {}(const {}& m{}) {{\n", name, model,
                   update ? ", std::string revision" : "");
  o += fmt::format("  common::IdempotencyInputs key = {}(m);\n", key.function);
  o += fmt::format("  return {{.what = {}, .scope = key.scope, .fingerprint = key.fingerprint, .revision = {}}};\n",
                   CppString(key.what), update ? "revision" : "{}");
  o += "}\n";
  return o;
}

}  // namespace tfgen
