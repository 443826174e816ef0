// Reading a volume, growing it, and refusing a plan that would shrink it:
// what the instance's root volume and the block volume resource share.
//
// Volumes are read through the view's images API. Nothing here keeps state
// between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_VOLUME_SIZE_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_VOLUME_SIZE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "api/gen/declarations.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/diag/diagnostics.h"
#include "framework/planmodifier/planmodifier.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/wait_clock.h"

namespace common {

// The volume's record, or the error of the read ("volume <id>: <http>").
base::Result<gen::Volume> getVolume(const base::Context& ctx, const clientAPI& client, std::string_view project,
                                    std::string_view volume_id);

// Resizes the volume to `target` bytes and waits until it has grown: reads
// at once and then once a second, for at most 120 seconds of `clock`, until
// the volume has left "resizing" at `target` bytes or more, failing at once
// on a read error or the state "error" (the text names the volume). A
// resize that fails or is answered without its 202 ("volume <id>: <http>"),
// or a wait that fails, adds `summary` with its error to `diags`.
void resizeVolume(const base::Context& ctx, const clientAPI& client, const velmoraclient::WaitClock& clock,
                  std::string_view project, std::string_view volume_id, std::int64_t target,
                  const std::string& summary, tf::diag::Diagnostics& diags);

// Refuses a planned size below the prior one with `summary` at the
// attribute; the detail reads "<attribute> is <prior> and the configuration
// asks for <planned>. A volume never shrinks; <remedy>." A null or unknown
// prior or plan passes.
struct NeverShrinkTexts {
  std::string attribute;
  std::string summary;
  std::string remedy;
  std::string description;
};
tf::planmodifier::ModifierPtr VolumeNeverShrinks(NeverShrinkTexts texts);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_VOLUME_SIZE_H_
