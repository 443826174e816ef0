/*
 * Pins the text of idempotency keys, fingerprints and seals as literals, because a key helps only
 * while every process computes it alike. The cases follow a value along its path: attribute to
 * text, texts joined into a fingerprint, a secret fingerprint sealed, then scope and payload
 * hashed into the key that an editor puts on a request. Some strings recur on purpose: the
 * payloads of the fixed vectors are what the Fingerprint cases build, and the instance key is
 * expected again from FirstKeyEditor. A changed literal therefore means that repeated requests no
 * longer match their earlier keys.
 */
#include "internal/velmoraclient/idempotency.h"

#include <gtest/gtest.h>

#include <limits>

#include "base/crypto.h"
#include "framework/types/primitive.h"
#include "internal/velmoraclient/replay.h"

namespace velmoraclient {
namespace {

using tf::types::BoolValue;
using tf::types::Int64Value;
using tf::types::StringValue;

// The expected keys are literals because comparing two calls alone would still pass if the
// namespace, the digest or the separator changed.
TEST(DeterministicKey, FixedVectors) {
  struct Case {
    std::string scope, payload, key;
  };
  // Computed independently: uuid5(namespace, sha256_hex(scope + "\n" + payload)).
  const std::vector<Case> cases = {
      {"", "", "860cdfa7-de29-5c4e-8295-405820d13a0e"},
      {"velmora_instance/p-1/web", "web|m1.small|img-123", "d82ec22e-8430-586b-8f79-17c36b98040d"},
      {"velmora_volume/p-1/data", "data|10737418240|fast", "bc7e6d11-aef7-5c92-80ec-79da8dbd4125"},
      {"velmora_instance/update/p-1/i-9", "||true|?|running", "f5c2fee5-b316-541b-be2d-d3e4b591ff5a"},
  };
  for (const auto& c : cases) {
    const std::string key = DeterministicKey(c.scope, c.payload);
    EXPECT_EQ(key, c.key) << c.scope;
    EXPECT_EQ(DeterministicKey(c.scope, c.payload), key);
    ASSERT_EQ(key.size(), 36u);
    // Offset 14 follows 8 hex digits, a dash, 4 digits and a dash, so it is the version digit: the
    // first "5" of "5c4e" in the first vector.
    EXPECT_EQ(key[14], '5');
    // The variant fixes the top two bits of this digit to binary 10, which leaves 8, 9, a or b. In
    // the first vector it is the "8" of "8295".
    EXPECT_NE(std::string("89ab").find(key[19]), std::string::npos);
  }
}

// Each of the first two checks changes one character, first in the scope (main, maim) and then in
// the payload (/16, /17), so neither part may be dropped or cut short.
TEST(DeterministicKey, EveryByteAndTheSeparatorCount) {
  const std::string base = DeterministicKey("velmora_vpc/p-1/main", "main|10.0.0.0/16");
  EXPECT_NE(DeterministicKey("velmora_vpc/p-1/maim", "main|10.0.0.0/16"), base);
  EXPECT_NE(DeterministicKey("velmora_vpc/p-1/main", "main|10.0.0.0/17"), base);
  // The newline separates scope and payload: moving a byte across it changes the key.
  EXPECT_NE(DeterministicKey("ab", "c"), DeterministicKey("a", "bc"));
}

TEST(IdempotencyKeyEditor, RandomKeyOnlyForPostAndPatchWithoutOne) {
  // An absent header (nullopt) and a present but empty one ("") are separate inputs, and both must
  // end with a random key on a POST.
  struct Case {
    std::string method;
    std::optional<std::string> existing;
    enum { kNone, kRandom, kKept } want;
  };
  const std::vector<Case> cases = {
      {"POST", std::nullopt, Case::kRandom}, {"PATCH", std::nullopt, Case::kRandom},
      {"POST", "mine", Case::kKept},         {"PATCH", "mine", Case::kKept},
      {"POST", "", Case::kRandom},           {"GET", std::nullopt, Case::kNone},
      {"PUT", std::nullopt, Case::kNone},    {"DELETE", std::nullopt, Case::kNone},
      {"post", std::nullopt, Case::kNone},
  };
  // One editor serves all the cases, as one serves a whole client, so nothing may carry over from
  // one request to the next.
  const auto editor = IdempotencyKeyEditor();
  for (const auto& c : cases) {
    base::http::Request req;
    req.method = c.method;
    if (c.existing) req.header.Set("Idempotency-Key", *c.existing);
    ASSERT_TRUE(editor(base::Context::Background(), req));
    const std::string key = req.header.Get("Idempotency-Key");
    switch (c.want) {
      case Case::kNone:
        // Asks Has and not for an empty value, so that a header added with an empty text would
        // fail too.
        EXPECT_FALSE(req.header.Has("Idempotency-Key")) << c.method;
        break;
      case Case::kKept:
        EXPECT_EQ(key, *c.existing);
        break;
      case Case::kRandom:
        ASSERT_EQ(key.size(), 36u) << c.method;
        EXPECT_EQ(key[14], '4');
        // Exactly one value: in the case that starts with an empty key, the random key must take
        // its place and not be added beside it.
        EXPECT_EQ(req.header.Values("Idempotency-Key").size(), 1u);
        break;
    }
  }
  EXPECT_FALSE(idempotentMethod("Post"));
  EXPECT_FALSE(idempotentMethod("POST "));
}

TEST(FirstKeyEditor, ReplacesTheRandomKeyOnAnyMethod) {
  const auto random = IdempotencyKeyEditor();
  // Scope and fingerprint are those of the second fixed vector, so the expected key also shows
  // that the editor hashes both unaltered.
  const auto own = FirstKeyEditor({.scope = "velmora_instance/p-1/web", .fingerprint = "web|m1.small|img-123"});
  for (const char* method : {"POST", "PATCH", "PUT"}) {
    base::http::Request req;
    req.method = method;
    // The order matters: the client-wide editor runs first and the call's own second. For PUT the
    // first adds nothing, so the second must set the header by itself.
    ASSERT_TRUE(random(base::Context::Background(), req));
    ASSERT_TRUE(own(base::Context::Background(), req));
    // Compares the whole list of values, so a random key left beside the deterministic one would
    // fail.
    EXPECT_EQ(req.header.Values("Idempotency-Key"),
              std::vector<std::string>{"d82ec22e-8430-586b-8f79-17c36b98040d"})
        << method;
  }
}

// A line break in a header value could begin another header line. The key must be refused whole,
// not cut or cleaned, for CR, LF and the pair alike, and the request keeps no key at all.
TEST(IdempotencyKey, LineBreaksAreNeverSent) {
  for (const char* bad : {"a\r\nX-Evil: 1", "a\nb", "a\rb"}) {
    base::http::Request req;
    req.method = "POST";
    EXPECT_FALSE(SetIdempotencyKey(req, bad)) << bad;
    EXPECT_FALSE(req.header.Has("Idempotency-Key"));
  }
}

TEST(Fingerprint, TextOfEachValueState) {
  EXPECT_EQ(StringOrEmpty(StringValue::Null()), "");
  EXPECT_EQ(StringOrEmpty(StringValue::Unknown()), "");
  EXPECT_EQ(StringOrEmpty(StringValue::Known("web")), "web");
  // Unset has a text of its own here, so that leaving a flag out and setting it to false give
  // different fingerprints.
  EXPECT_EQ(BoolToStr(BoolValue::Null()), "?");
  EXPECT_EQ(BoolToStr(BoolValue::Unknown()), "?");
  EXPECT_EQ(BoolToStr(BoolValue::Known(true)), "true");
  EXPECT_EQ(BoolToStr(BoolValue::Known(false)), "false");
  // Null, unknown and a known 0 share the text "0". 10737418240 does not fit in 32 bits, and the
  // minimum has no positive counterpart in 64 bits, so formatting by negating first would
  // overflow.
  const std::vector<std::pair<Int64Value, std::string>> ints = {
      {Int64Value::Null(), "0"},
      {Int64Value::Unknown(), "0"},
      {Int64Value::Known(0), "0"},
      {Int64Value::Known(-42), "-42"},
      {Int64Value::Known(10737418240), "10737418240"},
      {Int64Value::Known(std::numeric_limits<std::int64_t>::max()), "9223372036854775807"},
      {Int64Value::Known(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
  };
  for (const auto& [v, want] : ints) EXPECT_EQ(Int64OrZero(v), want);

  using tf::tftypes::Type;
  using tf::tftypes::Value;
  // The overloads for raw tftypes values are separate functions from the templates above and must
  // give the same texts.
  EXPECT_EQ(StringOrEmpty(Value::Unknown(Type::String())), "");
  EXPECT_EQ(StringOrEmpty(Value::String("x")), "x");
  EXPECT_EQ(BoolToStr(Value::Null(Type::Bool())), "?");
  EXPECT_EQ(BoolToStr(Value::Bool(false)), "false");
  EXPECT_EQ(Int64OrZero(Value::Number(tf::tftypes::Number::FromInt64(-7))), "-7");
  EXPECT_EQ(Int64OrZero(Value::Unknown(Type::Number())), "0");
}

TEST(Fingerprint, JoinsInputsInOrder) {
  EXPECT_EQ(Fingerprint({}), "");
  EXPECT_EQ(Fingerprint({"web"}), "web");
  // Empty inputs keep their separators: two empty texts, then true, give "||true". Without them a
  // later input would slide into an earlier one's position.
  EXPECT_EQ(Fingerprint({"", "", BoolToStr(BoolValue::Known(true)), BoolToStr(BoolValue::Null()), "running"}),
            "||true|?|running");
  EXPECT_EQ(Fingerprint({"data", Int64OrZero(Int64Value::Known(10737418240)), "fast"}), "data|10737418240|fast");
}

// Extra inputs are labelled and left out while unset, so that a request
// setting none of them keeps the named inputs' fingerprint.
TEST(Fingerprint, ExtraInputsOnlyWhenSet) {
  struct Case {
    std::string name;
    std::string got;
    std::string want;
  };
  // Being set decides, not being non-empty: a known 0, "" and false are written as "vcpus=0",
  // "user_data=" and "no_network=false", while the null zone between them vanishes with its label.
  // In OwnText the value "x" only shows that the input is set; the caller's text is what gets
  // written.
  const std::vector<Case> cases = {
      {"NoneSet",
       Fingerprint({"m1.large", "2", "4294967296", "amd64", "libvirt-kvm"},
                   {Extra("description", StringValue::Null()), Extra("disk_iops", Int64Value::Unknown()),
                    Extra("autostart", BoolValue::Null())}),
       "m1.large|2|4294967296|amd64|libvirt-kvm"},
      {"SetOnesInOrder",
       Fingerprint({"web", "", "img"}, {Extra("vcpus", Int64Value::Known(0)), Extra("zone", StringValue::Null()),
                                        Extra("user_data", StringValue::Known("")),
                                        Extra("no_network", BoolValue::Known(false))}),
       "web||img|vcpus=0|user_data=|no_network=false"},
      {"OwnText", Fingerprint({"k"}, {Extra("tags", StringValue::Known("x"), R"({"a":"b"})")}), R"(k|tags={"a":"b"})"},
  };
  for (const auto& tc : cases) EXPECT_EQ(tc.got, tc.want) << tc.name;
}

// A sealed fingerprint is keyed by the token, not by the secret alone: the
// same token seals alike in every process, another token seals otherwise,
// and nobody holding only the secret (and the plain digest rule) can make
// the key or test a guess against it.
TEST(SealingKey, TheSealDependsOnTheTokenAndNeverOnTheSecretAlone) {
  const std::string fingerprint = "hunter2|string|CURRENT";
  const std::string scope = "velmora_secrets_secret_version/p-1/sec-1";
  // Computed independently: hmac(hmac(token, label), fingerprint).
  EXPECT_EQ(SealingKey::FromToken("tok-A").Seal(fingerprint),
            "hmac-sha256:8003f975a5b4cfbd69ad0f1cfcf8bfa5e85d94b0914e64a7dff84bd8f87d0176");
  // Each FromToken call makes a new object, so equal seals show that the result rests on token and
  // fingerprint alone and not on the object.
  const std::string a = SealingKey::FromToken("tok-A").Seal(fingerprint);
  EXPECT_EQ(SealingKey::FromToken("tok-A").Seal(fingerprint), a) << "the same provider, the same key";
  EXPECT_NE(SealingKey::FromToken("tok-B").Seal(fingerprint), a) << "another token, another key";
  EXPECT_NE(SealingKey::FromToken("tok-A").Seal("hunter3|string|CURRENT"), a);
  // Neither the plain digest of the inputs nor an HMAC keyed by the token
  // itself: the token keys only the derivation.
  EXPECT_EQ(a.find("hunter2"), std::string::npos);
  // The seal takes the fingerprint's place as payload, so the final key differs from the one that
  // the plain secret would give.
  EXPECT_NE(DeterministicKey(scope, a), DeterministicKey(scope, fingerprint));
  EXPECT_NE(a, "hmac-sha256:" + base::HexEncode(base::HmacSha256("tok-A", fingerprint)));
  EXPECT_NE(a, "hmac-sha256:" + base::Sha256Hex(fingerprint));
}

TEST(SealingKey, WithoutATokenEverySealIsRandom) {
  // A default key and one made from an empty token must behave alike.
  for (const SealingKey& key : {SealingKey(), SealingKey::FromToken("")}) {
    const std::string first = key.Seal("hunter2");
    EXPECT_TRUE(first.starts_with("random:")) << first;
    // The same object and the same input still give two texts. This needs a working random source,
    // since a failing one yields the bare "random:" both times.
    EXPECT_NE(key.Seal("hunter2"), first);
    EXPECT_EQ(first.find("hunter2"), std::string::npos);
  }
}

}  // namespace
}  // namespace velmoraclient
