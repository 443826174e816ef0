// Idempotency keys: deterministic ones for the creates and updates of
// resources, random ones for every other POST and PATCH, and the text forms
// of attribute values that make up a fingerprint.
//
// A deterministic key is the version-5 UUID, under one fixed namespace, of
// the SHA-256 hex digest of scope + "\n" + payload. The scope names what the
// request is about ("velmora_instance/" + project + "/" + name); the
// payload, the fingerprint, lists the inputs that decide it joined by "|".
// The same inputs always give the same key, in any process on any machine.
//
// Everything here is safe for concurrent use.
#ifndef VELMORA_INTERNAL_VELMORACLIENT_IDEMPOTENCY_H_
#define VELMORA_INTERNAL_VELMORACLIENT_IDEMPOTENCY_H_

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "api/gen/runtime.h"
#include "base/error.h"
#include "base/http/http.h"
#include "framework/tftypes/value.h"

namespace velmoraclient {

inline constexpr std::string_view kIdempotencyKeyHeader = "Idempotency-Key";

// 36 lowercase characters, version 5, RFC 4122 variant. Pure.
std::string DeterministicKey(std::string_view scope, std::string_view payload);

// True for exactly "POST" and "PATCH" (case-sensitive).
bool idempotentMethod(std::string_view method);

// The per-call editor of a create or update: sets Idempotency-Key to the
// deterministic key of (scope, payload), computed once here, replacing any
// value present, whatever the method.
gen::RequestEditorFn IdempotencyEditorFor(std::string scope, std::string payload);

// The client-wide editor, installed last: gives a POST or PATCH that has no
// non-empty Idempotency-Key a random (version-4) key. Fails only when the
// random source does, and then nothing is sent.
gen::RequestEditorFn IdempotencyKeyEditor();

// The same two steps over a bare request.
base::Status SetIdempotencyKey(base::http::Request& request, const std::string& key);
base::Status SetRandomIdempotencyKey(base::http::Request& request);

// Fingerprint text of one attribute value: null and unknown take the place
// of the value so that an unset input still holds its position.
//   StringOrEmpty: "" for null/unknown, else the text.
//   BoolToStr:     "?" for null/unknown, else "true"/"false".
//   Int64OrZero:   "0" for null/unknown, else the signed decimal.
std::string StringOrEmpty(const tf::tftypes::Value& value);
std::string BoolToStr(const tf::tftypes::Value& value);
std::string Int64OrZero(const tf::tftypes::Value& value);

// The same for the framework's typed values (StringValue, BoolValue,
// Int64Value) and anything shaped like them.
template <typename V>
  requires requires(const V& v) {
    { v.IsNull() } -> std::convertible_to<bool>;
    { v.IsUnknown() } -> std::convertible_to<bool>;
    { v.ValueString() } -> std::convertible_to<std::string>;
  }
std::string StringOrEmpty(const V& v) {
  return v.IsNull() || v.IsUnknown() ? std::string() : std::string(v.ValueString());
}
template <typename V>
  requires requires(const V& v) {
    { v.ValueBool() } -> std::convertible_to<bool>;
  }
std::string BoolToStr(const V& v) {
  if (v.IsNull() || v.IsUnknown()) return "?";
  return v.ValueBool() ? "true" : "false";
}
std::string formatInt64(std::int64_t n);
template <typename V>
  requires requires(const V& v) {
    { v.ValueInt64() } -> std::convertible_to<std::int64_t>;
  }
std::string Int64OrZero(const V& v) {
  return v.IsNull() || v.IsUnknown() ? std::string("0") : formatInt64(v.ValueInt64());
}

// The payload of a deterministic key: the inputs that decide the request,
// each already in its text form, joined by "|" in the order given. A
// resource states its inputs once, here:
//   Fingerprint({name, StringOrEmpty(m.description), BoolToStr(m.protect)})
std::string Fingerprint(std::initializer_list<std::string_view> inputs);

}  // namespace velmoraclient

#endif  // VELMORA_INTERNAL_VELMORACLIENT_IDEMPOTENCY_H_
