#include "tools/tfgen/id_from.h"

#include <fmt/format.h>

#include "tools/tfgen/composite_import.h"
#include "tools/tfgen/unit_emitter.h"

namespace tfgen {

std::optional<std::string> ReadIdFrom(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node from = n["id_from"];
  if (!from) return std::nullopt;
  if (!from.IsScalar() || from.Scalar().empty()) return "id_from: names the string attribute the id repeats";
  if (api.record.empty()) return "id_from: the id is set by the copy of the record: name it";
  if (Hooked(api, "Sync") || Hooked(api, "SyncAnswer")) {
    return "id_from: the generated Sync sets the id; hooks name no Sync or SyncAnswer";
  }
  const Attribute* id = StringAttribute(r, "id");
  if (id == nullptr || !id->computed || id->optional || id->required || id->api) {
    return "id_from: it sets the string attribute id, computed alone and of no answer's field";
  }
  const Attribute* source = StringAttribute(r, from.Scalar());
  if (source == nullptr || source == id) {
    return fmt::format("id_from: {:?} is not a string attribute other than id", from.Scalar());
  }
  api.id_from = source->field;
  return std::nullopt;
}

std::string IdFromLine(const Resource& r, const Api& api) {
  if (api.id_from.empty()) return "";
  return fmt::format("  m.{} = m.{};", StringAttribute(r, "id")->field, api.id_from);
}

}  // namespace tfgen
