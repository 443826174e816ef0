/*
 * Turns the YAML text of one resource or data source description into a Resource, or into an error
 * value whose text begins with the file's name. The work runs in a fixed order: the `api:`
 * section's file, record and bodies come first, then the attributes, which look those up, and then
 * the steps (read, create, update, delete), whose paths look up the attributes. The Resource is
 * filled in place along the way, beside the kept `api:` node and a flag telling whether the
 * enclosing nested attribute maps. A table of forms adds further keys, steps and checks at set
 * points of that order. The first problem found throws and ends the load, so a run reports one
 * error.
 */
#include "tools/tfgen/loader.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include "tools/tfgen/forms.h"
#include "tools/tfgen/import.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/rules.h"
#include "tools/tfgen/unit_emitter.h"

namespace tfgen {
namespace {

// Description errors travel as this exception inside the loader only;
// LoadResource turns it (and yaml-cpp's own) into an error value.
struct DescriptionError {
  // The whole message, file name and place included, as FailAt has composed it.
  std::string text;
};

// FailAt ends in this call, so it has to be [[noreturn]] for FailAt to be so too; PathValue and
// TopLevel rely on that to end without a return.
[[noreturn]] void Fail(std::string text) { throw DescriptionError{std::move(text)}; }

// A key outside this set is refused, so a misspelled `atributes:` is named in the error instead of
// being passed over.
const std::set<std::string> kTopKeys = {"type", "description", "markdown_description", "api", "attributes"};
// Shared by resources and data sources. `plan_modifiers` and `default` pass this set for both, and
// ReadAttribute then refuses them for a data source.
const std::set<std::string> kAttributeKeys = {
    "kind",        "element",        "required", "optional",   "computed", "sensitive", "write_only",
    "description", "markdown_description", "deprecation", "validators", "plan_modifiers", "default",
    "attributes",  "api"};
// The keys of `api:`: the loader's own and those of the forms (forms.h).
const std::set<std::string>& ApiKeys() {
  // Built on the first call rather than as a namespace-scope constant, so Forms() is not called
  // while static objects of other translation units may still be waiting for their initialization.
  // `read`, `create`, `update` and `delete` are not among the loader's own keys below, so they are
  // accepted through the forms' keys.
  static const std::set<std::string> keys = [] {
    std::set<std::string> own = {"file", "record", "bodies", "include", "area", "hooks",
                                 "keep_prior_when_inputs_unchanged", "forgets_client_without_data",
                                 "syncs_onto_config"};
    for (const Form& form : Forms()) {
      // A form may have no key of its own; skipping it keeps the empty string from becoming an
      // accepted key.
      if (!form.key.empty()) own.emplace(form.key);
    }
    return own;
  }();
  return keys;
}
// The hooks of a data source's read, as the frame names them.
const std::set<std::string> kDataSourceHooks = {"Convert", "Get", "Listed", "Read"};
// ReadCall reads about half of these itself. The rest, such as `params`, `wait` or `query`, pass
// its key check here and stay in the node that it hands to each form's step function.
const std::set<std::string> kCallKeys = {"call", "path", "summary", "body", "gone", "noun", "key", "status", "answer",
                                         "settle", "project", "what", "gone_text", "settle_failed", "wait",
                                         "at", "params", "warn", "gone_answer", "accepted", "before",
                                         "alive", "desired", "copies", "query", "missing"};
// The one-word values of a call's `gone:`, with the C++ name each stands for. A list of statuses
// goes through ReadGoneStatuses instead.
const std::map<std::string, std::string> kGone = {{"no_content", "common::GoneOrNoContent"},
                                                  {"accepted", "common::GoneOrAccepted"},
                                                  {"ok_or_no_content", "common::GoneOkOrNoContent"}};

// A hook a description names: a qualified C++ function ("iam::groupKey").
bool IsHookName(std::string_view name) {
  // "iam::groupKey" passes, while "", "::groupKey" and "iam::" end here and "iam.groupKey" ends in
  // the loop.
  if (name.empty() || name.starts_with(':') || name.ends_with(':')) return false;
  for (char c : name) {
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold for bytes outside ASCII.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != ':') return false;
  }
  return true;
}
// ReadApiField reads `field`, `read`, `send` and `send_rule`. The other three only pass its key
// check; ReadAttribute then gives the same node to ReadJSONText, ReadKeptBy and ReadAloneBlock.
const std::set<std::string> kFieldKeys = {"field", "read", "send", "send_rule", "json", "alone", "kept_by"};

// The rules of an `api:` mapping, by their names in a description, as the
// constants of common::fields (internal/resources/common/api_fields.h).
const std::map<std::string, std::string> kReadRules = {
    {"as_answered", "kAsAnswered"},   {"keep_empty", "kKeepEmpty"},     {"text_keeping_empty", "kTextKeepingEmpty"},
    {"null_if_empty", "kNullIfEmpty"}, {"utc_time", "kUTCTime"},         {"same_members", "kSameMembers"},
    {"ignore_case", "kIgnoreCase"},   {"zero_if_absent", "kZeroIfAbsent"},
    {"kept_after_write", "kKeptAfterWrite"}, {"kept_or_empty", "kKeptOrEmpty"},
    {"empty_while_known", "kEmptyWhileKnown"}, {"exact_time", "kExactTime"},
    {"held_if_absent", "kHeldIfAbsent"}, {"holds_object", "kHoldsObject"},
    {"same_members_or_empty", "kSameMembersOrEmpty"},
    {"given_after_write", "kGivenAfterWrite"}, {"same_members_empty_unless_null", "kSameMembersEmptyUnlessNull"},
    {"same_members_keeping_empty", "kSameMembersKeepingEmpty"},
    {"held_if_absent_empty_while_known", "kHeldIfAbsentEmptyWhileKnown"},
    {"same_members_zero_if_absent", "kSameMembersZeroIfAbsent"},
    {"none_as_held", "kNoneAsHeld"}};
// The constants' names on the right are compared as text in ReadApiField, CheckNestedRules and
// CheckMemberRules, as are those of kReadRules. Renaming one here without those comparisons would
// silently switch its checks off.
const std::map<std::string, std::string> kSendRules = {
    {"as_planned", "kAsPlanned"}, {"or_empty", "kOrEmpty"}, {"non_empty", "kNonEmpty"},
    {"empty_when_null", "kEmptyWhenNull"}, {"only_true", "kOnlyTrue"},
    {"known_elements", "kKnownElements"}, {"known_non_empty", "kKnownNonEmpty"}, {"changed", "kChanged"},
    {"known_if_any", "kKnownIfAny"}, {"known_or_empty", "kKnownOrEmpty"},
    {"with_final_dot", "kWithFinalDot"}};

// The fields and methods of a generated value class that a member's field
// must not take.
const std::set<std::string> kValueClassNames = {
    "AttributeTypes", "ToObjectValue", "Type", "ToTerraformValue", "Equal", "IsNull", "IsUnknown",
    "String",         "TypeName",      "TakeMembers"};

// Good for one description: Load moves resource_ out at its end, so a second Load on the same
// object would start from a moved-from Resource.
class Loader {
 public:
  // `file` is the bare name, such as "backup.yaml", because the resource's name and its expected
  // type are derived from it.
  Loader(std::string file, bool data_source) : file_(std::move(file)), data_source_(data_source) {}

  // Throws DescriptionError for a refusal and lets yaml-cpp's exceptions through; a Resource comes
  // back only when each check has passed.
  Resource Load(const std::string& text) {
    if (!file_.ends_with(".yaml")) FailAt("", "a description file ends in .yaml");
    resource_.file = file_;
    // The 5 is the length of ".yaml", which the test above has made sure of: "backup.yaml" gives
    // "backup".
    resource_.name = file_.substr(0, file_.size() - 5);
    if (!IsAttributeName(resource_.name)) {
      FailAt("", "a description file is named with lower-case letters, digits and '_'");
    }
    const YAML::Node root = YAML::Load(text);
    if (!root.IsMap()) FailAt("", "not a YAML mapping");
    // Runs over the whole tree before anything is looked up by key, since a lookup shows one of
    // two equal keys and gives no hint of the other. Later code can count on the keys of a mapping
    // being distinct.
    RefuseRepeatedKeys(root, "the description");
    CheckKeys(root, kTopKeys, "the description");
    const YAML::Node type = root["type"];
    if (!type || !type.IsScalar()) FailAt("", "'type' (the resource type name) is missing");
    resource_.type_name = type.Scalar();
    if (resource_.type_name != "velmora_" + resource_.name) {
      FailAt("", "type {:?} does not match the file name; expected {:?}", resource_.type_name,
             "velmora_" + resource_.name);
    }
    resource_.camel = UpperCamel(resource_.name);
    // For "backup.yaml" the module is "resource_backup", or "data_source_backup" for a data
    // source, so both kinds can exist under one name without clashing.
    resource_.module = (data_source_ ? "data_source_" : "resource_") + resource_.name;
    resource_.schema_function = resource_.camel + (data_source_ ? "DataSourceSchema" : "ResourceSchema");
    const YAML::Node attributes = root["attributes"];
    if (!attributes || !attributes.IsMap() || attributes.size() == 0) {
      FailAt("", "'attributes' must be a non-empty mapping");
    }
    if (const YAML::Node d = root["description"]) {
      if (!d.IsScalar()) FailAt("", "the description: description must be a string");
      resource_.description = d.Scalar();
    }
    if (const YAML::Node d = root["markdown_description"]) {
      if (!d.IsScalar()) FailAt("", "the description: markdown_description must be a string");
      // `description` has to be read before this, or there would be nothing to compare with.
      if (d.Scalar() == resource_.description) {
        FailAt("", "the description: markdown_description repeats description; leave it out");
      }
      resource_.markdown_description = d.Scalar();
    }
    // Has to come before the attributes: ReadApiField refuses an attribute's `api:` while
    // resource_.api is unset, and it looks up the bodies and the record there.
    if (const YAML::Node api = root["api"]) ReadApi(api);
    resource_.attributes = ReadAttributes(attributes, "", "");
    if (const YAML::Node api = root["api"]) RefuseEmptyPathParts(api, resource_);
    // These checks look at the finished attributes, so they follow ReadAttributes. ReadCalls comes
    // last because a step's path, `project` and forms refer to attributes by name.
    CheckApiFields();
    Refused(CheckHeldObjects(resource_), "");
    ReadCalls();
    // resource_ is a member, not a local variable, so without std::move the return would copy it.
    return std::move(resource_);
  }

 private:
  // YAML keeps the first of two equal keys of a mapping and drops the
  // other without a word, so that a second `hooks:` would be lost.
  void RefuseRepeatedKeys(const YAML::Node& n, const std::string& where) {
    // A sequence adds nothing to `where`: a key repeated inside a list entry is reported under the
    // key that holds the list.
    if (n.IsSequence()) {
      for (const auto& e : n) RefuseRepeatedKeys(e, where);
      return;
    }
    if (!n.IsMap()) return;
    std::set<std::string> seen;
    for (const auto& kv : n) {
      const std::string key = kv.first.Scalar();
      if (!seen.insert(key).second) FailAt(where, "the key {:?} is given twice", key);
      // The top-level wording is dropped one level down, so a `call` given twice in the create
      // step is reported at "api.create", not at "the description.api.create".
      RefuseRepeatedKeys(kv.second, where == "the description" ? key : where + "." + key);
    }
  }

  // Callers make sure first that `n` is a mapping, since kv.first and kv.second are filled for the
  // entries of a mapping. Values are not looked at.
  void CheckKeys(const YAML::Node& n, const std::set<std::string>& allowed, const std::string& where) {
    for (const auto& kv : n) {
      std::string key = kv.first.Scalar();
      if (!allowed.contains(key)) FailAt(where, "unknown key {:?}", key);
    }
  }

  // A flag left out is false. Decoding by hand, instead of with as<bool>(), lets a bad value be
  // reported with its key and attribute; the other spellings yaml-cpp knows for a bool, such as
  // `yes`, are accepted too.
  bool Flag(const YAML::Node& n, const char* key, const std::string& where) {
    const YAML::Node v = n[key];
    if (!v) return false;
    bool b = false;
    if (!v.IsScalar() || !YAML::convert<bool>::decode(v, b)) {
      FailAt(where, "{} must be true or false", key);
    }
    return b;
  }

  // The attributes of a mapping, sorted by name. `path` is the dotted path
  // of the object holding them ("" at the top), `object` its name.
  std::vector<Attribute> ReadAttributes(const YAML::Node& map, const std::string& path, const std::string& object) {
    std::vector<Attribute> out;
    // Local to the call, so fields are compared among the attributes of one object and not across
    // objects.
    std::map<std::string, std::string> fields;  // field -> attribute
    for (const auto& kv : map) {
      std::string name = kv.first.Scalar();
      // Reads like "attribute network.subnet" for a member. ReadApiField later takes a dot in this
      // text as the sign of a member, so the wording must not gain a dot of its own.
      std::string where = "attribute " + (path.empty() ? name : path + "." + name);
      if (!IsAttributeName(name)) {
        FailAt(where, "a name is lower-case letters, digits and single underscores, starting with a letter");
      }
      Attribute a = ReadAttribute(kv.second, name, path.empty() ? name : path + "." + name, where);
      a.field = path.empty() ? UpperCamel(name) : MemberField(object, name);
      // Only members are tested, since they become fields of a generated value class; a top-level
      // attribute may have a field called Type.
      if (!path.empty() && kValueClassNames.contains(a.field)) {
        FailAt(where, "its field {} would hide an operation of the value class", a.field);
      }
      if (path.empty() && a.field == "kFields") FailAt(where, "the name is taken");
      // Equal names were refused by RefuseRepeatedKeys, so a clash here is between two different
      // names that convert to one field. emplace leaves the first entry in place, which is why
      // it->second is the earlier attribute.
      auto [it, fresh] = fields.emplace(a.field, name);
      if (!fresh) {
        FailAt(where, "its field {} is also the field of {}", a.field, it->second);
      }
      out.push_back(std::move(a));
    }
    // The order in the description thus has no effect on the result. Names are unique within a
    // mapping, so the order is fully determined although std::sort is not stable.
    std::sort(out.begin(), out.end(), [](const Attribute& x, const Attribute& y) { return x.name < y.name; });
    return out;
  }

  // Reads one attribute and, through ReadAttributes, the members below it. `path` is the dotted
  // path with the name included. The kind comes first because the later checks depend on it, and
  // `api:` comes before the members because they need to know whether this attribute maps. The
  // field is still empty throughout: ReadAttributes sets it after the return.
  Attribute ReadAttribute(const YAML::Node& n, const std::string& name, const std::string& path,
                          const std::string& where) {
    if (!n.IsMap()) FailAt(where, "an attribute is a mapping");
    CheckKeys(n, kAttributeKeys, where);
    for (const char* key : {"plan_modifiers", "default"}) {
      if (data_source_ && n[key]) FailAt(where, "a data source's attribute has no {}", key);
    }
    Attribute a;
    a.name = name;
    // A text is the attribute a description writes most: kind left out is string.
    const YAML::Node kind = n["kind"];
    if (!kind) {
      a.kind = Kind::kString;
    } else if (!kind.IsScalar() || !KindFromName(kind.Scalar(), a.kind)) {
      FailAt(where, "kind must be one of string, int64, bool, float64, number, list, set, map, "
             "single_nested, list_nested, set_nested, map_nested");
    }
    const YAML::Node element = n["element"];
    if (IsCollection(a.kind)) {
      // The order of the tests matters: KindFromName fills a.element, which IsPrimitive then
      // reads. `kind: list` without an element fails here, and `kind: list_nested` with one fails
      // in the branch below.
      if (!element || !element.IsScalar() || !KindFromName(element.Scalar(), a.element) || !IsPrimitive(a.element)) {
        FailAt(where, "a {} needs element: string, int64, bool, float64 or number", KindName(a.kind));
      }
    } else if (element) {
      FailAt(where, "element is for list, set and map attributes");
    }

    a.required = Flag(n, "required", where);
    a.optional = Flag(n, "optional", where);
    a.computed = Flag(n, "computed", where);
    a.sensitive = Flag(n, "sensitive", where);
    a.write_only = Flag(n, "write_only", where);
    // With the next check this leaves four combinations: required alone, optional alone, computed
    // alone, and optional with computed.
    if (!a.required && !a.optional && !a.computed) {
      FailAt(where, "set at least one of required, optional and computed");
    }
    if (a.required && (a.optional || a.computed)) {
      FailAt(where, "required excludes optional and computed");
    }
    // Terraform does not keep a write-only value in plan or state, whereas a computed value is one
    // the provider supplies there.
    if (a.write_only && a.computed) FailAt(where, "write_only excludes computed");

    if (n["description"]) {
      if (!n["description"].IsScalar()) FailAt(where, "description must be a string");
      a.description = n["description"].Scalar();
    }
    if (n["markdown_description"]) {
      if (!n["markdown_description"].IsScalar()) {
        FailAt(where, "markdown_description must be a string");
      }
      // Left unset, rather than empty, when the key is missing; hence the dereference in the
      // comparison.
      a.markdown_description = n["markdown_description"].Scalar();
      if (*a.markdown_description == a.description) {
        FailAt(where, "markdown_description repeats description; leave it out");
      }
    }
    if (n["deprecation"]) {
      if (!n["deprecation"].IsScalar() || n["deprecation"].Scalar().empty()) {
        FailAt(where, "deprecation must be a message");
      }
      a.deprecation = n["deprecation"].Scalar();
    }

    // Validators, plan modifiers and the default are resolved against the kind and element, so
    // both must be final by this point.
    const RuleTarget target{.kind = a.kind, .element = a.element};
    if (const YAML::Node validators = n["validators"]) {
      if (!validators.IsSequence()) FailAt(where, "validators must be a sequence");
      for (const auto& entry : validators) {
        auto v = ResolveValidator(entry, target);
        if (!v) FailAt(where, "{}", v.error().Text());
        a.validators.push_back(v->code);
        // One validator that refuses the empty value is enough; later ones cannot take the mark
        // back.
        a.refuses_empty = a.refuses_empty || v->refuses_empty;
        // Kept on the resource, not on the attribute: a single shared validator anywhere, in a
        // nested member too, sets it for the whole resource. The flag for plan modifiers below
        // works the same way.
        resource_.uses_shared_validators = resource_.uses_shared_validators || v->shared;
      }
    }
    if (const YAML::Node modifiers = n["plan_modifiers"]) {
      if (!modifiers.IsSequence()) FailAt(where, "plan_modifiers must be a sequence");
      for (const auto& entry : modifiers) {
        auto m = ResolvePlanModifier(entry, target);
        if (!m) FailAt(where, "{}", m.error().Text());
        a.plan_modifiers.push_back(m->code);
        resource_.uses_shared_plan_modifiers = resource_.uses_shared_plan_modifiers || m->shared;
      }
    }
    if (const YAML::Node value = n["default"]) {
      // Since required excludes computed, this also keeps a default off a required attribute.
      if (!a.computed) {
        FailAt(where, "an attribute with a default must be computed (the default is planned for it)");
      }
      auto d = ResolveDefault(value, target);
      if (!d) FailAt(where, "{}", d.error().Text());
      a.default_value = *d;
    }

    if (const YAML::Node api = n["api"]) {
      // `path` holds a dot exactly when the attribute sits inside an object: "name" is top-level,
      // "network.name" is a member.
      const bool top = path.find('.') == std::string::npos;
      // A member maps within its object's record, only where the object
      // itself maps.
      const bool member = !top && mapped_object_;
      // A map_nested attribute is refused even at the top. As it can have no `api:`,
      // mapped_object_ is false while its members are read, so they cannot map either.
      if ((!top && !member) || a.kind == Kind::kMapNested) {
        FailAt(where, "api: only a top-level attribute maps, or a member of a single, list or set "
               "nested one that maps");
      }
      // Stored before the checks and helpers that follow, which work on *a.api itself.
      // resource_.attributes is still empty when resource_ is passed on below, because Load
      // assigns it after the whole tree is read.
      a.api = ReadApiField(api, a, where);
      if (IsNested(a.kind)) CheckNestedRules(*a.api, a.kind, where);
      if (member) CheckMemberRules(*a.api, where);
      if (auto e = ReadJSONText(api, a, member, *a.api)) FailAt(where, "api: json: {}", *e);
      Refused(ReadKeptBy(api, top, *a.api), fmt::format("{}: api", where));
      Refused(ReadAloneBlock(api, resource_, a, top), fmt::format("{}: api", where));
    }

    const YAML::Node members = n["attributes"];
    if (IsNested(a.kind)) {
      if (!members || !members.IsMap() || members.size() == 0) {
        FailAt(where, "a nested attribute needs a non-empty mapping of attributes");
      }
      Pair pair;
      pair.name = UpperCamel(name);
      pair.attribute = path;
      // Saved and restored because the members may be objects themselves. If `disk` maps and its
      // member `limits` does not, the flag is false while the members of `limits` are read and
      // must be true again for the next member of `disk`.
      const bool was_mapped = mapped_object_;
      mapped_object_ = a.api.has_value();
      pair.members = ReadAttributes(members, path, name);
      mapped_object_ = was_mapped;
      // A pair is named after the attribute's own name, not its path, so `primary.disk` and
      // `replica.disk` would both give the same two classes and the second is refused. The members
      // have been read by now, so a nested attribute called like the object around it is caught as
      // well.
      for (const auto& other : resource_.pairs) {
        if (other.name == pair.name) {
          FailAt(where, "its pair {}Type/{}Value is already the pair of {}", pair.name, pair.name,
                 other.attribute);
        }
      }
      // An index, because the vector may move its elements as it grows. Members add their pairs
      // first: if `disk` holds the nested `limits` and no pair came before, `limits` gets 0 and
      // `disk` gets 1. The pairs stay in this order when the attributes are sorted, so the indexes
      // keep their meaning.
      a.pair = static_cast<int>(resource_.pairs.size());
      resource_.pairs.push_back(std::move(pair));
    } else if (members) {
      FailAt(where, "attributes are for nested kinds");
    }
    return a;
  }

  // The type's `api:` section: the client file, the answer's record and
  // the bodies, by name.
  void ReadApi(const YAML::Node& n) {
    if (!n.IsMap()) FailAt("api", "a mapping of file, record and bodies");
    CheckKeys(n, ApiKeys(), "api");
    Api api;
    // The one key this section cannot do without; the record and the bodies may each be absent,
    // within the limits tested at the end.
    if (!n["file"] || !n["file"].IsScalar() || !IsAttributeName(n["file"].Scalar())) {
      FailAt("api", "file names the client's API file (\"backup\" for api/gen/backup)");
    }
    api.file = n["file"].Scalar();
    // Left empty when absent. ReadApiField and ReadCalls then refuse whatever would need to read
    // an answer.
    if (const YAML::Node record = n["record"]) {
      if (!record.IsScalar() || record.Scalar().empty()) FailAt("api", "record must be a name");
      api.record = record.Scalar();
    }
    if (const YAML::Node bodies = n["bodies"]) {
      if (!bodies.IsMap()) FailAt("api", "bodies map a body's name to its record");
      for (const auto& kv : bodies) {
        const std::string name = kv.first.Scalar();
        ApiBody body{.name = name, .function = UpperCamel(name) + "Body"};
        if (!IsAttributeName(name) || !kv.second.IsScalar() || kv.second.Scalar().empty()) {
          FailAt("api", "body {:?}: a lower-case name and the record it is", name);
        } else {
          body.type = kv.second.Scalar();
        }
        api.bodies.push_back(std::move(body));
      }
    }
    // A data source whose read is the area's own (a Read hook) may copy no
    // record, nor a resource whose steps are its own but its keys.
    const bool own_read = data_source_ && n["hooks"] && n["hooks"].IsMap() && n["hooks"]["Read"];
    const bool keys_only = !data_source_ && n["keys"];
    // Nor a setting the platform never answers with, whose write and read are hooks.
    const bool unread = !data_source_ && n["hooks"] && n["hooks"].IsMap() && n["hooks"]["ReadStep"];
    // Something must be there to generate from. A resource with only `keys:` passes, and so does a
    // data source with only a Read hook.
    if (api.record.empty() && api.bodies.empty() && !own_read && !keys_only && !unread) {
      FailAt("api", "name a record, a body or keys");
    }
    resource_.api = std::move(api);
    // A YAML::Node is a handle on the parsed tree, so this copies no content. ReadCalls picks it
    // up once the attributes are known.
    calls_ = n;
  }

  // The steps of the `api:` section, read once the attributes are known
  // (their paths name attributes).
  void ReadCalls() {
    // Without an `api:` section calls_ was not set and there are no steps to read.
    if (!resource_.api) return;
    Api& api = *resource_.api;
    // Through a const reference yaml-cpp's subscript only looks up, so asking for a missing key
    // adds nothing to the shared tree.
    const YAML::Node& n = calls_;
    if (!data_source_) {
      Refused(ReadUnit(n, api));
    }
    // The forms that shape the steps, read before them (the keys).
    for (const Form& form : Forms()) {
      // Called without the test for a read function that ReadForms makes, so a form marked `first`
      // must have one.
      if (form.first) Refused(form.read(n, resource_, api));
    }
    if (data_source_) ReadDataSourceHooks(n, api);
    // ApiKeys() accepts both keys for either kind of description, so a resource is turned away
    // here; ReadDataSource checks their values for a data source.
    if (!data_source_ && (n["forgets_client_without_data"] || n["syncs_onto_config"])) {
      FailAt("api", "forgets_client_without_data and syncs_onto_config are a data source's");
    }
    // A read that walks the parent's listing is no call's: its form reads it (listing.cpp).
    if (n["read"] && !ListsRead(n["read"])) api.read = ReadCall(n["read"], "read");
    if (n["delete"]) api.del = ReadCall(n["delete"], "delete");
    // One of the words `immutable`, `writes_plan` and `keeps_prior`, a mapping with the key
    // `immutable` and its text, or an ordinary call.
    if (const YAML::Node update = n["update"]) {
      if (update.IsScalar() && update.Scalar() == "immutable") {
        // Set but empty: the update is immutable and gives no text of its own, which differs from
        // leaving the value unset.
        api.immutable = "";
      } else if (update.IsScalar() && update.Scalar() == "writes_plan") {
        api.update_writes_plan = true;
      } else if (update.IsScalar() && update.Scalar() == "keeps_prior") {
        api.update_keeps_prior = true;
      } else if (update.IsMap() && update["immutable"]) {
        api.immutable = update["immutable"].Scalar();
      } else {
        // Any other word ends up here too and is refused by ReadCall, which takes a mapping only.
        api.update = ReadCall(update, "update");
      }
    }
    if (n["create"]) api.create = ReadCall(n["create"], "create");
    if (const YAML::Node include = n["include"]) {
      for (const auto& h : include) {
        if (!h.IsScalar() || !h.Scalar().starts_with("internal/") || !h.Scalar().ends_with(".h")) {
          FailAt("api", "include lists the area's headers (internal/.../x.h)");
        }
        api.includes.push_back(h.Scalar());
      }
    }
    // Comes after the calls, so these forms find them filled in, and before ReadDataSource, so
    // that what the forms put into `api` falls under its checks as well.
    ReadForms(n, false);
    if (data_source_) ReadDataSource(n, api);
    // A delete is not in the test: a description whose one step is a delete needs no record.
    if ((api.read || api.update || api.create) && api.record.empty()) {
      FailAt("api", "a step that reads an answer needs the record");
    }
    // The waits on the record's state, an update that refuses a change, and
    // the steps of the resource's own.
    ReadForms(n, true);
  }

  // Reads the forms of the table (forms.h) that are `last` or not, then checks them.
  void ReadForms(const YAML::Node& n, bool last) {
    // Reading and checking are two passes so that a check can rely on what each form of this round
    // has read, wherever it stands in the table. Forms marked `first` were read in ReadCalls and
    // are skipped here.
    for (const Form& form : Forms()) {
      if (form.last == last && !form.first && form.read) Refused(form.read(n, resource_, *resource_.api));
    }
    // `first` is not tested in this pass: a form read early still gets its check, in the round
    // that its `last` names.
    for (const Form& form : Forms()) {
      if (form.last == last && form.check) Refused(form.check(resource_, *resource_.api));
    }
  }

  // Fails with the text of `format` under the file and where in it it is
  // ("api: create"), or under the file alone for an empty `where`.
  template <typename... Args>
  [[noreturn]] void FailAt(std::string_view where, fmt::format_string<Args...> format, Args&&... args) const {
    // For backup.yaml, the place "api: create" and a missing body called draft, the result is:
    // backup.yaml: api: create: no body "draft". The quotes come from {:?}, which also escapes
    // what it prints. The text is formatted before it is joined to its place, so braces in it are
    // not taken for placeholders.
    const std::string text = fmt::format(format, std::forward<Args>(args)...);
    Fail(where.empty() ? fmt::format("{}: {}", file_, text) : fmt::format("{}: {}: {}", file_, where, text));
  }

  // Fails with a form's refusal, if any, under the file and where it is.
  void Refused(const std::optional<std::string>& refused, std::string_view where = "api") const {
    // The refusal goes in as an argument, not as the format, because it is known only at run time
    // and may contain braces.
    if (refused) FailAt(where, "{}", *refused);
  }

  // The hooks of a data source's read, read before the read itself (a `Get`
  // hook leaves the read its summary alone).
  void ReadDataSourceHooks(const YAML::Node& n, Api& api) {
    const YAML::Node hooks = n["hooks"];
    if (!hooks) return;
    if (!hooks.IsMap()) FailAt("api", "hooks map a hook's name to a C++ function");
    for (const auto& kv : hooks) {
      const std::string name = kv.first.Scalar();
      if (!kDataSourceHooks.contains(name)) FailAt("api", "hooks: unknown hook {:?}", name);
      if (!kv.second.IsScalar() || !IsHookName(kv.second.Scalar())) {
        FailAt("api", "hooks: {} names a C++ function", name);
      }
      api.hooks.emplace_back(name, kv.second.Scalar());
    }
    // Pairs sort by hook name first, and names are distinct, so the order in the description has
    // no effect.
    std::sort(api.hooks.begin(), api.hooks.end());
  }

  // What a data source generated whole adds: its area, the model its read
  // gives when it is the area's own, and whether Configure forgets the
  // client first. It reads only, and it is generated whole or not at all:
  // by one call (`read:`, its call perhaps a `Get` hook's) or by the area's
  // own read (a `Read` hook, and no `read:`).
  void ReadDataSource(const YAML::Node& n, Api& api) {
    // The steps and the import parts are refused together, whichever of ReadCalls or the forms
    // filled them in.
    if (api.del || api.update || api.create || api.immutable || api.update_writes_plan || api.update_keeps_prior ||
        !api.bodies.empty() || !api.import_parts.empty() || !api.import_attribute.empty()) {
      FailAt("api", "a data source only reads");
    }
    if (const YAML::Node area = n["area"]) {
      if (!area.IsScalar() || !IsAreaName(area.Scalar())) {
        FailAt("api", "area names the data source's area (\"network\" for internal/datasources/network)");
      }
      api.area = area.Scalar();
    }
    if (const YAML::Node forgets = n["forgets_client_without_data"]) {
      // Compared as text, so `yes` and `false` are refused here, unlike the flags of an attribute.
      if (!forgets.IsScalar() || forgets.Scalar() != "true") {
        FailAt("api", "forgets_client_without_data is true or left out");
      }
      api.forgets_client = true;
    }
    if (const YAML::Node onto = n["syncs_onto_config"]) {
      if (!onto.IsScalar() || onto.Scalar() != "true") {
        FailAt("api", "syncs_onto_config is true or left out");
      }
      if (Hooked(api, "Convert") || Hooked(api, "Read")) {
        FailAt("api", "syncs_onto_config is the generated copy's; a Convert or Read hook makes its own");
      }
      api.syncs_onto_config = true;
    }
    if (api.read && !api.read->query.empty()) {
      FailAt("api", "read: a data source's Get hook sends the parameters of its call");
    }
    const bool own_read = Hooked(api, "Read");
    if (own_read && api.read) FailAt("api", "a Read hook is the whole read; name no read");
    // The Read hook is itself in the list, so a size above 1 means there is another beside it.
    if (own_read && api.hooks.size() > 1) FailAt("api", "a Read hook takes no other hook");
    // A lookup without a Read hook is the read (datasource_lookup.cpp).
    const bool looked_up = n["lookup"] && !own_read;
    // Needs a lookup that is itself the read: neither `read:` nor a Read hook may be there.
    if (Hooked(api, "Listed") && (!looked_up || api.read)) {
      FailAt("api", "a Listed hook is of the read a lookup makes");
    }
    // Both sides say "absent", so the test fails a description that has just one of the two. An
    // area without a read gives false != true and is refused; with neither it is true != true and
    // passes, as nothing is generated whole.
    if (api.area.empty() != !(api.read || own_read || looked_up)) {
      FailAt("api", "a data source's read and its area go together");
    }
    // The check above lets through a data source with neither area nor read; a lone Convert hook
    // there would have nothing to act on.
    if (!api.hooks.empty() && !api.read && !own_read && !looked_up) {
      FailAt("api", "hooks are of a data source's read");
    }
    if (api.forgets_client && api.area.empty()) {
      FailAt("api", "forgets_client_without_data is of a data source generated whole");
    }
  }

  // An area's folder name: lower-case letters.
  static bool IsAreaName(const std::string& name) {
    // Narrower than an attribute's name: "network" passes, "network2" and "block_storage" do not.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  }

  // The field of a top-level string attribute, as a call's path takes it.
  std::string Field(const std::string& name, const std::string& step) {
    const Attribute& a = TopLevel(name, step);
    if (a.kind != Kind::kString) FailAt("api: " + step, "{} is not a string", name);
    // The bare field name, not an expression for its value as PathValue gives.
    return a.field;
  }

  // A path argument: a string or int64 attribute's value, as the C++ that
  // reads it from a model ("Id.ValueString()").
  std::string PathValue(const std::string& name, const std::string& step) {
    // The kind decides the accessor, because the generated code calls a different method for a
    // string than for an int64. Other kinds have no form as a path argument and fail.
    const Attribute& a = TopLevel(name, step);
    if (a.kind == Kind::kString) return a.field + ".ValueString()";
    if (a.kind == Kind::kInt64) return a.field + ".ValueInt64()";
    FailAt("api: " + step, "{} is not a string or an int64", name);
  }

  // The top-level attribute a step names.
  const Attribute& TopLevel(const std::string& name, const std::string& step) {
    // Only top-level names are compared, so a dotted path such as "network.id" finds nothing and
    // fails. The reference points into resource_.attributes and is valid while that vector is left
    // unchanged.
    for (const auto& a : resource_.attributes) {
      if (a.name == name) return a;
    }
    FailAt("api: " + step, "no attribute {:?}", name);
  }

  // Reads the call of one step: read, delete, update or create. `step` appears in the messages,
  // tells StepHooked which step is meant, and goes on to the forms.
  ApiCall ReadCall(const YAML::Node& n, const std::string& step) {
    if (!n.IsMap()) FailAt("api: " + step, "a mapping of the call");
    CheckKeys(n, kCallKeys, "api: " + step);
    ApiCall c;
    // Returns "" for a key left out and refuses one given empty, so callers may take "" to mean
    // "not given".
    auto text = [&](const char* key) -> std::string {
      const YAML::Node v = n[key];
      if (!v) return "";
      if (!v.IsScalar() || v.Scalar().empty()) FailAt("api: " + step, "{} must be a text", key);
      return v.Scalar();
    };
    c.call = text("call");
    c.summary = text("summary");
    // A hooked step may leave out `call`, as the hook stands in for it, but the summary is needed
    // either way. This relies on the hooks having been read before the step.
    const bool hooked = StepHooked(*resource_.api, step);
    if ((c.call.empty() && !hooked) || c.summary.empty()) FailAt("api: " + step, "name its call and summary");
    if (const YAML::Node path = n["path"]) {
      // The order of the list is kept, as these become the arguments of the call.
      for (const auto& p : path) c.path.push_back(PathValue(p.Scalar(), step));
    }
    if (const std::string body = text("body"); !body.empty()) {
      bool found = false;
      for (const auto& b : resource_.api->bodies) found = found || b.name == body;
      if (!found) FailAt("api: " + step, "no body {:?}", body);
      c.body = body;
    }
    // A list has to be handled before text(), which accepts only a scalar. When `gone` is absent
    // both branches pass and c.gone keeps its default.
    if (n["gone"] && n["gone"].IsSequence()) {
      auto statuses = ReadGoneStatuses(n["gone"]);
      if (!statuses) FailAt("api: " + step, "{}", statuses.error());
      c.gone = *statuses;
    } else if (const std::string gone = text("gone"); !gone.empty()) {
      auto it = kGone.find(gone);
      if (it == kGone.end()) FailAt("api: " + step, "unknown gone {:?}", gone);
      c.gone = it->second;
    }
    c.noun = text("noun");
    c.what = text("what");
    c.gone_text = text("gone_text");
    // Not read with text(), because an empty value is allowed here.
    if (const YAML::Node v = n["settle_failed"]) {
      if (!v.IsScalar()) FailAt("api: " + step, "settle_failed must be a text");
      c.settle_failed = v.Scalar();
    }
    // A value that is not an integer makes as<int>() throw a yaml-cpp exception, which
    // LoadResource reports under the file's name.
    if (n["status"]) c.status = n["status"].as<int>();
    c.answer = text("answer");
    const bool settle_waits = n["settle"] && n["settle"].IsMap();  // the form of wait_steps.cpp
    // A mapping is kept away from text(), which would refuse it, and is left to the forms' step
    // functions below.
    if (const std::string settle = settle_waits ? "" : text("settle"); !settle.empty()) {
      if (settle != "as_answered" && settle != "read_back" && settle != "listed") {
        FailAt("api: " + step, "settle is as_answered, read_back or listed");
      }
      // `as_answered` sets neither flag.
      c.read_back = settle == "read_back";
      c.listed_settle = settle == "listed";
    }
    if (const std::string project = text("project"); !project.empty()) c.project = Field(project, step);
    // An answered object that reads as gone stays tracked with the error.
    if (const std::string gone_answer = text("gone_answer"); !gone_answer.empty()) {
      if (step != "create" || gone_answer != "tracked") {
        FailAt("api: " + step, "gone_answer is a create's, and tracked");
      }
      c.gone_tracked = true;
    }
    // The keys of the step that the forms read (forms.h).
    for (const Form& form : Forms()) {
      // Runs last, so each form gets the call with the loader's own keys already filled in.
      if (form.step) Refused(form.step(n, step, resource_, c), "api: " + step);
    }
    return c;
  }

  // An attribute's `api:` mapping: a JSON name, or a mapping of the field,
  // its read rule (or none), and the bodies that send it: a list of their
  // names, or a mapping of each name to its send rule (`send_rule` the rule
  // of a list's or of every body).
  ApiField ReadApiField(const YAML::Node& n, const Attribute& a, const std::string& where) {
    ApiField f;
    // The short form `api: name` is the field itself; the read rule, the send rule and the bodies
    // then all take their defaults.
    const YAML::Node field = n.IsMap() ? n["field"] : n;
    // A write-only attribute is not read back unless a rule is named, since its value is not kept
    // in state.
    f.read = a.write_only ? "" : "kAsAnswered";
    std::string rule = "kAsPlanned";
    std::vector<std::pair<std::string, std::string>> sends;  // body, rule ("" for `rule`)
    // An attribute the user can set goes into each body by default, and a computed one into none.
    // With the bodies create and update, a required `name` written as `api: name` is read
    // kAsAnswered and sent kAsPlanned in both.
    bool sends_default = a.required || a.optional;
    // Turns a rule's name into its constant and refuses one that does not fit the attribute's
    // kind. A value that is not a scalar counts as an unknown rule.
    auto send_rule = [&](const YAML::Node& r) {
      auto it = r.IsScalar() ? kSendRules.find(r.Scalar()) : kSendRules.end();
      if (it == kSendRules.end()) FailAt(where + ": api", "unknown send rule");
      if (it->second == "kOnlyTrue" && a.kind != Kind::kBool) {
        FailAt(where + ": api", "only a bool is sent only when true");
      }
      if (it->second == "kWithFinalDot" && a.kind != Kind::kString) {
        FailAt(where + ": api", "only a text is sent with a final dot");
      }
      const bool known_only = it->second == "kKnownElements" || it->second == "kKnownNonEmpty";
      if ((it->second == "kKnownIfAny" || it->second == "kKnownOrEmpty") &&
          (a.kind != Kind::kList || a.element != Kind::kString)) {
        FailAt(where + ": api", "only a list of strings is left out or sent empty by its known elements");
      }
      // Unlike the two rules tested above, these also fit a list of nested objects.
      if (known_only && a.kind != Kind::kList && a.kind != Kind::kListNested) {
        FailAt(where + ": api", "only a list is sent with its known elements");
      }
      if (it->second == "kChanged") CheckChanged(a, where);
      return it->second;
    };
    if (n.IsMap()) {
      CheckKeys(n, kFieldKeys, where + ": api");
      if (const YAML::Node read = n["read"]) {
        if (!read.IsScalar()) FailAt(where + ": api", "read must be a rule's name or none");
        if (read.Scalar() == "none") {
          f.read.clear();
        } else if (read.Scalar() == "unanswered") {
          // A dot in `where` marks a member, as ReadAttributes builds it from the dotted path.
          // Both `none` and `unanswered` clear the read rule, but `unanswered` also sets a mark
          // that lets CheckApiFields accept an attribute that is not sent either.
          if (IsNested(a.kind) || where.find('.') != std::string::npos) {
            FailAt(where + ": api", "only a top-level value is left unanswered");
          }
          f.read.clear();
          f.unanswered = true;
        } else if (read.Scalar() == "unanswered_or_false") {
          if (a.kind != Kind::kBool || where.find('.') != std::string::npos) {
            FailAt(where + ": api", "only a top-level bool is left unanswered or false");
          }
          f.read.clear();
          f.unanswered = true;
          f.unanswered_false = true;
        } else if (auto it = kReadRules.find(read.Scalar()); it != kReadRules.end()) {
          f.read = it->second;
          // `strings` covers a list, set or map of strings and `list` only the first of them; the
          // rules that keep an order are tested against `list`.
          const bool strings = (a.kind == Kind::kList || a.kind == Kind::kSet || a.kind == Kind::kMap) &&
                               a.element == Kind::kString;
          if (f.read == "kExactTime" && a.kind != Kind::kString) {
            FailAt(where + ": api", "only a string holds a time as the answer wrote it");
          }
          const bool list = a.kind == Kind::kList && a.element == Kind::kString;
          if (f.read == "kSameMembersZeroIfAbsent" && !list) {
            FailAt(where + ": api", "only a list of strings keeps its order and its zero");
          }
          if (f.read == "kSameMembersOrEmpty" && !list) {
            FailAt(where + ": api", "only a list of strings keeps its order and its empty value");
          }
          if ((f.read == "kSameMembersEmptyUnlessNull" || f.read == "kSameMembersKeepingEmpty") && !list) {
            FailAt(where + ": api", "only a list of strings keeps its order and its form of none");
          }
          if ((f.read == "kEmptyWhileKnown" || f.read == "kHeldIfAbsentEmptyWhileKnown") && !strings) {
            FailAt(where + ": api", "only a list, set or map of strings is kept empty while known");
          }
          if (f.read == "kNoneAsHeld" && a.kind != Kind::kString) {
            FailAt(where + ": api", "only a string keeps the held form of none");
          }
          // While a member of a mapped object is read, mapped_object_ is true, which is how
          // members are told apart here. A computed-only attribute is refused because it has no
          // given value to keep.
          if (f.read == "kGivenAfterWrite" && (mapped_object_ || IsNested(a.kind) || (!a.required && !a.optional))) {
            FailAt(where + ": api", "only a top-level input of a primitive, list, set or map kind is kept as given "
                   "after a write");
          }
        } else {
          FailAt(where + ": api", "unknown read rule {:?}", read.Scalar());
        }
      }
      if (const YAML::Node send = n["send"]) {
        // `send` replaces the default instead of adding to it, so an empty list means that no body
        // sends the attribute.
        sends_default = false;
        if (send.IsSequence()) {
          for (const auto& b : send) sends.emplace_back(b.Scalar(), "");
        } else if (send.IsMap()) {
          for (const auto& kv : send) sends.emplace_back(kv.first.Scalar(), send_rule(kv.second));
        } else {
          FailAt(where + ": api", "send lists the bodies that send it");
        }
      }
      // Fills in only where a body has no rule of its own. With `send: {create: non_empty}` the
      // create body keeps kNonEmpty whatever is named here.
      if (const YAML::Node r = n["send_rule"]) rule = send_rule(r);
    }
    if (!field || !field.IsScalar() || field.Scalar().empty()) {
      FailAt(where + ": api", "the field is a JSON name or a dotted path of them");
    }
    f.member = MemberPath(field.Scalar());
    // Must stay ahead of the lines below, which dereference resource_.api.
    if (!resource_.api) FailAt(where + ": api", "the type has no api section");
    if (sends_default) {
      for (const auto& b : resource_.api->bodies) sends.emplace_back(b.name, "");
    }
    for (auto& [name, body_rule] : sends) {
      auto body = std::find_if(resource_.api->bodies.begin(), resource_.api->bodies.end(),
                               [&](const ApiBody& b) { return b.name == name; });
      if (body == resource_.api->bodies.end()) {
        FailAt(where + ": api", "no body {:?}", name);
      }
      if (body_rule.empty()) body_rule = rule;
      // Set on the body in resource_.api, not on the field: one attribute sent when changed makes
      // the whole body need the prior state.
      if (body_rule == "kChanged") body->with_prior = true;
      if (body_rule == "kChanged" && name == "create") {
        FailAt(where + ": api", "the create body has no prior state to send a change against");
      }
      f.sends.emplace_back(name, body_rule);
    }
    // The default read rule counts too, so in an `api:` section without a record an attribute that
    // is merely sent has to say `read: none`.
    if (!f.read.empty() && resource_.api->record.empty()) {
      FailAt(where + ": api", "the type names no record to read it from (read: none)");
    }
    return f;
  }

  // An attribute that no step fills is a mistake of the description: a
  // mapping that neither reads nor sends.
  void CheckApiFields() {
    for (const auto& a : resource_.attributes) {
      // A computed attribute with `read: none` and no `send` is the typical case: it has no
      // default bodies, so both lists come out empty. Only top-level attributes are looked at.
      if (a.api && a.api->read.empty() && a.api->sends.empty() && a.api->alone_record.empty() &&
          !a.api->unanswered) {
        FailAt("", "attribute {}: api: neither read nor sent", a.name);
      }
    }
  }

  // A nested object is read as answered, null if empty, or keeping an empty
  // one (a single one also as from an empty record when left out), and sent
  // as planned or only when it holds an entry.
  void CheckNestedRules(const ApiField& f, Kind kind, const std::string& where) {
    // Stands first so that zero_if_absent on a list or set gets its own message. The second branch
    // can then let the rule pass, as only a single nested attribute gets that far.
    if (f.read == "kZeroIfAbsent" && kind != Kind::kSingleNested) {
      FailAt(where + ": api", "only a single nested attribute is read zero_if_absent");
    } else if (!f.read.empty() && f.read != "kAsAnswered" && f.read != "kNullIfEmpty" && f.read != "kKeepEmpty" &&
               f.read != "kZeroIfAbsent") {
      FailAt(where + ": api", "a nested attribute is read as_answered, null_if_empty or keep_empty");
    }
    // The known-elements rules reach this point only for a list, because ReadApiField has already
    // refused them for other kinds.
    for (const auto& [body, rule] : f.sends) {
      if (rule != "kAsPlanned" && rule != "kNonEmpty" && rule != "kKnownElements" && rule != "kKnownNonEmpty") {
        FailAt(where + ": api", "a nested attribute is sent as_planned or non_empty, or with its known elements "
               "(known_elements, known_non_empty)");
      }
    }
  }

  // What an update sends when it changed (common::fields::SendChanged): a
  // text, a flag, an integer or a list of strings.
  void CheckChanged(const Attribute& a, const std::string& where) {
    // Runs as soon as the rule is read, whichever body it is for; that the create body cannot use
    // it is tested later, when the bodies are matched.
    const bool fits = a.kind == Kind::kString || a.kind == Kind::kBool || a.kind == Kind::kInt64 ||
                      (a.kind == Kind::kList && a.element == Kind::kString);
    if (!fits) {
      FailAt(where + ": api", "only a text, a bool, an int64 or a list of strings is sent when changed");
    }
  }

  // A member's element has no prior state to send a change against.
  void CheckMemberRules(const ApiField& f, const std::string& where) {
    // Called for members only; a top-level attribute may be sent when changed.
    for (const auto& [body, rule] : f.sends) {
      if (rule == "kChanged") {
        FailAt(where + ": api", "a member is not sent against a prior state");
      }
    }
  }

  // As given by the caller; it begins each message.
  std::string file_;
  bool data_source_ = false;
  bool mapped_object_ = false;  // the members being read are of a nested attribute that maps
  // Filled piece by piece. The pairs, the shared-rule flags and the bodies' with_prior change
  // while attributes are still being read, but `attributes` itself is assigned only once the top
  // level is complete.
  Resource resource_;
  // The `api:` section, set by ReadApi and read by ReadCalls.
  YAML::Node calls_;
};

}  // namespace

// The one way into the loader from outside. Refusals and yaml-cpp's errors come back as values;
// other exceptions, such as a failed allocation, pass through.
base::Result<Resource> LoadResource(const Source& source) {
  try {
    return Loader(source.file, source.data_source).Load(source.text);
  } catch (const DescriptionError& e) {
    // The text already names the file, while a yaml-cpp message does not, so the handler below
    // adds it.
    return base::Fail(e.text);
  } catch (const YAML::Exception& e) {
    return base::Fail(fmt::format("{}: {}", source.file, e.what()));
  }
}

}  // namespace tfgen
