#include "tools/tfgen/loader.h"

#include <algorithm>
#include <exception>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include "tools/tfgen/naming.h"
#include "tools/tfgen/rules.h"

namespace tfgen {
namespace {

// Description errors travel as this exception inside the loader only;
// LoadResource turns it (and yaml-cpp's own) into an error value.
struct DescriptionError {
  std::string text;
};

[[noreturn]] void Fail(std::string text) { throw DescriptionError{std::move(text)}; }

const std::set<std::string> kTopKeys = {"type", "attributes"};
const std::set<std::string> kAttributeKeys = {
    "kind",        "element",        "required", "optional",   "computed", "sensitive", "write_only",
    "description", "markdown_description", "deprecation", "validators", "plan_modifiers", "default",
    "attributes"};

// The fields and methods of a generated value class that a member's field
// must not take.
const std::set<std::string> kValueClassNames = {
    "AttributeTypes", "ToObjectValue", "Type", "ToTerraformValue", "Equal", "IsNull", "IsUnknown",
    "String",         "TypeName",      "TakeMembers"};

class Loader {
 public:
  explicit Loader(std::string file) : file_(std::move(file)) {}

  Resource Load(const std::string& text) {
    if (!file_.ends_with(".yaml")) Fail(fmt::format("{}: a description file ends in .yaml", file_));
    resource_.file = file_;
    resource_.name = file_.substr(0, file_.size() - 5);
    if (!IsAttributeName(resource_.name)) {
      Fail(fmt::format("{}: a description file is named with lower-case letters, digits and '_'", file_));
    }
    const YAML::Node root = YAML::Load(text);
    if (!root.IsMap()) Fail(fmt::format("{}: not a YAML mapping", file_));
    CheckKeys(root, kTopKeys, "the description");
    const YAML::Node type = root["type"];
    if (!type || !type.IsScalar()) Fail(fmt::format("{}: 'type' (the resource type name) is missing", file_));
    resource_.type_name = type.Scalar();
    if (resource_.type_name != "velmora_" + resource_.name) {
      Fail(fmt::format("{}: type {:?} does not match the file name; expected {:?}", file_, resource_.type_name,
                       "velmora_" + resource_.name));
    }
    resource_.camel = UpperCamel(resource_.name);
    const YAML::Node attributes = root["attributes"];
    if (!attributes || !attributes.IsMap() || attributes.size() == 0) {
      Fail(fmt::format("{}: 'attributes' must be a non-empty mapping", file_));
    }
    resource_.attributes = ReadAttributes(attributes, "", "");
    return std::move(resource_);
  }

 private:
  void CheckKeys(const YAML::Node& n, const std::set<std::string>& allowed, const std::string& where) {
    for (const auto& kv : n) {
      std::string key = kv.first.Scalar();
      if (!allowed.contains(key)) Fail(fmt::format("{}: {}: unknown key {:?}", file_, where, key));
    }
  }

  bool Flag(const YAML::Node& n, const char* key, const std::string& where) {
    const YAML::Node v = n[key];
    if (!v) return false;
    bool b = false;
    if (!v.IsScalar() || !YAML::convert<bool>::decode(v, b)) {
      Fail(fmt::format("{}: {}: {} must be true or false", file_, where, key));
    }
    return b;
  }

  // The attributes of a mapping, sorted by name. `path` is the dotted path
  // of the object holding them ("" at the top), `object` its name.
  std::vector<Attribute> ReadAttributes(const YAML::Node& map, const std::string& path, const std::string& object) {
    std::vector<Attribute> out;
    std::map<std::string, std::string> fields;  // field -> attribute
    for (const auto& kv : map) {
      std::string name = kv.first.Scalar();
      std::string where = "attribute " + (path.empty() ? name : path + "." + name);
      if (!IsAttributeName(name)) {
        Fail(fmt::format("{}: {}: a name is lower-case letters, digits and single underscores, starting with a letter",
                         file_, where));
      }
      Attribute a = ReadAttribute(kv.second, name, path.empty() ? name : path + "." + name, where);
      a.field = path.empty() ? UpperCamel(name) : MemberField(object, name);
      if (!path.empty() && kValueClassNames.contains(a.field)) {
        Fail(fmt::format("{}: {}: its field {} would hide an operation of the value class", file_, where, a.field));
      }
      if (path.empty() && a.field == "kFields") Fail(fmt::format("{}: {}: the name is taken", file_, where));
      auto [it, fresh] = fields.emplace(a.field, name);
      if (!fresh) {
        Fail(fmt::format("{}: {}: its field {} is also the field of {}", file_, where, a.field, it->second));
      }
      out.push_back(std::move(a));
    }
    std::sort(out.begin(), out.end(), [](const Attribute& x, const Attribute& y) { return x.name < y.name; });
    return out;
  }

  Attribute ReadAttribute(const YAML::Node& n, const std::string& name, const std::string& path,
                          const std::string& where) {
    if (!n.IsMap()) Fail(fmt::format("{}: {}: an attribute is a mapping", file_, where));
    CheckKeys(n, kAttributeKeys, where);
    Attribute a;
    a.name = name;
    const YAML::Node kind = n["kind"];
    if (!kind || !kind.IsScalar() || !KindFromName(kind.Scalar(), a.kind)) {
      Fail(fmt::format("{}: {}: kind must be one of string, int64, bool, float64, number, list, set, map, "
                       "single_nested, list_nested, set_nested, map_nested",
                       file_, where));
    }
    const YAML::Node element = n["element"];
    if (IsCollection(a.kind)) {
      if (!element || !element.IsScalar() || !KindFromName(element.Scalar(), a.element) || !IsPrimitive(a.element)) {
        Fail(fmt::format("{}: {}: a {} needs element: string, int64, bool, float64 or number", file_, where,
                         KindName(a.kind)));
      }
    } else if (element) {
      Fail(fmt::format("{}: {}: element is for list, set and map attributes", file_, where));
    }

    a.required = Flag(n, "required", where);
    a.optional = Flag(n, "optional", where);
    a.computed = Flag(n, "computed", where);
    a.sensitive = Flag(n, "sensitive", where);
    a.write_only = Flag(n, "write_only", where);
    if (!a.required && !a.optional && !a.computed) {
      Fail(fmt::format("{}: {}: set at least one of required, optional and computed", file_, where));
    }
    if (a.required && (a.optional || a.computed)) {
      Fail(fmt::format("{}: {}: required excludes optional and computed", file_, where));
    }
    if (a.write_only && a.computed) Fail(fmt::format("{}: {}: write_only excludes computed", file_, where));

    if (n["description"]) {
      if (!n["description"].IsScalar()) Fail(fmt::format("{}: {}: description must be a string", file_, where));
      a.description = n["description"].Scalar();
    }
    if (n["markdown_description"]) {
      if (!n["markdown_description"].IsScalar()) {
        Fail(fmt::format("{}: {}: markdown_description must be a string", file_, where));
      }
      a.markdown_description = n["markdown_description"].Scalar();
      if (*a.markdown_description == a.description) {
        Fail(fmt::format("{}: {}: markdown_description repeats description; leave it out", file_, where));
      }
    }
    if (n["deprecation"]) {
      if (!n["deprecation"].IsScalar() || n["deprecation"].Scalar().empty()) {
        Fail(fmt::format("{}: {}: deprecation must be a message", file_, where));
      }
      a.deprecation = n["deprecation"].Scalar();
    }

    const RuleTarget target{.kind = a.kind, .element = a.element};
    if (const YAML::Node validators = n["validators"]) {
      if (!validators.IsSequence()) Fail(fmt::format("{}: {}: validators must be a sequence", file_, where));
      for (const auto& entry : validators) {
        auto v = ResolveValidator(entry, target);
        if (!v) Fail(fmt::format("{}: {}: {}", file_, where, v.error().Text()));
        a.validators.push_back(v->code);
        resource_.uses_shared_validators = resource_.uses_shared_validators || v->shared;
      }
    }
    if (const YAML::Node modifiers = n["plan_modifiers"]) {
      if (!modifiers.IsSequence()) Fail(fmt::format("{}: {}: plan_modifiers must be a sequence", file_, where));
      for (const auto& entry : modifiers) {
        auto m = ResolvePlanModifier(entry, target);
        if (!m) Fail(fmt::format("{}: {}: {}", file_, where, m.error().Text()));
        a.plan_modifiers.push_back(m->code);
        resource_.uses_shared_plan_modifiers = resource_.uses_shared_plan_modifiers || m->shared;
      }
    }
    if (const YAML::Node value = n["default"]) {
      if (!a.computed) {
        Fail(fmt::format("{}: {}: an attribute with a default must be computed (the default is planned for it)",
                         file_, where));
      }
      auto d = ResolveDefault(value, target);
      if (!d) Fail(fmt::format("{}: {}: {}", file_, where, d.error().Text()));
      a.default_value = *d;
    }

    const YAML::Node members = n["attributes"];
    if (IsNested(a.kind)) {
      if (!members || !members.IsMap() || members.size() == 0) {
        Fail(fmt::format("{}: {}: a nested attribute needs a non-empty mapping of attributes", file_, where));
      }
      Pair pair;
      pair.name = UpperCamel(name);
      pair.attribute = path;
      pair.members = ReadAttributes(members, path, name);
      for (const auto& other : resource_.pairs) {
        if (other.name == pair.name) {
          Fail(fmt::format("{}: {}: its pair {}Type/{}Value is already the pair of {}", file_, where, pair.name,
                           pair.name, other.attribute));
        }
      }
      a.pair = static_cast<int>(resource_.pairs.size());
      resource_.pairs.push_back(std::move(pair));
    } else if (members) {
      Fail(fmt::format("{}: {}: attributes are for nested kinds", file_, where));
    }
    return a;
  }

  std::string file_;
  Resource resource_;
};

}  // namespace

base::Result<Resource> LoadResource(const Source& source) {
  try {
    return Loader(source.file).Load(source.text);
  } catch (const DescriptionError& e) {
    return base::Fail(e.text);
  } catch (const YAML::Exception& e) {
    return base::Fail(fmt::format("{}: {}", source.file, e.what()));
  }
}

}  // namespace tfgen
