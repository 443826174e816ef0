// The standard int64 and float64 validators. Each skips null and unknown
// values and reports at the attribute's path with the detail
// "Attribute <path> <description>, got: <value>".
//
//   validator              summary                        description
//   Int64AtLeast(n)        Invalid Attribute Value        value must be at least n
//   Int64AtMost(n)         Invalid Attribute Value        value must be at most n
//   Int64Between(a, b)     Invalid Attribute Value        value must be between a and b
//   Int64OneOf(values)     Invalid Attribute Value Match  value must be one of: [1 2 3]
//   Int64NoneOf(values)    Invalid Attribute Value Match  value must be none of: [1 2 3]
//
// Int64 values print in decimal; the float64 validators print bounds and
// values with six decimals ("value must be at least 0.500000").
#ifndef VELMORA_FRAMEWORK_VALIDATOR_NUMBER_VALIDATORS_H_
#define VELMORA_FRAMEWORK_VALIDATOR_NUMBER_VALIDATORS_H_

#include <cstdint>
#include <vector>

#include "framework/validator/validator.h"

namespace tf::validator {

ValidatorPtr Int64AtLeast(int64_t min);
ValidatorPtr Int64AtMost(int64_t max);
ValidatorPtr Int64Between(int64_t min, int64_t max);
ValidatorPtr Int64OneOf(std::vector<int64_t> values);
ValidatorPtr Int64NoneOf(std::vector<int64_t> values);

ValidatorPtr Float64AtLeast(double min);
ValidatorPtr Float64AtMost(double max);
ValidatorPtr Float64Between(double min, double max);
ValidatorPtr Float64OneOf(std::vector<double> values);
ValidatorPtr Float64NoneOf(std::vector<double> values);

}  // namespace tf::validator

#endif  // VELMORA_FRAMEWORK_VALIDATOR_NUMBER_VALIDATORS_H_
