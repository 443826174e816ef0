// The standard string validators. Each skips null and unknown values and
// reports at the attribute's path with the detail
// "Attribute <path> <description>, got: <value>".
//
//   validator                     summary                          description
//   StringLengthAtLeast(n)        Invalid Attribute Value Length   string length must be at least n
//   StringLengthAtMost(n)         Invalid Attribute Value Length   string length must be at most n
//   StringLengthBetween(a, b)     Invalid Attribute Value Length   string length must be between a and b
//   StringRegexMatches(re, msg)   Invalid Attribute Value Match    msg, or value must match regular expression 're'
//   StringOneOf(values)           Invalid Attribute Value Match    value must be one of: ["a" "b"]
//   StringNoneOf(values)          Invalid Attribute Value Match    value must be none of: ["a" "b"]
//
// Lengths count bytes and show the length; the regular expression (RE2
// syntax, matched anywhere in the value unless anchored) shows the value
// itself; one-of and none-of show the value quoted. The case-insensitive
// variants compare ASCII letters without regard to case.
#ifndef VELMORA_FRAMEWORK_VALIDATOR_STRING_VALIDATORS_H_
#define VELMORA_FRAMEWORK_VALIDATOR_STRING_VALIDATORS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "framework/validator/validator.h"

namespace tf::validator {

ValidatorPtr StringLengthAtLeast(int64_t min);
ValidatorPtr StringLengthAtMost(int64_t max);
ValidatorPtr StringLengthBetween(int64_t min, int64_t max);
// The expression is compiled once, on the first validation (safe from any
// thread). An expression RE2 refuses makes every validation fail with
// "Invalid Regular Expression".
ValidatorPtr StringRegexMatches(const std::string& pattern, std::string message = "");
ValidatorPtr StringOneOf(std::vector<std::string> values);
ValidatorPtr StringOneOfCaseInsensitive(std::vector<std::string> values);
ValidatorPtr StringNoneOf(std::vector<std::string> values);
ValidatorPtr StringNoneOfCaseInsensitive(std::vector<std::string> values);

}  // namespace tf::validator

#endif  // VELMORA_FRAMEWORK_VALIDATOR_STRING_VALIDATORS_H_
