// The naming rules of the generated modules, and C++ literals.
//
// All functions are pure.
#ifndef VELMORA_TOOLS_TFGEN_NAMING_H_
#define VELMORA_TOOLS_TFGEN_NAMING_H_

#include <string>
#include <string_view>

namespace tfgen {

// An attribute name in upper camel case, word by word at the underscores,
// with nothing else changed inside a word: "http_put_response_hop_limit" ->
// "HttpPutResponseHopLimit", "floating_ippool" -> "FloatingIppool",
// "sha256" -> "Sha256".
std::string UpperCamel(std::string_view name);

// The field of a member of a nested object: UpperCamel(member), except that
// a member named "type" is held by "<Object>Type" ("AliasTargetType" for
// the "type" of "alias_target").
std::string MemberField(std::string_view object, std::string_view member);

// A JSON name (or a dotted path of them) as the client's C++ member path,
// in the client generator's own spelling ("default_action.type" ->
// "DefaultAction.Type").
std::string MemberPath(std::string_view path);

// True for the names the descriptions may use: a lower-case letter, then
// lower-case letters, digits and single underscores, not ending in one.
bool IsAttributeName(std::string_view name);

// True for an UpperCamel C++ name (a function, a client member): an
// upper-case letter, then letters and digits.
bool IsUpperCamelName(std::string_view name);

// True for a C++ identifier: letters, digits and '_', not starting with a
// digit ("kVPC").
bool IsIdentifier(std::string_view name);

// True for the JSON name of a record's field: a lower-case letter, then
// letters and digits ("subnetIds").
bool IsJSONName(std::string_view name);

// True when `name` is a qualified C++ name of the area's
// ("asg::drainGroup"); the forms of the area's steps name them so.
bool IsAreaFunction(std::string_view name);

// A C++ string literal holding `text` exactly ("a\"b\n" -> "\"a\\\"b\\n\"").
std::string CppString(std::string_view text);

// The first line of every generated file, naming its description `origin`
// (without the newline).
std::string GeneratedLine(std::string_view origin);

// The include guard of a generated header of `module`, `suffix` its last
// part: ("resource_vpc", "_API_H_") -> "VELMORA_CODEGEN_GENERATED_RESOURCE_VPC_API_H_".
std::string GeneratedGuard(std::string_view module, std::string_view suffix);

// A C++ literal of the finite `value` that reads back as the same double.
std::string CppDouble(double value);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_NAMING_H_
