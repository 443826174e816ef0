// A test fixture for the fake platform over real HTTP: SetUp starts a
// FakePlatform on a loopback port; Call and CallJSON send requests to it
// with the project's own client. Not thread-safe.
#ifndef VELMORA_TESTS_FAKEAPI_TEST_FIXTURE_H_
#define VELMORA_TESTS_FAKEAPI_TEST_FIXTURE_H_

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "base/http/http.h"
#include "tests/fakeapi/fake_platform.h"

namespace fakeapi {

class FakeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto ok = fake_.Start();
    ASSERT_TRUE(ok) << ok.error().Text();
  }

  // `method` on `path` with `body` as JSON (none when empty), through
  // `client` when given and the fixture's own client otherwise.
  base::Result<base::http::Response> Call(const std::string& method, const std::string& path,
                                          std::optional<Json> body = std::nullopt,
                                          base::http::Header header = {},
                                          base::http::Client* client = nullptr) {
    base::http::Request req;
    req.method = method;
    req.url = fake_.BaseURL() + path;
    req.header = std::move(header);
    if (body) {
      req.header.Set("Content-Type", "application/json");
      req.body = base::http::BytesBody(body->dump());
    }
    return (client != nullptr ? *client : client_).Do(req);
  }

  // The call's JSON answer, failing the test when there is none or its
  // status is not `want_status`.
  Json CallJSON(const std::string& method, const std::string& path,
                std::optional<Json> body = std::nullopt, int want_status = 200) {
    auto r = Call(method, path, std::move(body));
    EXPECT_TRUE(r) << r.error().Text();
    if (!r) return Json();
    EXPECT_EQ(r->status_code, want_status) << method << " " << path << ": " << r->body;
    return Json::parse(r->body, nullptr, false);
  }

  FakePlatform fake_;
  base::http::Client client_{base::http::ClientOptions{}};
};

}  // namespace fakeapi

#endif  // VELMORA_TESTS_FAKEAPI_TEST_FIXTURE_H_
