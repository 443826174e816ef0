/*
 * Checks list, set and map values against size bounds, or runs other validators over their
 * elements or a map's keys. The factory functions at the end build one of two validator classes,
 * fixing the collection kind and the bounds or element kind at construction. Both Validate methods
 * first confirm the kind, then return on null or unknown, and only then count or walk the
 * elements. Diagnostics from element validators are gathered separately and appended to the
 * caller's response, so one run can report several elements.
 */
#include "framework/validator/collection_validators.h"

#include <memory>
#include <optional>

#include <fmt/format.h>

#include "base/text.h"
#include "framework/validator/typed.h"

namespace tf::validator {
namespace {

using Kind = tftypes::Type::Kind;

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::List:
      return "list";
    case Kind::Set:
      return "set";
    case Kind::Map:
      return "map";
    default:
      return "collection";
  }
}

// Reports a validator attached to a value of the wrong kind; true when the
// value is of `kind` (or carries no type and so is null).
bool CheckKind(const Request& req, Kind kind, Response& resp) {
  const tftypes::Value& v = req.config_value;
  // An untyped null has kind Dynamic and would fail the plain comparison, so it is let through
  // here and stopped by the null test that follows in each Validate. A null typed as some other
  // kind is still reported.
  if (v.type().kind() == kind || (v.IsNull() && v.type().IsDynamic())) return true;
  resp.diagnostics.AddAttributeError(
      req.path, "Invalid Validator for Attribute",
      fmt::format("A {} validator is attached to an attribute holding a {}. This is always an error "
                  "in the provider. Please report it to the provider developer.",
                  KindName(kind), v.type().FriendlyName()));
  return false;
}

// Holds inclusive bounds, an empty optional meaning no limit on that side. At least one bound must
// be set, because Description dereferences max_ whenever min_ is absent.
class SizeValidator final : public Validator {
 public:
  SizeValidator(Kind kind, std::optional<int64_t> min, std::optional<int64_t> max)
      : kind_(kind), min_(min), max_(max) {}

  std::string Description() const override {
    const char* k = KindName(kind_);
    if (min_ && max_) {
      return fmt::format("{} must contain at least {} elements and at most {} elements", k, *min_, *max_);
    }
    if (min_) return fmt::format("{} must contain at least {} elements", k, *min_);
    return fmt::format("{} must contain at most {} elements", k, *max_);
  }

  void Validate(const base::Context&, const Request& req, Response& resp) const override {
    if (!CheckKind(req, kind_, resp)) return;
    const tftypes::Value& v = req.config_value;
    if (v.IsNull() || v.IsUnknown()) return;
    // The cast keeps the comparisons signed like the bounds; against an unsigned count, a negative
    // bound would turn into a huge number.
    auto count = static_cast<int64_t>(v.Length());
    // With bounds 1 and 2, counts 1 and 2 pass, while 3 is reported with "3" as the value found.
    if ((min_ && count < *min_) || (max_ && count > *max_)) {
      AddInvalidValue(resp, req.path, Description(), std::to_string(count));
    }
  }

 private:
  Kind kind_;
  std::optional<int64_t> min_, max_;
};

std::string AllDescriptions(const std::vector<ValidatorPtr>& validators) {
  std::vector<std::string> parts;
  for (const auto& v : validators) parts.push_back(v->Description());
  return "element value must satisfy all validations: " + base::Join(parts, " + ");
}

// Applies one list of validators to each element in turn, or to each key when keys_ is set. The
// collection's kind and the elements' kind are checked separately, the second one per element in
// Run.
class ElementsValidator final : public Validator {
 public:
  // `keys`: validate a map's keys (as strings at the map's path) instead of its values.
  ElementsValidator(Kind kind, Kind element_kind, std::vector<ValidatorPtr> validators, bool keys = false)
      : kind_(kind), element_kind_(element_kind), validators_(std::move(validators)), keys_(keys) {}

  std::string Description() const override { return AllDescriptions(validators_); }

  void Validate(const base::Context& ctx, const Request& req, Response& resp) const override {
    if (!CheckKind(req, kind_, resp)) return;
    const tftypes::Value& v = req.config_value;
    if (v.IsNull() || v.IsUnknown()) return;
    // This test must come before the map branch: key mode also has kind_ Map and would otherwise
    // validate the values. Keys share the map's own path, so the path alone does not tell which
    // key failed.
    if (keys_) {
      for (const auto& [key, e] : v.MapElements()) Run(ctx, req, req.path, tftypes::Value::String(key), resp);
      return;
    }
    if (kind_ == Kind::Map) {
      for (const auto& [key, e] : v.MapElements()) Run(ctx, req, req.path.WithElementKeyString(key), e, resp);
      return;
    }
    const auto& elements = v.Elements();
    for (size_t i = 0; i < elements.size(); ++i) {
      // Set elements have no position and are addressed by their own value; list elements use the
      // zero-based index, so the third one is at [2].
      tftypes::AttributePath path = kind_ == Kind::Set
                                        ? req.path.WithElementKeyValue(elements[i])
                                        : req.path.WithElementKeyInt(static_cast<int64_t>(i));
      Run(ctx, req, path, elements[i], resp);
    }
  }

 private:
  void Run(const base::Context& ctx, const Request& parent, tftypes::AttributePath path,
           const tftypes::Value& element, Response& resp) const {
    // The type decides, not the content, so a null or unknown element of the expected kind still
    // reaches the validators. An element of another kind gets this one diagnostic and no validator
    // runs on it.
    if (element.type().kind() != element_kind_) {
      resp.diagnostics.AddAttributeError(
          path, "Invalid Validator for Element Value",
          fmt::format("An element validator expects {} elements, but the element is a {}. This is "
                      "always an error in the provider. Please report it to the provider developer.",
                      element_kind_ == Kind::String ? "string" : "number", element.type().FriendlyName()));
      return;
    }
    // The element takes the place of the configured value, while config is carried over from the
    // parent request so that nested validators get the same one.
    Request req{.path = std::move(path), .config_value = element, .config = parent.config};
    for (const auto& validator : validators_) {
      // A fresh response for each validator hides earlier findings from it. A failure does not end
      // the loop: all validators run, and their diagnostics are appended in the order the
      // validators were given.
      Response sub;
      validator->Validate(ctx, req, sub);
      resp.diagnostics.Append(sub.diagnostics);
    }
  }

  Kind kind_;
  Kind element_kind_;
  std::vector<ValidatorPtr> validators_;
  bool keys_;
};

}  // namespace

ValidatorPtr ListSizeAtLeast(int64_t min) { return std::make_shared<SizeValidator>(Kind::List, min, std::nullopt); }
ValidatorPtr ListSizeAtMost(int64_t max) { return std::make_shared<SizeValidator>(Kind::List, std::nullopt, max); }
// Expects min to be no greater than max, which nothing checks: with (3, 1) no count fits, and
// every known list is reported.
ValidatorPtr ListSizeBetween(int64_t min, int64_t max) {
  return std::make_shared<SizeValidator>(Kind::List, min, max);
}
ValidatorPtr SetSizeAtLeast(int64_t min) { return std::make_shared<SizeValidator>(Kind::Set, min, std::nullopt); }
ValidatorPtr SetSizeAtMost(int64_t max) { return std::make_shared<SizeValidator>(Kind::Set, std::nullopt, max); }
ValidatorPtr SetSizeBetween(int64_t min, int64_t max) {
  return std::make_shared<SizeValidator>(Kind::Set, min, max);
}
ValidatorPtr MapSizeAtLeast(int64_t min) { return std::make_shared<SizeValidator>(Kind::Map, min, std::nullopt); }
ValidatorPtr MapSizeAtMost(int64_t max) { return std::make_shared<SizeValidator>(Kind::Map, std::nullopt, max); }
ValidatorPtr MapSizeBetween(int64_t min, int64_t max) {
  return std::make_shared<SizeValidator>(Kind::Map, min, max);
}

ValidatorPtr ListValueStringsAre(std::vector<ValidatorPtr> validators) {
  return std::make_shared<ElementsValidator>(Kind::List, Kind::String, std::move(validators));
}
ValidatorPtr SetValueStringsAre(std::vector<ValidatorPtr> validators) {
  return std::make_shared<ElementsValidator>(Kind::Set, Kind::String, std::move(validators));
}
ValidatorPtr MapValueStringsAre(std::vector<ValidatorPtr> validators) {
  return std::make_shared<ElementsValidator>(Kind::Map, Kind::String, std::move(validators));
}
// Only the number kind is checked at this level; whether an element is a whole number is left to
// the element validators.
ValidatorPtr ListValueInt64sAre(std::vector<ValidatorPtr> validators) {
  return std::make_shared<ElementsValidator>(Kind::List, Kind::Number, std::move(validators));
}
ValidatorPtr SetValueInt64sAre(std::vector<ValidatorPtr> validators) {
  return std::make_shared<ElementsValidator>(Kind::Set, Kind::Number, std::move(validators));
}
ValidatorPtr MapValueInt64sAre(std::vector<ValidatorPtr> validators) {
  return std::make_shared<ElementsValidator>(Kind::Map, Kind::Number, std::move(validators));
}
// Run receives each key wrapped as a string value, hence the String element kind. The final
// argument selects key mode.
ValidatorPtr MapKeysAre(std::vector<ValidatorPtr> validators) {
  return std::make_shared<ElementsValidator>(Kind::Map, Kind::String, std::move(validators), true);
}

}  // namespace tf::validator
