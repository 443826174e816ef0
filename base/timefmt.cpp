/*
 * Converts between UTC time points and the RFC 3339 and HTTP date texts. Formatting goes through
 * Split, which breaks a time point into calendar fields. Parsing reads digits at fixed columns,
 * checks the separators and hands the fields to Make, which refuses impossible dates. Parse
 * failures come back as kInvalidArgument errors that quote the input.
 */
#include "base/timefmt.h"

#include <array>
#include <charconv>
#include <optional>

#include <fmt/format.h>

namespace base {
namespace {

using namespace std::chrono;

// Indexed by weekday::c_encoding(), where Sunday is 0, so the order matters.
constexpr std::array<std::string_view, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct Fields {
  int year, month, day, hour, minute, second;
  long long nanos;
};

Fields Split(SysTime t) {
  // floor rounds toward the past, so times before 1970 also get a non-negative time of day: one
  // nanosecond before the epoch is 1969-12-31 23:59:59.999999999.
  auto day = floor<days>(t);
  year_month_day ymd{day};
  auto tod = t - day;
  auto h = duration_cast<hours>(tod);
  auto m = duration_cast<minutes>(tod - h);
  auto s = duration_cast<seconds>(tod - h - m);
  auto ns = (tod - h - m - s).count();
  return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())),
          int(h.count()), int(m.count()), int(s.count()), ns};
}

std::optional<int> Digits(std::string_view s, std::size_t pos, std::size_t n) {
  // The bounds check lets callers pass columns beyond a short input; they get nullopt instead of a
  // read past the end.
  if (pos + n > s.size()) return std::nullopt;
  int v = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

std::optional<SysTime> Make(int y, int mo, int d, int h, int mi, int s, long long ns) {
  year_month_day ymd{year{y}, month{unsigned(mo)}, day{unsigned(d)}};
  // ok() refuses month 13 or February 30. Second 60 is let through for leap seconds and rolls
  // over: 23:59:60 becomes 00:00:00 of the next day.
  if (!ymd.ok() || h > 23 || mi > 59 || s > 60) return std::nullopt;
  return SysTime(sys_days(ymd)) + hours(h) + minutes(mi) + seconds(s) + nanoseconds(ns);
}

// Gives 1 to 12, or 0 for no match; case counts, so "nov" is not found.
int MonthIndex(std::string_view m) {
  for (std::size_t i = 0; i < kMonths.size(); ++i)
    if (kMonths[i] == m) return int(i) + 1;
  return 0;
}

}  // namespace

std::string FormatRFC3339(SysTime t) {
  auto f = Split(t);
  return fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}Z", f.year, f.month, f.day, f.hour,
                     f.minute, f.second);
}

std::string FormatRFC3339Nano(SysTime t) {
  auto f = Split(t);
  std::string out = fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}", f.year, f.month,
                                f.day, f.hour, f.minute, f.second);
  if (f.nanos != 0) {
    // Padding to nine digits keeps the leading zeros of the fraction: 5000000 ns becomes
    // "005000000" and then ".005".
    std::string frac = fmt::format("{:09d}", f.nanos);
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    out += "." + frac;
  }
  return out + "Z";
}

Result<SysTime> ParseRFC3339(std::string_view s) {
  auto bad = [&] {
    return Fail(fmt::format("parsing time \"{}\" as RFC 3339: invalid format", s),
                ErrorKind::kInvalidArgument);
  };
  auto y = Digits(s, 0, 4), mo = Digits(s, 5, 2), d = Digits(s, 8, 2), h = Digits(s, 11, 2),
       mi = Digits(s, 14, 2), sec = Digits(s, 17, 2);
  // The digit tests come first: once the seconds at columns 17 and 18 were read, the separator
  // columns surely exist.
  if (!y || !mo || !d || !h || !mi || !sec || s[4] != '-' || s[7] != '-' ||
      (s[10] != 'T' && s[10] != 't' && s[10] != ' ') || s[13] != ':' || s[16] != ':') {
    return bad();
  }
  std::size_t pos = 19;
  long long ns = 0;
  if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
    ++pos;
    int n = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      // Digits after the ninth are consumed but dropped, which truncates to whole nanoseconds.
      if (n < 9) {
        ns = ns * 10 + (s[pos] - '0');
        ++n;
      }
      ++pos;
    }
    if (n == 0) return bad();
    // Scales a short fraction to nanoseconds: ".5" gives ns = 5 and n = 1, and eight
    // multiplications make 500000000.
    for (; n < 9; ++n) ns *= 10;
  }
  // A zone is required; a time that ends after the seconds or the fraction is refused.
  if (pos >= s.size()) return bad();
  long long offset_s = 0;
  if (s[pos] == 'Z' || s[pos] == 'z') {
    ++pos;
  } else if (s[pos] == '+' || s[pos] == '-') {
    auto oh = Digits(s, pos + 1, 2), om = Digits(s, pos + 4, 2);
    if (!oh || !om || pos + 3 >= s.size() || s[pos + 3] != ':' || *oh > 23 || *om > 59) {
      return bad();
    }
    // The offset is how far local time is ahead of UTC, so it is subtracted at the end:
    // 12:30:00+02:30 has 9000 s and gives 10:00:00 UTC.
    offset_s = (*oh * 3600LL + *om * 60LL) * (s[pos] == '-' ? -1 : 1);
    pos += 6;
  } else {
    return bad();
  }
  if (pos != s.size()) return bad();
  auto t = Make(*y, *mo, *d, *h, *mi, *sec, ns);
  if (!t) return bad();
  return *t - seconds(offset_s);
}

std::string FormatHTTPDate(SysTime t) {
  auto f = Split(t);
  weekday wd{floor<days>(t)};
  // Months count from 1 but the name table from 0. The names are fixed English ones, independent
  // of the locale.
  return fmt::format("{}, {:02d} {} {:04d} {:02d}:{:02d}:{:02d} GMT", kWeekdays[wd.c_encoding()],
                     f.day, kMonths[std::size_t(f.month - 1)], f.year, f.hour, f.minute, f.second);
}

Result<SysTime> ParseHTTPDate(std::string_view s) {
  auto bad = [&] {
    return Fail(fmt::format("parsing time \"{}\" as an HTTP date: invalid format", s),
                ErrorKind::kInvalidArgument);
  };
  auto hms = [&](std::size_t p, int& h, int& m, int& sec) {
    // The outputs are written only when all three numbers and both colons are in place.
    auto a = Digits(s, p, 2), b = Digits(s, p + 3, 2), c = Digits(s, p + 6, 2);
    if (!a || !b || !c || s[p + 2] != ':' || s[p + 5] != ':') return false;
    h = *a, m = *b, sec = *c;
    return true;
  };
  int h, m, sec;
  // IMF-fixdate: "Sun, 06 Nov 1994 08:49:37 GMT"
  if (s.size() == 29 && s[3] == ',' && s.substr(25) == " GMT") {
    // The length of 29 fixes every column. The weekday name is skipped, not compared with the
    // date.
    auto d = Digits(s, 5, 2), y = Digits(s, 12, 4);
    int mo = MonthIndex(s.substr(8, 3));
    if (!d || !y || mo == 0 || !hms(17, h, m, sec)) return bad();
    if (auto t = Make(*y, mo, *d, h, m, sec, 0)) return *t;
    return bad();
  }
  // RFC 850: "Sunday, 06-Nov-94 08:49:37 GMT"
  if (auto comma = s.find(", "); comma != std::string_view::npos && s.ends_with(" GMT") &&
                                 s.size() == comma + 2 + 22) {
    // The weekday is spelled out and varies in length, so columns count from the first character
    // after the comma and space.
    std::size_t p = comma + 2;
    auto d = Digits(s, p, 2), y = Digits(s, p + 7, 2);
    int mo = MonthIndex(s.substr(p + 3, 3));
    if (!d || !y || mo == 0 || s[p + 2] != '-' || s[p + 6] != '-' || !hms(p + 10, h, m, sec)) {
      return bad();
    }
    // Two-digit years pivot at 70: 94 means 1994, 70 means 1970 and 69 means 2069.
    int year4 = *y < 70 ? 2000 + *y : 1900 + *y;
    if (auto t = Make(year4, mo, *d, h, m, sec, 0)) return *t;
    return bad();
  }
  // asctime: "Sun Nov  6 08:49:37 1994"
  if (s.size() == 24 && s[3] == ' ' && s[7] == ' ') {
    int mo = MonthIndex(s.substr(4, 3));
    // A one-digit day is padded with a space, which counts as a zero in the tens place: " 6" gives
    // 6, "16" gives 16.
    int d = s[8] == ' ' ? 0 : s[8] - '0';
    if (s[9] < '0' || s[9] > '9' || (s[8] != ' ' && (s[8] < '0' || s[8] > '9'))) return bad();
    d = d * 10 + (s[9] - '0');
    auto y = Digits(s, 20, 4);
    if (!y || mo == 0 || !hms(11, h, m, sec)) return bad();
    if (auto t = Make(*y, mo, d, h, m, sec, 0)) return *t;
    return bad();
  }
  return bad();
}

}  // namespace base
