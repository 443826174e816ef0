// What nearly every unit of the resource and data source areas includes,
// parsed once per build: the framework's resource and data source
// interfaces with their types, validators and plan modifiers, the provider
// core's shared routines, the areas' common helpers, fmt and the standard
// library. internal/CMakeLists.txt precompiles it for every area library; a
// unit still includes what it uses. No area's generated models are here:
// each area sees only its own.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_AREA_PCH_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_AREA_PCH_H_

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/text.h"
#include "framework/datasource/datasource.h"
#include "framework/planmodifier/standard.h"
#include "framework/resource/resource.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "framework/validator/collection_validators.h"
#include "framework/validator/string_validators.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/validators/validators.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/poll.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay.h"

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_AREA_PCH_H_
