/*
 * Takes the name of an update's sealed key function from its YAML step and writes the call to it.
 * ReadSealedInputs stores the name in the same c.inputs that SealedInputsCall prints for plain
 * inputs, and inputs_sealed alone decides whether `t.client` goes before the model.
 */
#include "tools/tfgen/sealed_inputs.h"

#include <cctype>

#include <fmt/format.h>

namespace tfgen {

std::optional<std::string> ReadSealedInputs(const YAML::Node& n, const std::string& step, ApiCall& c) {
  const YAML::Node sealed = n["sealed_inputs"];
  if (!sealed) return std::nullopt;
  if (step != "update" || !n["at"]) return "sealed_inputs is an update's at its update time or revision";
  const std::string name = sealed.IsScalar() ? sealed.Scalar() : std::string();
  // `things::thingUpdateKey` passes; `thingUpdateKey` has no `::`, and a list or mapping arrives
  // here as an empty name, so both are refused.
  bool qualified = name.find("::") != std::string::npos && !name.starts_with(':') && !name.ends_with(':');
  for (char ch : name) qualified = qualified && (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == ':');
  if (!qualified) return "sealed_inputs names the area's function (observability::channelUpdateKey)";
  if (n["inputs"]) return "an update names inputs or sealed_inputs, not both";
  c.inputs = name;
  c.inputs_sealed = true;
  return std::nullopt;
}

std::string SealedInputsCall(const ApiCall& c, const std::string& plan) {
  return fmt::format("{}({}{})", c.inputs, c.inputs_sealed ? "t.client, " : "", plan);
}

}  // namespace tfgen
