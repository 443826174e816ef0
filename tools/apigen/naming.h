// The naming rules of the generated client.
//
// All functions are pure.
#ifndef VELMORA_TOOLS_APIGEN_NAMING_H_
#define VELMORA_TOOLS_APIGEN_NAMING_H_

#include <string>
#include <string_view>

namespace apigen {

// A JSON or parameter key as a field or type-name part: split at every
// character that is not a letter or a digit, give each piece an upper-case
// first letter, join ("agentEnabled" -> "AgentEnabled", "page_token" ->
// "PageToken", "Last-Event-ID" -> "LastEventID"). A result that would start
// with a digit gets the prefix "N".
std::string UpperCamel(std::string_view key);

// A name as a C++ parameter: "projectId" -> "project_id", "pgId" ->
// "pg_id", "LastEventID" -> "last_event_id". C++ keywords and the names the
// generated functions use themselves get the suffix "_arg".
std::string SnakeCase(std::string_view name);

// The constant of an enumeration value: "k" + UpperCamel(value)
// ("not_ready" -> "kNotReady", "HTTP" -> "kHTTP", "" -> "kEmpty").
std::string EnumConstant(std::string_view value);
// The constant of an integer enumeration value: "k3", "kMinus1".
std::string IntEnumConstant(long long value);

// The typed-field prefix of a JSON media type: "application/json" ->
// "JSON", "application/problem+json" -> "ApplicationproblemJSON"; any other
// media type holding "json": its letters and digits with an upper-case first
// letter, before "json", then "JSON".
std::string JSONFieldPrefix(std::string_view media_type);

bool IsCppKeyword(std::string_view word);

}  // namespace apigen

#endif  // VELMORA_TOOLS_APIGEN_NAMING_H_
