/*
 * Runs the logger end to end, capturing its output and parsing it back as JSON. Records throws on
 * a torn or malformed line, so counting its results also proves that each line was complete JSON.
 * The cases cover key order, level filtering, the level taken from the environment, invalid UTF-8
 * and concurrent writers.
 */
#include "framework/log/logger.h"

#include <regex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace tf::log {
namespace {

// ordered_json keeps keys in the order they were written; plain json would sort them and hide an
// ordering mistake.
std::vector<nlohmann::ordered_json> Records(const std::string& text) {
  std::vector<nlohmann::ordered_json> records;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) records.push_back(nlohmann::ordered_json::parse(line));
  return records;
}

TEST(Logger, WritesOneJsonRecordPerLineWithKeysInOrder) {
  std::ostringstream out;
  Logger logger(Level::kTrace, StreamSink(out));
  // The "@module" field collides with a key the logger writes itself, so it must be dropped: four
  // fixed keys plus two fields make the six expected below.
  logger.Info("configured", {{"endpoint", "https://api.example"}, {"attempt", 2}, {"@module", "ignored"}});

  ASSERT_EQ(out.str().back(), '\n');
  std::vector<nlohmann::ordered_json> records = Records(out.str());
  ASSERT_EQ(records.size(), 1u);
  const nlohmann::ordered_json& r = records[0];
  std::vector<std::string> keys;
  for (const auto& item : r.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"@level", "@message", "@module", "@timestamp", "endpoint", "attempt"}));
  EXPECT_EQ(r["@level"], "info");
  EXPECT_EQ(r["@message"], "configured");
  EXPECT_EQ(r["@module"], "provider");
  EXPECT_EQ(r["attempt"], 2);
  const std::regex kTimestamp(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{6}(Z|[+-]\d{2}:\d{2}))");
  EXPECT_TRUE(std::regex_match(r["@timestamp"].get<std::string>(), kTimestamp)) << r["@timestamp"];
}

TEST(Logger, DropsRecordsBelowItsLevel) {
  std::ostringstream out;
  Logger logger(Level::kWarn, StreamSink(out));
  logger.Trace("t");
  logger.Debug("d");
  logger.Info("i");
  logger.Warn("w");
  logger.Error("e");
  std::vector<nlohmann::ordered_json> records = Records(out.str());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["@level"], "warn");
  EXPECT_EQ(records[1]["@level"], "error");

  std::ostringstream silent;
  Logger off(Level::kOff, StreamSink(silent));
  // kError is the most severe level a message can have, so silence here shows that kOff blocks the
  // others too.
  off.Error("nothing");
  EXPECT_EQ(silent.str(), "");
}

TEST(Logger, FromEnvironmentUsesTheProviderLevel) {
  std::string written;
  Logger logger = Logger::FromEnvironment(
      [](std::string_view key) -> std::optional<std::string> {
        if (key == "TF_LOG_PROVIDER") return "DEBUG";
        return std::nullopt;
      },
      [&written](std::string_view line) { written += line; });
  EXPECT_EQ(logger.level(), Level::kDebug);
  logger.Trace("hidden");
  logger.Debug("shown");
  EXPECT_EQ(Records(written).size(), 1u);
}

TEST(Logger, InvalidUtf8DoesNotLoseTheRecord) {
  std::ostringstream out;
  Logger logger(Level::kTrace, StreamSink(out));
  // The byte 0xff never occurs in valid UTF-8, so strict serialisation would throw here.
  logger.Error("bad \xff byte");
  ASSERT_EQ(Records(out.str()).size(), 1u);
}

TEST(Logger, ConcurrentRecordsStayWhole) {
  std::ostringstream out;
  Logger logger(Level::kTrace, StreamSink(out));
  constexpr int kThreads = 4;
  constexpr int kPerThread = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&logger, t] {
      for (int i = 0; i < kPerThread; ++i) logger.Info(std::string(100, static_cast<char>('a' + t)), {{"i", i}});
    });
  }
  // The stream has no locking of its own, so every writer must finish before out is read. Four
  // threads of 200 records each give 800 lines.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(Records(out.str()).size(), static_cast<size_t>(kThreads * kPerThread));
}

}  // namespace
}  // namespace tf::log
