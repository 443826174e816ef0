#include "tools/tfgen/forms.h"

#include <fmt/format.h>

#include "tools/tfgen/naming.h"

namespace tfgen {

std::expected<void, std::string> ReadSealedWhen(const YAML::Node& n, const std::vector<Attribute>& attributes,
                                                const std::string& where, ApiKey& key) {
  const YAML::Node when = n["sealed_when"];
  if (const YAML::Node always = n["always_sealed"]) {
    if (!when) return std::unexpected(where + ": always_sealed goes with sealed_when, the secret it seals");
    bool value = false;
    if (!always.IsScalar() || !YAML::convert<bool>::decode(always, value) || !value) {
      return std::unexpected(where + ": always_sealed is true or left out");
    }
    key.always_sealed = true;
  }
  if (!when) return {};
  if (!when.IsScalar() || when.Scalar().empty()) {
    return std::unexpected(where + ": sealed_when names the secret attribute the key holds");
  }
  for (const auto& a : attributes) {
    if (a.name != when.Scalar()) continue;
    if (a.kind != Kind::kString || !a.sensitive) {
      return std::unexpected(
          fmt::format("{}: sealed_when: {} is no secret text; a key is sealed for a sensitive string", where, a.name));
    }
    key.sealed_when = a.name;
    key.sealed_field = a.field;
    return {};
  }
  return std::unexpected(fmt::format("{}: sealed_when: no attribute {:?}", where, when.Scalar()));
}

namespace {

// The sealed form of a key `always_sealed`: the fingerprint sealed whatever
// the secret holds; with `what:`, its request too.
std::string AlwaysSealedFunctions(const ApiKey& key, const std::string& model) {
  std::string o;
  o += fmt::format("// The {}'s idempotency inputs as sent: the fingerprint always sealed under the provider's key,\n",
                   key.step);
  o += fmt::format("// as it may hold {}, a secret that a plain fingerprint would let whoever sees the key test\n",
                   key.sealed_when);
  o += "// guesses of.\n";
  o += fmt::format("inline common::IdempotencyInputs Sealed{}(const common::clientBase& client, const {}& m) {{\n",
                   key.function, model);
  o += fmt::format("  common::IdempotencyInputs key = {}(m);\n", key.function);
  o += "  key.fingerprint = client.SealedFingerprint(key.fingerprint);\n";
  o += "  return key;\n";
  o += "}\n";
  if (key.what.empty()) return o;
  // "ImportKey" gives "SealedImportRequest".
  const std::string name = "Sealed" + key.function.substr(0, key.function.size() - 3) + "Request";
  o += "\n";
  o += fmt::format("// The {}'s idempotent request as sent: Sealed{} under the log name {:?}.\n", key.step,
                   key.function, key.what);
  o += fmt::format("inline velmoraclient::IdempotentRequest {}(const common::clientBase& client, const {}& m) {{\n",
                   name, model);
  o += fmt::format("  common::IdempotencyInputs key = Sealed{}(client, m);\n", key.function);
  o += fmt::format("  return {{.what = {}, .scope = key.scope, .fingerprint = key.fingerprint, .revision = {{}}}};\n",
                   CppString(key.what));
  o += "}\n";
  return o;
}

}  // namespace

std::string SealedKeyFunction(const ApiKey& key, const std::string& model) {
  if (key.sealed_when.empty()) return "";
  std::string o = "\n";
  if (key.always_sealed) return o + AlwaysSealedFunctions(key, model);
  o += fmt::format("// The {}'s idempotency inputs as sent: the fingerprint sealed under the provider's key while\n",
                   key.step);
  o += fmt::format("// {} is set, a secret that a plain fingerprint would let whoever sees the key test guesses of.\n",
                   key.sealed_when);
  o += fmt::format("inline common::IdempotencyInputs Sealed{}(const common::clientBase& client, const {}& m) {{\n",
                   key.function, model);
  o += fmt::format("  common::IdempotencyInputs key = {}(m);\n", key.function);
  o += fmt::format("  if (!velmoraclient::StringOrEmpty(m.{}).empty()) {{\n", key.sealed_field);
  o += "    key.fingerprint = client.SealedFingerprint(key.fingerprint);\n";
  o += "  }\n";
  o += "  return key;\n";
  o += "}\n";
  return o;
}

}  // namespace tfgen
