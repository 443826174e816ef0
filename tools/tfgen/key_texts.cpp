/*
 * Turns the special forms of a key's inputs in the YAML description into C++ expressions, kept as
 * text, for the generated code to evaluate. The marked, zero_while and quoted forms each pair a
 * shape test with a reader; the reader takes the first map entry unchecked, so its shape test must
 * have passed before. ReadFinalDots instead rewrites parts already in the key, so the scope and
 * fingerprint have to be filled before it runs. KeyTextIncludes searches finished parts for the
 * calls that need a header.
 */
#include "tools/tfgen/key_texts.h"

#include <algorithm>

#include <fmt/format.h>

#include "tools/tfgen/naming.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

namespace {

const Attribute* Named(const std::vector<Attribute>& attributes, const std::string& name) {
  const auto at = std::ranges::find_if(attributes, [&](const Attribute& a) { return a.name == name; });
  return at == attributes.end() ? nullptr : &*at;
}

// Either flag is enough to bar an attribute: the readers here refuse it, so its value gets into no
// text they build.
bool Secret(const Attribute& a) { return a.sensitive || a.write_only; }

}  // namespace

// Names are handled in turn, so the refusal of a later one leaves the rewrites of the earlier ones
// in `key`.
std::expected<void, std::string> ReadFinalDots(const YAML::Node& n, const std::vector<Attribute>& attributes,
                                               const std::string& where, ApiKey& key) {
  const YAML::Node dotted = n["with_final_dot"];
  if (!dotted) return {};
  const std::string at = where + ": with_final_dot: ";
  if (!dotted.IsSequence() || dotted.size() == 0) return std::unexpected(at + "a list of string attributes");
  for (const auto& e : dotted) {
    const std::string name = ScalarText(e);
    const Attribute* a = Named(attributes, name);
    if (a == nullptr) return std::unexpected(fmt::format("{}no attribute {:?}", at, name));
    if (a->kind != Kind::kString || Secret(*a)) {
      return std::unexpected(fmt::format("{}{} is no plain string", at, name));
    }
    // This has to match, character for character, the text the key already holds for a plain
    // string; if the two spellings drift apart, no part matches and the name is refused below.
    const std::string plain = fmt::format("velmoraclient::StringOrEmpty(m.{})", a->field);
    int found = 0;
    for (auto* parts : {&key.scope, &key.fingerprint}) {
      for (auto& part : *parts) {
        // Whole parts are compared, so literals such as "/" pass by. A name listed twice is
        // refused the second time, since its parts then read common::withTrailingDot(...) and no
        // longer equal `plain`.
        if (part != plain) continue;
        part = fmt::format("common::withTrailingDot({})", plain);
        ++found;
      }
    }
    if (found == 0) return std::unexpected(fmt::format("{}{} is in neither the scope nor the fingerprint", at, name));
  }
  return {};
}

bool IsMarkedInput(const YAML::Node& e) {
  return e.IsMap() && e.size() == 1 && e.begin()->second.IsScalar() && e.begin()->second.Scalar() == "marked";
}

std::expected<std::string, std::string> MarkedInput(const YAML::Node& e, const std::vector<Attribute>& attributes,
                                                    const std::string& where) {
  const std::string name = e.begin()->first.Scalar();
  const Attribute* a = Named(attributes, name);
  if (a == nullptr) return std::unexpected(fmt::format("{}: fingerprint: no attribute {:?}", where, name));
  if (a->kind != Kind::kInt64 || Secret(*a)) {
    return std::unexpected(fmt::format("{}: fingerprint: {}: marked is an int64's text", where, name));
  }
  const std::string v = "m." + a->field;
  // Unknown and null are told apart before ValueInt64 is read, and their angle brackets can't be
  // mistaken for digits. The outer parentheses keep the conditional whole inside a larger
  // expression.
  return fmt::format(
      "({0}.IsUnknown() ? std::string(\"<unknown>\") : {0}.IsNull() ? std::string(\"<null>\") "
      ": velmoraclient::formatInt64({0}.ValueInt64()))",
      v);
}

// Other keys beside zero_while still count as this form, so that ZeroWhileInput can refuse them
// with its own message.
bool IsZeroWhileInput(const YAML::Node& e) {
  if (!e.IsMap() || e.size() != 1) return false;
  const YAML::Node entry = e.begin()->second;
  return entry.IsMap() && entry["zero_while"];
}

std::expected<std::string, std::string> ZeroWhileInput(const YAML::Node& e, const std::vector<Attribute>& attributes,
                                                       const std::string& where) {
  const std::string name = e.begin()->first.Scalar();
  const std::string at = fmt::format("{}: fingerprint: {}: ", where, name);
  const YAML::Node entry = e.begin()->second;
  if (entry.size() != 1) return std::unexpected(at + "zero_while alone names the other input");
  const Attribute* a = Named(attributes, name);
  if (a == nullptr) return std::unexpected(fmt::format("{}: fingerprint: no attribute {:?}", where, name));
  if (a->kind != Kind::kInt64 || Secret(*a)) return std::unexpected(at + "zero_while is an int64's text");
  const std::string other_name = ScalarText(entry["zero_while"]);
  const Attribute* other = Named(attributes, other_name);
  // The pointer test catches an input that names itself, as in {ttl: {zero_while: ttl}}. The other
  // input may be of any kind, since only whether it is known matters.
  if (other == nullptr || other == a || Secret(*other)) {
    return std::unexpected(fmt::format("{}zero_while: {:?} is no other input", at, other_name));
  }
  return fmt::format("(tf::types::Known(m.{}) ? std::string(\"0\") : velmoraclient::Int64OrZero(m.{}))", other->field,
                     a->field);
}

bool IsQuotedExtra(const YAML::Node& e) {
  if (!e.IsMap() || e.size() != 1) return false;
  const YAML::Node entry = e.begin()->second;
  return entry.IsMap() && entry["quoted"];
}

std::expected<std::string, std::string> QuotedExtra(const YAML::Node& e, const Resource& r, const std::string& where) {
  const std::string name = e.begin()->first.Scalar();
  const std::string at = fmt::format("{}: extras: {}: ", where, name);
  const YAML::Node entry = e.begin()->second;
  if (entry.size() != 1) return std::unexpected(at + "quoted alone maps the members of its text");
  const Attribute* a = Named(r.attributes, name);
  if (a == nullptr) return std::unexpected(fmt::format("{}: extras: no attribute {:?}", where, name));
  // A negative pair would turn into a huge index below, so it is refused before r.pairs is read.
  if (a->kind != Kind::kSingleNested || a->pair < 0 || Secret(*a)) {
    return std::unexpected(at + "quoted members are a single nested attribute's");
  }
  const YAML::Node members = entry["quoted"];
  if (!members.IsSequence() || members.size() == 0) return std::unexpected(at + "quoted lists members, in order");
  const Pair& pair = r.pairs[static_cast<std::size_t>(a->pair)];
  const std::string object = "m." + a->field;
  std::string text;
  for (const auto& m : members) {
    const auto member = std::ranges::find_if(pair.members, [&](const Attribute& p) { return p.name == ScalarText(m); });
    if (member == pair.members.end() || member->kind != Kind::kString || Secret(*member)) {
      return std::unexpected(fmt::format("{}{:?} is not a string member", at, ScalarText(m)));
    }
    // `text` is empty only before the first member, so [type, id] gives Quote(type) + ":" +
    // Quote(id), with no separator at either end.
    text += fmt::format("{}base::Quote(velmoraclient::StringOrEmpty({}.{}))", text.empty() ? "" : " + \":\" + ",
                        object, member->field);
  }
  return fmt::format("velmoraclient::Extra({}, {}, tf::types::Known({}) ? {} : std::string())", CppString(name),
                     object, object, text);
}

// Each header is listed at most once, however many parts call for it. The search is by the call's
// text, so a helper renamed in the readers must be renamed here too.
std::vector<std::string> KeyTextIncludes(const std::vector<std::string>& parts) {
  std::vector<std::string> out;
  const auto any = [&](const char* text) {
    return std::ranges::any_of(parts, [&](const std::string& p) { return p.find(text) != std::string::npos; });
  };
  if (any("base::Quote(")) out.emplace_back("base/text.h");
  if (any("common::withTrailingDot(")) out.emplace_back("internal/resources/common/dns_names_plan.h");
  return out;
}

}  // namespace tfgen
