// The timestamp format the CLIs accept in a JSON log record.
#ifndef VELMORA_FRAMEWORK_LOG_TIMESTAMP_H_
#define VELMORA_FRAMEWORK_LOG_TIMESTAMP_H_

#include <chrono>
#include <string>

namespace tf::log {

// `t` as YYYY-MM-DDTHH:MM:SS.ffffff followed by the zone: "Z" when
// `utc_offset` is zero, else "+hh:mm" or "-hh:mm", the clock time being
// shifted by the offset. Always six fractional digits (microseconds,
// truncated). Any other shape makes the CLI treat the record as plain text.
std::string FormatTimestamp(std::chrono::system_clock::time_point t,
                            std::chrono::minutes utc_offset = std::chrono::minutes(0));

}  // namespace tf::log

#endif  // VELMORA_FRAMEWORK_LOG_TIMESTAMP_H_
