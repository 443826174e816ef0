/*
 * Sets a generated model's id from other attributes at the end of its copy. ReadIdFrom accepts one
 * attribute name or a join of several and stores the resolved C++ fields in api.id_from or
 * api.id_join; IdFromLine turns whichever is filled into one assignment. The attributes must be in
 * r before the reading, because the names are looked up there.
 */
#include "tools/tfgen/forms.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

#include "tools/tfgen/import.h"
#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

std::optional<std::string> ReadIdFrom(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node from = n["id_from"];
  if (!from) return std::nullopt;
  const bool joined = from.IsMap();
  if (joined) {
    // Unknown keys are refused first, so a misspelt separator is reported instead of quietly
    // becoming a slash.
    if (auto key = UnknownKey(from, {"join", "separator"})) {
      return fmt::format("id_from: unknown key {:?}; a joined id takes join and separator", *key);
    }
    const YAML::Node join = from["join"];
    if (!join || !join.IsSequence() || join.size() < 2) {
      return "id_from: join: names the string attributes whose texts the id joins, two or more";
    }
    const YAML::Node separator = from["separator"];
    if (separator && (!separator.IsScalar() || separator.Scalar().empty())) {
      return "id_from: separator: is the text between the parts";
    }
    api.id_separator = separator ? separator.Scalar() : "/";
  } else if (!from.IsScalar() || from.Scalar().empty()) {
    return "id_from: names the string attribute the id repeats";
  }
  if (api.record.empty()) return "id_from: the id is set by the copy of the record: name it";
  // A hook in place of the copy would leave no generated function for the id's line to end.
  if (Hooked(api, "Sync") || Hooked(api, "SyncAnswer")) {
    return "id_from: the generated Sync sets the id; hooks name no Sync or SyncAnswer";
  }
  const Attribute* id = StringAttribute(r, "id");
  // An id that the user can set, or that is read from the answer, would have a second source for
  // its value.
  if (id == nullptr || !id->computed || id->optional || id->required || id->api) {
    return "id_from: it sets the string attribute id, computed alone and of no answer's field";
  }
  // Both forms share this lookup, and comparing with id keeps the id from being built out of
  // itself. id is known not to be null here, so a null result means a wrong name.
  const auto source = [&](const YAML::Node& name) -> const Attribute* {
    const Attribute* a = name.IsScalar() ? StringAttribute(r, name.Scalar()) : nullptr;
    return a == id ? nullptr : a;
  };
  if (joined) {
    std::vector<std::string> fields;
    for (const auto& part : from["join"]) {
      const Attribute* a = source(part);
      if (a == nullptr) {
        return fmt::format("id_from: join: {:?} is not a string attribute other than id",
                           part.IsScalar() ? part.Scalar() : std::string());
      }
      fields.push_back(a->field);
    }
    // The fields are stored once all parts have resolved, in the order listed, which is the order
    // of the joined text.
    api.id_join = std::move(fields);
    return std::nullopt;
  }
  const Attribute* repeated = source(from);
  if (repeated == nullptr) return fmt::format("id_from: {:?} is not a string attribute other than id", from.Scalar());
  api.id_from = repeated->field;
  return std::nullopt;
}

std::string IdFromLine(const Resource& r, const Api& api) {
  // The id is looked up just when one of the forms is set: ReadIdFrom has then proved that it
  // exists, while another type may have no string id to dereference.
  const std::string id = api.id_from.empty() && api.id_join.empty() ? "" : StringAttribute(r, "id")->field;
  if (!api.id_from.empty()) return fmt::format("  m.{} = m.{};", id, api.id_from);
  if (api.id_join.empty()) return "";
  std::string text;
  for (const std::string& field : api.id_join) {
    // The {:?} writes the separator quoted and escaped, as a literal. The fields ThingId and Name
    // with a colon give m.ThingId.ValueString() + ":" + m.Name.ValueString().
    if (!text.empty()) text += fmt::format(" + {:?} + ", api.id_separator);
    text += fmt::format("m.{}.ValueString()", field);
  }
  return fmt::format("  m.{} = tf::types::StringValue::Known({});", id, text);
}

}  // namespace tfgen
