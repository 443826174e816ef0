#include "base/http/http.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace base::http {
namespace {

TEST(Header, NamesCompareWithoutCase) {
  Header h;
  h.Add("Content-Type", "application/json");
  EXPECT_EQ(h.Get("content-type"), "application/json");
  EXPECT_TRUE(h.Has("CONTENT-TYPE"));
  EXPECT_FALSE(h.Has("Accept"));
  EXPECT_EQ(h.Get("Accept"), "");
}

TEST(Header, AddKeepsEveryValueInOrder) {
  Header h;
  h.Add("X-A", "1");
  h.Add("X-B", "2");
  h.Add("x-a", "3");
  EXPECT_EQ(h.Values("X-A"), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(h.Fields().size(), 3u);
}

TEST(Header, SetReplacesEveryFieldOfTheName) {
  Header h;
  h.Add("X-A", "1");
  h.Add("X-B", "2");
  h.Add("x-a", "3");
  h.Set("X-A", "9");
  ASSERT_EQ(h.Fields().size(), 2u);
  EXPECT_EQ(h.Fields()[0], (std::pair<std::string, std::string>{"X-A", "9"}));
  EXPECT_EQ(h.Fields()[1].first, "X-B");
  h.Set("X-C", "new");
  EXPECT_EQ(h.Fields().back().second, "new");
}

TEST(Header, DelRemovesEveryFieldOfTheName) {
  Header h;
  h.Add("X-A", "1");
  h.Add("x-a", "2");
  h.Add("X-B", "3");
  h.Del("X-a");
  EXPECT_FALSE(h.Has("X-A"));
  EXPECT_EQ(h.Fields().size(), 1u);
}

TEST(BytesBody, ReadsAgainFromTheStart) {
  auto body = BytesBody(std::string("hello world"));
  EXPECT_EQ(body->Size(), 11);
  auto r1 = body->Open();
  ASSERT_TRUE(r1);
  char buf[5];
  auto n = (*r1)->Read(buf, sizeof buf);
  ASSERT_TRUE(n);
  EXPECT_EQ(std::string(buf, *n), "hello");
  auto all = ReadAll(*body);
  ASSERT_TRUE(all);
  EXPECT_EQ(*all, "hello world");
}

TEST(BytesBody, SharesTheCallersBytes) {
  auto bytes = std::make_shared<const std::string>("shared");
  auto body = BytesBody(bytes);
  EXPECT_EQ(ReadAll(*body).value(), "shared");
  EXPECT_EQ(BytesBody(std::shared_ptr<const std::string>())->Size(), 0);
}

TEST(FileBody, ReadsTheFileEachTimeItIsOpened) {
  const auto path = std::filesystem::temp_directory_path() / "velmora_http_filebody_test.txt";
  { std::ofstream(path) << "first"; }
  auto body = FileBody(path.string());
  EXPECT_EQ(body->Size(), 5);
  EXPECT_EQ(ReadAll(*body).value(), "first");
  { std::ofstream(path) << "second!"; }
  EXPECT_EQ(body->Size(), 7);
  EXPECT_EQ(ReadAll(*body).value(), "second!");
  std::filesystem::remove(path);
}

TEST(FileBody, MissingFileIsAnIoError) {
  auto body = FileBody("/nonexistent/velmora/file");
  EXPECT_EQ(body->Size(), std::nullopt);
  auto r = body->Open();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Kind(), ErrorKind::kIo);
  EXPECT_NE(r.error().Text().find("/nonexistent/velmora/file"), std::string::npos);
}

TEST(CurlTransport, RefusesAnUnknownMinimumVersion) {
  TransportOptions options;
  options.tls.min_version = "1.1";
  auto t = NewCurlTransport(options);
  ASSERT_FALSE(t);
  EXPECT_EQ(t.error().Kind(), ErrorKind::kInvalidArgument);
}

TEST(CurlTransport, RefusesExtraRootsWithoutACertificate) {
  TransportOptions options;
  options.tls.extra_roots_pem = "not a certificate";
  auto t = NewCurlTransport(options);
  ASSERT_FALSE(t);
  EXPECT_NE(t.error().Text().find("no certificates parsed"), std::string::npos);
}

// The answer must not depend on which protocols libcurl was built with.
TEST(CurlTransport, RefusesEverySchemeButHttpAndHttpsAlike) {
  auto t = NewCurlTransport(TransportOptions{});
  ASSERT_TRUE(t);
  for (const char* scheme : {"ftp", "ftps", "ldap", "gopher", "dict", "smtp", "scp", "ws", "foo"}) {
    Request req;
    req.url = std::string(scheme) + "://example.invalid/x";
    auto r = (*t)->RoundTrip(req);
    ASSERT_FALSE(r) << scheme;
    EXPECT_EQ(r.error().Text(), fmt::format("Get \"{}://example.invalid/x\": unsupported protocol scheme \"{}\"",
                                            scheme, scheme));
  }
}

TEST(CurlTransport, ErrorTextStartsWithMethodAndQuotedURL) {
  auto t = NewCurlTransport(TransportOptions{});
  ASSERT_TRUE(t);
  Request req;
  req.method = "POST";
  req.url = "ftp://user:secret@example.invalid/x";
  auto r = (*t)->RoundTrip(req);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Text(),
            "Post \"ftp://user:xxxxx@example.invalid/x\": unsupported protocol scheme \"ftp\"");
}

TEST(CurlTransport, ErrorTextLeavesQueryValuesOut) {
  auto t = NewCurlTransport(TransportOptions{});
  ASSERT_TRUE(t);
  Request req;
  req.url = "ftp://example.invalid/cb?state=s1&code=c0de-s3cret&flag";
  auto r = (*t)->RoundTrip(req);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Text().find("s3cret"), std::string::npos) << r.error().Text();
  EXPECT_TRUE(r.error().Text().starts_with(
      "Get \"ftp://example.invalid/cb?state=xxxxx&code=xxxxx&flag\": "))
      << r.error().Text();
}

TEST(CurlTransport, RefusesHeaderValuesWithLineBreaks) {
  auto t = NewCurlTransport(TransportOptions{});
  ASSERT_TRUE(t);
  for (const char* value : {"a\r\nX-Injected: 1", "a\nb", "a\rb"}) {
    Request req;
    req.url = "http://127.0.0.1:1/";
    req.header.Set("X-Value", value);
    auto r = (*t)->RoundTrip(req);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().Kind(), ErrorKind::kInvalidArgument) << r.error().Text();
    EXPECT_NE(r.error().Text().find("invalid header field value for \"X-Value\""),
              std::string::npos);
  }
  Request req;
  req.url = "http://127.0.0.1:1/";
  req.header.Set("Bad Name", "x");
  auto r = (*t)->RoundTrip(req);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().Text().find("invalid header field name"), std::string::npos);
}

TEST(CurlTransport, AlreadyCancelledContextSendsNothing) {
  auto t = NewCurlTransport(TransportOptions{});
  ASSERT_TRUE(t);
  Request req;
  req.url = "http://127.0.0.1:1/x";
  req.context = Context::Background().WithCancel();
  req.context.Cancel();
  auto r = (*t)->RoundTrip(req);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Kind(), ErrorKind::kCanceled);
  EXPECT_EQ(r.error().Text(), "Get \"http://127.0.0.1:1/x\": context canceled");
}

}  // namespace
}  // namespace base::http
