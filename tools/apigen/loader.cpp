/*
 * Turns a set of OpenAPI 3.0 descriptions into the one Api model that code is generated from, and
 * refuses what it can't map. All sources are added first; Load then notes the schema names of each
 * file, converts those schemas, loads the operations and runs the checks that need every type.
 * Convert is the centre: it recurses through a schema, returns a Type, and appends the records,
 * enumerations and unions it meets to the shared Api, claiming their names in one table. The first
 * error throws and ends the load, and LoadApi makes it a failed result.
 */
#include "tools/apigen/loader.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <set>
#include <utility>

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include "tools/apigen/naming.h"

namespace apigen {
namespace {

// Description errors travel as this exception inside the loader only;
// LoadApi turns it (and yaml-cpp's own) into an error value.
struct DescriptionError {
  std::string text;
};

// The noreturn mark lets functions such as Convert end in a call of Fail without a return value
// after it.
[[noreturn]] void Fail(std::string text) { throw DescriptionError{std::move(text)}; }

// n[key], or an undefined node when n is no mapping (yaml-cpp throws on
// looking into a missing node).
YAML::Node Sub(const YAML::Node& n, const std::string& key) {
  if (!n || !n.IsMap()) return YAML::Node(YAML::NodeType::Undefined);
  return n[key];
}

// A missing node, a null, a list and a mapping all read as "", so callers test for an empty string
// and not for presence.
std::string Str(const YAML::Node& n) { return n && n.IsScalar() ? n.Scalar() : std::string(); }

// LoadPath refuses other HTTP methods, such as head and options.
constexpr std::string_view kMethods[] = {"delete", "get", "patch", "post", "put"};

// Keywords that Convert lets through. Several, such as minimum, pattern and default, are accepted
// but not read again and leave no trace in the model. A keyword outside the set, such as allOf,
// fails instead of being dropped in silence.
const std::set<std::string> kSchemaKeys = {
    "type", "format", "properties", "required", "items", "additionalProperties", "enum", "$ref", "description",
    "example", "default", "nullable", "readOnly", "writeOnly", "minimum", "maximum", "exclusiveMinimum",
    "exclusiveMaximum", "minLength", "maxLength", "pattern", "minItems", "maxItems", "uniqueItems", "title",
    "deprecated", "x-type-name", "x-field-name", "x-enum-names", "multipleOf", "minProperties", "maxProperties",
    "oneOf"};

class Loader {
 public:
  void Add(const Source& source) {
    std::string file = source.file;
    // Six characters are one for the name plus ".yaml". Area relies on this check when it cuts off
    // the last five.
    if (file.size() < 6 || file.substr(file.size() - 5) != ".yaml") Fail(fmt::format("{}: description files end in .yaml", file));
    std::string area = file.substr(0, file.size() - 5);
    if (area.empty() || !std::all_of(area.begin(), area.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; })) {
      Fail(fmt::format("{}: a description file is named with lower-case letters, digits and '_'", file));
    }
    // A description client.yaml would lead to client.gen.h, a file that is written for the API as
    // a whole.
    for (const char* reserved : {"api", "client", "declarations", "models", "operations"}) {
      if (area == reserved) Fail(fmt::format("{}: the name {:?} is taken by a file of the generated client", file, area));
    }
    const YAML::Node root = YAML::Load(source.text);
    if (!root.IsMap()) Fail(fmt::format("{}: not a YAML mapping", file));
    // Compared as text: 3.0.0 and 3.0.3 pass, 3.1.0 doesn't, and a missing key reads as "" and
    // fails too.
    if (!Str(root["openapi"]).starts_with("3.0")) Fail(fmt::format("{}: 'openapi' must be 3.0.x", file));
    docs_.emplace(file, root);
    api_.files.push_back(area);
  }

  Api Load() {
    // Every named schema first, so that references across files resolve in
    // any order; then the operations.
    for (const auto& [file, root] : docs_) {
      YAML::Node schemas = Sub(Sub(root, "components"), "schemas");
      if (!schemas) continue;
      for (auto it = schemas.begin(); it != schemas.end(); ++it) {
        std::string name = it->first.Scalar();
        // Only the names are noted here. Convert checks a $ref against them without needing its
        // target converted, which also lets a record refer to itself.
        declared_[file].insert(name);
      }
    }
    for (const auto& [file, root] : docs_) {
      YAML::Node schemas = Sub(Sub(root, "components"), "schemas");
      if (!schemas) continue;
      for (auto it = schemas.begin(); it != schemas.end(); ++it) {
        std::string name = it->first.Scalar();
        // The name must already be what UpperCamel would make of it, so that a type is spelled in
        // C++ just as in the description.
        if (UpperCamel(name) != name) Fail(fmt::format("{}: schema name {:?} is not UpperCamelCase", file, name));
        std::string where = fmt::format("{}: #/components/schemas/{}", file, name);
        Type t = Convert(file, it->second, name, where, /*top=*/true);
        // Records, enumerations and unions come back as a named type with this very name, already
        // claimed and stored. Everything else becomes an alias: Ids as an array of strings gives
        // an alias for a list, and Owner as a $ref to User gives an alias for User.
        if (!(t.kind == Type::Kind::kNamed && t.name == name)) {
          // A named array whose items are an inline record fails here unless the items have an
          // x-type-name, because the record has already taken the array's name.
          Claim(name, where);
          api_.aliases.push_back(Alias{name, t, Area(file)});
        }
      }
    }
    for (const auto& [file, root] : docs_) {
      YAML::Node paths = root["paths"];
      if (!paths) continue;
      if (!paths.IsMap()) Fail(fmt::format("{}: 'paths' must be a mapping", file));
      for (auto it = paths.begin(); it != paths.end(); ++it) LoadPath(file, it->first.Scalar(), it->second);
    }
    Finish();
    std::sort(api_.files.begin(), api_.files.end());
    // The methods are upper case by now and sort by letter, so DELETE of a path comes before its
    // GET.
    std::stable_sort(api_.operations.begin(), api_.operations.end(), [](const Operation& a, const Operation& b) {
      return a.path != b.path ? a.path < b.path : a.method < b.method;
    });
    // Leaves api_ moved from, so a Loader can do this once only.
    return std::move(api_);
  }

 private:
  static std::string Area(const std::string& file) { return file.substr(0, file.size() - 5); }

  // One table serves all files and kinds of name: schemas, inline types and the names derived from
  // operations. The second to claim a name fails, and the message gives both places.
  void Claim(const std::string& name, const std::string& where) {
    auto [it, fresh] = owners_.emplace(name, where);
    if (!fresh) Fail(fmt::format("{}: the name {} is already taken by {}", where, name, it->second));
  }

  // Follows $ref (to any node of any file) until a node without one.
  std::pair<std::string, YAML::Node> Resolve(std::string file, YAML::Node node, const std::string& where) {
    // Through as_const the brackets are a plain lookup; on a node that isn't const, yaml-cpp may
    // insert the missing key.
    for (int hops = 0; node.IsMap() && std::as_const(node)["$ref"]; ++hops) {
      // The bound ends a cycle such as A to B and back to A. Up to 17 references in a row are
      // followed.
      if (hops > 16) Fail(fmt::format("{}: $ref chain too long", where));
      auto [target_file, pointer] = SplitRef(file, Str(std::as_const(node)["$ref"]), where);
      // From here on a "#/..." reference is local to the target's file. Callers likewise have to
      // use the returned file, not their own, for whatever they find inside the node.
      file = target_file;
      node.reset(Pointer(file, pointer, where));  // assignment would rewrite the document
    }
    return {file, node};
  }

  // From dns.yaml, "#/a/b" gives {"dns.yaml", "/a/b"} and "./common.yaml#/a/b" gives
  // {"common.yaml", "/a/b"}. The file must be one of those added; nothing is read from disk.
  std::pair<std::string, std::string> SplitRef(const std::string& file, const std::string& ref, const std::string& where) {
    auto hash = ref.find('#');
    if (hash == std::string::npos) Fail(fmt::format("{}: $ref {:?} has no '#/...' part", where, ref));
    std::string target = hash == 0 ? file : ref.substr(0, hash);
    if (target.starts_with("./")) target = target.substr(2);
    if (!docs_.count(target)) Fail(fmt::format("{}: $ref {:?} names an unknown file", where, ref));
    return {target, ref.substr(hash + 1)};
  }

  // Walks a JSON pointer from the root of a file: "/paths/~1things/get" goes through the keys
  // "paths", "/things" and "get". Only mappings are entered, so a step into a list by its index
  // fails.
  YAML::Node Pointer(const std::string& file, const std::string& pointer, const std::string& where) {
    if (!pointer.starts_with("/")) Fail(fmt::format("{}: $ref pointer {:?} must start with '/'", where, pointer));
    YAML::Node node = docs_.at(file);
    std::size_t pos = 1;
    // With <= a pointer that ends in '/' still yields a last, empty part, which is looked up as
    // the key "".
    while (pos <= pointer.size()) {
      auto next = pointer.find('/', pos);
      std::string part = pointer.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
      // "~1" has to be decoded before "~0". The part "~01" stands for the key "~1", and the other
      // order would turn it into "/".
      for (std::size_t i; (i = part.find("~1")) != std::string::npos;) part.replace(i, 2, "/");
      for (std::size_t i; (i = part.find("~0")) != std::string::npos;) part.replace(i, 2, "~");
      const YAML::Node& current = node;
      if (!current.IsMap() || !current[part]) Fail(fmt::format("{}: $ref {}#{} does not exist", where, file, pointer));
      node.reset(current[part]);  // assignment would rewrite the document
      if (next == std::string::npos) break;
      pos = next + 1;
    }
    return node;
  }

  Type Scalar(Type::Kind k) {
    Type t;
    t.kind = k;
    return t;
  }
  Type Named(std::string name) {
    Type t;
    t.kind = Type::Kind::kNamed;
    t.name = std::move(name);
    return t;
  }
  // The element sits behind a shared pointer because a Type can't contain another Type by value.
  Type Container(Type::Kind k, Type elem) {
    Type t;
    t.kind = k;
    t.elem = std::make_shared<Type>(std::move(elem));
    return t;
  }

  // The type of a schema. `path_name` is the name an inline record or
  // enumeration gets (unless it has x-type-name); `top` marks a schema of
  // components/schemas, whose record or enumeration takes `path_name`.
  Type Convert(const std::string& file, const YAML::Node& s, const std::string& path_name, const std::string& where, bool top = false) {
    // An absent or empty schema puts no limit on the value, so it stands for any JSON value.
    if (!s || s.IsNull()) return Scalar(Type::Kind::kAny);
    if (!s.IsMap()) Fail(fmt::format("{}: a schema must be a mapping", where));
    // Runs before the $ref branch, so an unknown keyword fails even beside a $ref.
    for (auto it = s.begin(); it != s.end(); ++it) {
      std::string key = it->first.Scalar();
      if (!kSchemaKeys.count(key)) {
        Fail(fmt::format("{}: schema keyword {:?} is not supported (see api/openapi/README.md)", where, key));
      }
    }
    // The reference isn't followed: its last part is the name of the type, and Load converts the
    // target on its own. Known keywords beside it have no effect here, but ConvertRecord reads
    // nullable and x-field-name from the property itself.
    if (s["$ref"]) {
      std::string ref = Str(s["$ref"]);
      auto [target, pointer] = SplitRef(file, ref, where);
      const std::string prefix = "/components/schemas/";
      if (!pointer.starts_with(prefix)) Fail(fmt::format("{}: a schema $ref must point into components/schemas", where));
      std::string name = pointer.substr(prefix.size());
      // Also catches a pointer that goes deeper than a schema, since "Thing/properties/name" is no
      // declared name.
      if (!declared_[target].count(name)) Fail(fmt::format("{}: $ref {:?}: no such schema", where, ref));
      return Named(name);
    }
    std::string type = Str(s["type"]);
    std::string format = Str(s["format"]);
    std::string own_name = path_name;
    if (s["x-type-name"]) {
      if (top) Fail(fmt::format("{}: x-type-name is for inline schemas; a named schema already has its name", where));
      // Replaces the name of this type only. With x-type-name Owner on the property owner of
      // Thing, the record is Owner, while an inline record in its property address is still
      // ThingOwnerAddress.
      own_name = Str(s["x-type-name"]);
      if (UpperCamel(own_name) != own_name) Fail(fmt::format("{}: x-type-name {:?} is not UpperCamelCase", where, own_name));
    }
    // oneOf and enum are looked at before type because either decides the kind by itself.
    // ConvertUnion and ConvertEnum check for themselves that the type fits.
    if (s["oneOf"]) return ConvertUnion(file, s, type, own_name, where);
    if (s["enum"]) return ConvertEnum(file, s, type, format, own_name, where);
    if (s["x-enum-names"]) Fail(fmt::format("{}: x-enum-names without enum", where));
    if (type == "string") {
      if (format == "date-time") return Scalar(Type::Kind::kTime);
      if (format == "email") return Scalar(Type::Kind::kEmail);
      if (format == "byte") return Scalar(Type::Kind::kBytes);
      // These formats stay plain strings and aren't checked further. A date belongs here too; only
      // date-time becomes kTime.
      if (format.empty() || format == "uuid" || format == "uri" || format == "hostname" || format == "ipv4" ||
          format == "ipv6" || format == "password" || format == "date") {
        return Scalar(Type::Kind::kString);
      }
      Fail(fmt::format("{}: string format {:?} is not supported", where, format));
    }
    if (type == "integer") {
      if (format == "int32") return Scalar(Type::Kind::kInt32);
      // Without a format an integer takes the wider int64, just as a number below takes double.
      if (format.empty() || format == "int64") return Scalar(Type::Kind::kInt64);
      Fail(fmt::format("{}: integer format {:?} is not supported", where, format));
    }
    if (type == "number") {
      if (format == "float") return Scalar(Type::Kind::kFloat);
      if (format.empty() || format == "double") return Scalar(Type::Kind::kDouble);
      Fail(fmt::format("{}: number format {:?} is not supported", where, format));
    }
    if (type == "boolean") return Scalar(Type::Kind::kBool);
    if (type == "array") {
      if (!s["items"]) Fail(fmt::format("{}: an array needs 'items'", where));
      // The items get the array's path name without a suffix, so an inline record in the items of
      // Thing's property disks is called ThingDisks.
      return Container(Type::Kind::kList, Convert(file, s["items"], path_name, where + ".items"));
    }
    // Properties alone make a record, even when the type is left out.
    if (type == "object" || (type.empty() && s["properties"])) {
      YAML::Node props = s["properties"];
      YAML::Node extra = s["additionalProperties"];
      if (props && props.size() > 0) {
        bool open = false;
        // Absence and false both mean a closed record, {} and true an open one. A real schema such
        // as {type: string} is refused beside properties.
        if (extra && !(extra.IsScalar() && extra.Scalar() == "false")) {
          // Beside properties, further keys are kept only as any JSON value.
          open = (extra.IsMap() && extra.size() == 0) || (extra.IsScalar() && extra.Scalar() == "true");
          if (!open) {
            Fail(fmt::format("{}: a record with properties keeps further keys only as any JSON value "
                             "(additionalProperties: {{}} or true)", where));
          }
        }
        return ConvertRecord(file, s, own_name, path_name, where, open);
      }
      // Without properties, a mapping here makes a typed map: {type: string} gives a map of
      // strings, and {} a map of any JSON value. With additionalProperties true or absent the
      // result is a free object.
      if (extra && extra.IsMap()) return Container(Type::Kind::kMap, Convert(file, extra, path_name, where + ".additionalProperties"));
      return Scalar(Type::Kind::kFreeObject);
    }
    // Reached, for example, by a schema that has only a description.
    if (type.empty()) return Scalar(Type::Kind::kAny);
    Fail(fmt::format("{}: type {:?} is not supported", where, type));
  }

  // Fills two lists in step: values holds the text from the description and constants the C++ name
  // at the same index.
  Type ConvertEnum(const std::string& file, const YAML::Node& s, const std::string& type, const std::string& format,
                   const std::string& name, const std::string& where) {
    Enum e;
    e.name = name;
    e.file = Area(file);
    if (type == "integer") {
      if (!format.empty() && format != "int64") Fail(fmt::format("{}: an integer enumeration is int64", where));
      e.is_int = true;
    } else if (type != "string") {
      Fail(fmt::format("{}: an enumeration is of type string or integer", where));
    } else if (!format.empty()) {
      Fail(fmt::format("{}: a string enumeration has no format", where));
    }
    YAML::Node values = s["enum"];
    if (!values.IsSequence() || values.size() == 0) Fail(fmt::format("{}: 'enum' must be a non-empty list", where));
    std::set<std::string> seen_values;
    for (const auto& v : values) {
      // A null entry reads as the empty string. A string enumeration takes it as a value; in an
      // integer one stoll throws and it is refused.
      std::string text = v.IsNull() ? std::string() : v.Scalar();
      if (e.is_int) {
        try {
          std::size_t used = 0;
          long long n = std::stoll(text, &used);
          // stoll stops at the first character it can't use, so "12abc" would pass as 12 without
          // this comparison. The throw sends it to the same message as text without digits and
          // numbers out of range.
          if (used != text.size()) throw std::invalid_argument(text);
          e.constants.push_back(IntEnumConstant(n));
        } catch (const std::exception&) {
          Fail(fmt::format("{}: enumeration value {:?} is not an integer", where, text));
        }
      } else {
        e.constants.push_back(EnumConstant(text));
      }
      if (!seen_values.insert(text).second) Fail(fmt::format("{}: enumeration value {:?} appears twice", where, text));
      e.values.push_back(text);
    }
    if (YAML::Node names = s["x-enum-names"]) {
      if (!names.IsSequence() || names.size() != values.size()) {
        Fail(fmt::format("{}: x-enum-names must list one name per enum value", where));
      }
      // Given names replace the derived ones by position and are written without the k: Active
      // becomes kActive. The values stay as they are.
      for (std::size_t i = 0; i < names.size(); ++i) e.constants[i] = "k" + names[i].Scalar();
    }
    std::set<std::string> seen;
    // Checked after the replacement, so that x-enum-names can settle derived names that clash or
    // aren't usable. The given names have to pass the same test, and a bare k fails it.
    for (const auto& c : e.constants) {
      bool name_ok = c.size() > 1 && c[0] == 'k' &&
                     std::all_of(c.begin() + 1, c.end(), [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; });
      if (!name_ok || !seen.insert(c).second) {
        Fail(fmt::format("{}: enumeration constant {} is not unique or not a name; give x-enum-names", where, c));
      }
    }
    Claim(name, where);
    api_.enums.push_back(std::move(e));
    return Named(name);
  }

  // A oneOf of records without discriminator: every variant a $ref into
  // components/schemas, nothing else beside it but documentation.
  Type ConvertUnion(const std::string& file, const YAML::Node& s, const std::string& type, const std::string& name,
                    const std::string& where) {
    for (const char* other : {"properties", "items", "additionalProperties", "enum", "x-enum-names", "nullable"}) {
      if (s[other]) Fail(fmt::format("{}: a oneOf has no {:?} beside it", where, other));
    }
    if (!type.empty() && type != "object") Fail(fmt::format("{}: a oneOf is of type object or of no type", where));
    YAML::Node variants = s["oneOf"];
    if (!variants.IsSequence() || variants.size() < 2) Fail(fmt::format("{}: 'oneOf' must list at least two schemas", where));
    Union u;
    u.name = name;
    u.file = Area(file);
    for (std::size_t i = 0; i < variants.size(); ++i) {
      std::string vwhere = fmt::format("{}.oneOf[{}]", where, i);
      const YAML::Node v = variants[i];
      if (!v.IsMap() || !v["$ref"] || v.size() != 1) Fail(fmt::format("{}: a oneOf variant is a lone $ref", vwhere));
      // A lone $ref always converts to a named type, but its schema may not have been converted
      // yet. That it is a record is therefore checked in Finish, from the entry added to
      // union_checks_ below.
      Type t = Convert(file, v, name, vwhere);
      if (std::find(u.variants.begin(), u.variants.end(), t.name) != u.variants.end()) {
        Fail(fmt::format("{}: variant {} is listed twice", vwhere, t.name));
      }
      u.variants.push_back(t.name);
      union_checks_.push_back({t.name, vwhere});
    }
    Claim(name, where);
    api_.unions.push_back(std::move(u));
    return Named(name);
  }

  // Children of an inline record are named from the path that leads to it
  // (`path_name`), not from its x-type-name.
  Type ConvertRecord(const std::string& file, const YAML::Node& s, const std::string& name, const std::string& path_name,
                     const std::string& where, bool open) {
    // Claimed before the fields are converted, so when an inline child wants the same name, the
    // error is reported at the child.
    Claim(name, where);
    std::set<std::string> required;
    if (YAML::Node req = s["required"]) {
      for (const auto& r : req) required.insert(r.Scalar());
    }
    Record rec;
    rec.name = name;
    rec.file = Area(file);
    rec.open = open;
    std::set<std::string> field_names;
    // An open record's own members, which no field may be named like.
    const std::set<std::string> reserved = open ? std::set<std::string>{"AdditionalProperties", "Get", "Set", "MarshalJSON", "UnmarshalJSON"}
                                                : std::set<std::string>{};
    YAML::Node props = s["properties"];
    for (auto it = props.begin(); it != props.end(); ++it) {
      std::string key = it->first.Scalar();
      Field f;
      f.key = key;
      // An x-field-name changes the C++ member only; f.key keeps the key as it stands in the JSON.
      // The given name has to be UpperCamelCase like a derived one.
      f.name = it->second.IsMap() && it->second["x-field-name"] ? Str(it->second["x-field-name"]) : UpperCamel(key);
      if (f.name.empty() || UpperCamel(f.name) != f.name) Fail(fmt::format("{}.{}: field name {:?} is not UpperCamelCase", where, key, f.name));
      if (!field_names.insert(f.name).second) Fail(fmt::format("{}.{}: field name {} is taken twice; give x-field-name", where, key, f.name));
      if (reserved.count(f.name)) Fail(fmt::format("{}.{}: field name {} is a member of every open record; give x-field-name", where, key, f.name));
      f.type = Convert(file, it->second, path_name + UpperCamel(key), fmt::format("{}.{}", where, key));
      // Crosses the key off the list and tells whether it was there. With required [id, nam] and
      // the properties id and name, nam is left over and fails after the loop.
      f.required = required.erase(key) > 0;
      // Sub copes with a property that has no mapping as its schema. As nullable is read here and
      // not in Convert, it works beside a $ref as well.
      if (YAML::Node n = Sub(it->second, "nullable")) {
        if (!n.IsScalar() || (n.Scalar() != "true" && n.Scalar() != "false")) {
          Fail(fmt::format("{}.{}: 'nullable' is true or false", where, key));
        }
        f.nullable = n.Scalar() == "true";
      }
      rec.fields.push_back(std::move(f));
    }
    if (!required.empty()) Fail(fmt::format("{}: required key {:?} is not a property", where, *required.begin()));
    // Sorting by key makes the order of the fields independent of their order in the description.
    std::sort(rec.fields.begin(), rec.fields.end(), [](const Field& a, const Field& b) { return a.key < b.key; });
    // Added after its fields are converted, so an inline child stands before its parent in
    // api_.records.
    api_.records.push_back(std::move(rec));
    return Named(name);
  }

  void LoadPath(const std::string& file, const std::string& path, const YAML::Node& item_in) {
    std::string where = fmt::format("{}: paths.{}", file, path);
    // A path item may be a $ref into another file. Its operations are then loaded relative to that
    // file, and are filed under that file's area too.
    const auto [item_file, item] = Resolve(file, item_in, where);
    if (!path.starts_with("/")) Fail(fmt::format("{}: a path starts with '/'", where));
    for (auto it = item.begin(); it != item.end(); ++it) {
      std::string key = it->first.Scalar();
      // These keys are no operations. The shared parameters are handed to each LoadOperation
      // below.
      if (key == "parameters" || key == "summary" || key == "description") continue;
      if (std::find(std::begin(kMethods), std::end(kMethods), key) == std::end(kMethods)) {
        Fail(fmt::format("{}: method {:?} is not supported", where, key));
      }
      LoadOperation(item_file, path, key, item["parameters"], it->second, fmt::format("{}.{}", where, key));
    }
  }

  Param LoadParam(const std::string& file, const YAML::Node& p_in, const std::string& op, const std::string& where_in) {
    // The parameter may be a $ref, so its schema has to be converted relative to pfile, the file
    // it was found in.
    const auto [pfile, p] = Resolve(file, p_in, where_in);
    Param param;
    param.key = Str(p["name"]);
    param.in = Str(p["in"]);
    std::string where = fmt::format("{} parameter {:?}", where_in, param.key);
    if (param.key.empty()) Fail(fmt::format("{}: a parameter needs a name", where));
    if (param.in != "path" && param.in != "query" && param.in != "header") {
      Fail(fmt::format("{}: parameters are in path, query or header", where));
    }
    param.required = p["required"] && p["required"].as<bool>();
    if (param.in == "path" && !param.required) Fail(fmt::format("{}: a path parameter is required: true", where));
    if (p["content"]) Fail(fmt::format("{}: parameters with 'content' are not supported; use 'schema'", where));
    std::string style = Str(p["style"]);
    // A missing explode counts as true, the OpenAPI default for form style, in which a list is
    // written as ids=1&ids=2.
    bool explode = !p["explode"] || p["explode"].as<bool>();
    if (param.in == "query" && ((!style.empty() && style != "form") || !explode)) {
      Fail(fmt::format("{}: query parameters are style form, exploded", where));
    }
    if (param.in != "query" && !style.empty() && style != "simple") Fail(fmt::format("{}: path and header parameters are style simple", where));
    param.name = p["x-field-name"] ? Str(p["x-field-name"]) : UpperCamel(param.key);
    param.arg = SnakeCase(param.key);
    // An inline enumeration is named after the operation: sort in ListThings gives
    // ListThingsParamsSort. A parameter shared by a whole path is converted once for each
    // operation and so gets a type in each.
    param.type = Convert(pfile, p["schema"], op + "Params" + UpperCamel(param.key), where);
    // A named type passes only when it is an enumeration, so an alias is refused even if it stands
    // for a plain string.
    auto scalar_ok = [&](const Type& t) {
      switch (t.kind) {
        case Type::Kind::kString: case Type::Kind::kBool: case Type::Kind::kInt32: case Type::Kind::kInt64:
        case Type::Kind::kDouble: case Type::Kind::kTime: return true;
        case Type::Kind::kNamed: return IsEnum(t.name);
        default: return false;
      }
    };
    bool ok = scalar_ok(param.type) || (param.in == "query" && param.type.kind == Type::Kind::kList && scalar_ok(*param.type.elem));
    // For a path parameter this replaces the result above with a narrower rule: strings, integers
    // and enumerations, but no bool, double, time or list.
    if (param.in == "path") {
      ok = param.type.kind == Type::Kind::kString || param.type.kind == Type::Kind::kInt64 ||
           param.type.kind == Type::Kind::kInt32 || (param.type.kind == Type::Kind::kNamed && IsEnum(param.type.name));
    }
    if (!ok) Fail(fmt::format("{}: this parameter type is not supported", where));
    return param;
  }

  // The first loop also finds inline enumerations, which aren't listed under components/schemas.
  // An alias of an enumeration counts as none, because neither loop knows it by that name.
  bool IsEnum(const std::string& name) {
    // Enumerations declared later in another file are found by their schema.
    for (const auto& e : api_.enums) {
      if (e.name == name) return true;
    }
    for (const auto& [file, root] : docs_) {
      YAML::Node s = Sub(Sub(Sub(root, "components"), "schemas"), name);
      if (s && s.IsMap() && s["enum"]) return true;
    }
    return false;
  }

  void LoadOperation(const std::string& file, const std::string& path, const std::string& method,
                     const YAML::Node& shared_params, const YAML::Node& node, const std::string& where) {
    Operation op;
    op.id = Str(node["operationId"]);
    if (op.id.empty() || UpperCamel(op.id) != op.id) Fail(fmt::format("{}: operationId must be an UpperCamelCase name", where));
    // Operation ids have a table of their own, so a schema may share its name with an operation.
    // Only the derived names claimed at the end must be free.
    if (!op_ids_.emplace(op.id, where).second) Fail(fmt::format("{}: operationId {} is used twice", where, op.id));
    op.method = method;
    // The cast to unsigned char is needed because toupper is undefined for negative values.
    std::transform(op.method.begin(), op.method.end(), op.method.begin(), [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    op.path = path;
    op.file = Area(file);
    std::string op_where = fmt::format("{} ({})", where, op.id);

    // Path-level parameters, overridden by the operation's own of the same name and place.
    std::vector<Param> all;
    auto add = [&](const YAML::Node& list) {
      if (!list) return;
      for (const auto& p : list) {
        Param param = LoadParam(file, p, op.id, op_where);
        // Key and place together identify a parameter, so id in the path and id in the query are
        // two. A replacement keeps the position of the one it overrides.
        auto same = std::find_if(all.begin(), all.end(), [&](const Param& q) { return q.key == param.key && q.in == param.in; });
        if (same != all.end()) {
          *same = param;
        } else {
          all.push_back(param);
        }
      }
    };
    // The shared parameters have to be added first, since the later one wins.
    add(shared_params);
    add(node["parameters"]);
    std::set<std::string> field_names;
    for (auto& p : all) {
      // Path parameters are kept out of op.params, so their names can't clash with its fields.
      if (p.in == "path") continue;
      if (!field_names.insert(p.name).second) Fail(fmt::format("{}: parameter field {} is taken twice; give x-field-name", op_where, p.name));
      op.params.push_back(p);
    }
    // Path parameters in the order of the template.
    for (std::size_t pos = 0; (pos = path.find('{', pos)) != std::string::npos;) {
      auto close = path.find('}', pos);
      if (close == std::string::npos) Fail(fmt::format("{}: unbalanced '{{' in the path", op_where));
      std::string name = path.substr(pos + 1, close - pos - 1);
      auto it = std::find_if(all.begin(), all.end(), [&](const Param& q) { return q.key == name && q.in == "path"; });
      if (it == all.end()) Fail(fmt::format("{}: path parameter {:?} is not declared", op_where, name));
      op.path_params.push_back(*it);
      pos = close + 1;
    }
    // The reverse of the check above: there each placeholder needs a parameter, here each path
    // parameter needs a placeholder.
    for (const auto& p : all) {
      if (p.in == "path" && path.find("{" + p.key + "}") == std::string::npos) {
        Fail(fmt::format("{}: path parameter {:?} is not in the path", op_where, p.key));
      }
    }

    if (node["requestBody"]) {
      const auto [bfile, body] = Resolve(file, node["requestBody"], op_where);
      YAML::Node content = body["content"];
      if (!content || !content.IsMap() || content.size() != 1) Fail(fmt::format("{}: a requestBody has exactly one media type", op_where));
      std::string media = content.begin()->first.Scalar();
      YAML::Node schema = Sub(content.begin()->second, "schema");
      if (media == "application/json") {
        op.body = BodyKind::kJSON;
        // An inline body of CreateThing becomes CreateThingJSONBody. It must differ from
        // CreateThingJSONRequestBody, which is claimed for the operation below.
        op.body_type = Convert(bfile, schema, op.id + "JSONBody", op_where + " requestBody");
      } else if (media == "text/plain") {
        op.body = BodyKind::kText;
      } else if (media == "application/x-www-form-urlencoded") {
        op.body = BodyKind::kForm;
        op.body_type = Convert(bfile, schema, op.id + "FormdataBody", op_where + " requestBody");
        if (op.body_type.kind != Type::Kind::kNamed) Fail(fmt::format("{}: a form body is an object schema", op_where));
        // A named type may still be an enumeration, a union or an alias. Finish checks that it is
        // a record of scalars.
        form_checks_.push_back({op.body_type.name, op_where});
      } else {
        // For text and for other media types the schema isn't converted, so body_type keeps its
        // default.
        op.body = BodyKind::kRaw;
      }
    }

    YAML::Node responses = node["responses"];
    if (!responses || !responses.IsMap()) Fail(fmt::format("{}: 'responses' is required", op_where));
    std::set<std::string> fields;
    std::vector<TypedResponse> json, yaml;
    for (auto it = responses.begin(); it != responses.end(); ++it) {
      std::string code = it->first.Scalar();
      // Refuses "default" and ranges such as "2XX", and makes sure that stoi below gets nothing
      // but digits.
      if (code.size() != 3 || !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        Fail(fmt::format("{}: response {:?}: only three-digit status codes are supported", op_where, code));
      }
      int status = std::stoi(code);
      const auto [rfile, rsp] = Resolve(file, it->second, op_where);
      YAML::Node content = rsp["content"];
      // A response without content, such as a 204, is valid and just adds no typed field.
      if (!content) continue;
      for (auto m = content.begin(); m != content.end(); ++m) {
        std::string media = m->first.Scalar();
        TypedResponse tr;
        tr.status = status;
        std::string rwhere = fmt::format("{} response {} {}", op_where, code, media);
        // Found by substring, so application/problem+json counts as JSON too. The prefix taken
        // from the media type goes into the field and into the name of an inline type; two media
        // types of one status with the same prefix fail at the check on fields.
        if (media.find("json") != std::string::npos) {
          std::string prefix = JSONFieldPrefix(media);
          tr.field = prefix + code;
          tr.type = Convert(rfile, Sub(m->second, "schema"), op.id + code + prefix + "ResponseBody", rwhere);
          json.push_back(tr);
        } else if (media.find("yaml") != std::string::npos) {
          tr.field = "YAML" + code;
          tr.yaml = true;
          tr.type = Convert(rfile, Sub(m->second, "schema"), op.id + code + "YAMLResponseBody", rwhere);
          // YAML isn't mapped to records: only a plain string schema passes here.
          if (tr.type.kind != Type::Kind::kString) Fail(fmt::format("{}: a YAML response is a string schema", rwhere));
          yaml.push_back(tr);
        } else {
          continue;  // text and other media stay raw in Body
        }
        if (!fields.insert(tr.field).second) Fail(fmt::format("{}: typed field {} appears twice", rwhere, tr.field));
      }
    }
    auto by_status = [](const TypedResponse& a, const TypedResponse& b) { return a.status < b.status; };
    // The comparison looks at the status alone, and the stable sort keeps media types of one
    // status in the order of the description. JSON goes before YAML as a group, so a JSON 404
    // precedes a YAML 200.
    std::stable_sort(json.begin(), json.end(), by_status);
    std::stable_sort(yaml.begin(), yaml.end(), by_status);
    op.responses = json;
    op.responses.insert(op.responses.end(), yaml.begin(), yaml.end());
    // Claimed whether or not the operation has such a part: a schema called GetThingParams fails
    // even if GetThing takes no parameters.
    for (const char* suffix : {"Params", "Response", "JSONRequestBody", "FormdataRequestBody", "TextRequestBody"}) {
      Claim(op.id + suffix, op_where);
    }
    api_.operations.push_back(std::move(op));
  }

  // Checks that need every type loaded.
  void Finish() {
    // A variant that turned out to be an enumeration, a union or an alias isn't among the records
    // and fails.
    for (const auto& [name, where] : union_checks_) {
      bool record = std::any_of(api_.records.begin(), api_.records.end(), [&](const Record& r) { return r.name == name; });
      if (!record) Fail(fmt::format("{}: a oneOf variant is a record (an object schema with properties)", where));
    }
    for (const auto& [name, where] : form_checks_) {
      auto rec = std::find_if(api_.records.begin(), api_.records.end(), [&](const Record& r) { return r.name == name; });
      if (rec == api_.records.end()) Fail(fmt::format("{}: a form body is a record", where));
      for (const auto& f : rec->fields) {
        // Written as a list of what is no scalar, so a kind newly added to Type::Kind passes here
        // until it is named.
        bool scalar = f.type.kind != Type::Kind::kList && f.type.kind != Type::Kind::kMap &&
                      f.type.kind != Type::Kind::kAny && f.type.kind != Type::Kind::kFreeObject &&
                      f.type.kind != Type::Kind::kBytes &&
                      (f.type.kind != Type::Kind::kNamed || IsEnum(f.type.name));
        if (!scalar) Fail(fmt::format("{}: form field {:?} must be a scalar", where, f.key));
      }
    }
  }

 private:
  // Ordered by file name, so the order in which the model is filled doesn't depend on the order of
  // the sources.
  std::map<std::string, YAML::Node> docs_;
  std::map<std::string, std::set<std::string>> declared_;
  // Maps a claimed name to the place that claimed it, which Claim quotes in its message.
  std::map<std::string, std::string> owners_;
  std::map<std::string, std::string> op_ids_;
  // Pairs of type name and place, put aside for Finish; union_checks_ is built the same way.
  std::vector<std::pair<std::string, std::string>> form_checks_;
  std::vector<std::pair<std::string, std::string>> union_checks_;
  Api api_;
};

}  // namespace

base::Result<Api> LoadApi(const std::vector<Source>& sources) {
  try {
    Loader loader;
    for (const auto& s : sources) {
      // Messages of yaml-cpp give a position but no file, so this inner handler puts the file name
      // in front. A DescriptionError passes it by and goes to the outer one, as its text already
      // says where.
      try {
        loader.Add(s);
      } catch (const YAML::Exception& ex) {
        return base::Fail(fmt::format("{}: {}", s.file, ex.what()));
      }
    }
    // A yaml-cpp error in here, such as a 'required' of a parameter that is no boolean, reaches
    // the last handler and is reported without a file name.
    return loader.Load();
  } catch (const DescriptionError& e) {
    return base::Fail(e.text);
  } catch (const std::exception& ex) {
    return base::Fail(fmt::format("reading the descriptions: {}", ex.what()));
  }
}

}  // namespace apigen
