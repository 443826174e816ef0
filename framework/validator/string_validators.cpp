/*
 * Checks strings by length, by regular expression and by membership in a list, through three
 * classes that the factory functions at the end hand out as shared pointers. The StringValidator
 * base converts the configured value and calls ValidateString, which adds at most one diagnostic.
 * Description supplies the middle of the standard diagnostics, so a change to its wording changes
 * what users read. Apart from the expression compiled on first use, the objects keep the state
 * they were built with.
 */
#include "framework/validator/string_validators.h"

#include <memory>
#include <mutex>
#include <string>

#include <fmt/format.h>
#include <re2/re2.h>

#include "base/text.h"
#include "framework/validator/typed.h"

namespace tf::validator {
namespace {

// A bound left as nullopt is not checked. At least one must be set, because Description
// dereferences max_ whenever min_ is absent; the factories below set one or both.
class LengthValidator final : public StringValidator {
 public:
  LengthValidator(std::optional<int64_t> min, std::optional<int64_t> max) : min_(min), max_(max) {}

  std::string Description() const override {
    if (min_ && max_) return fmt::format("string length must be between {} and {}", *min_, *max_);
    if (min_) return fmt::format("string length must be at least {}", *min_);
    return fmt::format("string length must be at most {}", *max_);
  }

  void ValidateString(const base::Context&, const Request& req, const types::StringValue& value,
                      Response& resp) const override {
    if (value.IsNull() || value.IsUnknown()) return;
    // The cast keeps the comparison with the int64_t bounds signed on both sides.
    auto length = static_cast<int64_t>(value.ValueString().size());
    // Both bounds are inclusive: with 1 and 100, lengths 1 and 100 pass while 0 and 101 are
    // reported.
    if ((min_ && length < *min_) || (max_ && length > *max_)) {
      AddInvalidValueLength(resp, req.path, Description(), std::to_string(length));
    }
  }

 private:
  std::optional<int64_t> min_;
  std::optional<int64_t> max_;
};

// The once_flag member makes this class neither copyable nor movable, so it is built in place by
// make_shared.
class RegexValidator final : public StringValidator {
 public:
  RegexValidator(std::string pattern, std::string message)
      : pattern_(std::move(pattern)), message_(std::move(message)) {}

  std::string Description() const override {
    // A custom message replaces the whole phrase, so it has to read on from the attribute's path,
    // as "must be lower-case letters" does.
    if (!message_.empty()) return message_;
    return fmt::format("value must match regular expression '{}'", pattern_);
  }

  void ValidateString(const base::Context&, const Request& req, const types::StringValue& value,
                      Response& resp) const override {
    if (value.IsNull() || value.IsUnknown()) return;
    const RE2& regex = Regex();
    // A pattern that does not compile surfaces here, for each value that is neither null nor
    // unknown, and not when the validator is built. The return keeps such a pattern from reaching
    // PartialMatch.
    if (!regex.ok()) {
      resp.diagnostics.AddAttributeError(
          req.path, "Invalid Regular Expression",
          fmt::format("The provider's regular expression '{}' does not compile: {}. This is always an "
                      "error in the provider.",
                      pattern_, regex.error()));
      return;
    }
    if (!RE2::PartialMatch(value.ValueString(), regex)) {
      AddInvalidValueMatch(resp, req.path, Description(), value.ValueString());
    }
  }

 private:
  // Compiled on the first validation: a provider process builds schemas
  // with hundreds of expressions and validates against a few of them.
  const RE2& Regex() const {
    // Concurrent first callers wait in call_once until regex_ is set, so the dereference below
    // finds an object. RE2::Quiet keeps compile errors out of the log; ok() and error() still
    // report them to the caller.
    std::call_once(compiled_, [this] { regex_ = std::make_unique<RE2>(pattern_, RE2::Quiet); });
    return *regex_;
  }

  std::string pattern_;
  std::string message_;
  // Mutable because the const ValidateString has to fill regex_ on first use; regex_ may be read
  // only after passing through this flag.
  mutable std::once_flag compiled_;
  mutable std::unique_ptr<RE2> regex_;
};

// Lowers both sides, so it does not matter whether the list or the configured value holds the
// capitals.
bool EqualFold(std::string_view a, std::string_view b) { return base::ToLower(a) == base::ToLower(b); }

class SetMembershipValidator final : public StringValidator {
 public:
  SetMembershipValidator(std::vector<std::string> values, bool one_of, bool fold)
      : values_(std::move(values)), one_of_(one_of), fold_(fold) {}

  std::string Description() const override {
    std::vector<std::string> quoted;
    quoted.reserve(values_.size());
    // Quoting keeps entries apart in a list joined by spaces: a and b"c come out as ["a" "b\"c"].
    for (const auto& v : values_) quoted.push_back(base::Quote(v));
    return fmt::format("value must be {} of: [{}]", one_of_ ? "one" : "none", base::Join(quoted, " "));
  }

  void ValidateString(const base::Context&, const Request& req, const types::StringValue& value,
                      Response& resp) const override {
    if (value.IsNull() || value.IsUnknown()) return;
    bool found = false;
    for (const auto& v : values_) {
      if (fold_ ? EqualFold(v, value.ValueString()) : v == value.ValueString()) {
        found = true;
        break;
      }
    }
    // One test serves both modes: one-of reports when nothing was found, none-of when something
    // was. With an empty list, one-of therefore refuses each known value and none-of accepts it.
    if (found != one_of_) AddInvalidValueMatch(resp, req.path, Description(), value.String());
  }

 private:
  std::vector<std::string> values_;
  bool one_of_;
  bool fold_;
};

}  // namespace

ValidatorPtr StringLengthAtLeast(int64_t min) { return std::make_shared<LengthValidator>(min, std::nullopt); }
ValidatorPtr StringLengthAtMost(int64_t max) { return std::make_shared<LengthValidator>(std::nullopt, max); }
ValidatorPtr StringLengthBetween(int64_t min, int64_t max) {
  return std::make_shared<LengthValidator>(min, max);
}
ValidatorPtr StringRegexMatches(const std::string& pattern, std::string message) {
  return std::make_shared<RegexValidator>(pattern, std::move(message));
}
ValidatorPtr StringOneOf(std::vector<std::string> values) {
  // The flags are one_of, then fold: true, false makes an exact allow list.
  return std::make_shared<SetMembershipValidator>(std::move(values), true, false);
}
ValidatorPtr StringOneOfCaseInsensitive(std::vector<std::string> values) {
  return std::make_shared<SetMembershipValidator>(std::move(values), true, true);
}
ValidatorPtr StringNoneOf(std::vector<std::string> values) {
  return std::make_shared<SetMembershipValidator>(std::move(values), false, false);
}
ValidatorPtr StringNoneOfCaseInsensitive(std::vector<std::string> values) {
  return std::make_shared<SetMembershipValidator>(std::move(values), false, true);
}

}  // namespace tf::validator
