/*
 * Checks the escaping, encoding, URL and answer checks of request.h against fixed inputs and their
 * exact expected text. Most tests walk a table of cases and print the input or a label on failure,
 * so a broken row can be found without a debugger. Error messages are compared word for word, so
 * rewording one in request.cpp means changing it here too. The tests need no network and share no
 * state.
 */
#include "api/gen/request.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace gen {
namespace {

// The last rows pin the dot rule: only a value that is wholly "." or ".." has its dots escaped,
// while "..." passes unchanged and "../x" is held in one segment by its escaped slash.
TEST(PathSegment, EscapesEverythingButTheSegmentCharacters) {
  struct Case { const char* in; const char* out; } cases[] = {
      {"abc-_.~XYZ09", "abc-_.~XYZ09"}, {"a/b", "a%2Fb"}, {"a b", "a%20b"}, {"a?b", "a%3Fb"},
      {"+:@=$&", "+:@=$&"}, {"a;b,c", "a%3Bb%2Cc"}, {"%", "%25"}, {"#", "%23"}, {"é", "%C3%A9"},
      {".", "%2E"}, {"..", "%2E%2E"}, {"...", "..."}, {"../x", "..%2Fx"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PathSegment(c.in), c.out) << c.in;
}

// What a read's answer must hold to be taken as its record (the generated
// reads ask for the id): a terse record passes; an empty listing, a page,
// null, or a body without the id does not, and no error shows the body.
TEST(CheckRecordAnswer, TakesTerseRecordsAndRefusesWhatIsNoRecord) {
  struct Case {
    const char* body;
    // For a refused body this is just the end of the message; the loop puts the common beginning
    // in front of it.
    const char* want;  // "" when taken
  } cases[] = {
      {R"({"id":"v-1","name":"a","size":1})", ""},
      {R"({"id":"v-1"})", ""},
      {R"({"id":"v-1","name":null,"size":0})", ""},
      {R"({"items":[]})", "it lacks \"id\", which the API requires of it"},
      {R"({"id":"","name":"a"})", "it lacks \"id\", which the API requires of it"},
      {R"({"id":null,"name":"a"})", "it lacks \"id\", which the API requires of it"},
      {"null", "not a JSON object"},
      {"[]", "not a JSON object"},
      {"<html>sign in</html>", "not a JSON object"},
  };
  for (const auto& c : cases) {
    auto s = CheckRecordAnswer(c.body, {"id"}, "GetVolume", 200, "Volume");
    if (std::string(c.want).empty()) {
      // The streamed text is built only when the check fails, so error() is read only from a
      // status that holds an error.
      EXPECT_TRUE(s) << c.body << ": " << s.error().Text();
    } else {
      ASSERT_FALSE(s) << c.body;
      EXPECT_EQ(s.error().Text(), std::string("GetVolume answered 200 with a body that is not its Volume record: ") + c.want)
          << c.body;
      // The page body contains "sign in", so finding it in the message would mean that the body
      // had leaked into the error.
      EXPECT_EQ(s.error().Text().find("sign in"), std::string::npos);
    }
  }
  // Missing members are listed in the order of `required`, quoted and separated by commas.
  auto both = CheckRecordAnswer(R"({"size":1})", {"id", "name"}, "GetVolume", 200, "Volume");
  ASSERT_FALSE(both);
  EXPECT_EQ(both.error().Text(), "GetVolume answered 200 with a body that is not its Volume record: it lacks "
                                 "\"id\", \"name\", which the API requires of it");
  // With nothing required, any JSON object passes, even an empty one.
  EXPECT_TRUE(CheckRecordAnswer("{}", {}, "GetSettings", 200, "Settings"));
}

TEST(CheckAnsweredId, TheRecordMustNameTheObjectAskedFor) {
  EXPECT_TRUE(CheckAnsweredId("GetVolume", 200, "v-1", "data", "v-1"));
  // The ids differ only in letter case and still match; the empty name plays no part.
  EXPECT_TRUE(CheckAnsweredId("GetVolume", 200, "6F9619FF-8B86", "", "6f9619ff-8b86"));
  EXPECT_TRUE(CheckAnsweredId("GetStoragePool", 200, "pool-1", "fast", "fast")) << "a path that takes the name";
  auto other = CheckAnsweredId("GetVolume", 200, "v-2", "data", "v-1");
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error().Text(), "GetVolume answered 200 with the record of \"v-2\" when \"v-1\" was asked for");
  // An answer without an id is worded as no id, unquoted, so it cannot be mistaken for an id with
  // that text.
  auto none = CheckAnsweredId("GetVolume", 200, "", "", "v-1");
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().Text(), "GetVolume answered 200 with the record of no id when \"v-1\" was asked for");
}

// The timestamp row shows why "+" is escaped: left bare, the offset "+02:00" would be read back as
// a space and "02:00".
TEST(QueryEscape, FormStyle) {
  struct Case { const char* in; const char* out; } cases[] = {
      {"a b", "a+b"}, {"a+b", "a%2Bb"}, {"2024-05-01T10:00:00+02:00", "2024-05-01T10%3A00%3A00%2B02%3A00"},
      {"x=y&z", "x%3Dy%26z"}, {"-_.~", "-_.~"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(QueryEscape(c.in), c.out) << c.in;
}

// Being set decides whether an optional is written, not its value: 0 and "" are written, while the
// unset page_token leaves no trace. The list repeats its key once per element.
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
  // Each case adds through a function because the calls differ in argument type and so pick
  // different Add overloads, which a plain table of values could not express.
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
         // The empty list sits between two other parameters to show that its bare key takes its
         // turn in the order added.
         q.Add("state", std::string("open"));
         q.Add("priority", std::optional<Priorities>(Priorities::Empty()));
         q.Add("limit", std::int64_t{5});
       },
       "state=open&priority=&limit=5"},
  };
  for (const auto& c : cases) {
    // A fresh Query per case keeps the pairs of one case out of the next.
    Query q;
    c.add(q);
    EXPECT_EQ(q.Encode(), c.want) << c.what;
  }
}

// The keys are added out of order on purpose: "password" must come out before "username". The
// unset "remember" is left out, as in Query.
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
    // Must be an ASSERT, since the next line dereferences the result, which holds no text after a
    // failure.
    ASSERT_TRUE(got) << c.server << ": " << got.error().Text();
    EXPECT_EQ(*got, c.want) << c.server;
  }
}

TEST(ResolveURL, ServerThatDoesNotParse) {
  // In order: two texts with no colon, an empty scheme, a port that is not digits, a broken
  // escape, a space, an empty host, and a scheme that starts with a digit.
  for (const char* server : {"/", "h/", "://h/", "http://h:port/", "http://h/%zz/", "http://h/ a/", "http:///", "1http://h/"}) {
    EXPECT_FALSE(ResolveURL(server, "/x", "")) << server;
  }
}

}  // namespace
}  // namespace gen
