/*
 * Exercises the text conversions and the null state of the containers with tables of literal
 * inputs. Each accepted input is paired with its exact result, and the refused ones are listed
 * separately, most breaking a different rule of the parser. A failed ASSERT inside a loop ends
 * that test, because the following line would read a value or an error that is not there.
 */
#include "api/gen/types.h"

#include <gtest/gtest.h>

namespace gen {
namespace {

TEST(Time, RoundTripsRFC3339KeepingTheOffset) {
  // The two columns differ where formatting normalises the fraction: trailing zeros go, and a zero
  // fraction disappears with its dot.
  struct Case { const char* in; const char* out; } cases[] = {
      {"2024-05-01T10:00:00Z", "2024-05-01T10:00:00Z"},
      {"2024-05-01T10:00:00.500Z", "2024-05-01T10:00:00.5Z"},
      {"2024-05-01T10:00:00.000000000Z", "2024-05-01T10:00:00Z"},
      {"2024-05-01T10:00:00.123456789+02:00", "2024-05-01T10:00:00.123456789+02:00"},
      {"2024-12-31T23:30:00-05:30", "2024-12-31T23:30:00-05:30"},
      {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00Z"},
  };
  for (const auto& c : cases) {
    auto t = ParseTime(c.in);
    ASSERT_TRUE(t) << c.in << ": " << t.error().Text();
    EXPECT_EQ(FormatTime(*t), c.out);
  }
  EXPECT_EQ(FormatTime(Time{}), "0001-01-01T00:00:00Z");
  auto a = ParseTime("2024-05-01T12:00:00+02:00");
  auto b = ParseTime("2024-05-01T10:00:00Z");
  // The two values differ in offset, so == would call them unequal; SameInstant compares just the
  // UTC seconds and nanos.
  EXPECT_TRUE(a->SameInstant(*b));
  EXPECT_EQ(base::FormatRFC3339(a->ToSysTime()), "2024-05-01T10:00:00Z");
}

TEST(Time, RefusesWhatIsNotRFC3339) {
  // "+0200" fails on length, since an offset needs six characters with its colon; ".Z" fails for
  // having no digit after the dot.
  for (const char* in : {"", "2024-05-01", "2024-05-01 10:00:00Z", "2024-05-01T10:00:00", "2024-13-01T10:00:00Z",
                         "2024-05-01T10:00:00.Z", "2024-05-01T10:00:00+0200", "yesterday", "2024-02-30T00:00:00Z"}) {
    EXPECT_FALSE(ParseTime(in)) << in;
  }
}

TEST(Email, KeepsTheBareAddress) {
  struct Case { const char* in; const char* want; } cases[] = {
      {"a@b.example", "a@b.example"},
      {"Jane Doe <jane@example.com>", "jane@example.com"},
      {"\"Doe, Jane\" <jane@example.com>", "jane@example.com"},
      {"  first.last+tag@sub.example.org ", "first.last+tag@sub.example.org"},
      {"<x@y>", "x@y"},
  };
  for (const auto& c : cases) {
    auto got = ParseEmailAddress(c.in);
    ASSERT_TRUE(got) << c.in;
    EXPECT_EQ(*got, c.want);
  }
  // "a@b>" has no opening bracket, so the whole text is taken as an address and '>' is refused in
  // the domain.
  for (const char* in : {"", "plain", "a@", "@b", "a b@c", "a@@b", ".a@b", "a..b@c", "Jane <jane@example.com", "a@b>"}) {
    auto got = ParseEmailAddress(in);
    ASSERT_FALSE(got) << in;
    EXPECT_EQ(got.error().Text(), "email: failed to pass regex validation");
  }
}

TEST(Base64, StandardPadded) {
  // The bytes 0xff 0xfe split into 63, 63 and 56, which covers '/' and the handling of bytes above
  // 0x7f.
  struct Case { std::string raw; const char* text; } cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\xff\xfe", 2), "//4="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeBase64(c.raw), c.text);
    auto back = DecodeBase64(c.text);
    ASSERT_TRUE(back) << c.text;
    EXPECT_EQ(*back, c.raw);
  }
  // '-' and '_' belong to the URL-safe alphabet and are refused here; "Zg=" and "Zm9v!" already
  // fail on their length.
  for (const char* bad : {"Zg=", "Zg-=", "Z===", "Zm9v!", "_w=="}) EXPECT_FALSE(DecodeBase64(bad)) << bad;
}

TEST(List, NeverSetIsNullSetIsNot) {
  List<int> never;
  EXPECT_TRUE(never.IsNull());
  EXPECT_FALSE(List<int>::Empty().IsNull());
  List<int> grown;
  // push_back is the plain vector method and does not mark the list as set; it stops being null
  // because it is no longer empty.
  grown.push_back(1);
  EXPECT_FALSE(grown.IsNull());
  Map<int> m;
  EXPECT_TRUE(m.IsNull());
  EXPECT_FALSE(Map<int>::Empty().IsNull());
}

}  // namespace
}  // namespace gen
