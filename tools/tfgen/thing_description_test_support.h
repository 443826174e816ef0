// The test-only description the tests of the create forms load: the type
// velmora_thing of the client file `things`, answered by gen::Thing and
// created by gen::ThingCreateRequest, with a computed `id`, a required
// `name` and an optional, computed `project_id`.
#ifndef VELMORA_TOOLS_TFGEN_THING_DESCRIPTION_TEST_SUPPORT_H_
#define VELMORA_TOOLS_TFGEN_THING_DESCRIPTION_TEST_SUPPORT_H_

#include <string>

#include "base/error.h"
#include "tools/tfgen/loader.h"

namespace tfgen {

// The description "thing.yaml" whose api section goes on with `api_lines`
// after its file, record and bodies.
inline base::Result<Resource> LoadThingWith(const std::string& api_lines) {
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                               "  bodies: {create: ThingCreateRequest}\n" +
                               api_lines +
                               "attributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  name: {kind: string, required: true, api: name}\n"
                               "  project_id: {kind: string, optional: true, computed: true}\n"});
}

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_THING_DESCRIPTION_TEST_SUPPORT_H_
