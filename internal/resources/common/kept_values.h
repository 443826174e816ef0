// Optional values the platform leaves out when they are empty: a configured
// "" or empty map comes back absent. Storing null then would break the
// apply (a planned "" must not come back null), and the two mean the same,
// so the model's empty value stays. Any other absent value is null.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_KEPT_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_KEPT_VALUES_H_

#include <cstdint>
#include <optional>
#include <string>

#include "api/gen/declarations.gen.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"

namespace common {

// `got` when present; else `held` when it is a known ""; else null.
tf::types::StringValue StringKeepingEmpty(const tf::types::StringValue& held, const std::optional<std::string>& got);
// The same with an empty `got` counted as absent, for texts the platform
// answers as "" or leaves out alike: a present, non-empty `got`; else `held`
// when it is a known ""; else null.
tf::types::StringValue TextKeepingEmpty(const tf::types::StringValue& held, const std::optional<std::string>& got);
// For a text the platform keeps none of as "" (a description): a non-empty
// `got`; else `held` when it is null or a known "", the form of none the
// configuration gave; else `got`'s "" or null.
tf::types::StringValue NoneAsHeld(const tf::types::StringValue& held, const std::optional<std::string>& got);

// `got` as a map of strings when present (TagsToModel); else `held` when it
// is a known empty map; else a null map of strings.
tf::types::MapValue TagsKeepingEmpty(const tf::types::MapValue& held, const std::optional<gen::Tags>& got,
                                     tf::diag::Diagnostics& diags);

// What an answer is to. The answer to a create or update leaves out what
// the platform holds as it was sent or as its default; the answer to a read
// shows what the platform holds, and what it leaves out it holds no more.
enum class AnswerTo { kWrite, kRead };

// The answer's value of an optional input. Present: known (a float equal
// to `held` keeps `held`, and with it the configured number's text). Absent
// from the answer to a write: `held` when it is known, so that the planned
// value survives the apply; else null. Absent from the answer to a read:
// null, so that a value cleared outside Terraform shows in the next plan.
tf::types::StringValue KeptString(const tf::types::StringValue& held, const std::optional<std::string>& got,
                                  AnswerTo to);
tf::types::Int64Value KeptInt64(const tf::types::Int64Value& held, const std::optional<std::int64_t>& got,
                                AnswerTo to);
tf::types::BoolValue KeptBool(const tf::types::BoolValue& held, const std::optional<bool>& got, AnswerTo to);
tf::types::Float64Value KeptFloat64(const tf::types::Float64Value& held, const std::optional<double>& got,
                                    AnswerTo to);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_KEPT_VALUES_H_
