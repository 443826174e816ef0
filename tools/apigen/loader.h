// Reads the API descriptions (OpenAPI 3.0 YAML, one file per API area) into
// the generator's model, resolving $refs within and across files.
//
// What the descriptions may say is documented in api/openapi/README.md; any
// construct outside it is refused with an error naming the file and place,
// so that a description never silently generates something else.
#ifndef VELMORA_TOOLS_APIGEN_LOADER_H_
#define VELMORA_TOOLS_APIGEN_LOADER_H_

#include <string>
#include <vector>

#include "base/error.h"
#include "tools/apigen/model.h"

namespace apigen {

struct Source {
  std::string file;  // "foundation.yaml"; the area is the name without ".yaml"
  std::string text;
};

base::Result<Api> LoadApi(const std::vector<Source>& sources);

}  // namespace apigen

#endif  // VELMORA_TOOLS_APIGEN_LOADER_H_
