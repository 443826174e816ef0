// Reads one resource description (codegen/<name>.yaml) or data source
// description (codegen/data_sources/<name>.yaml) into the generator's model.
//
// The format is documented in codegen/README.md. Anything outside it (an
// unknown key, a rule that does not fit its attribute, conflicting flags) is
// refused with an error naming the file and the attribute, so that a
// description never silently generates something else.
#ifndef VELMORA_TOOLS_TFGEN_LOADER_H_
#define VELMORA_TOOLS_TFGEN_LOADER_H_

#include <string>

#include "base/error.h"
#include "tools/tfgen/model.h"

namespace tfgen {

struct Source {
  std::string file;  // "instance.yaml": the module is resource_instance
  std::string text;
  // A data source's description: the module is data_source_<name>, and
  // plan modifiers and defaults are refused (a data source plans nothing).
  bool data_source = false;
};

base::Result<Resource> LoadResource(const Source& source);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_LOADER_H_
