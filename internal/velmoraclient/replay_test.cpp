// Stale idempotent answers against the fake platform over HTTP: the fake
// keeps every answer by key, as a platform does, so a create of an object
// deleted since, or an update that repeats an earlier change, gets a replay.
#include "internal/velmoraclient/replay.h"
#include "internal/velmoraclient/replay_create.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/gen/compute.gen.h"
#include "internal/velmoraclient/client.h"
#include "internal/velmoraclient/idempotency.h"
#include "tests/fakeapi/fake_platform.h"

namespace velmoraclient {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kPublicKey =
    "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIAgf5ZG2moFFYd+aSP0CYrB9G9DxK1nNaD2sRfKC+NrO test@example";
constexpr const char* kKeyPairs = "/v1/projects/p1/compute/key-pairs";

// Runs the client against the fake platform and gathers the log lines in `lines_`. Import makes
// one attempt and CreateKeyPair wraps it in SendIdempotent, so a test creates, deletes and then
// looks at the requests the fake recorded.
class StaleReplays : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fake_.Start());
    auto c = NewWithOptions(fake_.BaseURL(), "tok", "0.16.5", DefaultClientOptions());
    ASSERT_TRUE(c) << c.error().Text();
    client_.emplace(std::move(*c));
  }

  // The key pair create as a resource makes it: the import under the key
  // it is given, then a read-back of the id the answer names.
  struct Imported {
    std::string id;
    int read_back = 0;  // the read-back's status
  };
  Imported Import(const gen::RequestEditorFn& editor) {
    const base::Context ctx = base::Context::Background();
    gen::ImportKeyPairRequest body;
    body.Name = "deploy";
    body.PublicKey = kPublicKey;
    auto answer = client_->API.ImportKeyPairWithResponse(ctx, "p1", body, {editor});
    EXPECT_TRUE(answer && answer->JSON201);
    // EXPECT lets the function go on, so this guard keeps a failed answer from being dereferenced.
    // The empty Imported has read_back 0, which CreateKeyPair's judge takes as fresh, so a failed
    // import is not sent again.
    if (!answer || !answer->JSON201) return {};
    Imported got{answer->JSON201->Id};
    // A 404 is still a completed call with a status code; 0 is left for a call that gave no
    // response. The read-back carries no idempotency editor.
    auto read = client_->API.GetKeyPairWithResponse(ctx, "p1", got.id);
    EXPECT_TRUE(read);
    got.read_back = read ? read->StatusCode() : 0;
    return got;
  }
  Imported CreateKeyPair() {
    // Name and public key are the same on every call, so each first attempt carries the same key;
    // that is what brings the replay about.
    const IdempotentRequest key{.what = "velmora_key_pair create",
                                .scope = "velmora_key_pair/p1/deploy",
                                .fingerprint = Fingerprint({"deploy", kPublicKey})};
    return SendIdempotent(
        key, &logger_, [&](const gen::RequestEditorFn& editor) { return Import(editor); },
        [](const Imported& got) { return got.read_back == 404 ? Answer::kStale : Answer::kFresh; });
  }

  // Members are destroyed in reverse order: the logger goes before the lines it writes to, and the
  // client before the fake it calls.
  fakeapi::FakePlatform fake_;
  std::optional<Client> client_;
  std::vector<std::string> lines_;
  tf::log::Logger logger_{tf::log::Level::kTrace, [this](std::string_view line) { lines_.emplace_back(line); }};
};

TEST_F(StaleReplays, ACreateOfAnObjectDeletedSinceIsSentAgainWithAFreshKey) {
  const Imported first = CreateKeyPair();
  ASSERT_EQ(first.read_back, 200);
  EXPECT_TRUE(lines_.empty()) << "a fresh answer is kept without a word";
  const std::string first_key = fake_.Requests()[0].Header("Idempotency-Key");
  EXPECT_EQ(first_key, DeterministicKey("velmora_key_pair/p1/deploy", std::string("deploy|") + kPublicKey));

  // The same create again, while the object lives: the platform's replay is
  // the object, and nothing is sent twice.
  fake_.ClearRequests();
  EXPECT_EQ(CreateKeyPair().id, first.id);
  EXPECT_EQ(fake_.Requests().size(), 2u);

  // Deletes the object behind the client's back. The answer kept under `first_key` outlives it,
  // and ClearRequests empties only the request log, so the next import is answered with the old
  // id.
  ASSERT_TRUE(fake_.Delete(std::string(kKeyPairs) + "/" + first.id));
  fake_.ClearRequests();
  const Imported again = CreateKeyPair();
  EXPECT_EQ(again.read_back, 200);
  EXPECT_NE(again.id, first.id);
  // One object, not two: the replayed import made nothing, only the resend did.
  EXPECT_EQ(fake_.List(kKeyPairs).size(), 1u);

  const auto log = fake_.Requests();
  ASSERT_EQ(log.size(), 4u) << "import, read-back (404), import, read-back";
  EXPECT_EQ(log[0].Header("Idempotency-Key"), first_key);
  // A UUID in text form has 36 characters: 32 hex digits and 4 hyphens.
  EXPECT_EQ(log[2].Header("Idempotency-Key").size(), 36u);
  EXPECT_NE(log[2].Header("Idempotency-Key"), first_key);
  // `lines_` is not cleared during the test, so a count of one also shows that the second create,
  // of the living object, logged nothing.
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_THAT(lines_[0], HasSubstr(R"("@level":"warn")"));
  EXPECT_THAT(lines_[0], HasSubstr("velmora_key_pair/p1/deploy"));
  EXPECT_THAT(lines_[0], Not(HasSubstr("AAAAC3NzaC1lZDI1NTE5")));
  EXPECT_THAT(lines_[0], Not(HasSubstr(first_key)));
}

TEST_F(StaleReplays, AStaleResendIsMadeOnlyOnce) {
  int sends = 0;
  std::vector<std::string> keys;
  const IdempotentRequest key{.what = "x create", .scope = "s", .fingerprint = "f"};
  // The judge would call any answer stale, yet it is asked only about the first: `sends` goes 1,
  // then 2, and the 2 is returned as it is.
  auto got = SendIdempotent(
      key, nullptr,
      [&](const gen::RequestEditorFn& editor) {
        base::http::Request request;
        request.method = "POST";
        EXPECT_TRUE(editor(base::Context::Background(), request));
        keys.push_back(request.header.Get(std::string(kIdempotencyKeyHeader)));
        return ++sends;
      },
      [](int) { return Answer::kStale; });
  EXPECT_EQ(got, 2);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0], DeterministicKey("s", "f"));
  EXPECT_NE(keys[1], keys[0]);
}

TEST(FirstKeyOf, TheRevisionMakesTheSameChangeOfAChangedObjectANewRequest) {
  const IdempotentRequest plain{.what = "u", .scope = "velmora_instance/update/p1/i-1", .fingerprint = "B||?|?|"};
  // Scope and fingerprint stay the same in all three requests, so only the revision can tell their
  // keys apart.
  IdempotentRequest at_one = plain;
  at_one.revision = "2026-01-01T00:00:01.5Z";
  IdempotentRequest at_two = plain;
  at_two.revision = "2026-01-01T00:00:02Z";
  EXPECT_EQ(FirstKeyOf(plain), DeterministicKey(plain.scope, plain.fingerprint));
  EXPECT_EQ(FirstKeyOf(at_one), FirstKeyOf(at_one));
  EXPECT_NE(FirstKeyOf(at_one), FirstKeyOf(plain));
  EXPECT_NE(FirstKeyOf(at_one), FirstKeyOf(at_two));
  // Spells out the joined text, so that a change to the separator or to the order of the parts
  // fails here.
  EXPECT_EQ(FirstKeyOf(at_one), DeterministicKey(plain.scope, "B||?|?|\n@2026-01-01T00:00:01.5Z"));
}

TEST(SendAtUpdateTime, TheKeyCoversTheUpdateTimeReadNowAndAFailedReadSendsNothing) {
  // SendAtUpdateTime is a template, so local types will do as long as they have the members it
  // reads: `JSON200`, which tests as present or absent, and `UpdatedAt` inside it.
  struct Stamped {
    gen::Time UpdatedAt;
  };
  struct Read {
    std::optional<Stamped> JSON200;
    int status = 200;
  };
  auto at = [](const char* text) {
    auto t = gen::ParseTime(text);
    EXPECT_TRUE(t) << text;
    return Read{Stamped{t.value_or(gen::Time{})}};
  };
  const IdempotentRequest key{.what = "u", .scope = "velmora_volume/update/p1/vol-1", .fingerprint = "B"};
  struct Case {
    const char* name;
    base::Result<Read> read;
    std::string key;    // the key sent; "" when nothing is sent
    std::string error;  // the error given; "" when sent
  };
  IdempotentRequest at_one = key;
  // The expected key is built from this text, so it matches only if FormatTime gives back the very
  // text that ParseTime read.
  at_one.revision = "2026-01-01T00:00:01Z";
  const Case cases[] = {
      {"read now", at("2026-01-01T00:00:01Z"), FirstKeyOf(at_one), ""},
      {"read fails", base::Fail("connection refused"), "", "connection refused"},
      {"read without the record", Read{std::nullopt, 404}, "", "http 404"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> keys;
    base::Result<int> got = SendAtUpdateTime(
        key, nullptr, [&] { return c.read; }, [](const Read& r) { return "http " + std::to_string(r.status); },
        [&](const gen::RequestEditorFn& editor) -> base::Result<int> {
          base::http::Request request;
          request.method = "PATCH";
          EXPECT_TRUE(editor(base::Context::Background(), request));
          keys.push_back(request.header.Get(std::string(kIdempotencyKeyHeader)));
          return 200;
        });
    if (c.key.empty()) {
      EXPECT_TRUE(keys.empty());
      ASSERT_FALSE(got);
      // The error of a failed read passes through unchanged, while a missing record gives the text
      // of the `failure` callback, here "http 404" from status 404.
      EXPECT_EQ(got.error().Text(), c.error);
    } else {
      ASSERT_TRUE(got) << got.error().Text();
      ASSERT_EQ(keys.size(), 1u) << "an update's answer is taken as it comes";
      EXPECT_EQ(keys[0], c.key);
      EXPECT_NE(keys[0], FirstKeyOf(key)) << "the key covers the update time";
    }
  }
}

TEST(IsGoneState, NamesTheStatesOfAVanishedObject) {
  for (const char* gone : {"deleted", "deleting", "terminated", "terminating", "removed"}) EXPECT_TRUE(IsGoneState(gone));
  // An empty state counts as alive, and "Deleted" fails the exact comparison.
  for (const char* alive : {"", "running", "active", "creating", "error", "Deleted"}) EXPECT_FALSE(IsGoneState(alive));
}

}  // namespace
}  // namespace velmoraclient
