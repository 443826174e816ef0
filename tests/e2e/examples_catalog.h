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

// What the end-to-end runs of the examples share: how a root module calls
// them, what the fake platform is seeded with, and what an import cannot
// find.

// The value given to each variable an example leaves to its caller: the
// secrets a user passes in (a password, a token, a key), so one that every
// such input accepts.
inline constexpr std::string_view kExampleInput = "Example-Input-7f3a9c2e";

// What an installation holds that no configuration makes, seeded on the
// fake before the examples are applied: the floating IP carve-out the
// operators gave the project the fip_pool example reads.
struct PlatformSeed {
  std::string_view path;
  std::string_view object;
};
extern const std::vector<PlatformSeed> kPlatformSeeds;

// Copies each example's .tf files under `work`/modules/<module>/ with the
// module's own versions.tf (without it a module's "velmora" would be looked
// up under the CLI's default namespace); gives the module blocks that call
// them, each variable without a default given kExampleInput.
base::Result<std::string> WriteExampleModules(const std::filesystem::path& work, const std::vector<Example>& examples);

// The import script beside `example` (an importable resource's).
base::Result<ImportScript> ExampleImportScript(const Example& example);

// An import block of `address` by `id`.
std::string ImportBlock(std::string_view address, std::string_view id);

// Whether an import may leave `attribute` of `type` to the next apply: a
// value the platform never answers or answers in its own form.
bool ImportMayChange(std::string_view type, std::string_view attribute);

// A change of an import's plan that is not allowed: anything but a no-op or
// a read, unless it imports and differs only in what ImportMayChange allows.
struct ImportChange {
  std::string address;
  std::string type;
  bool importing = false;
  std::string actions;                 // ["update"]
  std::vector<std::string> differing;  // the attributes the plan changes
};

// The changes of `plan` (`show -json` of a saved plan) that are not
// allowed, and in `imported` how many resources it imports.
std::vector<ImportChange> UnexpectedImportChanges(const nlohmann::json& plan, size_t& imported);

}  // namespace e2e

#endif  // VELMORA_TESTS_E2E_EXAMPLES_CATALOG_H_
