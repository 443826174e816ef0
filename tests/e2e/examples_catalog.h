// The per-type configurations under examples/ (examples/resources/<type>/
// and examples/data-sources/<type>/), as the end-to-end tests that apply
// them read them: each directory, the module a root module calls it by,
// and the import script beside a resource's example.
#ifndef VELMORA_TESTS_E2E_EXAMPLES_CATALOG_H_
#define VELMORA_TESTS_E2E_EXAMPLES_CATALOG_H_

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/error.h"

namespace e2e {

// One example directory.
struct Example {
  bool resource = true;  // examples/resources, else examples/data-sources
  std::string type;      // "velmora_vpc"
  std::filesystem::path dir;

  // The name a root module calls it by: the type, "data_" before it for a
  // data source (a resource and a data source may share a type name).
  std::string Module() const;
  // The address of `local` ("velmora_vpc.example") inside that module call.
  std::string Address(std::string_view local) const;
  // Whether it is a resource's example that can be imported, and so has an
  // import script beside it (NotImportable says which cannot).
  bool Importable() const;
};

// Why a resource type cannot be imported, or "" when it can.
std::string_view NotImportable(std::string_view type);

// Every example below `root` (the repository's examples/), resources first,
// each kind in name order; an error when neither directory can be listed.
base::Result<std::vector<Example>> ListExamples(const std::filesystem::path& root);

// The whole text of `path`, or an error naming it.
base::Result<std::string> ReadText(const std::filesystem::path& path);
// Writes `text` to `path`, replacing what was there.
base::Status WriteTextFile(const std::filesystem::path& path, std::string_view text);

// The variables `hcl` declares without a default, in the order declared:
// a module call must give each a value.
std::vector<std::string> VariablesWithoutDefault(std::string_view hcl);

// An import script: `terraform import <address> <id>`, with a comment line
// that spells the identifier's form in double quotes, each part an
// attribute of the resource in angle brackets ("<project_id>/<id>").
struct ImportScript {
  std::string address;  // "velmora_vpc.example"
  std::string id;       // the sample identifier, "p-web/vpc-0a1b2c3d"
  std::string form;     // "<project_id>/<id>"
};

// The script's command and form; an error saying what is missing or does
// not fit (a sample identifier that does not have the form's shape among
// them).
base::Result<ImportScript> ParseImportScript(std::string_view text);

// Whether the sample identifier of `script` looks like `real_id`, a real
// one of the same form: each part the platform's identifiers begin with a
// kind ("vpc-", "p-") begins with the same kind in the sample.
base::Status SampleLooksReal(const ImportScript& script, std::string_view real_id);

// The form with each <attribute> replaced by that attribute of `values`
// (a resource's values in the state: strings as they are, numbers in
// decimal); an error for an attribute that is missing, null or empty.
base::Result<std::string> ImportID(std::string_view form, const nlohmann::json& values);

}  // namespace e2e

#endif  // VELMORA_TESTS_E2E_EXAMPLES_CATALOG_H_
