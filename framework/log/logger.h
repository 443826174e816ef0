// Structured logging to the provider's standard error.
//
// A Logger writes one JSON object per line, the record format the CLIs read
// from a provider's stderr and copy into their own log:
//   {"@level":"info","@message":"...","@module":"provider","@timestamp":"...",<fields>}
// Records below the logger's level are dropped before they are formatted.
// All methods are thread-safe: a record is written whole, under a mutex, by a
// single call of the sink. There is no global logger; the program makes one
// (usually with FromEnvironment) and hands it to whoever logs.
#ifndef VELMORA_FRAMEWORK_LOG_LOGGER_H_
#define VELMORA_FRAMEWORK_LOG_LOGGER_H_

#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/log/level.h"

namespace tf::log {

// Extra key/value pairs of a record, written after the "@" keys in this
// order. Keys starting with "@" that the logger writes itself are ignored.
using Fields = std::vector<std::pair<std::string, nlohmann::json>>;

// Receives one finished record: the JSON text followed by "\n".
using Sink = std::function<void(std::string_view line)>;

// A sink writing to `out` and flushing after each record. `out` must outlive
// every logger using the sink.
Sink StreamSink(std::ostream& out);

class Logger {
 public:
  static constexpr std::string_view kDefaultModule = "provider";

  Logger(Level level, Sink sink, std::string module = std::string(kDefaultModule));

  // A logger at the level LevelFromEnvironment(env) picks, writing to `sink`
  // (the process's stderr when none is given).
  static Logger FromEnvironment(const EnvLookup& env, Sink sink = nullptr);

  Logger(Logger&&) = default;
  Logger& operator=(Logger&&) = default;

  Level level() const { return level_; }
  // True when a record at `level` would be written.
  bool Enabled(Level level) const;

  void Trace(std::string_view message, const Fields& fields = {}) const;
  void Debug(std::string_view message, const Fields& fields = {}) const;
  void Info(std::string_view message, const Fields& fields = {}) const;
  void Warn(std::string_view message, const Fields& fields = {}) const;
  void Error(std::string_view message, const Fields& fields = {}) const;

  // Writes one record at `level` (nothing for kOff or below the threshold).
  void Log(Level level, std::string_view message, const Fields& fields = {}) const;

 private:
  Level level_;
  Sink sink_;
  std::string module_;
  std::unique_ptr<std::mutex> mutex_;
};

}  // namespace tf::log

#endif  // VELMORA_FRAMEWORK_LOG_LOGGER_H_
