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
// A fingerprint that holds a secret (a secret's value, an API token, a
// private key) is sealed first (SealingKey), so that the key never lets
// anyone test a guess of the secret.
//
// Everything here is safe for concurrent use.
#ifndef VELMORA_INTERNAL_VELMORACLIENT_IDEMPOTENCY_H_
#define VELMORA_INTERNAL_VELMORACLIENT_IDEMPOTENCY_H_

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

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

// The client-wide editor: gives a POST or PATCH that has no non-empty
// Idempotency-Key a random (version-4) key. Client-wide editors run before a
// call's own, so every POST and PATCH gets one, and a call's own editor (a
// deterministic key, or a random one it keeps: replay.h) then replaces it.
// Fails only when the random source does, and then nothing is sent.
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

// The rule of every fingerprint. A create's holds the inputs its resource
// names first (positional, as above), then every replacement-forcing input
// the create sends beyond them: a different value there means a different
// object, so it must not get the first object's answer. Inputs that an
// update can change in place stay out, so that a create retried after a
// lost answer, with such a detail changed in between, still finds its first
// object. An update's holds its named inputs, then every other input the
// update sends.
//
// The inputs beyond the named ones are labelled and written only when set
// (known and not null), as "|name=text" in the order given, so that a
// request that sets none of them keeps the named inputs' fingerprint
// unchanged, and a later input can never be mistaken for an earlier one.
struct ExtraInput {
  std::string_view name;
  std::string text;
  bool set = false;
};

// An extra input from a framework value, in its text form: StringOrEmpty,
// BoolToStr or Int64OrZero by the value's kind; any other value (a list, a
// map) with the text the caller made of it.
template <typename V>
  requires requires(const V& v) {
    { v.IsNull() } -> std::convertible_to<bool>;
    { v.IsUnknown() } -> std::convertible_to<bool>;
  }
ExtraInput Extra(std::string_view name, const V& v, std::string text) {
  return {name, std::move(text), !v.IsNull() && !v.IsUnknown()};
}
template <typename V>
  requires requires(const V& v) { v.ValueBool(); } || requires(const V& v) { v.ValueInt64(); } ||
           requires(const V& v) { v.ValueString(); }
ExtraInput Extra(std::string_view name, const V& v) {
  if constexpr (requires { v.ValueBool(); }) {
    return Extra(name, v, BoolToStr(v));
  } else if constexpr (requires { v.ValueInt64(); }) {
    return Extra(name, v, Int64OrZero(v));
  } else {
    return Extra(name, v, StringOrEmpty(v));
  }
}

// Fingerprint(inputs), then "|" + name + "=" + text for each extra that is set.
std::string Fingerprint(std::initializer_list<std::string_view> inputs, std::initializer_list<ExtraInput> extras);

// The provider's own key for fingerprints that hold a secret. An
// Idempotency-Key is no secret: it travels in a header, is logged at trace
// level and is kept by the platform. A key made from the plain fingerprint
// of a secret would let whoever sees it test guesses of the secret (hash the
// scope and a guess, compare). A create whose inputs hold a secret puts
// Seal(fingerprint) in its fingerprint's place instead: an HMAC-SHA-256
// under a key derived from the provider's API token, which nobody without
// the token can compute. Only such creates use it; every other fingerprint
// stays plain, so its key is the same under any token.
//
// The same token gives the same seal in every process, so a create repeated
// after a lost answer still finds its first object. Another token gives
// other seals: a create whose answer was lost under one token and that is
// sent again under another makes a second object, as a create without a
// deterministic key would.
//
// Immutable once made; safe for concurrent use.
class SealingKey {
 public:
  // No key: every Seal is a random text, so that each create under it gets
  // a key of its own and nothing about its inputs can be tested.
  SealingKey() = default;

  // The key derived from `token`: HMAC-SHA-256(token, a fixed label), so
  // that the token itself keys nothing else here and the seal's key
  // cannot be turned back into the token. An empty token gives no key.
  static SealingKey FromToken(std::string_view token);

  // "hmac-sha256:" and the hexadecimal HMAC-SHA-256 of `fingerprint` under
  // the key; without a key, "random:" and a random UUID (or "random:" alone
  // when the random source fails).
  std::string Seal(std::string_view fingerprint) const;

 private:
  std::string key_;  // 32 bytes, or empty for none
};

}  // namespace velmoraclient

#endif  // VELMORA_INTERNAL_VELMORACLIENT_IDEMPOTENCY_H_
