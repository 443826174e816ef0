/*
 * Writes API times as text in three forms, which differ in what they clear before gen::FormatTime:
 * the fraction, nothing, or both fraction and offset. Each nullable form handles absence itself
 * and leaves the text to its plain counterpart.
 */
#include "internal/resources/common/time_values.h"

namespace common {

std::string stateTime(const gen::Time& time) {
  gen::Time whole = time;
  whole.nanos = 0;
  return gen::FormatTime(whole);
}

tf::types::StringValue nullableTime(const std::optional<gen::Time>& time) {
  return time ? tf::types::StringValue::Known(stateTime(*time)) : tf::types::StringValue::Null();
}

std::string exactTime(const gen::Time& time) { return gen::FormatTime(time); }

tf::types::StringValue nullableExactTime(const std::optional<gen::Time>& time) {
  return time ? tf::types::StringValue::Known(exactTime(*time)) : tf::types::StringValue::Null();
}

std::optional<std::string> utcTime(const std::optional<gen::Time>& time) {
  if (!time) return std::nullopt;
  gen::Time utc;
  // The seconds carry over unchanged because they already fix the instant; the offset affects just
  // how it is written.
  utc.seconds = time->seconds;
  utc.nanos = 0;
  utc.offset = 0;
  return gen::FormatTime(utc);
}

tf::types::StringValue nullableUTCTime(const std::optional<gen::Time>& time) {
  return time ? tf::types::StringValue::Known(*utcTime(time)) : tf::types::StringValue::Null();
}

}  // namespace common
