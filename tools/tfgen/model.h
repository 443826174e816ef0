// The generator's model of one resource or data source description: what the
// loader reads from codegen/<name>.yaml (codegen/data_sources/<name>.yaml)
// and the emitter turns into C++.
//
// Everything the emitter needs is resolved here already: names in C++
// spelling, validators and defaults as C++ expressions. The loader has
// checked that each of them fits its attribute.
#ifndef VELMORA_TOOLS_TFGEN_MODEL_H_
#define VELMORA_TOOLS_TFGEN_MODEL_H_

#include <optional>
#include <string>
#include <vector>

namespace tfgen {

enum class Kind {
  kString,
  kInt64,
  kBool,
  kFloat64,
  kNumber,
  kList,
  kSet,
  kMap,
  kSingleNested,
  kListNested,
  kSetNested,
  kMapNested,
};

struct Pair;

struct Attribute {
  std::string name;   // "http_put_response_hop_limit"
  std::string field;  // "HttpPutResponseHopLimit"
  Kind kind = Kind::kString;
  Kind element = Kind::kString;  // list, set and map only: a primitive kind
  bool required = false;
  bool optional = false;
  bool computed = false;
  bool sensitive = false;
  bool write_only = false;
  std::string description;           // the plain description, and the markdown one unless given
  std::optional<std::string> markdown_description;  // a markdown description of its own
  std::string deprecation;
  std::vector<std::string> validators;      // C++ expressions, in order
  std::vector<std::string> plan_modifiers;  // C++ expressions, in order
  std::optional<std::string> default_value;  // a C++ expression of a tftypes::Value
  // Nested kinds: index into Resource::pairs of the nested object's pair.
  int pair = -1;
};

// The type and value classes of one nested object.
struct Pair {
  std::string name;       // "MetadataOptions": classes MetadataOptionsType and MetadataOptionsValue
  std::string attribute;  // the attribute it is the object of, as a path ("version.metadata_options")
  std::vector<Attribute> members;  // sorted by name
};

struct Resource {
  std::string file;       // "instance.yaml"
  std::string type_name;  // "velmora_instance"
  std::string name;       // "instance": module resource_instance
  std::string camel;      // "Instance": InstanceResourceSchema, InstanceModel
  // "resource_instance", or "data_source_instance" for a data source's
  // description: the module's namespace and file names.
  std::string module;
  // "InstanceResourceSchema", or "InstanceDataSourceSchema".
  std::string schema_function;
  std::vector<Attribute> attributes;  // sorted by name
  std::vector<Pair> pairs;            // inner objects before the objects that hold them
  bool uses_shared_validators = false;
  bool uses_shared_plan_modifiers = false;  // internal/resources/common
};

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_MODEL_H_
