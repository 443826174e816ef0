// The standard list, set and map validators. Each skips null and unknown
// values and reports at the attribute's path with the summary "Invalid
// Attribute Value" and the detail "Attribute <path> <description>, got:
// <count>":
//
//   ListSizeAtLeast(n)     list must contain at least n elements
//   ListSizeAtMost(n)      list must contain at most n elements
//   ListSizeBetween(a, b)  list must contain at least a elements and at most b elements
//
// and the same with "set" and "map".
//
// The element validators run the given validators on every element, at
// the element's path (`ids[0]`, `tags["env"]`, a set element by value),
// unknown and null elements included (the element validators skip those
// themselves). The *StringsAre variants are the usual ones for collections
// of strings; an element of another kind is reported as a fault.
#ifndef VELMORA_FRAMEWORK_VALIDATOR_COLLECTION_VALIDATORS_H_
#define VELMORA_FRAMEWORK_VALIDATOR_COLLECTION_VALIDATORS_H_

#include <cstdint>
#include <vector>

#include "framework/validator/validator.h"

namespace tf::validator {

ValidatorPtr ListSizeAtLeast(int64_t min);
ValidatorPtr ListSizeAtMost(int64_t max);
ValidatorPtr ListSizeBetween(int64_t min, int64_t max);
ValidatorPtr SetSizeAtLeast(int64_t min);
ValidatorPtr SetSizeAtMost(int64_t max);
ValidatorPtr SetSizeBetween(int64_t min, int64_t max);
ValidatorPtr MapSizeAtLeast(int64_t min);
ValidatorPtr MapSizeAtMost(int64_t max);
ValidatorPtr MapSizeBetween(int64_t min, int64_t max);

// Description: "element value must satisfy all validations: " and the
// element validators' descriptions joined by " + ".
ValidatorPtr ListValueStringsAre(std::vector<ValidatorPtr> validators);
ValidatorPtr SetValueStringsAre(std::vector<ValidatorPtr> validators);
ValidatorPtr MapValueStringsAre(std::vector<ValidatorPtr> validators);
ValidatorPtr ListValueInt64sAre(std::vector<ValidatorPtr> validators);
ValidatorPtr SetValueInt64sAre(std::vector<ValidatorPtr> validators);
ValidatorPtr MapValueInt64sAre(std::vector<ValidatorPtr> validators);
// Map keys, each as a string value at the map's path.
ValidatorPtr MapKeysAre(std::vector<ValidatorPtr> validators);

}  // namespace tf::validator

#endif  // VELMORA_FRAMEWORK_VALIDATOR_COLLECTION_VALIDATORS_H_
