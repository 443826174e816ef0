/*
 * Parses JSON text into a tree of JsonNode and writes strings back out in quoted form. The parser
 * is recursive descent over a single position: each parse step returns false on failure, and the
 * first message and its offset are kept until the top level turns them into a result. Numbers stay
 * as text, so no precision is lost here. Reading and writing share one UTF-8 check, and JSON
 * strings get U+FFFD for each byte that fails it.
 */
#include "framework/tftypes/json_doc.h"

#include <cstdint>

namespace tf::tftypes::internal {
namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  // The index i must be inside s; the bytes after it are read only once the remaining length is
  // known to suffice.
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  size_t n = 0;
  uint32_t min = 0;
  uint32_t cp = 0;
  if (c < 0x80) return 1;
  // C0 and C1 are left out because they could only begin overlong forms of ASCII.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, min = 0x80, cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, min = 0x800, cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, min = 0x10000, cp = c & 0x07;
  } else {
    return 0;
  }
  if (s.size() - i < n) return 0;
  for (size_t k = 1; k < n; ++k) {
    unsigned char cc = byte(i + k);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Rejects what the lead byte alone cannot. E0 80 80 gives 0, below the minimum 0x800 for three
  // bytes; ED A0 80 gives the surrogate 0xD800; F4 90 80 80 gives 0x110000, past the last code
  // point.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// Good for one document, since the position and the error are never reset.
class Parser {
 public:
  Parser(std::string_view in, int max_depth) : in_(in), max_depth_(max_depth) {}

  base::Result<JsonNode> ParseDocument() {
    JsonNode root;
    SkipSpace();
    if (!ParseValue(root, 0)) return Failure();
    SkipSpace();
    // Only whitespace may follow the value. This also catches leftovers such as the x in "nullx",
    // which Literal does not look at.
    if (pos_ != in_.size()) {
      Error("unexpected data after the top-level value");
      return Failure();
    }
    return root;
  }

 private:
  std::unexpected<base::Error> Failure() const {
    return base::Fail("invalid JSON at offset " + std::to_string(error_pos_) + ": " + error_,
                      base::ErrorKind::kInvalidArgument);
  }

  // Keeps only the first error and always returns false, so a caller can record and fail in one
  // statement. The offset is the position at the time of the call, so callers set pos_ first.
  bool Error(std::string text) {
    if (error_.empty()) {
      error_ = std::move(text);
      error_pos_ = pos_;
    }
    return false;
  }

  void SkipSpace() {
    while (pos_ < in_.size()) {
      char c = in_[pos_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
      ++pos_;
    }
  }

  bool Literal(std::string_view word) {
    // substr stops at the end of the input, so a cut-off "tru" compares unequal instead of being
    // read past its end.
    if (in_.substr(pos_, word.size()) != word) return Error("invalid literal");
    pos_ += word.size();
    return true;
  }

  // Expects whitespace to be skipped already. The depth counts enclosing containers and grows only
  // for arrays and objects: with a limit of 2, [[1]] is accepted and [[[1]]] is refused.
  bool ParseValue(JsonNode& out, int depth) {
    if (pos_ >= in_.size()) return Error("unexpected end of input");
    switch (in_[pos_]) {
      case 'n':
        out.kind = JsonNode::Kind::kNull;
        return Literal("null");
      case 't':
        out.kind = JsonNode::Kind::kBool;
        out.boolean = true;
        return Literal("true");
      case 'f':
        out.kind = JsonNode::Kind::kBool;
        out.boolean = false;
        return Literal("false");
      case '"':
        out.kind = JsonNode::Kind::kString;
        return ParseString(out.text);
      case '[':
        return ParseArray(out, depth + 1);
      case '{':
        return ParseObject(out, depth + 1);
      default:
        out.kind = JsonNode::Kind::kNumber;
        return ParseNumber(out.text);
    }
  }

  bool ParseArray(JsonNode& out, int depth) {
    // Checked before anything is consumed, which bounds the recursion and so the stack that
    // hostile nesting could use.
    if (depth > max_depth_) return Error("nesting too deep");
    out.kind = JsonNode::Kind::kArray;
    ++pos_;  // '['
    SkipSpace();
    if (pos_ < in_.size() && in_[pos_] == ']') {
      ++pos_;
      return true;
    }
    for (;;) {
      SkipSpace();
      // The element is parsed in place. Parsing it appends only to the element's own children, so
      // the reference from back() stays valid.
      out.array.emplace_back();
      if (!ParseValue(out.array.back(), depth)) return false;
      SkipSpace();
      if (pos_ >= in_.size()) return Error("unexpected end of input in array");
      char c = in_[pos_++];
      if (c == ']') return true;
      if (c != ',') {
        // Steps back so that the reported offset is that of the unexpected character.
        --pos_;
        return Error("expected ',' or ']' in array");
      }
    }
  }

  bool ParseObject(JsonNode& out, int depth) {
    if (depth > max_depth_) return Error("nesting too deep");
    out.kind = JsonNode::Kind::kObject;
    ++pos_;  // '{'
    SkipSpace();
    if (pos_ < in_.size() && in_[pos_] == '}') {
      ++pos_;
      return true;
    }
    for (;;) {
      SkipSpace();
      // After a comma this refuses a closing brace, so {"a":1,} is an error.
      if (pos_ >= in_.size() || in_[pos_] != '"') return Error("expected a string key in object");
      out.object.emplace_back();
      // Repeated keys are kept as separate members; the decoder that walks the tree decides what
      // to do about them.
      auto& member = out.object.back();
      if (!ParseString(member.key)) return false;
      SkipSpace();
      if (pos_ >= in_.size() || in_[pos_] != ':') return Error("expected ':' after object key");
      ++pos_;
      SkipSpace();
      if (!ParseValue(member.value, depth)) return false;
      SkipSpace();
      if (pos_ >= in_.size()) return Error("unexpected end of input in object");
      char c = in_[pos_++];
      if (c == '}') return true;
      if (c != ',') {
        --pos_;
        return Error("expected ',' or '}' in object");
      }
    }
  }

  // JSON number grammar; the text is kept exactly.
  bool ParseNumber(std::string& out) {
    size_t start = pos_;
    auto digit = [&] { return pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9'; };
    if (pos_ < in_.size() && in_[pos_] == '-') ++pos_;
    // ParseValue sends every character it does not recognise here, so the message speaks of a
    // value and not a number. The ']' in [1,] ends up here as well.
    if (!digit()) return Error("invalid value");
    // A leading zero ends the integer part. For 012 the number is 0, and the caller then trips
    // over the 1.
    if (in_[pos_] == '0') {
      ++pos_;
    } else {
      while (digit()) ++pos_;
    }
    if (pos_ < in_.size() && in_[pos_] == '.') {
      ++pos_;
      if (!digit()) return Error("invalid number: expected a digit after '.'");
      while (digit()) ++pos_;
    }
    if (pos_ < in_.size() && (in_[pos_] == 'e' || in_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < in_.size() && (in_[pos_] == '+' || in_[pos_] == '-')) ++pos_;
      if (!digit()) return Error("invalid number: expected a digit in the exponent");
      while (digit()) ++pos_;
    }
    out.assign(in_.substr(start, pos_ - start));
    return true;
  }

  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Starts at the first digit after the 'u' and moves pos_ only when all four digits are valid.
  bool ReadHex4(uint32_t& out) {
    if (in_.size() - pos_ < 4) return Error("truncated \\u escape");
    out = 0;
    for (int i = 0; i < 4; ++i) {
      int h = HexValue(in_[pos_ + i]);
      if (h < 0) return Error("invalid \\u escape");
      out = out * 16 + static_cast<uint32_t>(h);
    }
    pos_ += 4;
    return true;
  }

  // U+20AC, for example, takes the three-byte branch and becomes E2 82 AC. Surrogates must be
  // replaced beforehand, as ParseString does.
  static void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  // Called with pos_ on the opening quote; leaves it just past the closing one. The decoded text
  // is appended to `out`.
  bool ParseString(std::string& out) {
    ++pos_;  // opening quote
    for (;;) {
      // Copy the run of plain ASCII in one go.
      size_t run = pos_;
      while (run < in_.size()) {
        unsigned char c = static_cast<unsigned char>(in_[run]);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++run;
      }
      out.append(in_.substr(pos_, run - pos_));
      pos_ = run;
      if (pos_ >= in_.size()) return Error("unterminated string");
      char c = in_[pos_];
      if (static_cast<unsigned char>(c) >= 0x80) {
        size_t n = Utf8SequenceLength(in_, pos_);
        if (n == 0) {
          // One replacement per bad byte, then decoding resumes at the next. E2 82 followed by a
          // quote gives two U+FFFD, and the quote still ends the string.
          out.append("\xEF\xBF\xBD");
          ++pos_;
        } else {
          out.append(in_.substr(pos_, n));
          pos_ += n;
        }
        continue;
      }
      if (c == '"') {
        ++pos_;
        return true;
      }
      // The run stopped here, and the byte is neither a quote, a backslash nor non-ASCII, so it is
      // below 0x20, which JSON allows only in escaped form.
      if (c != '\\') return Error("control character in string");
      ++pos_;
      if (pos_ >= in_.size()) return Error("unterminated string");
      char e = in_[pos_++];
      switch (e) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '/': out.push_back('/'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          uint32_t cp = 0;
          if (!ReadHex4(cp)) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate must be followed by an escaped low one;
            // otherwise it stands for U+FFFD, as Go's decoder does.
            uint32_t low = 0;
            if (in_.substr(pos_, 2) == "\\u") {
              size_t save = pos_;
              pos_ += 2;
              if (!ReadHex4(low)) return false;
              if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D and DE00 combine as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
              } else {
                pos_ = save;
                cp = 0xFFFD;
              }
            } else {
              cp = 0xFFFD;
            }
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            // A low surrogate here has no partner, since a proper pair is consumed whole by the
            // branch above.
            cp = 0xFFFD;
          }
          AppendUtf8(out, cp);
          break;
        }
        default:
          --pos_;
          return Error("invalid escape in string");
      }
    }
  }

  // A view of the caller's text, needed only while parsing; the strings put in the tree are
  // copies.
  std::string_view in_;
  int max_depth_;
  size_t pos_ = 0;
  // Empty means that nothing has failed yet.
  std::string error_;
  size_t error_pos_ = 0;
};

}  // namespace

const char* JsonNode::KindName() const {
  switch (kind) {
    case Kind::kNull: return "null";
    case Kind::kBool: return "boolean";
    case Kind::kNumber: return "number";
    case Kind::kString: return "string";
    case Kind::kArray: return "array";
    case Kind::kObject: return "object";
  }
  return "?";
}

base::Result<JsonNode> ParseJson(std::string_view json, int max_depth) {
  return Parser(json, max_depth).ParseDocument();
}

namespace {

// Writes `s` between quotes with the necessary escapes. The flag decides how a byte that is not
// valid UTF-8 appears: as U+FFFD, or as \x and two hex digits, which JSON has no escape for.
void AppendQuoted(std::string& out, std::string_view s, bool show_invalid_bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // Copies a whole run of characters that need no escape at once; the first one was tested just
    // above, so the run is never empty.
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
      size_t run = i + 1;
      while (run < s.size()) {
        unsigned char r = static_cast<unsigned char>(s[run]);
        if (r < 0x20 || r >= 0x80 || r == '"' || r == '\\') break;
        ++run;
      }
      out.append(s.substr(i, run - i));
      i = run;
      continue;
    }
    switch (c) {
      case '"': out.append("\\\""); ++i; continue;
      case '\\': out.append("\\\\"); ++i; continue;
      case '\n': out.append("\\n"); ++i; continue;
      case '\r': out.append("\\r"); ++i; continue;
      case '\t': out.append("\\t"); ++i; continue;
      default: break;
    }
    if (c < 0x20) {
      out.append("\\u00");
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
      ++i;
      continue;
    }
    size_t n = Utf8SequenceLength(s, i);
    if (n == 0 && show_invalid_bytes) {
      out.append("\\x");
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
      ++i;
    } else if (n == 0) {
      out.append("\xEF\xBF\xBD");
      ++i;
    } else {
      // Valid non-ASCII text is copied as it is, not escaped.
      out.append(s.substr(i, n));
      i += n;
    }
  }
  out.push_back('"');
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view s) { AppendQuoted(out, s, false); }

void AppendQuotedForDisplay(std::string& out, std::string_view s) { AppendQuoted(out, s, true); }

}  // namespace tf::tftypes::internal
