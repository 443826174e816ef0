/*
 * Reads the form of a composite import identifier and writes the generated function that takes
 * such an identifier apart. ReadImportAs resolves each "{attribute}" part to a model field and
 * keeps the fields in the order of the parts; ImportedLines then gives field i the i-th piece of
 * the split value. The number of fields is also the number of pieces the split is asked for.
 */
#include "tools/tfgen/composite_import.h"

#include <utility>
#include <vector>

#include <fmt/format.h>

#include "tools/tfgen/naming.h"

namespace tfgen {

const Attribute* StringAttribute(const Resource& r, const std::string& name) {
  for (const auto& a : r.attributes) {
    if (a.name == name) return a.kind == Kind::kString ? &a : nullptr;
  }
  return nullptr;
}

std::optional<std::string> ReadImportAs(const std::string& as, const std::string& from, const Resource& r, Api& api) {
  const Attribute* source = StringAttribute(r, from);
  if (source == nullptr) return fmt::format("import: as: {:?} is not a string attribute", from);
  std::vector<std::string> fields;
  // For "{project_id}/{group_id}/{name}" the slashes are at 12 and 23, so the parts start at 0, 13
  // and 24. A trailing slash yields an empty last part, which is refused like "{}" for being
  // shorter than three characters.
  for (std::size_t start = 0;;) {
    const std::size_t slash = as.find('/', start);
    const std::string part = as.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.size() < 3 || part.front() != '{' || part.back() != '}') {
      return fmt::format("import: as: {:?} joins {{attribute}} parts by \"/\"", as);
    }
    const Attribute* a = StringAttribute(r, part.substr(1, part.size() - 2));
    if (a == nullptr) return fmt::format("import: as: {} is not a string attribute", part);
    fields.push_back(a->field);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (fields.size() < 2) return "import: as: a composite identifier has two parts or more";
  // The section is changed only after every check has passed, so a refused form leaves it as it
  // was.
  api.import_as = as;
  api.import_as_source = source->field;
  api.import_as_fields = std::move(fields);
  api.includes.push_back("internal/resources/common/imported_id.h");
  api.includes.push_back("internal/velmoraclient/idempotency.h");
  return std::nullopt;
}

std::string ImportedLines(const Api& api) {
  if (api.import_as_fields.empty()) return "";
  std::string o;
  o += fmt::format("  // An imported {} ({}) taken apart.\n", api.import_as_source, CppString(api.import_as));
  o += "  static void Imported(Model& m) {\n";
  // The fields are set only inside this condition, so an identifier that does not split leaves the
  // model untouched.
  o += fmt::format("    if (auto parts = common::splitImportID(velmoraclient::StringOrEmpty(m.{}), {})) {{\n",
                   api.import_as_source, api.import_as_fields.size());
  for (std::size_t i = 0; i < api.import_as_fields.size(); ++i) {
    o += fmt::format("      m.{} = tf::types::StringValue::Known((*parts)[{}]);\n", api.import_as_fields[i], i);
  }
  o += "    }\n";
  o += "  }\n";
  return o;
}

}  // namespace tfgen
