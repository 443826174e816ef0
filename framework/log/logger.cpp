/*
 * Turns log calls into single JSON lines and hands each one to a sink. The per-level methods
 * forward to Log, which filters, builds an ordered record, serialises it and calls the sink under
 * the logger's mutex. Formatting happens before the lock is taken, so threads wait for one another
 * only during the write.
 */
#include "framework/log/logger.h"

#include <chrono>
#include <iostream>

#include "framework/log/timestamp.h"

namespace tf::log {

Sink StreamSink(std::ostream& out) {
  return [&out](std::string_view line) {
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.flush();
  };
}

// The mutex is held by pointer because std::mutex cannot be moved and Logger can. A moved-from
// logger has a null mutex_ and must not log.
Logger::Logger(Level level, Sink sink, std::string module)
    : level_(level), sink_(std::move(sink)), module_(std::move(module)), mutex_(std::make_unique<std::mutex>()) {}

Logger Logger::FromEnvironment(const EnvLookup& env, Sink sink) {
  if (!sink) sink = StreamSink(std::cerr);
  return Logger(LevelFromEnvironment(env), std::move(sink));
}

bool Logger::Enabled(Level level) const {
  // kOff is the highest enumerator, so by order alone a message at kOff would pass every
  // threshold; hence the explicit tests.
  return level != Level::kOff && level_ != Level::kOff && level >= level_;
}

void Logger::Trace(std::string_view message, const Fields& fields) const { Log(Level::kTrace, message, fields); }
void Logger::Debug(std::string_view message, const Fields& fields) const { Log(Level::kDebug, message, fields); }
void Logger::Info(std::string_view message, const Fields& fields) const { Log(Level::kInfo, message, fields); }
void Logger::Warn(std::string_view message, const Fields& fields) const { Log(Level::kWarn, message, fields); }
void Logger::Error(std::string_view message, const Fields& fields) const { Log(Level::kError, message, fields); }

void Logger::Log(Level level, std::string_view message, const Fields& fields) const {
  if (!Enabled(level)) return;
  nlohmann::ordered_json record;
  record["@level"] = LevelName(level);
  record["@message"] = message;
  record["@module"] = module_;
  record["@timestamp"] = FormatTimestamp(std::chrono::system_clock::now());
  for (const auto& [key, value] : fields) {
    // The "@" keys are already in the record, so a field cannot replace them. Of two fields with
    // the same key, the first wins.
    if (!record.contains(key)) record[key] = value;
  }
  // Invalid UTF-8 in a message must not lose the record (or throw).
  std::string line = record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  line.push_back('\n');
  std::lock_guard<std::mutex> lock(*mutex_);
  sink_(line);
}

}  // namespace tf::log
