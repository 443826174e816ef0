/*
 * Reads the two settings that make a key sealed and writes the C++ function that seals it.
 * ReadSealedWhen records in the ApiKey which secret the key holds, SealedKeyFunction turns that
 * record into a wrapper around the plain key function, and ReadSealedKey marks a create's call as
 * sent under a sealed key. Both readers report success and change nothing when their setting is
 * absent.
 */
#include "tools/tfgen/forms.h"

#include <fmt/format.h>

#include "tools/tfgen/naming.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

std::expected<void, std::string> ReadSealedWhen(const YAML::Node& n, const std::vector<Attribute>& attributes,
                                                const std::string& where, ApiKey& key) {
  const YAML::Node when = n["sealed_when"];
  if (!when) return {};
  if (!when.IsScalar() || when.Scalar().empty()) {
    return std::unexpected(where + ": sealed_when names the secret attribute the key holds");
  }
  for (const auto& a : attributes) {
    if (a.name != when.Scalar()) continue;
    // A sensitive int64 is refused too: the generated test passes the field to StringOrEmpty,
    // which needs a text.
    if (a.kind != Kind::kString || !a.sensitive) {
      return std::unexpected(
          fmt::format("{}: sealed_when: {} is no secret text; a key is sealed for a sensitive string", where, a.name));
    }
    key.sealed_when = a.name;
    // The field is for generated code (`m.Boot`), the name for the comment above it (`boot`).
    key.sealed_field = a.field;
    return {};
  }
  return std::unexpected(fmt::format("{}: sealed_when: no attribute {:?}", where, when.Scalar()));
}

std::optional<std::string> ReadSealedKey(const YAML::Node& n, const std::string& step, ApiCall& c) {
  // Another kind of key is no error, so a caller learns from c.sealed_key, not from the result,
  // whether this one was sealed.
  if (ScalarText(n["key"]) != "sealed") return std::nullopt;
  if (step != "create") return "key: sealed is a create's";
  if (n["settle"] && n["settle"].IsMap()) return "key: sealed is the frame's create's, not a waiting helper's";
  // The description's key, sealed while it holds its secret (the loader
  // checks that keys: gives one).
  c.keyed = "kDeterministic";
  c.sealed_key = true;
  return std::nullopt;
}

std::string SealedKeyFunction(const ApiKey& key, const std::string& model) {
  if (key.sealed_when.empty()) return "";
  std::string o = "\n";
  o += fmt::format("// The {}'s idempotency inputs as sent: the fingerprint sealed under the provider's key while\n",
                   key.step);
  o += fmt::format("// {} is set, a secret that a plain fingerprint would let whoever sees the key test guesses of.\n",
                   key.sealed_when);
  o += fmt::format("inline common::IdempotencyInputs Sealed{}(const common::clientBase& client, const {}& m) {{\n",
                   key.function, model);
  o += fmt::format("  common::IdempotencyInputs key = {}(m);\n", key.function);
  // The generated test leaves the fingerprint plain when the secret is unset or empty.
  o += fmt::format("  if (!velmoraclient::StringOrEmpty(m.{}).empty()) {{\n", key.sealed_field);
  o += "    key.fingerprint = client.SealedFingerprint(key.fingerprint);\n";
  o += "  }\n";
  o += "  return key;\n";
  o += "}\n";
  return o;
}

}  // namespace tfgen
