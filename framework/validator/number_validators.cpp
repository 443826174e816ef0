/*
 * Checks int64 and float64 values against an inclusive range or a list of values. The factory
 * functions build one of four classes, a range and a membership class for each number type, and
 * two shared templates write the descriptions. Validation returns early on null or unknown, then
 * compares, and on failure hands the description and the value's text to a reporting helper. Range
 * and membership failures go to different helpers.
 */
#include "framework/validator/number_validators.h"

#include <algorithm>
#include <memory>
#include <optional>

#include <fmt/format.h>

#include "base/text.h"
#include "framework/validator/typed.h"

namespace tf::validator {
namespace {

// These overloads let the templates below print either number type.
std::string Text(int64_t v) { return std::to_string(v); }
// Fixed six decimals: 0.5 prints as 0.500000, and numbers that differ only further out look the
// same in a message though they compare as different.
std::string Text(double v) { return fmt::format("{:f}", v); }

// At least one bound must be set, since the last return dereferences max without a test. The
// factories pass one or both.
template <typename T>
std::string RangeDescription(const std::optional<T>& min, const std::optional<T>& max) {
  if (min && max) return "value must be between " + Text(*min) + " and " + Text(*max);
  if (min) return "value must be at least " + Text(*min);
  return "value must be at most " + Text(*max);
}

// Values are listed in the order given, duplicates included, and separated by spaces: {1, 2, 3}
// with one_of false gives "value must be none of: [1 2 3]".
template <typename T>
std::string MembershipDescription(const std::vector<T>& values, bool one_of) {
  std::vector<std::string> parts;
  for (const auto& v : values) parts.push_back(Text(v));
  return fmt::format("value must be {} of: [{}]", one_of ? "one" : "none", base::Join(parts, " "));
}

class Int64Range final : public Int64Validator {
 public:
  Int64Range(std::optional<int64_t> min, std::optional<int64_t> max) : min_(min), max_(max) {}
  std::string Description() const override { return RangeDescription(min_, max_); }
  void ValidateInt64(const base::Context&, const Request& req, const types::Int64Value& value,
                     Response& resp) const override {
    // Null and unknown values hold no number to compare, so this must come before the value is
    // read.
    if (value.IsNull() || value.IsUnknown()) return;
    int64_t v = value.ValueInt64();
    // Both bounds are themselves allowed: for 1 to 10, the values 1 and 10 pass and 11 is
    // reported.
    if ((min_ && v < *min_) || (max_ && v > *max_)) AddInvalidValue(resp, req.path, Description(), Text(v));
  }

 private:
  std::optional<int64_t> min_, max_;
};

// Serves both the one-of and the none-of check; one_of_ says whether finding the value is the
// wanted outcome.
class Int64Membership final : public Int64Validator {
 public:
  Int64Membership(std::vector<int64_t> values, bool one_of) : values_(std::move(values)), one_of_(one_of) {}
  std::string Description() const override { return MembershipDescription(values_, one_of_); }
  void ValidateInt64(const base::Context&, const Request& req, const types::Int64Value& value,
                     Response& resp) const override {
    if (value.IsNull() || value.IsUnknown()) return;
    bool found = std::ranges::find(values_, value.ValueInt64()) != values_.end();
    // One-of reports a value that was not found, none-of one that was. With an empty list, one-of
    // therefore rejects every known value and none-of accepts them all.
    if (found != one_of_) AddInvalidValueMatch(resp, req.path, Description(), value.String());
  }

 private:
  std::vector<int64_t> values_;
  bool one_of_;
};

class Float64Range final : public Float64Validator {
 public:
  Float64Range(std::optional<double> min, std::optional<double> max) : min_(min), max_(max) {}
  std::string Description() const override { return RangeDescription(min_, max_); }
  void ValidateFloat64(const base::Context&, const Request& req, const types::Float64Value& value,
                       Response& resp) const override {
    if (value.IsNull() || value.IsUnknown()) return;
    double v = value.ValueFloat64();
    if ((min_ && v < *min_) || (max_ && v > *max_)) AddInvalidValue(resp, req.path, Description(), Text(v));
  }

 private:
  std::optional<double> min_, max_;
};

class Float64Membership final : public Float64Validator {
 public:
  Float64Membership(std::vector<double> values, bool one_of) : values_(std::move(values)), one_of_(one_of) {}
  std::string Description() const override { return MembershipDescription(values_, one_of_); }
  void ValidateFloat64(const base::Context&, const Request& req, const types::Float64Value& value,
                       Response& resp) const override {
    if (value.IsNull() || value.IsUnknown()) return;
    // Compares doubles exactly, without a tolerance: a computed 0.1 + 0.2 does not match a listed
    // 0.3.
    bool found = std::ranges::find(values_, value.ValueFloat64()) != values_.end();
    // The reported value is the text from its own String(), whereas the listed values in the
    // description are printed by Text.
    if (found != one_of_) AddInvalidValueMatch(resp, req.path, Description(), value.String());
  }

 private:
  std::vector<double> values_;
  bool one_of_;
};

}  // namespace

ValidatorPtr Int64AtLeast(int64_t min) { return std::make_shared<Int64Range>(min, std::nullopt); }
ValidatorPtr Int64AtMost(int64_t max) { return std::make_shared<Int64Range>(std::nullopt, max); }
// Expects min to be no greater than max; the order is not checked, and with (10, 1) every known
// value is reported.
ValidatorPtr Int64Between(int64_t min, int64_t max) { return std::make_shared<Int64Range>(min, max); }
ValidatorPtr Int64OneOf(std::vector<int64_t> values) {
  return std::make_shared<Int64Membership>(std::move(values), true);
}
ValidatorPtr Int64NoneOf(std::vector<int64_t> values) {
  return std::make_shared<Int64Membership>(std::move(values), false);
}

ValidatorPtr Float64AtLeast(double min) { return std::make_shared<Float64Range>(min, std::nullopt); }
ValidatorPtr Float64AtMost(double max) { return std::make_shared<Float64Range>(std::nullopt, max); }
ValidatorPtr Float64Between(double min, double max) { return std::make_shared<Float64Range>(min, max); }
ValidatorPtr Float64OneOf(std::vector<double> values) {
  return std::make_shared<Float64Membership>(std::move(values), true);
}
ValidatorPtr Float64NoneOf(std::vector<double> values) {
  return std::make_shared<Float64Membership>(std::move(values), false);
}

}  // namespace tf::validator
