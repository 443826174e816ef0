// The wait of velmora_instance for a wanted instance state (the wait for
// the instance to be gone after terminate is its description's delete, on
// the same time-out and interval; the root volume's growth is waited for in
// internal/resources/common/volume_size.h). It reads at once and then once a second, for at most 120 seconds
// of `clock`, and ends at once with the context's error when the operation
// is cancelled. Nothing here keeps state between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_COMPUTE_INSTANCE_WAIT_H_
#define VELMORA_INTERNAL_RESOURCES_COMPUTE_INSTANCE_WAIT_H_

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "api/gen/compute.gen.h"
#include "api/gen/images.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/wait_clock.h"

namespace compute {

inline constexpr std::chrono::seconds kInstanceWaitTimeout{120};
inline constexpr std::chrono::seconds kInstanceWaitInterval{1};

using StateSet = std::set<std::string, std::less<>>;

StateSet stableStates(std::initializer_list<std::string_view> states);

// Reads the instance until its state is in `wanted`. Fails at once on a
// transport error or the state "error", and with ErrorKind::kNotFound when
// the instance is gone (404, or a state of velmoraclient::IsGoneState that
// is not wanted); other answers without the instance go on. `last_seen`, when given, receives the last instance read.
base::Result<gen::Instance> pollUntilStable(const base::Context& ctx, const common::clientAPI& client,
                                            const velmoraclient::WaitClock& clock, std::string_view project,
                                            std::string_view id, const StateSet& wanted,
                                            std::optional<gen::Instance>* last_seen = nullptr);

}  // namespace compute

#endif  // VELMORA_INTERNAL_RESOURCES_COMPUTE_INSTANCE_WAIT_H_
