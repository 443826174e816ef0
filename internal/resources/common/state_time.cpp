/*
 * Cuts the fraction on a copy, so the caller's time keeps its nanos while the offset still reaches
 * the text.
 */
#include "internal/resources/common/state_time.h"

namespace common {

std::string stateTime(const gen::Time& time) {
  gen::Time whole = time;
  whole.nanos = 0;
  return gen::FormatTime(whole);
}

tf::types::StringValue nullableTime(const std::optional<gen::Time>& time) {
  return time ? tf::types::StringValue::Known(stateTime(*time)) : tf::types::StringValue::Null();
}

}  // namespace common
