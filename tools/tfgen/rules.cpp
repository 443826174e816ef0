/*
 * Turns the YAML rule entries of an attribute into C++ source text, or into an error when an entry
 * does not fit the attribute's kind. ResolveValidator takes an entry's one key and hands its
 * argument to SharedRule or, by kind, to StringRule, NumberRule or CollectionRule; the last calls
 * ResolveValidator again for the rules of elements and keys. Small readers such as Int and Text
 * give nullopt for a node of the wrong shape, and the caller words the refusal. Values are decoded
 * first and then written out as C++ literals, so the YAML spelling does not reach the generated
 * code.
 */
#include "tools/tfgen/rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <re2/re2.h>

#include "tools/tfgen/naming.h"

namespace tfgen {
namespace {

struct KindEntry {
  Kind kind;
  const char* name;
};
// KindName and KindFromName both search this one table, so a name and its kind convert back and
// forth alike. A new Kind needs a row here, or it prints as "?" and no description can name it.
constexpr KindEntry kKinds[] = {
    {Kind::kString, "string"},         {Kind::kInt64, "int64"},
    {Kind::kBool, "bool"},             {Kind::kFloat64, "float64"},
    {Kind::kNumber, "number"},         {Kind::kList, "list"},
    {Kind::kSet, "set"},               {Kind::kMap, "map"},
    {Kind::kSingleNested, "single_nested"}, {Kind::kListNested, "list_nested"},
    {Kind::kSetNested, "set_nested"},  {Kind::kMapNested, "map_nested"},
};

// Words a node for the "not ..." end of an error. A scalar comes out quoted and escaped, so a
// stray 5 reads as "5", while a missing or null node reads as "nothing".
std::string Describe(const YAML::Node& n) {
  if (!n || n.IsNull()) return "nothing";
  if (n.IsScalar()) return fmt::format("{:?}", n.Scalar());
  return n.IsSequence() ? "a sequence" : "a mapping";
}

// Takes a scalar that decodes as a whole int64: 3.5, abc or a number past the range gives nullopt
// rather than a truncated value.
std::optional<std::int64_t> Int(const YAML::Node& n) {
  if (!n || !n.IsScalar()) return std::nullopt;
  std::int64_t v = 0;
  if (!YAML::convert<std::int64_t>::decode(n, v)) return std::nullopt;
  return v;
}

std::optional<double> Double(const YAML::Node& n) {
  if (!n || !n.IsScalar()) return std::nullopt;
  double v = 0;
  // YAML can spell infinity and not-a-number as .inf and .nan, and these decode without error, so
  // they are refused by a test of their own.
  if (!YAML::convert<double>::decode(n, v) || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Takes any scalar as its text, quoted or not, so an unquoted 1 or true is accepted as "1" or
// "true". A null node is no scalar and gives nullopt.
std::optional<std::string> Text(const YAML::Node& n) {
  if (!n || !n.IsScalar()) return std::nullopt;
  return n.Scalar();
}

// A sequence read element by element with `read`; nullopt when it is no
// sequence, an element does not read, or it is empty.
template <typename T>
std::optional<std::vector<T>> Sequence(const YAML::Node& n, std::optional<T> (*read)(const YAML::Node&)) {
  // Refusing an empty sequence here keeps the rules built on it from writing a validator with no
  // values. ResolveDefault, where an empty list is a valid default, loops over its elements
  // itself.
  if (!n || !n.IsSequence() || n.size() == 0) return std::nullopt;
  std::vector<T> out;
  for (const auto& e : n) {
    auto v = read(e);
    if (!v) return std::nullopt;
    out.push_back(*v);
  }
  return out;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

// Writes the values as a braced initializer list: a and b give {"a", "b"}, and no values give {}.
std::string StringList(const std::vector<std::string>& values) {
  std::vector<std::string> parts;
  for (const auto& v : values) parts.push_back(CppString(v));
  return "{" + Join(parts) + "}";
}

// The validator-name stem of a kind: "String", "Int64", "Float64", "List", ...
std::string_view Stem(Kind kind) {
  switch (kind) {
    case Kind::kString: return "String";
    case Kind::kInt64: return "Int64";
    case Kind::kFloat64: return "Float64";
    case Kind::kList:
    case Kind::kListNested: return "List";
    case Kind::kSet:
    case Kind::kSetNested: return "Set";
    case Kind::kMap:
    case Kind::kMapNested: return "Map";
    // Bool, number and single_nested have no stem. ResolveValidator refuses them before a rule
    // that uses one is reached.
    default: return "";
  }
}

// Wraps a call to one of the framework's own validators; refuses_empty stays false until the
// caller sets it on the result.
base::Result<ResolvedValidator> Framework(std::string call) {
  return ResolvedValidator{.code = "tf::validator::" + std::move(call), .shared = false};
}

base::Result<ResolvedValidator> Refuse(std::string_view key, std::string_view wants) {
  return base::Fail(fmt::format("validator {} needs {}", key, wants));
}

base::Result<ResolvedValidator> NotFor(std::string_view key, RuleTarget target) {
  return base::Fail(fmt::format("validator {} does not apply to a {} attribute", key, KindName(target.kind)));
}

// A pair [min, max] of integers with min <= max.
std::optional<std::pair<std::int64_t, std::int64_t>> IntRange(const YAML::Node& n) {
  // The size is tested before the elements are read, and equal bounds pass: [3, 3] is a range, [5,
  // 3] and [3] are not.
  auto v = Sequence<std::int64_t>(n, Int);
  if (!v || v->size() != 2 || (*v)[0] > (*v)[1]) return std::nullopt;
  return std::pair{(*v)[0], (*v)[1]};
}

// Besides the code, each branch works out refuses_empty, which is set only where the rule's own
// argument shows that "" cannot pass.
base::Result<ResolvedValidator> StringRule(const std::string& key, const YAML::Node& arg) {
  if (key == "one_of" || key == "none_of" || key == "one_of_case_insensitive" || key == "none_of_case_insensitive") {
    auto values = Sequence<std::string>(arg, Text);
    if (!values) return Refuse(key, "a non-empty sequence of strings");
    std::string name = UpperCamel(key);
    // The key itself gives the function's name: one_of with [running, stopped] becomes
    // tf::validator::StringOneOf({"running", "stopped"}).
    auto v = Framework(fmt::format("String{}({})", name, StringList(*values)));
    // The prefix test covers one_of and one_of_case_insensitive but neither none_of form. With [a,
    // b] an empty string is refused; with ["", a] it is among the allowed values, so the flag
    // stays false.
    v->refuses_empty = key.starts_with("one_of") && std::find(values->begin(), values->end(), "") == values->end();
    return v;
  }
  if (key == "regex") {
    // The argument is either the pattern itself or a mapping. For a mapping Text gives nullopt
    // here, and the branch below fills the pattern in.
    std::optional<std::string> pattern = Text(arg);
    std::string message;
    if (arg && arg.IsMap()) {
      for (const auto& kv : arg) {
        std::string k = kv.first.Scalar();
        // Unknown keys are refused by name, so a misspelt `message` is reported instead of being
        // dropped.
        if (k != "pattern" && k != "message") return base::Fail(fmt::format("validator regex has no key {:?}", k));
      }
      pattern = Text(arg["pattern"]);
      if (arg["message"]) {
        auto m = Text(arg["message"]);
        if (!m) return Refuse(key, "a string message");
        message = *m;
      }
    }
    if (!pattern) return Refuse(key, "a pattern, or a mapping with pattern and message");
    // Compiling the pattern here makes a bad expression fail while the description is read, not
    // when the generated code runs. Quiet keeps RE2 from logging the failure, as the returned
    // error carries RE2's own text.
    re2::RE2 compiled(*pattern, re2::RE2::Quiet);
    if (!compiled.ok()) {
      return base::Fail(fmt::format("validator regex: {:?} is no RE2 expression: {}", *pattern, compiled.error()));
    }
    // An absent message and an empty one are treated alike: both choose the call with the pattern
    // alone.
    auto v = message.empty()
                 ? Framework(fmt::format("StringRegexMatches({})", CppString(*pattern)))
                 : Framework(fmt::format("StringRegexMatches({}, {})", CppString(*pattern), CppString(message)));
    // PartialMatch looks for the pattern anywhere in the text, so only a pattern that can match
    // nothing accepts "". For example, [a-z]* matches it and leaves the flag false, while ^[a-z]+$
    // does not and sets it.
    v->refuses_empty = !re2::RE2::PartialMatch("", compiled);
    return v;
  }
  if (key == "length_at_least" || key == "length_at_most") {
    auto n = Int(arg);
    if (!n || *n < 0) return Refuse(key, "a length (an integer of 0 or more)");
    auto v = Framework(fmt::format("String{}({})", UpperCamel(key), *n));
    // A minimum of 0 lets "" through and an upper bound always does, so only length_at_least with
    // 1 or more sets the flag.
    v->refuses_empty = key == "length_at_least" && *n >= 1;
    return v;
  }
  if (key == "length_between") {
    auto r = IntRange(arg);
    if (!r || r->first < 0) return Refuse(key, "[min, max], 0 <= min <= max");
    auto v = Framework(fmt::format("StringLengthBetween({}, {})", r->first, r->second));
    v->refuses_empty = r->first >= 1;
    return v;
  }
  return base::Fail(fmt::format("unknown validator {:?} for a string attribute", key));
}

// Serves int64 and float64 with the same keys; `integer` decides how an argument is decoded, how
// it is written and how the errors word it.
base::Result<ResolvedValidator> NumberRule(const std::string& key, const YAML::Node& arg, Kind kind) {
  const bool integer = kind == Kind::kInt64;
  // Decodes one argument and gives it back as C++ source text, or nullopt when it is not of the
  // attribute's kind.
  auto one = [&](const YAML::Node& n) -> std::optional<std::string> {
    if (integer) {
      auto v = Int(n);
      if (v) return std::to_string(*v);
      return std::nullopt;
    }
    auto v = Double(n);
    if (v) return CppDouble(*v);
    return std::nullopt;
  };
  const std::string_view what = integer ? "an integer" : "a finite number";
  std::string stem(Stem(kind));
  if (key == "at_least" || key == "at_most") {
    auto v = one(arg);
    if (!v) return Refuse(key, what);
    return Framework(fmt::format("{}{}({})", stem, UpperCamel(key), *v));
  }
  if (key == "between") {
    if (!arg || !arg.IsSequence() || arg.size() != 2) return Refuse(key, "[min, max]");
    auto lo = one(arg[0]);
    auto hi = one(arg[1]);
    // These compare optionals, where an empty one sorts before any value: [abc, 5] counts as
    // ordered here. The tests of lo and hi on the next line are what refuse it, so they must stay
    // beside this one.
    bool ordered = integer ? (Int(arg[0]) <= Int(arg[1])) : (Double(arg[0]) <= Double(arg[1]));
    if (!lo || !hi || !ordered) return Refuse(key, fmt::format("[min, max] of {} with min <= max", what));
    return Framework(fmt::format("{}Between({}, {})", stem, *lo, *hi));
  }
  if (key == "one_of" || key == "none_of") {
    if (!arg || !arg.IsSequence() || arg.size() == 0) return Refuse(key, "a non-empty sequence");
    std::vector<std::string> values;
    for (const auto& e : arg) {
      auto v = one(e);
      if (!v) return Refuse(key, fmt::format("a sequence of {}s", integer ? "integer" : "number"));
      values.push_back(*v);
    }
    // The tripled braces write one literal pair around the values: 80 and 443 on an int64 give
    // Int64OneOf({80, 443}).
    return Framework(fmt::format("{}{}({{{}}})", stem, UpperCamel(key), Join(values)));
  }
  return base::Fail(fmt::format("unknown validator {:?} for a {} attribute", key, KindName(kind)));
}

// The size rules take nested collections as well as plain ones, because Stem gives list and
// list_nested the same name; elements and keys are for plain ones only.
base::Result<ResolvedValidator> CollectionRule(const std::string& key, const YAML::Node& arg, RuleTarget target) {
  std::string stem(Stem(target.kind));
  if (key == "size_at_least" || key == "size_at_most") {
    auto n = Int(arg);
    if (!n || *n < 0) return Refuse(key, "a size (an integer of 0 or more)");
    return Framework(fmt::format("{}{}({})", stem, UpperCamel(key), *n));
  }
  if (key == "size_between") {
    auto r = IntRange(arg);
    if (!r || r->first < 0) return Refuse(key, "[min, max], 0 <= min <= max");
    return Framework(fmt::format("{}SizeBetween({}, {})", stem, r->first, r->second));
  }
  if (key == "elements" || key == "keys") {
    bool keys = key == "keys";
    // Keys exist on a plain map alone, and a map_nested is turned away here too. The next line
    // does the same for `elements` on nested kinds, whose elements are objects and not primitives.
    if (keys && target.kind != Kind::kMap) return NotFor(key, target);
    if (!keys && !IsCollection(target.kind)) return NotFor(key, target);
    // Map keys are strings whatever the map holds, so `keys` ignores the target's element kind.
    Kind inner = keys ? Kind::kString : target.element;
    if (inner != Kind::kString && inner != Kind::kInt64) {
      return base::Fail(fmt::format("validator elements applies to elements of kind string or int64, not {}",
                                    KindName(inner)));
    }
    if (!arg || !arg.IsSequence() || arg.size() == 0) return Refuse(key, "a non-empty sequence of validators");
    std::vector<std::string> codes;
    bool shared = false;
    for (const auto& e : arg) {
      // Each inner entry is resolved as if it sat on an attribute of the inner kind. That kind is
      // string or int64, so an inner entry cannot hold `elements` again and the recursion ends
      // after one level.
      auto v = ResolveValidator(e, RuleTarget{.kind = inner});
      if (!v) return base::Fail(fmt::format("{}: {}", key, v.error().Text()));
      codes.push_back(v->code);
      // One shared inner validator marks the whole call as shared, because its code then appears
      // inside the generated expression.
      shared = shared || v->shared;
    }
    // Builds names such as ListValueStringsAre or SetValueInt64sAre from the collection's stem and
    // the element's kind.
    std::string call = keys ? "MapKeysAre"
                            : fmt::format("{}Value{}sAre", stem, inner == Kind::kString ? "String" : "Int64");
    return ResolvedValidator{.code = fmt::format("tf::validator::{}({{{}}})", call, Join(codes)), .shared = shared};
  }
  return base::Fail(fmt::format("unknown validator {:?} for a {} attribute", key, KindName(target.kind)));
}

// The validators of internal/validators by name: what each takes and what
// it applies to.
enum class Arg { kString, kBool };
// One row of the table SharedRule searches. `args` fixes both the number and the types of the
// arguments, in order, and `applies_to` words the refusal when `applies` says no.
struct SharedValidator {
  const char* name;
  std::vector<Arg> args;
  std::function<bool(RuleTarget)> applies;
  const char* applies_to;
  bool refuses_empty = false;  // a configured "" never passes it
};

// Rows that leave out the last field do not refuse "". Pattern is one of them, since its answer
// depends on its argument and SharedRule works it out.
std::vector<SharedValidator> MakeSharedValidators() {
  auto string = [](RuleTarget t) { return t.kind == Kind::kString; };
  auto int64 = [](RuleTarget t) { return t.kind == Kind::kInt64; };
  auto string_map = [](RuleTarget t) { return t.kind == Kind::kMap && t.element == Kind::kString; };
  std::vector<SharedValidator> v = {
      {"TagMap", {}, string_map, "a map of string"},
      {"CIDR", {Arg::kBool}, string, "a string"},
      {"Pattern", {Arg::kString}, string, "a string"},
      {"ID", {Arg::kString}, string, "a string", true},
      {"AlnumID", {Arg::kString}, string, "a string", true},
      {"PathPart", {}, string, "a string", true},
      {"EmailAddress", {}, string, "a string", true},
      {"Port", {}, int64, "an int64"},
      {"RulePort", {}, int64, "an int64"},
  };
  // Each of these patterns needs at least one character.
  for (const char* name : {"ProjectID", "OrganizationID", "ResourceName", "IAMName", "BackupName",
                           "ObservabilityName", "QuotaService", "QuotaDimension", "CertificateRef", "CIDRShape",
                           "IPv4Shape", "IPv4CIDRShape"}) {
    v.push_back({name, {}, string, "a string", true});
  }
  v.push_back({"PublicKeyOnly", {}, string, "a string"});
  v.push_back({"PlatformChosen", {}, string, "a string", true});
  return v;
}

base::Result<ResolvedValidator> SharedRule(const YAML::Node& arg, RuleTarget target) {
  // A bare name is the short form and passes no arguments: `args` then stays a null node, which
  // counts below as none given.
  std::optional<std::string> name = Text(arg);
  YAML::Node args;
  if (arg && arg.IsMap()) {
    for (const auto& kv : arg) {
      std::string k = kv.first.Scalar();
      if (k != "name" && k != "args") return base::Fail(fmt::format("validator shared has no key {:?}", k));
    }
    name = Text(arg["name"]);
    args = arg["args"];
  }
  if (!name) return Refuse("shared", "a validator name, or a mapping with name and args");
  for (const auto& v : MakeSharedValidators()) {
    if (*name != v.name) continue;
    // The name is matched before the kind is checked, so a known validator on the wrong kind gets
    // an error that says what it applies to, not that it is unknown.
    if (!v.applies(target)) {
      return base::Fail(fmt::format("validator shared {} applies to {} attribute, not to a {} one", v.name,
                                    v.applies_to, KindName(target.kind)));
    }
    const bool has_args = args.IsDefined() && !args.IsNull();
    size_t given = has_args && args.IsSequence() ? args.size() : 0;
    // `given` is 0 for a value that is no sequence, so that case needs its own test: otherwise a
    // scalar in `args` would pass for a validator that takes no arguments.
    if ((has_args && !args.IsSequence()) || given != v.args.size()) {
      return base::Fail(fmt::format("validator shared {} takes {} argument(s) in args", v.name, v.args.size()));
    }
    std::vector<std::string> rendered;
    for (size_t i = 0; i < given; ++i) {
      if (v.args[i] == Arg::kBool) {
        bool b = false;
        if (!args[i].IsScalar() || !YAML::convert<bool>::decode(args[i], b)) {
          return base::Fail(fmt::format("validator shared {}: argument {} must be true or false", v.name, i + 1));
        }
        // Written from the decoded value, not the YAML text, so another spelling that YAML reads
        // as true still comes out as the C++ word: CIDR with [true] gives validators::CIDR(true).
        rendered.push_back(b ? "true" : "false");
      } else {
        auto t = Text(args[i]);
        if (!t) return base::Fail(fmt::format("validator shared {}: argument {} must be a string", v.name, i + 1));
        rendered.push_back(CppString(*t));
      }
    }
    // The table's flag holds for a fixed pattern. For Pattern it is replaced by a match against
    // "", as in the regex rule; args[0] is surely there and a text, because the count and the loop
    // above have checked it.
    bool refuses_empty = v.refuses_empty;
    // Pattern's expression is the description's own.
    if (std::string_view(v.name) == "Pattern") refuses_empty = !re2::RE2::PartialMatch("", re2::RE2(*Text(args[0])));
    return ResolvedValidator{.code = fmt::format("validators::{}({})", v.name, Join(rendered)),
                             .shared = true,
                             .refuses_empty = refuses_empty};
  }
  return base::Fail(fmt::format("validator shared: no shared validator is named {:?}", *name));
}

}  // namespace

const char* KindName(Kind kind) {
  for (const auto& k : kKinds) {
    if (k.kind == kind) return k.name;
  }
  return "?";
}

// Leaves `out` as it was when the name is unknown, so the caller must look at the result first.
bool KindFromName(const std::string& name, Kind& out) {
  for (const auto& k : kKinds) {
    if (name == k.name) {
      out = k.kind;
      return true;
    }
  }
  return false;
}

bool IsPrimitive(Kind kind) {
  return kind == Kind::kString || kind == Kind::kInt64 || kind == Kind::kBool || kind == Kind::kFloat64 ||
         kind == Kind::kNumber;
}
bool IsCollection(Kind kind) { return kind == Kind::kList || kind == Kind::kSet || kind == Kind::kMap; }
bool IsNested(Kind kind) {
  return kind == Kind::kSingleNested || kind == Kind::kListNested || kind == Kind::kSetNested ||
         kind == Kind::kMapNested;
}

base::Result<ResolvedValidator> ResolveValidator(const YAML::Node& entry, RuleTarget target) {
  // The size test also makes the two reads of begin() below valid, as an empty mapping has no
  // first entry.
  if (!entry || !entry.IsMap() || entry.size() != 1) {
    return base::Fail(fmt::format("a validator is a mapping with one key (such as one_of: [a, b]), not {}",
                                  Describe(entry)));
  }
  const std::string key = entry.begin()->first.Scalar();
  const YAML::Node arg = entry.begin()->second;
  // Shared validators go first, before the switch on the kind, because each table row decides for
  // itself which targets it takes.
  if (key == "shared") return SharedRule(arg, target);
  switch (target.kind) {
    case Kind::kString: return StringRule(key, arg);
    case Kind::kInt64:
    case Kind::kFloat64: return NumberRule(key, arg, target.kind);
    case Kind::kList:
    case Kind::kSet:
    case Kind::kMap:
    case Kind::kListNested:
    case Kind::kSetNested:
    case Kind::kMapNested: return CollectionRule(key, arg, target);
    default: return NotFor(key, target);
  }
}

base::Result<ResolvedPlanModifier> ResolvePlanModifier(const YAML::Node& entry, RuleTarget target) {
  // Holds the modifiers that take any kind of attribute. The two resolved ahead of the lookup
  // depend on the target and call shared code, so they cannot be plain rows here.
  static const std::map<std::string, std::string> kModifiers = {
      {"use_state_for_unknown", "tf::planmodifier::UseStateForUnknown()"},
      {"requires_replace", "tf::planmodifier::RequiresReplace()"},
  };
  auto name = Text(entry);
  if (name && *name == "same_members_keep_state") {
    // Both the kind and the element must fit; the error names the element for a list, as in "list
    // of int64", since "list" alone would not show what is wrong.
    if (target.kind != Kind::kList || target.element != Kind::kString) {
      const std::string kind = target.kind == Kind::kList
                                   ? fmt::format("list of {}", KindName(target.element))
                                   : std::string(KindName(target.kind));
      return base::Fail(
          fmt::format("plan modifier same_members_keep_state applies to a list of string, not to a {} attribute", kind));
    }
    return ResolvedPlanModifier{.code = "common::sameMembersKeepState()", .shared = true};
  }
  if (name && *name == "requires_replace_empty_is_null") {
    if (target.kind != Kind::kList && target.kind != Kind::kSet && target.kind != Kind::kMap) {
      return base::Fail(fmt::format(
          "plan modifier requires_replace_empty_is_null applies to a list, set or map, not to a {} attribute",
          KindName(target.kind)));
    }
    return ResolvedPlanModifier{.code = "common::requiresReplaceEmptyIsNull()", .shared = true};
  }
  // An entry that is no scalar has no name and goes straight to end(), which gives it the same
  // error as an unknown name.
  auto it = name ? kModifiers.find(*name) : kModifiers.end();
  if (it == kModifiers.end()) {
    return base::Fail(fmt::format(
        "unknown plan modifier {}: use use_state_for_unknown, requires_replace, "
        "requires_replace_empty_is_null or same_members_keep_state",
        Describe(entry)));
  }
  return ResolvedPlanModifier{.code = it->second};
}

base::Result<std::string> ResolveDefault(const YAML::Node& value, RuleTarget target) {
  // Words the refusals for a value of the wrong shape; a kind or element that can have no default
  // is refused with a text of its own.
  auto wrong = [&](std::string_view wants) -> base::Result<std::string> {
    return base::Fail(fmt::format("the default of a {} attribute must be {}, not {}", KindName(target.kind), wants,
                                  Describe(value)));
  };
  switch (target.kind) {
    case Kind::kString: {
      auto t = Text(value);
      // Any scalar will do, so an unquoted 5 becomes the string "5", but a default left blank is
      // null and is refused.
      if (!t) return wrong("a string");
      return fmt::format("tf::defaults::StaticString({})", CppString(*t));
    }
    case Kind::kInt64: {
      auto n = Int(value);
      if (!n) return wrong("an integer");
      return fmt::format("tf::defaults::StaticInt64({})", *n);
    }
    case Kind::kBool: {
      bool b = false;
      if (!value || !value.IsScalar() || !YAML::convert<bool>::decode(value, b)) return wrong("true or false");
      return fmt::format("tf::defaults::StaticBool({})", b ? "true" : "false");
    }
    case Kind::kFloat64: {
      auto d = Double(value);
      if (!d) return wrong("a finite number");
      return fmt::format("tf::defaults::StaticFloat64({})", CppDouble(*d));
    }
    case Kind::kList:
    case Kind::kSet: {
      if (target.element != Kind::kString) {
        return base::Fail(fmt::format("a default is supported on a {} of string only", KindName(target.kind)));
      }
      // Unlike the validators' sequences this one may be empty, which gives an empty list or set
      // as the default.
      if (!value || !value.IsSequence()) return wrong("a sequence of strings");
      std::vector<std::string> values;
      for (const auto& e : value) {
        auto t = Text(e);
        if (!t) return wrong("a sequence of strings");
        values.push_back(*t);
      }
      return fmt::format("tf::defaults::StaticString{}({})", target.kind == Kind::kList ? "List" : "Set",
                         StringList(values));
    }
    case Kind::kMap: {
      if (target.element != Kind::kString) return base::Fail("a default is supported on a map of string only");
      if (!value || !value.IsMap()) return wrong("a mapping of strings");
      // The sorted map makes the output depend on the keys and not on their order in the
      // description: b: x before a: y still gives {{"a", "y"}, {"b", "x"}}, so reordering the YAML
      // does not change the generated file.
      std::map<std::string, std::string> entries;
      for (const auto& kv : value) {
        auto t = Text(kv.second);
        if (!t) return wrong("a mapping of strings");
        entries[kv.first.Scalar()] = *t;
      }
      std::vector<std::string> parts;
      for (const auto& [k, v] : entries) parts.push_back(fmt::format("{{{}, {}}}", CppString(k), CppString(v)));
      return fmt::format("tf::defaults::StaticStringMap({{{}}})", Join(parts));
    }
    default:
      return base::Fail(fmt::format("a {} attribute cannot have a default", KindName(target.kind)));
  }
}

}  // namespace tfgen
