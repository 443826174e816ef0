// What the area tests share: the list of platform operations, the
// operations an area describes, and the fixtures that put the client in
// front of the fake platform over loopback HTTP.
#ifndef VELMORA_API_TESTS_AREA_FIXTURES_H_
#define VELMORA_API_TESTS_AREA_FIXTURES_H_

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "api/gen/client.gen.h"
#include "api/gen/json.h"
#include "api/gen/operation_index.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen::areatest {

// Operation name -> (method, path).
using Operations = std::map<std::string, std::pair<std::string, std::string>>;

// The operations of api/openapi/operations.tsv (name, method and path, one
// operation a line); empty when the list is not readable.
inline Operations PlatformOperations() {
  Operations out;
  std::ifstream in(std::filesystem::path(__FILE__).parent_path().parent_path() / "openapi" / "operations.tsv");
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string name, method, path;
    if (std::getline(fields, name, '\t') && std::getline(fields, method, '\t') && std::getline(fields, path, '\t')) {
      out[name] = {method, path};
    }
  }
  return out;
}

// The operations described in api/openapi/<area>.yaml.
inline Operations AreaOperations(std::string_view area) {
  Operations out;
  for (const auto& op : DescribedOperations()) {
    if (op.area == area) out[std::string(op.name)] = {std::string(op.method), std::string(op.path)};
  }
  return out;
}

// A started fake platform and a client of it.
class OverHTTPTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto started = fake_.Start();
    ASSERT_TRUE(started) << started.error().Text();
    auto client = NewClientWithResponses(fake_.BaseURL());
    ASSERT_TRUE(client) << client.error().Text();
    client_ = std::move(*client);
  }

  base::Context ctx_ = base::Context::Background();
  fakeapi::FakePlatform fake_;
  ClientWithResponses client_;
};

// Every request matching `pattern` gets the answer set last with Answer();
// until then `first`, or, without one, the fake's own routes.
class AnsweringTest : public OverHTTPTest {
 protected:
  explicit AnsweringTest(std::optional<fakeapi::Reply> first = std::nullopt, std::string pattern = "/v1/{rest...}")
      : pattern_(std::move(pattern)), next_(std::move(first)) {}

  void SetUp() override {
    OverHTTPTest::SetUp();
    if (HasFatalFailure()) return;
    fake_.Handle("*", pattern_, [this](const fakeapi::Request&) -> std::optional<fakeapi::Reply> {
      std::lock_guard<std::mutex> lock(mu_);
      return next_;
    });
  }

  void Answer(int status, std::string content_type, std::string body) {
    std::lock_guard<std::mutex> lock(mu_);
    next_ = fakeapi::Reply{status, std::move(content_type), std::move(body), {}};
  }

  // The one request sent.
  fakeapi::Request OnlyRequest() {
    auto log = fake_.Requests();
    EXPECT_EQ(log.size(), 1u);
    return log.empty() ? fakeapi::Request{} : log.back();
  }

  // The last request sent.
  fakeapi::Request Last() {
    auto log = fake_.Requests();
    EXPECT_FALSE(log.empty());
    return log.empty() ? fakeapi::Request{} : log.back();
  }

  static bool HasHeader(const fakeapi::Request& r, std::string_view name) {
    for (const auto& [n, v] : r.headers) {
      if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
          })) {
        return true;
      }
    }
    return false;
  }

 private:
  std::string pattern_;
  std::mutex mu_;
  std::optional<fakeapi::Reply> next_;
};

// Answers are one-time faults of the fake.
class FaultingTest : public OverHTTPTest {
 protected:
  // The next request to `path_prefix` answers `status` with `body` (a
  // problem body of the fake when empty and `status` is an error) under
  // `content_type`.
  void Answer(int status, std::string path_prefix, std::string body = "", std::string content_type = "application/json") {
    fakeapi::Fault fault;
    fault.status = status;
    fault.path_prefix = std::move(path_prefix);
    if (!body.empty() || status < 300) {
      fault.body = std::move(body);
      fault.content_type = std::move(content_type);
    }
    fake_.AddFault(fault);
  }
};

}  // namespace gen::areatest

#endif  // VELMORA_API_TESTS_AREA_FIXTURES_H_
