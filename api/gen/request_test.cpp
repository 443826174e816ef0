#include "api/gen/request.h"

#include <functional>

#include <gtest/gtest.h>

namespace gen {
namespace {

TEST(PathSegment, EscapesEverythingButTheSegmentCharacters) {
  struct Case { const char* in; const char* out; } cases[] = {
      {"abc-_.~XYZ09", "abc-_.~XYZ09"}, {"a/b", "a%2Fb"}, {"a b", "a%20b"}, {"a?b", "a%3Fb"},
      {"+:@=$&", "+:@=$&"}, {"a;b,c", "a%3Bb%2Cc"}, {"%", "%25"}, {"#", "%23"}, {"é", "%C3%A9"},
      {".", "%2E"}, {"..", "%2E%2E"}, {"...", "..."}, {"../x", "..%2Fx"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PathSegment(c.in), c.out) << c.in;
}

TEST(QueryEscape, FormStyle) {
  struct Case { const char* in; const char* out; } cases[] = {
      {"a b", "a+b"}, {"a+b", "a%2Bb"}, {"2024-05-01T10:00:00+02:00", "2024-05-01T10%3A00%3A00%2B02%3A00"},
      {"x=y&z", "x%3Dy%26z"}, {"-_.~", "-_.~"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(QueryEscape(c.in), c.out) << c.in;
}

TEST(Query, InOrderOptionalOnlyWhenSetListsExploded) {
  Query q;
  q.Add("limit", std::optional<std::int64_t>(0));
  q.Add("page_token", std::optional<std::string>());
  q.Add("empty", std::optional<std::string>(""));
  q.Add("flag", false);
  q.Add("state", List<StringEnum>{"a", "b"});
  EXPECT_EQ(q.Encode(), "limit=0&empty=&flag=false&state=a&state=b");
}

// A list writes one pair per element; one that is set but empty writes its
// key with an empty value, one never set writes nothing. An optional list
// that holds a list is set.
TEST(Query, EmptyListsThatAreSetWriteTheirKey) {
  using Priorities = List<std::string>;
  struct Case { const char* what; std::function<void(Query&)> add; const char* want; } cases[] = {
      {"never set", [](Query& q) { q.Add("priority", Priorities{}); }, ""},
      {"set empty", [](Query& q) { q.Add("priority", Priorities::Empty()); }, "priority="},
      {"two values", [](Query& q) { q.Add("priority", Priorities{"critical", "high"}); }, "priority=critical&priority=high"},
      {"optional absent", [](Query& q) { q.Add("priority", std::optional<Priorities>()); }, ""},
      {"optional holding an empty list", [](Query& q) { q.Add("priority", std::optional<Priorities>(Priorities::Empty())); },
       "priority="},
      {"optional holding a list never set", [](Query& q) { q.Add("priority", std::optional<Priorities>(Priorities{})); },
       "priority="},
      {"optional holding values", [](Query& q) { q.Add("priority", std::optional<Priorities>(Priorities{"low"})); },
       "priority=low"},
      {"at its place among the others",
       [](Query& q) {
         q.Add("state", std::string("open"));
         q.Add("priority", std::optional<Priorities>(Priorities::Empty()));
         q.Add("limit", std::int64_t{5});
       },
       "state=open&priority=&limit=5"},
  };
  for (const auto& c : cases) {
    Query q;
    c.add(q);
    EXPECT_EQ(q.Encode(), c.want) << c.what;
  }
}

TEST(FormData, SortedByKey) {
  FormData f;
  f.Add("username", std::string("j d"));
  f.Add("password", std::string("p&w"));
  f.Add("remember", std::optional<bool>());
  EXPECT_EQ(f.Encode(), "password=p%26w&username=j+d");
}

TEST(ResolveURL, KeepsTheBasePathAndDropsTheServerQuery) {
  struct Case { const char* server; const char* path; const char* query; const char* want; } cases[] = {
      {"http://h/", "/healthz", "", "http://h/healthz"},
      {"http://h:8080/api/", "/healthz", "", "http://h:8080/api/healthz"},
      {"https://h/api/v/", "/v1/x/a%2Fb", "limit=1", "https://h/api/v/v1/x/a%2Fb?limit=1"},
      {"http://h/api", "/healthz", "", "http://h/healthz"},  // no trailing "/": resolved beside the base path
      {"http://h/api/?token=1", "/healthz", "", "http://h/api/healthz"},
      {"http://h/api/#frag", "/healthz", "", "http://h/api/healthz"},
      {"http://[::1]:9/", "/x", "", "http://[::1]:9/x"},
      {"http://h/a/./b/../", "/x", "", "http://h/a/x"},
      {"HTTP://h/", "/x", "", "http://h/x"},
  };
  for (const auto& c : cases) {
    auto got = ResolveURL(c.server, c.path, c.query);
    ASSERT_TRUE(got) << c.server << ": " << got.error().Text();
    EXPECT_EQ(*got, c.want) << c.server;
  }
}

TEST(ResolveURL, ServerThatDoesNotParse) {
  for (const char* server : {"/", "h/", "://h/", "http://h:port/", "http://h/%zz/", "http://h/ a/", "http:///", "1http://h/"}) {
    EXPECT_FALSE(ResolveURL(server, "/x", "")) << server;
  }
}

}  // namespace
}  // namespace gen
