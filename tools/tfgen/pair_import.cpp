#include "tools/tfgen/pair_import.h"

#include <fmt/format.h>

#include "tools/tfgen/desired_state.h"
#include "tools/tfgen/naming.h"

namespace tfgen {

std::optional<std::string> ReadPairImport(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node pair = n["pair"];
  const YAML::Node expected = n["expected"];
  if (!pair.IsSequence() || pair.size() != 2 || !expected || !expected.IsScalar() || expected.Scalar().empty() ||
      n.size() != 2) {
    return "import: pair names two attributes, and expected the form's text";
  }
  for (const auto& p : pair) {
    const Attribute* a = p.IsScalar() ? TopAttribute(r, p.Scalar()) : nullptr;
    if (a == nullptr || a->kind != Kind::kString) {
      return "import: pair: the identifier's parts set two string attributes";
    }
    api.import_pair.push_back(p.Scalar());
  }
  api.import_pair_expected = expected.Scalar();
  api.includes.push_back("internal/resources/common/pair_import.h");
  return std::nullopt;
}

std::string PairImportLines(const Api& api) {
  if (api.import_pair.empty()) return "";
  std::string o;
  o += "  static void Import(const base::Context&, const tf::resource::ImportStateRequest& req,\n";
  o += "                     tf::resource::ImportStateResponse& resp, std::string_view) {\n";
  o += fmt::format("    common::ImportPair(req, resp, {}, {}, {});\n", CppString(api.import_pair[0]),
                   CppString(api.import_pair[1]), CppString(api.import_pair_expected));
  o += "  }\n";
  return o;
}

}  // namespace tfgen
