/*
 * Spells names and values for the generated C++: attribute names become fields, JSON paths become
 * member paths, and text and numbers become literals. The tests of a name's form sit beside the
 * conversions, which assume a valid name and do not check it. Only ASCII letters are ever changed
 * by the code here, and nothing is kept between calls.
 */
#include "tools/tfgen/naming.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "tools/apigen/naming.h"

namespace tfgen {

std::string UpperCamel(std::string_view name) {
  std::string out;
  bool word_start = true;
  for (char c : name) {
    if (c == '_') {
      word_start = true;
      continue;
    }
    // Only a lower-case letter is raised. A digit after an underscore stays and still ends the
    // word's start, so "a_1b" gives "A1b".
    out.push_back(word_start && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    word_start = false;
  }
  return out;
}

std::string MemberField(std::string_view object, std::string_view member) {
  if (member == "type") return UpperCamel(object) + "Type";
  return UpperCamel(member);
}

bool IsAttributeName(std::string_view name) {
  // These are the rules for the ends of the name; the loop below covers the characters between and
  // refuses a double underscore by remembering the previous one.
  if (name.empty() || name.front() < 'a' || name.front() > 'z' || name.back() == '_') return false;
  char previous = 0;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok || (c == '_' && previous == '_')) return false;
    previous = c;
  }
  return true;
}

bool IsUpperCamelName(std::string_view name) {
  // The cast matters: isupper and isalnum are undefined for a negative char, which a byte above
  // 0x7f may be.
  return !name.empty() && std::isupper(static_cast<unsigned char>(name.front())) &&
         std::ranges::all_of(name, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

bool IsAreaFunction(std::string_view name) {
  if (name.find("::") == std::string_view::npos || name.starts_with(':') || name.ends_with(':')) return false;
  return std::ranges::all_of(
      name, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':'; });
}

std::string MemberPath(std::string_view path) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = path.find('.', start);
    if (!out.empty()) out += '.';
    // For "default_action.type" the dot is at 14, so the first part is characters 0 to 13 and the
    // next starts at 15. Without a further dot the rest is taken and the loop ends.
    out += apigen::UpperCamel(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return out;
}

std::string CppString(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        // An octal escape has at most three digits, and all three are written, so a digit that
        // follows stays separate: byte 0x1b becomes \033.
        if (c < 0x20 || c == 0x7f) {
          // Octal, because a hex escape would swallow a following hex digit.
          out += fmt::format("\\{:03o}", c);
        } else {
          // UTF-8 bytes pass through: the generated sources are UTF-8.
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out += "\"";
  return out;
}

std::string CppDouble(double value) {
  // The shortest text that reads back as the same double, always with a
  // decimal point or an exponent so that it stays a double literal.
  std::string text = fmt::format("{}", value);
  // 3 prints as "3", an int literal, and becomes "3.0"; 0.5 and 1e+20 are left alone.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string GeneratedGuard(std::string_view module, std::string_view suffix) {
  std::string g = "VELMORA_CODEGEN_GENERATED_";
  for (char c : module) g.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  g += suffix;
  return g;
}

}  // namespace tfgen
