#include "internal/velmoraclient/idempotency.h"

#include <charconv>

#include "base/crypto.h"
#include "base/uuid.h"

namespace velmoraclient {
namespace {

// The namespace of every deterministic key. Never change it: every key the
// platform has seen would change with it.
constexpr std::array<std::uint8_t, 16> kKeyNamespace = {0x6f, 0x1c, 0x2a, 0x4e, 0x93, 0x5d, 0x4b, 0x07,
                                                        0xa8, 0x61, 0x3e, 0x0f, 0xd2, 0x47, 0x9b, 0x15};

// What the sealing key is derived for. Never change it: every sealed key
// the platform has seen would change with it.
constexpr std::string_view kSealingLabel = "velmora idempotency-key seal v1";

}  // namespace

SealingKey SealingKey::FromToken(std::string_view token) {
  SealingKey key;
  if (!token.empty()) key.key_ = base::HmacSha256(token, kSealingLabel);
  return key;
}

std::string SealingKey::Seal(std::string_view fingerprint) const {
  if (key_.empty()) {
    auto id = base::NewRandomUUID();
    return id ? "random:" + id->String() : std::string("random:");
  }
  return "hmac-sha256:" + base::HexEncode(base::HmacSha256(key_, fingerprint));
}

std::string DeterministicKey(std::string_view scope, std::string_view payload) {
  std::string input;
  input.reserve(scope.size() + 1 + payload.size());
  input.append(scope);
  input.push_back('\n');
  input.append(payload);
  return base::NewSHA1UUID(base::UUID(kKeyNamespace), base::Sha256Hex(input)).String();
}

bool idempotentMethod(std::string_view method) { return method == "POST" || method == "PATCH"; }

base::Status SetIdempotencyKey(base::http::Request& request, const std::string& key) {
  // The key reaches the wire as a header; a line break in it would end the
  // header early and let the rest pose as headers of its own.
  if (key.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
    return base::Fail("idempotency key holds a line break or NUL; refusing to send it",
                      base::ErrorKind::kInvalidArgument);
  }
  request.header.Set(kIdempotencyKeyHeader, key);
  return {};
}

base::Status SetRandomIdempotencyKey(base::http::Request& request) {
  if (!idempotentMethod(request.method)) return {};
  if (!request.header.Get(kIdempotencyKeyHeader).empty()) return {};
  auto id = base::NewRandomUUID();
  if (!id) return std::unexpected(base::Error::Wrap("make idempotency key", id.error()));
  request.header.Set(kIdempotencyKeyHeader, id->String());
  return {};
}

gen::RequestEditorFn IdempotencyKeyEditor() {
  return [](const base::Context&, base::http::Request& request) { return SetRandomIdempotencyKey(request); };
}

std::string formatInt64(std::int64_t n) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  return std::string(buf, end);
}

std::string StringOrEmpty(const tf::tftypes::Value& value) {
  return value.IsNull() || value.IsUnknown() ? std::string() : value.AsString();
}

std::string BoolToStr(const tf::tftypes::Value& value) {
  if (value.IsNull() || value.IsUnknown()) return "?";
  return value.AsBool() ? "true" : "false";
}

std::string Int64OrZero(const tf::tftypes::Value& value) {
  if (value.IsNull() || value.IsUnknown()) return "0";
  return formatInt64(value.AsNumber().ToInt64().value_or(0));
}

std::string Fingerprint(std::initializer_list<std::string_view> inputs) {
  std::string out;
  bool first = true;
  for (std::string_view input : inputs) {
    if (!first) out.push_back('|');
    out.append(input);
    first = false;
  }
  return out;
}

std::string Fingerprint(std::initializer_list<std::string_view> inputs, std::initializer_list<ExtraInput> extras) {
  std::string out = Fingerprint(inputs);
  for (const ExtraInput& extra : extras) {
    if (!extra.set) continue;
    out.push_back('|');
    out.append(extra.name);
    out.push_back('=');
    out.append(extra.text);
  }
  return out;
}

}  // namespace velmoraclient
