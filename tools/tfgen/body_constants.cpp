/*
 * Reads the mapping form of a request body and turns its fixed texts into assignments. The reader
 * stores pairs of C++ member path and text, in the order of the mapping, and the emitter writes
 * one line for each pair. A refusal is returned as text.
 */
#include "tools/tfgen/body_constants.h"

#include <fmt/format.h>

#include "tools/tfgen/naming.h"

namespace tfgen {

std::optional<std::string> ReadBodyConstants(const YAML::Node& n, ApiBody& body) {
  const std::string shape = "a record, or {record: R, sets: {<json path>: <text>, ...}}";
  for (const auto& kv : n) {
    const std::string key = kv.first.Scalar();
    if (key != "record" && key != "sets") return fmt::format("unknown key {:?}: {}", key, shape);
  }
  const YAML::Node record = n["record"], sets = n["sets"];
  if (!record || !record.IsScalar() || record.Scalar().empty()) return "names its record: " + shape;
  if (!sets || !sets.IsMap() || sets.size() == 0) return "sets: at least one field and its text: " + shape;
  // Set before the paths are checked, so a refusal further down leaves the body partly filled.
  body.type = record.Scalar();
  for (const auto& kv : sets) {
    const std::string path = kv.first.Scalar();
    // Each dot must stand between two names: defaultAction.type passes, while .type, type. and
    // a..b are refused.
    if (path.empty() || path.front() == '.' || path.back() == '.' || path.find("..") != std::string::npos) {
      return fmt::format("sets: {:?} is not a JSON path", path);
    }
    if (!kv.second.IsScalar()) return fmt::format("sets: {}: a text", path);
    body.constants.emplace_back(MemberPath(path), kv.second.Scalar());
  }
  return std::nullopt;
}

std::vector<std::string> BodyConstantLines(const ApiBody& body) {
  std::vector<std::string> out;
  for (const auto& [member, text] : body.constants) out.push_back(fmt::format("  body.{} = {};", member, CppString(text)));
  return out;
}

}  // namespace tfgen
