// A small JSON document model for the codecs: numbers keep their exact text,
// nesting depth is bounded, and nothing throws.
//
// Internal to tftypes (used by the type JSON and the JSON value codec); other
// rooms use nlohmann::json.
#ifndef VELMORA_FRAMEWORK_TFTYPES_JSON_DOC_H_
#define VELMORA_FRAMEWORK_TFTYPES_JSON_DOC_H_

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace tf::tftypes::internal {

struct JsonMember;

struct JsonNode {
  enum class Kind : unsigned char { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  // The decoded string, or the number exactly as written.
  std::string text;
  std::vector<JsonNode> array;
  // Members in document order; duplicates are kept (callers decide).
  std::vector<JsonMember> object;

  const char* KindName() const;
};

struct JsonMember {
  std::string key;
  JsonNode value;
};

inline constexpr int kMaxJsonDepth = 200;

// Parses one JSON document (RFC 8259; surrounding whitespace allowed).
// Errors say the byte offset. Arrays and objects nested deeper than
// `max_depth` are refused.
// Bytes inside strings that are not UTF-8 become U+FFFD, as Go's decoder
// does, so a decoded document always re-encodes to the same text.
base::Result<JsonNode> ParseJson(std::string_view json, int max_depth = kMaxJsonDepth);

// Appends `s` as a JSON string literal: quotes, escapes for `"`, `\` and
// control characters, and U+FFFD in place of bytes that are not UTF-8.
void AppendJsonString(std::string& out, std::string_view s);

// Appends `s` quoted for people to read (debug strings, paths): like
// AppendJsonString, but a byte that is not UTF-8 shows as `\xNN`, so two
// different strings never print the same.
void AppendQuotedForDisplay(std::string& out, std::string_view s);

}  // namespace tf::tftypes::internal

#endif  // VELMORA_FRAMEWORK_TFTYPES_JSON_DOC_H_
