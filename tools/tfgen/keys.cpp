/*
 * Turns the idempotency keys a description gives into C++ source text. KeyReader checks each key
 * against the resource's attributes and stores it as C++ expressions over a model `m`;
 * KeyFunctions joins those expressions into inline functions, and KeyIncludes searches them for
 * the headers they call for. CheckUpdateKey compares the update's key with what the update's body
 * sends, and ReadStepKey ties a create or update step to the function that supplies its key. Both
 * look in `r.api->keys`, so the result of ReadKeys has to be stored there first. The first error
 * found ends the work and goes back as a text.
 */
#include "tools/tfgen/keys.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "tools/tfgen/forms.h"
#include "tools/tfgen/naming.h"

namespace tfgen {
namespace {

// A name outside this set is refused, so a slip such as `extra:` cannot quietly drop inputs from a
// key.
const std::set<std::string> kKeyKeys = {"scope", "fingerprint", "extras", "sealed_when", "what",
                                        "texts", "not_in_key"};

// The text `a` gives a fingerprint, as velmoraclient and common write it
// for its kind; "" when its kind has none.
std::string TextOf(const Attribute& a) {
  // `m` is the parameter name KeyFunctions gives the generated function, and KeyReader::Text
  // writes it too; all three have to change together.
  const std::string v = "m." + a.field;
  switch (a.kind) {
    case Kind::kString:
      return fmt::format("velmoraclient::StringOrEmpty({})", v);
    case Kind::kBool:
      return fmt::format("velmoraclient::BoolToStr({})", v);
    case Kind::kInt64:
      return fmt::format("velmoraclient::Int64OrZero({})", v);
    case Kind::kMap:
      return a.element == Kind::kString ? fmt::format("common::TagsFingerprint({})", v) : "";
    case Kind::kList:
      return a.element == Kind::kString ? fmt::format("common::ListText({})", v) : "";
    case Kind::kSet:
      return a.element == Kind::kString ? fmt::format("common::SetText({})", v) : "";
    default:
      return "";
  }
}

bool IsScalarKind(Kind k) { return k == Kind::kString || k == Kind::kBool || k == Kind::kInt64; }

// Reads one `keys:` mapping. The members after the two references are scratch for the key in hand:
// Read sets where_ and ReadKey resets the others before their use, so nothing of one key carries
// over into the next. Find hands out pointers into the Resource, which must therefore outlive the
// reader and keep its attributes in place meanwhile.
class KeyReader {
 public:
  explicit KeyReader(const Resource& resource) : attributes_(resource.attributes), resource_(resource) {}

  std::expected<std::vector<ApiKey>, std::string> Read(const YAML::Node& n) {
    if (!n.IsMap()) return std::unexpected("keys: a mapping of create and update");
    std::vector<ApiKey> keys;
    for (const auto& kv : n) {
      ApiKey key;
      key.step = kv.first.Scalar();
      // `create` and `update` pass by name alone. Another name has to be a declared body, so the
      // resource's bodies must be filled in before its keys are read.
      if (key.step != "create" && key.step != "update" && !IsCreateBody(key.step)) {
        return std::unexpected(fmt::format("keys: {:?}: a key is the create's or the update's", key.step));
      }
      // `create` gives CreateKey and `from_copy` gives FromCopyKey. ReadStepKey spells out
      // CreateKey and UpdateKey, so the suffix cannot change here alone.
      key.function = UpperCamel(key.step) + "Key";
      where_ = "keys: " + key.step;
      if (auto done = ReadKey(kv.second, key); !done) return std::unexpected(done.error());
      keys.push_back(std::move(key));
    }
    return keys;
  }

 private:
  std::expected<void, std::string> ReadKey(const YAML::Node& n, ApiKey& key) {
    if (!n.IsMap()) return std::unexpected(where_ + ": a mapping of scope, fingerprint and extras");
    for (const auto& kv : n) {
      if (!kKeyKeys.contains(kv.first.Scalar())) {
        return std::unexpected(fmt::format("{}: unknown key {:?}", where_, kv.first.Scalar()));
      }
    }
    if (!n["scope"] || !n["scope"].IsScalar() || n["scope"].Scalar().empty()) {
      return std::unexpected(where_ + ": scope is a text");
    }
    key.text = n["scope"].Scalar();
    named_.clear();
    // The order from here on matters: texts come first because Text() consults them for the scope,
    // sealed_when comes before the fingerprint and extras because Input() lets that one secret
    // through, and not_in_key comes last because it is checked against the finished list of
    // inputs.
    if (auto done = ReadTexts(n["texts"]); !done) return done;
    if (auto done = ReadScope(key); !done) return done;
    if (auto done = ReadSealedWhen(n, attributes_, where_, key); !done) return done;
    if (auto refused = ReadKeyedRequest(n, where_, key)) return std::unexpected(*refused);
    sealed_when_ = key.sealed_when;
    const YAML::Node fingerprint = n["fingerprint"];
    if (!fingerprint || !fingerprint.IsSequence() || fingerprint.size() == 0) {
      return std::unexpected(where_ + ": fingerprint lists the attributes of its inputs, in order");
    }
    for (const auto& e : fingerprint) {
      auto a = Input(e, "fingerprint");
      if (!a) return std::unexpected(a.error());
      key.fingerprint.push_back(Text(**a));
    }
    if (const YAML::Node extras = n["extras"]) {
      if (!extras.IsSequence()) return std::unexpected(where_ + ": extras lists attributes");
      for (const auto& e : extras) {
        auto a = Input(e, "extras");
        if (!a) return std::unexpected(a.error());
        const Attribute& at = **a;
        const bool own = texts_.contains(at.name);
        // A scalar goes in as its field alone, `Extra("size", m.Size)`. Other kinds, and a scalar
        // that has a function under `texts:`, carry their text as a third argument: `Extra("size",
        // m.Size, ::things::keySize(m))`.
        key.extras.push_back(IsScalarKind(at.kind) && !own
                                 ? fmt::format("velmoraclient::Extra({}, m.{})", CppString(at.name), at.field)
                                 : fmt::format("velmoraclient::Extra({}, m.{}, {})", CppString(at.name), at.field,
                                               Text(at)));
      }
    }
    // Holds the attributes of the scope, then of the fingerprint, then of the extras, with a
    // repeat when one is named twice. Later code only asks whether a name is in it, so repeats do
    // no harm.
    key.inputs = named_;
    // A function for an attribute the key does not use would have no effect, so it is refused.
    // ReadTexts cannot test this itself, as the inputs are not known when it runs.
    for (const auto& [name, function] : texts_) {
      if (std::ranges::find(named_, name) == named_.end()) {
        return std::unexpected(fmt::format("{}: texts: {} is no input of the key", where_, name));
      }
    }
    return ReadNotInKey(n["not_in_key"], key);
  }

  // `texts:` of a key, {attribute: area::function}: inputs whose text, in
  // the scope, the fingerprint and the extras, is the area's function of
  // the model (std::string (const Model&)) in place of their kind's.
  std::expected<void, std::string> ReadTexts(const YAML::Node& n) {
    // Cleared ahead of the early return, or a key without `texts:` would inherit the functions of
    // the key read before it.
    texts_.clear();
    if (!n) return {};
    const std::string at = where_ + ": texts: ";
    if (!n.IsMap() || n.size() == 0) return std::unexpected(at + "maps inputs to the area's functions of their texts");
    for (const auto& kv : n) {
      const std::string name = kv.first.Scalar();
      const auto a = std::ranges::find(attributes_, name, &Attribute::name);
      if (a == attributes_.end()) return std::unexpected(fmt::format("{}no attribute {:?}", at, name));
      if (a->sensitive || a->write_only) {
        return std::unexpected(fmt::format("{}{} is a secret; a key that holds one is sealed", at, name));
      }
      if (!kv.second.IsScalar() || !IsAreaFunction(kv.second.Scalar())) {
        return std::unexpected(fmt::format("{}{} names the area's function (dns::zoneKeyName)", at, name));
      }
      texts_[name] = kv.second.Scalar();
    }
    return {};
  }

  // The text of the input `a`: the area's of `texts:`, else its kind's.
  std::string Text(const Attribute& a) const {
    // The leading `::` makes the call resolve from the global namespace, whatever namespace
    // encloses the generated function: `things::keyName` becomes `::things::keyName(m)`.
    const auto own = texts_.find(a.name);
    return own == texts_.end() ? TextOf(a) : fmt::format("::{}(m)", own->second);
  }

  // `not_in_key:` of an update's key, {attribute: reason}: inputs its update
  // sends that the key leaves out on purpose (CheckUpdateKey).
  std::expected<void, std::string> ReadNotInKey(const YAML::Node& n, ApiKey& key) {
    if (!n) return {};
    const std::string at = where_ + ": not_in_key: ";
    if (key.step != "update") return std::unexpected(at + "an update's key names the inputs it leaves out");
    if (!n.IsMap() || n.size() == 0) return std::unexpected(at + "maps each input left out to the reason");
    for (const auto& kv : n) {
      const std::string name = kv.first.Scalar();
      if (std::ranges::none_of(attributes_, [&](const Attribute& a) { return a.name == name; })) {
        return std::unexpected(fmt::format("{}no attribute {:?}", at, name));
      }
      // Relies on ReadKey having filled key.inputs already.
      if (std::ranges::find(key.inputs, name) != key.inputs.end()) {
        return std::unexpected(fmt::format("{}{} is in the key", at, name));
      }
      if (!kv.second.IsScalar() || kv.second.Scalar().empty()) {
        return std::unexpected(fmt::format("{}{}: the reason it is left out is a text", at, name));
      }
      key.not_in_key.emplace_back(name, kv.second.Scalar());
    }
    return {};
  }

  // A body of `bodies:` that a create sends (any but the update's): a
  // create that sends one of several bodies has a key for each.
  bool IsCreateBody(const std::string& step) const {
    if (!resource_.api || step == "update") return false;
    for (const auto& b : resource_.api->bodies) {
      if (b.name == step) return true;
    }
    return false;
  }

  // The scope's literal parts and {attribute} parts, in order.
  std::expected<void, std::string> ReadScope(ApiKey& key) {
    const std::string& text = key.text;
    std::string literal;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // A matched `}` is not seen here, because `i = end` below skips it, so this one is stray. A
      // scope has no escape for a literal brace.
      if (text[i] == '}') return std::unexpected(fmt::format("{}: scope {:?}: a '}}' without its '{{'", where_, text));
      if (text[i] != '{') {
        literal.push_back(text[i]);
        continue;
      }
      const std::size_t end = text.find('}', i);
      if (end == std::string::npos) {
        return std::unexpected(fmt::format("{}: scope {:?}: a '{{' without its '}}'", where_, text));
      }
      const std::string name = text.substr(i + 1, end - i - 1);
      auto a = Find(name, "scope");
      if (!a) return std::unexpected(a.error());
      // The kind has to be string even when `texts:` gives the attribute a function, so an int64
      // cannot enter the scope that way.
      if ((*a)->kind != Kind::kString) {
        return std::unexpected(fmt::format("{}: scope: {} is not a string", where_, name));
      }
      // Flushed only when it holds something, so `{a}{b}` gives two parts with no empty string
      // between them. Two literals never stand side by side either, which matters because
      // KeyFunctions joins the parts with ` + ` and C++ cannot add two string literals.
      if (!literal.empty()) key.scope.push_back(CppString(literal));
      literal.clear();
      key.scope.push_back(Text(**a));
      i = end;
    }
    if (!literal.empty()) key.scope.push_back(CppString(literal));
    return {};
  }

  // An input of the fingerprint: a top-level attribute with a text form,
  // and no secret.
  std::expected<const Attribute*, std::string> Input(const YAML::Node& e, const char* part) {
    if (!e.IsScalar()) return std::unexpected(fmt::format("{}: {}: an entry is an attribute's name", where_, part));
    auto a = Find(e.Scalar(), part);
    if (!a) return a;
    const Attribute& at = **a;
    if ((at.sensitive || at.write_only) && at.name != sealed_when_) {
      // A plain fingerprint of a secret would let whoever sees the key
      // (a header, a trace log, the platform) test guesses of it.
      return std::unexpected(fmt::format(
          "{}: {}: {} is a secret; a key that holds one is sealed by hand, or leaves it out", where_, part, at.name));
    }
    // Asks Text() and not TextOf(), so an object, which has no text of its kind, is accepted once
    // `texts:` names a function for it.
    if (Text(at).empty()) {
      return std::unexpected(fmt::format("{}: {}: {} has no fingerprint text for its kind (string, bool, int64, "
                                         "a map, list or set of string)",
                                         where_, part, at.name));
    }
    return a;
  }

  // Looks up a top-level attribute and, as a side effect, records it as an input of the key.
  // ReadTexts and ReadNotInKey do their own search for that reason: naming an attribute there does
  // not make it an input.
  std::expected<const Attribute*, std::string> Find(const std::string& name, const char* part) {
    for (const auto& a : attributes_) {
      if (a.name != name) continue;
      named_.push_back(name);
      return &a;
    }
    if (name.find('.') != std::string::npos) {
      return std::unexpected(fmt::format("{}: {}: {} is nested; a key takes top-level attributes", where_, part, name));
    }
    return std::unexpected(fmt::format("{}: {}: no attribute {:?}", where_, part, name));
  }

  const std::vector<Attribute>& attributes_;
  const Resource& resource_;
  std::string where_;
  std::string sealed_when_;
  std::vector<std::string> named_;  // the attributes the key being read names
  std::map<std::string, std::string> texts_;  // its inputs' texts of the area's
};

// True when the body `body` sends `a`: by its own mapping, or for an
// object mapped by its members alone, by a member's.
bool SentIn(const Attribute& a, const Resource& r, const std::string& body) {
  if (a.api) return std::ranges::any_of(a.api->sends, [&](const auto& send) { return send.first == body; });
  // A negative index means there are no members to look into. It has to be caught before the cast,
  // which would turn it into a huge one.
  if (a.pair < 0) return false;
  const Pair& pair = r.pairs[static_cast<std::size_t>(a.pair)];
  return std::ranges::any_of(pair.members, [&](const Attribute& m) { return SentIn(m, r, body); });
}

// The operands of an initializer list, one a line at `indent`.
std::string Listed(const std::vector<std::string>& items, const std::string& indent) {
  std::string out = "{\n";
  for (const auto& i : items) out += fmt::format("{}    {},\n", indent, i);
  return out + indent + "}";
}

}  // namespace

std::expected<std::vector<ApiKey>, std::string> ReadKeys(const YAML::Node& n, const Resource& r) {
  return KeyReader(r).Read(n);
}

std::optional<std::string> CheckUpdateKey(const Resource& r) {
  if (!r.api) return std::nullopt;
  const auto key = std::ranges::find(r.api->keys, std::string("update"), &ApiKey::step);
  if (key == r.api->keys.end()) return std::nullopt;
  // An update step that names no body, or a missing update step, is checked against the body
  // called `update`.
  const std::string body = r.api->update && !r.api->update->body.empty() ? r.api->update->body : "update";
  const auto named = [](const auto& names, const std::string& name) { return std::ranges::find(names, name) != names.end(); };
  std::vector<std::string> left_out;
  for (const Attribute& a : r.attributes) {
    const bool sent = SentIn(a, r, body);
    const bool excused = std::ranges::any_of(key->not_in_key, [&](const auto& n) { return n.first == a.name; });
    if (excused && !sent) {
      return fmt::format("keys: update: not_in_key: the update sends no {}; leave it out of not_in_key", a.name);
    }
    // key->inputs includes the scope's attributes, so being named there is enough. The names are
    // gathered so that one message lists them together, as in `size, spec`.
    if (sent && !excused && !named(key->inputs, a.name)) left_out.push_back(a.name);
  }
  if (left_out.empty()) return std::nullopt;
  std::string names;
  for (const auto& n : left_out) names += (names.empty() ? "" : ", ") + n;
  return fmt::format(
      "keys: update: the update's body {:?} sends {}, which its key leaves out: a replay of an update that "
      "changed only that would answer the earlier update; add it to the fingerprint or the extras, or name it under "
      "not_in_key with the reason",
      body, names);
}

std::string KeyFunctions(const Resource& r, const std::string& model) {
  std::string o;
  for (const ApiKey& key : r.api->keys) {
    std::string scope;
    for (const auto& part : key.scope) scope += (scope.empty() ? "" : " + ") + part;
    o += "\n";
    const bool step = key.step == "create" || key.step == "update";
    o += fmt::format("// The {}{}'s idempotency inputs: the scope {:?} and the fingerprint of its inputs.\n", key.step,
                     step ? "" : " create", key.text);
    o += fmt::format("inline common::IdempotencyInputs {}(const {}& m) {{\n", key.function, model);
    o += "  return {\n";
    // C++ takes designated initializers in the order of declaration, so .scope and .fingerprint
    // have to follow the order in common::IdempotencyInputs.
    o += fmt::format("      .scope = {},\n", scope);
    if (key.extras.empty()) {
      o += fmt::format("      .fingerprint = velmoraclient::Fingerprint({}),\n", Listed(key.fingerprint, "          "));
    } else {
      o += "      .fingerprint = velmoraclient::Fingerprint(\n";
      o += fmt::format("          {},\n", Listed(key.fingerprint, "          "));
      o += fmt::format("          {}),\n", Listed(key.extras, "          "));
    }
    o += "  };\n";
    o += "}\n";
    o += SealedKeyFunction(key, model);
    o += KeyedRequestFunction(key, model);
  }
  return o;
}

std::vector<std::string> KeyIncludes(const Resource& r) {
  if (r.api->keys.empty()) return {};
  bool tags = false, lists = false;
  for (const ApiKey& key : r.api->keys) {
    // The scope needs no search: ReadScope admits strings only, whose text is StringOrEmpty or an
    // area's function.
    for (const auto* parts : {&key.fingerprint, &key.extras}) {
      for (const auto& p : *parts) {
        tags = tags || p.find("common::TagsFingerprint") != std::string::npos;
        lists = lists || p.find("common::ListText") != std::string::npos ||
                p.find("common::SetText") != std::string::npos;
      }
    }
  }
  std::vector<std::string> out;
  for (const ApiKey& key : r.api->keys) {
    // Assigning instead of appending gives one include however many keys are sealed. It replaces
    // whatever `out` holds, so it must stay ahead of the push_backs, which then keep the paths in
    // alphabetical order.
    if (!key.sealed_when.empty()) out = {"internal/resources/common/client_base.h"};
  }
  out.push_back("internal/resources/common/idempotency_inputs.h");
  if (lists) out.push_back("internal/resources/common/list_text.h");
  if (tags) out.push_back("internal/resources/common/model_values.h");
  out.push_back("internal/velmoraclient/idempotency.h");
  for (const ApiKey& key : r.api->keys) {
    if (!key.what.empty()) {
      out.push_back("internal/velmoraclient/replay.h");
      break;
    }
  }
  return out;
}

namespace {

const std::map<std::string, std::string> kKeyChoices = {
    {"deterministic", "kDeterministic"}, {"own_random", "kOwnRandom"}, {"client_random", "kClientRandom"}};

}  // namespace

std::optional<std::string> ReadStepKey(const YAML::Node& n, const std::string& step, const Resource& r, ApiCall& c) {
  const auto has_key = [&](bool sealed) {
    return std::ranges::any_of(r.api->keys,
                               [&](const ApiKey& k) { return k.step == step && (!sealed || !k.sealed_when.empty()); });
  };
  if (auto refused = ReadSealedKey(n, step, c)) return refused;
  // `sealed` is not in kKeyChoices, so a step already marked as sealed has to skip this lookup.
  if (const YAML::Node v = n["key"]; v && !c.sealed_key) {
    if (!v.IsScalar() || v.Scalar().empty()) return "key must be a text";
    auto it = kKeyChoices.find(v.Scalar());
    if (it == kKeyChoices.end()) return "key is deterministic, own_random or client_random";
    c.keyed = it->second;
  }
  // A create whose key the description gives takes it from CreateKey, an
  // update at its update time from UpdateKey.
  const bool given = (step == "create" || (step == "update" && n["at"])) && has_key(false);
  if (given && step == "update") c.inputs = "UpdateKey";
  // A sealed create sends under the description's key, sealed while it
  // holds its secret (sealed_key.cpp).
  if (step == "create" && c.sealed_key) {
    if (!given || !has_key(true)) {
      return "key: sealed names the area's inputs or request, or keys: gives the create's key sealed_when its secret";
    }
    c.inputs = "SealedCreateKey";
  }
  // A create with another choice, such as own_random, keeps its inputs empty even when `keys:`
  // gives a create key, and the last test below lets it pass.
  if (given && step == "create" && c.keyed == "kDeterministic" && c.inputs.empty()) c.inputs = "CreateKey";
  // An update at its update time whose key holds a secret sends under its
  // sealed form (sealed_key.cpp), as a `key: sealed` create does; a
  // deterministic create, which would send under the plain one, is refused.
  if (given && step == "update" && has_key(true)) {
    c.inputs = "SealedUpdateKey";
    c.inputs_sealed = true;
  }
  if (given && step == "create" && c.keyed == "kDeterministic" && !c.sealed_key && has_key(true)) {
    return "its key is sealed while it holds a secret; the area's step sends under it";
  }
  // The two sides have to agree: deterministic with CreateKey passes, own_random without inputs
  // passes, and deterministic without inputs is refused. A step with `at` is exempt.
  if (!n["at"] && (c.keyed == "kDeterministic") != !c.inputs.empty()) return "a deterministic key is given under keys";
  return std::nullopt;
}

}  // namespace tfgen
