/*
 * Turns the plan modifiers for DNS names and renamed or write-only inputs into the C++ calls that
 * the generated schema holds as text. An entry is first reduced to a key and an optional argument,
 * then the key's branch checks the argument and the attribute's kind and builds the call. What
 * refers to another attribute can't be settled there, because one entry is seen at a time. A
 * second pass over the finished resource does that, and it reads the attribute's name back out of
 * the call's text, so the two passes must agree on how that text is spelled.
 */
#include "tools/tfgen/name_plan_modifiers.h"

#include <string_view>

#include <fmt/format.h>

#include "tools/tfgen/naming.h"

namespace tfgen {

namespace {

// Shared knowledge of the two passes: CheckNamePlanModifiers finds the calls by this prefix, so it
// must stay equal to the start of the text NameSet builds.
constexpr std::string_view kNameSetCall = "common::keepSameNameSet(";

// Names the element only for a collection, so an error says "set of int64" for a set and plain
// "int64" for a single value.
std::string TargetName(RuleTarget target) {
  if (target.kind == Kind::kList || target.kind == Kind::kSet || target.kind == Kind::kMap) {
    return fmt::format("{} of {}", KindName(target.kind), KindName(target.element));
  }
  return KindName(target.kind);
}

// The kind is tested before the argument, so a misplaced modifier is reported as misplaced even
// when its argument is wrong too.
base::Result<ResolvedPlanModifier> NameSet(const std::optional<YAML::Node>& form, RuleTarget target) {
  if ((target.kind != Kind::kSet && target.kind != Kind::kList) || target.element != Kind::kString) {
    return base::Fail(fmt::format("plan modifier same_dns_names applies to a set or list of string, not to a {} "
                                  "attribute",
                                  TargetName(target)));
  }
  // Without an argument no name is left out, and the call has empty parentheses.
  // CheckNamePlanModifiers skips exactly this text.
  if (!form) return ResolvedPlanModifier{.code = "common::keepSameNameSet()", .shared = true};
  // The size test refuses extra keys beside `without`. Anything else becomes a default node, which
  // is null yet counts as defined, so it is the IsScalar test below that turns it away.
  const YAML::Node without = form->IsMap() && form->size() == 1 ? (*form)["without"] : YAML::Node();
  if (!without || !without.IsScalar() || !IsAttributeName(without.Scalar())) {
    return base::Fail("plan modifier same_dns_names takes {without: ATTRIBUTE}, the attribute that holds the "
                      "primary name");
  }
  // IsAttributeName has passed the name, so CppString adds quotes and no escapes. The later check
  // relies on that when it cuts the name out.
  return ResolvedPlanModifier{.code = fmt::format("common::keepSameNameSet({})", CppString(without.Scalar())),
                              .shared = true};
}

}  // namespace

// The two layers of the result differ: nullopt means the key is not one of these, while a failure
// inside means it is, but its argument or the attribute's kind does not fit.
std::optional<base::Result<ResolvedPlanModifier>> ResolveNamePlanModifier(const YAML::Node& entry,
                                                                          RuleTarget target) {
  std::string key;
  // A default YAML::Node counts as given: an entry without arguments has none.
  std::optional<YAML::Node> form;
  // A bare word is a key without arguments; a mapping of one entry gives key and argument, so
  // `{trailing_dot: ignore_case}` yields "trailing_dot" and the scalar "ignore_case". A mapping of
  // two entries is none of these forms.
  if (entry && entry.IsScalar()) {
    key = entry.Scalar();
  } else if (entry && entry.IsMap() && entry.size() == 1 && entry.begin()->first.IsScalar()) {
    key = entry.begin()->first.Scalar();
    form = entry.begin()->second;
  } else {
    return std::nullopt;
  }
  if (key == "same_dns_name") {
    if (form) return base::Fail("plan modifier same_dns_name takes no arguments");
    if (target.kind != Kind::kString) {
      return base::Fail(fmt::format("plan modifier same_dns_name applies to a string, not to a {} attribute",
                                    TargetName(target)));
    }
    return ResolvedPlanModifier{.code = "common::keepSameDomainName()", .shared = true};
  }
  if (key == "same_dns_names") return NameSet(form, target);
  if (key == "trailing_dot") {
    if (target.kind != Kind::kString) {
      return base::Fail(fmt::format("plan modifier trailing_dot applies to a string, not to a {} attribute",
                                    TargetName(target)));
    }
    if (!form) return ResolvedPlanModifier{.code = "common::keepNameWithFinalDot()", .shared = true};
    // Other scalars are refused rather than read as a switch: `{trailing_dot: true}` is an error.
    if (!form->IsScalar() || form->Scalar() != "ignore_case") {
      return base::Fail("plan modifier trailing_dot takes nothing or ignore_case (trailing_dot: ignore_case)");
    }
    return ResolvedPlanModifier{.code = "common::keepNameWithFinalDot(true)", .shared = true};
  }
  if (key == "requires_replace_of_either") {
    // Three entries and three required keys together leave no room for an unknown key. Presence is
    // tested before the scalars are read.
    const bool fits = form && form->IsMap() && form->size() == 3 && (*form)["current"] && (*form)["alias"] &&
                      (*form)["description"] && (*form)["current"].IsScalar() && (*form)["alias"].IsScalar() &&
                      (*form)["description"].IsScalar() && IsAttributeName((*form)["current"].Scalar()) &&
                      IsAttributeName((*form)["alias"].Scalar()) && !(*form)["description"].Scalar().empty();
    if (!fits) {
      return base::Fail("plan modifier requires_replace_of_either takes {current: ATTRIBUTE, alias: ATTRIBUTE, "
                        "description: TEXT}, the two spellings of one input");
    }
    if (target.kind != Kind::kString) {
      return base::Fail(fmt::format("plan modifier requires_replace_of_either applies to a string, not to a {} "
                                    "attribute",
                                    TargetName(target)));
    }
    return ResolvedPlanModifier{.code = fmt::format("common::floatingIPPoolReplace({}, {}, {})",
                                                    CppString((*form)["current"].Scalar()),
                                                    CppString((*form)["alias"].Scalar()),
                                                    CppString((*form)["description"].Scalar())),
                                .shared = true};
  }
  if (key == "requires_replace_unless_new") {
    // No test of the target's kind here: this modifier fits an attribute of any kind, and only the
    // noun is required to be a non-empty scalar.
    if (!form || !form->IsScalar() || form->Scalar().empty()) {
      return base::Fail("plan modifier requires_replace_unless_new takes the noun of the object it replaces "
                        "(requires_replace_unless_new: certificate)");
    }
    return ResolvedPlanModifier{.code = fmt::format("common::requiresReplaceUnlessNew({})", CppString(form->Scalar())),
                                .shared = true};
  }
  return std::nullopt;
}

// Needs the complete attribute list, since `without` may name an attribute declared later. It
// stops at the first fault.
std::optional<std::string> CheckNamePlanModifiers(const Resource& r) {
  for (const Attribute& a : r.attributes) {
    for (const std::string& code : a.plan_modifiers) {
      // For `common::keepSameNameSet("domain")` the prefix has 24 characters and the whole 33. The
      // cut starts at 25, past the opening quote, and takes 33 - 24 - 3 = 6 characters, leaving
      // off both quotes and the parenthesis: domain.
      if (!code.starts_with(kNameSetCall) || code == std::string(kNameSetCall) + ")") continue;
      // The one argument is a C++ string of an attribute name: no escapes.
      const std::string without = code.substr(kNameSetCall.size() + 1, code.size() - kNameSetCall.size() - 3);
      bool found = false;
      for (const Attribute& other : r.attributes) {
        found = found || (other.name == without && other.kind == Kind::kString && other.name != a.name);
      }
      if (!found) {
        // The `{:?}` format prints the name in quotes, as in: names "d".
        return fmt::format("attribute {}: plan modifier same_dns_names: without names {:?}, which is no other "
                           "top-level string attribute",
                           a.name, without);
      }
    }
  }
  return std::nullopt;
}

}  // namespace tfgen
