/*
 * Turns keys, enumeration values and media types into C++ identifiers, one byte at a time and with
 * no state between calls. UpperCamel and EnumConstant split alike, at every byte that is not a
 * letter or digit, and keep the case inside each piece. SnakeCase instead looks for word starts
 * within a piece, then checks its result against IsCppKeyword and kReserved.
 */
#include "tools/apigen/naming.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace apigen {
namespace {

// The cast matters in all these helpers: the <cctype> functions are undefined for negative values,
// which a plain char can hold for non-ASCII bytes.
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool IsUpper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }
// Digits count as lower case, so a capital after one starts a word: "ipv4Address" becomes
// "ipv4_address".
bool IsLower(char c) { return std::islower(static_cast<unsigned char>(c)) != 0 || std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Names the generated functions give their own parameters and locals.
constexpr std::array<std::string_view, 12> kReserved = {
    "ctx", "params", "body", "content_type", "editors", "server", "request", "path", "query", "url", "rsp", "form"};

}  // namespace

std::string UpperCamel(std::string_view key) {
  std::string out;
  bool start = true;
  for (char c : key) {
    if (!IsAlnum(c)) {
      start = true;
      continue;
    }
    out += start ? Upper(c) : c;
    start = false;
  }
  // "2fa" passes the loop unchanged, as a digit has no upper case, and becomes "N2fa". A key
  // without letters or digits stays empty.
  if (!out.empty() && std::isdigit(static_cast<unsigned char>(out[0]))) out.insert(out.begin(), 'N');
  return out;
}

std::string SnakeCase(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (!IsAlnum(c)) {
      // Runs of separators give one underscore, and leading ones give none.
      if (!out.empty() && out.back() != '_') out += '_';
      continue;
    }
    if (IsUpper(c)) {
      // A word starts at an upper-case letter after a lower-case one, or at
      // the last capital of a run followed by a lower-case letter ("IDList").
      bool after_lower = i > 0 && IsLower(name[i - 1]);
      // Plain islower, not IsLower, keeps a digit from ending a run: "HTTP2" stays "http2" instead
      // of "htt_p2".
      bool run_end = i > 0 && IsUpper(name[i - 1]) && i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1]));
      if ((after_lower || run_end) && !out.empty() && out.back() != '_') out += '_';
      out += Lower(c);
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  // Trailing underscores are gone by now, so "class_" is met below as the keyword "class".
  if (out.empty() || std::isdigit(static_cast<unsigned char>(out[0]))) out.insert(0, "p_");
  if (IsCppKeyword(out) || std::find(kReserved.begin(), kReserved.end(), out) != kReserved.end()) out += "_arg";
  return out;
}

std::string EnumConstant(std::string_view value) {
  std::string camel;
  bool start = true;
  for (char c : value) {
    if (!IsAlnum(c)) {
      start = true;
      continue;
    }
    camel += start ? Upper(c) : c;
    start = false;
  }
  // The leading "k" makes a digit prefix needless: "802.3ad" gives "k8023ad".
  return camel.empty() ? "kEmpty" : "k" + camel;
}

std::string IntEnumConstant(long long value) {
  return value < 0 ? "kMinus" + std::to_string(-value) : "k" + std::to_string(value);
}

std::string JSONFieldPrefix(std::string_view media_type) {
  if (media_type == "application/json") return "JSON";
  // For "application/problem+json" the part before the last "json" shrinks to
  // "applicationproblem".
  auto pos = media_type.rfind("json");
  std::string head;
  for (char c : media_type.substr(0, pos)) {
    if (IsAlnum(c)) head += c;
  }
  if (!head.empty()) head[0] = Upper(head[0]);
  return head + "JSON";
}

// The match is case-sensitive, which suits SnakeCase because it lower-cases first. The list also
// holds words that are legal identifiers, such as "final", "base" and "gen".
bool IsCppKeyword(std::string_view word) {
  static constexpr std::string_view kKeywords[] = {
      "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
      "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr",
      "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete",
      "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
      "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
      "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
      "requires", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct",
      "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename",
      "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq", "final",
      "override", "import", "module", "base", "gen"};
  return std::find(std::begin(kKeywords), std::end(kKeywords), word) != std::end(kKeywords);
}

}  // namespace apigen
