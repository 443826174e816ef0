/*
 * Exercises the header editor and the error text directly, with no server or client. The editor is
 * applied to a hand-made request, and the error text is compared in full through a table of
 * statuses and bodies.
 */
#include "internal/velmoraclient/headers.h"

#include <gtest/gtest.h>

namespace velmoraclient {
namespace {

TEST(HeaderEditor, ReplacesTheThreeHeaders) {
  auto editor = HeaderEditor("tok-1", "0.16.5");
  ASSERT_TRUE(editor);
  base::http::Request req;
  // Each header starts with another value, so an editor that added instead of replacing would
  // leave two values and fail.
  req.header.Add("Accept", "text/plain");
  req.header.Add("Authorization", "Basic x");
  req.header.Add("User-Agent", "builder");
  ASSERT_TRUE((*editor)(base::Context::Background(), req));
  EXPECT_EQ(req.header.Values("Authorization"), std::vector<std::string>{"Bearer tok-1"});
  EXPECT_EQ(req.header.Values("User-Agent"), std::vector<std::string>{"terraform-provider-velmora/0.16.5"});
  EXPECT_EQ(req.header.Values("Accept"), std::vector<std::string>{"application/json"});
}

TEST(HeaderEditor, RefusesLineBreaks) {
  // The last value needs its length of 3, or the view would stop at the NUL and hold a harmless
  // "t".
  for (std::string_view bad : {std::string_view("t\r\nX-Evil: 1"), std::string_view("t\n"),
                               std::string_view("t\0x", 3)}) {
    auto editor = HeaderEditor(bad, "0.16.5");
    ASSERT_FALSE(editor);
    EXPECT_EQ(editor.error().Text().find("Evil"), std::string::npos);
  }
  // The version goes through the same check as the token.
  EXPECT_FALSE(HeaderEditor("tok", "1\r\n"));
}

TEST(HTTPErrorFromBody, Cases) {
  const std::string failover =
      "http 409 FAILOVER_CAPACITY: refused so that every instance can still be restarted after a node failure. "
      "Free or add capacity, or ask an administrator (`velmoractl nodes capacity` shows what does not fit; "
      "`velmoractl compute placement-settings` sets how many failures to tolerate): ";
  // The explanation needs status 409 and a JSON object whose code is that very string. A 400, an
  // array, a numeric code or plain text gets the short form.
  const std::vector<std::tuple<int, std::string, std::string>> cases = {
      {500, "", "http 500"},
      {502, " \n\t ", "http 502"},
      {404, "\n{\"title\":\"Not Found\"}\n", "http 404: {\"title\":\"Not Found\"}"},
      {409, " {\"code\":\"FAILOVER_CAPACITY\"} ", failover + "{\"code\":\"FAILOVER_CAPACITY\"}"},
      {409, "{\"code\":\"CONFLICT\"}", "http 409: {\"code\":\"CONFLICT\"}"},
      {409, "{\"code\":7}", "http 409: {\"code\":7}"},
      {409, "[\"FAILOVER_CAPACITY\"]", "http 409: [\"FAILOVER_CAPACITY\"]"},
      {409, "not json", "http 409: not json"},
      {400, "{\"code\":\"FAILOVER_CAPACITY\"}", "http 400: {\"code\":\"FAILOVER_CAPACITY\"}"},
  };
  for (const auto& [status, body, want] : cases) {
    const base::Error e = HTTPErrorFromBody(status, body);
    EXPECT_EQ(e.Text(), want);
    EXPECT_EQ(e.Cause(), nullptr);
  }
}

}  // namespace
}  // namespace velmoraclient
