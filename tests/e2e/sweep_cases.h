// What the type sweep (sweep_test.cpp) derives of each type: its
// description (codegen/<type>.yaml) as the sweep reads it, the main
// resource's block in an example's HCL and its edits, the values that
// validators accept, and the pieces of a CLI's output that name a module.
#ifndef VELMORA_TESTS_E2E_SWEEP_CASES_H_
#define VELMORA_TESTS_E2E_SWEEP_CASES_H_

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/error.h"

namespace e2e {

// What the sweep takes of one attribute of a type's description.
struct Attribute {
  std::string kind;  // string, int64, bool, float64, map, list, set, list_nested, ...
  bool optional = false;
  bool required = false;
  bool replaces = false;  // a plan modifier that forces replacement
  std::string field;      // the record's member, "" when none is sent
  std::optional<nlohmann::json> fallback;  // the description's default
  std::vector<nlohmann::json> one_of;
  std::vector<std::string> patterns;
  long long min_length = 0, max_length = -1;  // strings
  long long min_size = 0;                     // collections
  std::optional<double> at_least, at_most;    // numbers
  std::vector<std::string> shared;            // shared validators' names

  bool Scalar() const { return kind == "string" || kind == "int64" || kind == "bool" || kind == "float64"; }
  bool Comparable() const { return Scalar() || kind == "map" || kind == "list" || kind == "set"; }
};

struct TypeDescription {
  std::map<std::string, Attribute> attributes;
  bool keeps_on_destroy = false;  // `destroy: keeps`
};

// The description of `type` ("velmora_vpc") under `codegen` (the
// repository's codegen/).
base::Result<TypeDescription> Describe(const std::filesystem::path& codegen, std::string_view type);

// Whether `value` passes the string validators of `attr` (a pattern std::regex
// cannot read passes none, nor does any value a shared validator checks).
bool StringAllowed(const Attribute& attr, const std::string& value);

// One top-level `name = value` of a block: its whole lines and its value.
struct Assignment {
  size_t line_begin = 0, line_end = 0;    // the lines, newline included
  size_t value_begin = 0, value_end = 0;  // the value's text
};

// A `resource "<type>" "<local>" { ... }` block.
struct Block {
  std::string local;           // "example"
  size_t open = 0, close = 0;  // the braces
  std::map<std::string, Assignment> assignments;
};

// The first resource block of `type` in `text`.
std::optional<Block> FindBlock(std::string_view text, std::string_view type);

// `text` with `attribute` of `block` given `value` (HCL; added before the
// closing brace when the block has none), or removed when `value` is
// std::nullopt.
std::string Edited(const std::string& text, const Block& block, const std::string& attribute,
                   const std::optional<std::string>& value);

// The value of a literal (a quoted string without templates, a number, a
// bool); std::nullopt for an expression.
std::optional<nlohmann::json> Literal(std::string_view hcl);

// Another value `attr` accepts in place of `old`, or std::nullopt.
std::optional<nlohmann::json> OtherValue(const Attribute& attr, const nlohmann::json& old);

// The empty value of `attr` in HCL ("", {}, [] or false), where its
// validators allow one.
std::optional<std::string> EmptyValue(const Attribute& attr);

// `value` (a string, number or bool) in HCL.
std::string HCLValue(const nlohmann::json& value);

// Null, or an empty string, object or array.
bool EmptyJSON(const nlohmann::json& v);

// Equal, numbers of either kind by value.
bool SameJSON(const nlohmann::json& a, const nlohmann::json& b);

// The member at `field` ("a.b") of `record`, null when missing.
nlohmann::json Member(const nlohmann::json& record, const std::string& field);

// The diagnostics ("Error: ..." to the next) and planned changes
// ("  # <address> ..." and its indented lines) of a CLI's output without
// colour, each whole.
std::vector<std::string> Pieces(const std::string& output);

}  // namespace e2e

#endif  // VELMORA_TESTS_E2E_SWEEP_CASES_H_
