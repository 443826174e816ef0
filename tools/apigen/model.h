// What the generator knows of the API after reading its descriptions: the
// types (records, enumerations, unions, aliases) and the operations, each
// with the description file it came from.
#ifndef VELMORA_TOOLS_APIGEN_MODEL_H_
#define VELMORA_TOOLS_APIGEN_MODEL_H_

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace apigen {

// The type of a field, parameter or body.
struct Type {
  enum class Kind {
    kString, kBool, kInt32, kInt64, kFloat, kDouble,
    kTime, kEmail, kBytes,
    kAny,         // any JSON value
    kFreeObject,  // any JSON object
    kNamed,       // a record, enumeration or alias, by `name`
    kList,        // of `elem`
    kMap,         // string keys to `elem`
  };
  Kind kind = Kind::kString;
  std::string name;
  std::shared_ptr<Type> elem;
};

struct Field {
  std::string key;   // the JSON key
  std::string name;  // the C++ member
  Type type;
  bool required = false;
  // `nullable: true`: an optional value whose key is always written (null
  // when unset), required or not.
  bool nullable = false;
};

struct Record {
  std::string name;
  std::vector<Field> fields;  // in ascending order of key
  std::string file;
  // `additionalProperties: {}` beside `properties`: keys outside the fields
  // are kept, with any JSON value, in the member AdditionalProperties.
  bool open = false;
};

struct Enum {
  std::string name;
  bool is_int = false;
  std::vector<std::string> values;     // as text; integers in decimal
  std::vector<std::string> constants;  // one per value
  std::string file;
};

// A `oneOf` without discriminator: the body kept as raw JSON, read as one of
// the variant records by the caller's choice.
struct Union {
  std::string name;
  std::vector<std::string> variants;  // record names, in the order listed
  std::string file;
};

// A named schema that is neither a record nor an enumeration (a map such as
// Tags, a list, a plain string).
struct Alias {
  std::string name;
  Type type;
  std::string file;
};

struct Param {
  std::string key;   // as sent
  std::string in;    // "path", "query" or "header"
  std::string name;  // the member of <Op>Params
  std::string arg;   // the C++ argument (path parameters)
  Type type;
  bool required = false;
};

struct TypedResponse {
  int status = 0;
  std::string field;  // JSON200, ApplicationproblemJSON404, YAML200
  bool yaml = false;
  Type type;
};

enum class BodyKind { kNone, kJSON, kText, kForm, kRaw };

struct Operation {
  std::string id;
  std::string method;  // upper case
  std::string path;
  std::string file;
  std::vector<Param> path_params;  // in the order of the path
  std::vector<Param> params;       // query and header, in declaration order
  BodyKind body = BodyKind::kNone;
  Type body_type;  // JSON and form bodies
  std::vector<TypedResponse> responses;  // JSON by status, then YAML
};

struct Api {
  std::vector<std::string> files;  // area names (file names without ".yaml"), sorted
  std::vector<Record> records;
  std::vector<Enum> enums;
  std::vector<Union> unions;
  std::vector<Alias> aliases;
  std::vector<Operation> operations;  // by path, then DELETE, GET, PATCH, POST, PUT
};

}  // namespace apigen

#endif  // VELMORA_TOOLS_APIGEN_MODEL_H_
