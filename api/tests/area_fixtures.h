// What the area tests share over the wire: the fixtures that put the client
// in front of the fake platform over loopback HTTP, and the helpers and case
// records of answers that more than one area's tests use. The list of
// operations and the helpers of requests built without sending them are in
// area_requests.h, which this header includes.
#ifndef VELMORA_API_TESTS_AREA_FIXTURES_H_
#define VELMORA_API_TESTS_AREA_FIXTURES_H_

#include <algorithm>
#include <cctype>
#include <expected>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/client.gen.h"
#include "api/gen/json.h"
#include "api/tests/area_requests.h"
#include "base/context.h"
#include "base/error.h"
#include "base/http/http.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen::areatest {

// --- Answers and the typed fields they fill ----------------------------------

// A problem body of the platform's shape, with placeholder values.
inline constexpr const char* kProblem =
    R"({"code":"X","requestId":"r","status":0,"title":"t","type":"about:blank"})";

// A reachability analysis that found the way open.
inline constexpr const char* kReachabilityAnalysis =
    R"({"forward":{"direction":"forward","hops":[],"verdict":"reachable"},"query":{},"summary":"ok","verdict":"reachable"})";

// The names of the typed fields that are set, joined by ",".
inline std::string Filled(std::initializer_list<std::pair<const char*, bool>> fields) {
  std::string out;
  for (const auto& [name, set] : fields) {
    if (!set) continue;
    if (!out.empty()) out += ",";
    out += name;
  }
  return out;
}

// An operation called while the fake answers requests under `path` with
// `status`, and the typed fields that answer must fill.
struct StatusCase {
  const char* name;
  int status;
  std::string path;
  std::string body;  // "": a problem body of the fake for error statuses, an empty body otherwise
  std::string content_type;
  std::function<base::Result<std::string>(const ClientWithResponses&, const base::Context&)> call;
  std::string want;  // the typed fields that are set
};

// The call of a StatusCase: `expr` on the client `c` with the context
// `ctx`, then the names of the typed fields of its answer `r` that are set,
// among the {name, set} pairs that follow.
#define AREATEST_CALL(expr, ...)                                                                       \
  [](const ::gen::ClientWithResponses& c, const ::base::Context& ctx) -> ::base::Result<std::string> { \
    auto r = c.expr;                                                                                   \
    if (!r) return std::unexpected(r.error());                                                         \
    return ::gen::areatest::Filled({__VA_ARGS__});                                                     \
  }

// --- Against the fake platform -----------------------------------------------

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
// The typed fields of an answer that a case looks at, each with whether it
// is set.
using Fields = std::vector<std::pair<std::string, bool>>;

// One answer given to one call, and the one typed field it must fill ("" for
// none).
struct FieldsCase {
  std::string name;
  int status;
  std::string content_type;
  std::string body;
  std::function<base::Result<Fields>()> call;
  std::string filled;
};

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

  // Gives each case's answer to its call and checks that exactly its field
  // is filled: the declared status with a JSON content type fills its own,
  // and another 2xx, an undeclared error or a declared one without JSON
  // fills nothing and is no error.
  void ExpectFilled(const std::vector<FieldsCase>& cases) {
    for (const auto& c : cases) {
      Answer(c.status, c.content_type, c.body);
      auto fields = c.call();
      ASSERT_TRUE(fields) << c.name << ": " << fields.error().Text();
      for (const auto& [field, set] : *fields) EXPECT_EQ(set, field == c.filled) << c.name << ": " << field;
    }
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

  // Gives each case's answer to its one request (under JSON when the case
  // names no content type) and checks the typed fields its call finds set,
  // and that the call sent exactly one request, to the case's path.
  void ExpectStatusCases(std::span<const StatusCase> cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      fake_.ClearFaults();
      fake_.ClearRequests();
      Answer(c.status, c.path, c.body, c.content_type.empty() ? "application/json" : c.content_type);
      auto filled = c.call(client_, ctx_);
      ASSERT_TRUE(filled) << filled.error().Text();
      EXPECT_EQ(*filled, c.want);
      auto requests = fake_.Requests();
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_TRUE(requests[0].path.starts_with(c.path)) << requests[0].path;
    }
  }
};

}  // namespace gen::areatest

#endif  // VELMORA_API_TESTS_AREA_FIXTURES_H_
