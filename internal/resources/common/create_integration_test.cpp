// The create protocol against the fake platform over loopback HTTP, which
// keeps every answer under its Idempotency-Key as a platform does: the key
// each choice sends, the answer asked for again, the replay of a deleted
// object sent again under a fresh key, what a failed read-back leaves, and
// a replay of an object another create made: an error when another create
// of this process took it, taken only when it holds the plan otherwise.
// The calls are made with the HTTP client alone (the fake's IAM groups), so
// that this unit does not parse the generated client.
#include "internal/resources/common/create.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/http/http.h"
#include "internal/resources/common/over_http_test_support.h"
#include "internal/velmoraclient/headers.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/retry_transport.h"
#include "internal/velmoraclient/sent_keys.h"

namespace common {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr const char* kGroups = "/v1/iam/groups";

// The two records of the calls below, as a generated client shapes them.
struct group {
  std::string Id;
  std::string State;
  std::string Description;
  gen::Time CreatedAt;
};
struct groupAnswer {
  int status = 0;
  bool replayed = false;  // Idempotent-Replayed
  std::string Body;
  std::optional<group> JSON201;
  std::optional<group> JSON200;
  int StatusCode() const { return status; }
};

// What the protocol asks of a client view; with `keys`, the deterministic
// keys its creates hold, as a configured client's.
struct view {
  base::Error HTTPError(int status, std::string_view body) const {
    return velmoraclient::HTTPErrorFromBody(status, body);
  }
  velmoraclient::SentKeys* Keys() const { return keys.get(); }
  std::shared_ptr<velmoraclient::SentKeys> keys;
};

class CreateOverHTTP : public testing::FakePlatformTest {
 protected:
  // One call as the platform client makes it: the client-wide random key
  // first, then the call's own editor.
  base::Result<groupAnswer> Call(const std::string& method, const std::string& path,
                                 const gen::RequestEditorFn& editor, const std::string& body = "") const {
    base::http::Request req;
    req.method = method;
    req.url = fake_.BaseURL() + path;
    req.header.Set("Authorization", "Bearer tok");
    if (!body.empty()) {
      req.header.Set("Content-Type", "application/json");
      req.body = base::http::BytesBody(body);
    }
    for (const auto& edit : {velmoraclient::IdempotencyKeyEditor(), editor}) {
      if (auto ok = edit(base::Context::Background(), req); !ok) return std::unexpected(ok.error());
    }
    auto got = Sender().Do(req);
    if (!got) return std::unexpected(got.error());
    groupAnswer out{.status = got->status_code,
                    .replayed = got->header.Get("Idempotent-Replayed") == "true",
                    .Body = got->body};
    if (got->status_code != 200 && got->status_code != 201) return out;
    const testing::Json json = testing::Json::parse(got->body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return base::Fail("decode group: not a JSON object");
    group g{.Id = json.value("id", ""),
            .State = json.value("state", ""),
            .Description = json.value("description", ""),
            .CreatedAt = gen::ParseTime(json.value("createdAt", "")).value_or(gen::Time{})};
    (got->status_code == 201 ? out.JSON201 : out.JSON200) = g;
    return out;
  }

  // A create of a group named `name`, by default a name of its own, so that
  // no two calls collide; the key is the call's.
  // The HTTP client of the calls: with the view's keys, as a configured
  // client's, its attempts counted under up to three retries.
  base::http::Client Sender() const {
    if (!client_.keys) return base::http::Client({});
    auto curl = base::http::NewCurlTransport({});
    EXPECT_TRUE(curl) << curl.error().Text();
    return base::http::Client(
        {.transport = velmoraclient::NewRetryTransport(
             velmoraclient::CountingSends(*curl, client_.keys),
             {.MaxAttempts = 3, .BaseBackoff = std::chrono::milliseconds(1), .MaxBackoff = std::chrono::milliseconds(5)})});
  }

  CreatedObject<group> CreateGroup(const CreateCall& call, std::string name = "", std::string description = "") {
    if (name.empty()) name = "ops-" + std::to_string(++made_);
    std::string body = R"({"name":")" + name + R"(")";
    if (!description.empty()) body += R"(,"description":")" + description + R"(")";
    body += "}";
    const auto post = [&](const gen::RequestEditorFn& editor) { return Call("POST", kGroups, editor, body); };
    const auto get = [&](const std::string& id) {
      return Call("GET", std::string(kGroups) + "/" + id, velmoraclient::IdempotencyKeyEditor());
    };
    return CreateUnderKey(client_, &logger_, call, post, &groupAnswer::JSON201, ReadBackBy(client_, &group::Id, get));
  }

  std::vector<std::string> PostKeys() const { return testing::Keys(fake_, "POST", kGroups); }

  void FailNext(fakeapi::Fault::Action action, const std::string& method, int times = 1, int status = 0) {
    fakeapi::Fault fault;
    fault.action = action;
    fault.method = method;
    fault.path_prefix = kGroups;
    fault.times = times;
    if (status != 0) fault.status = status;
    fake_.AddFault(fault);
  }

  static CreateCall Keyed(KeyChoice keyed) {
    return {.what = "velmora_iam_group create",
            .key = {.scope = "velmora_iam_group/ops", .fingerprint = "ops"},
            .noun = "group",
            .keyed = keyed};
  }

  view client_;
  int made_ = 0;
  std::vector<std::string> lines_;
  tf::log::Logger logger_{tf::log::Level::kTrace, [this](std::string_view line) { lines_.emplace_back(line); }};
};

TEST_F(CreateOverHTTP, EachKeyChoiceSendsItsKeyAndReadsTheObjectBack) {
  const std::string deterministic = velmoraclient::DeterministicKey("velmora_iam_group/ops", "ops");
  for (const KeyChoice keyed : {KeyChoice::kDeterministic, KeyChoice::kOwnRandom, KeyChoice::kClientRandom}) {
    SCOPED_TRACE(static_cast<int>(keyed));
    fake_.ClearRequests();
    fake_.ClearIdempotencyRecords();
    CreatedObject<group> got = CreateGroup(Keyed(keyed));
    ASSERT_TRUE(got.object) << got.error;
    EXPECT_EQ(got.error, "");
    EXPECT_FALSE(got.gone);
    EXPECT_TRUE(testing::Live(fake_, kGroups).contains(got.object->Id));
    EXPECT_EQ(testing::Sent(fake_, "GET", got.object->Id).size(), 1u) << "read back once";
    const std::vector<std::string> keys = PostKeys();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].size(), 36u);
    EXPECT_EQ(keys[0] == deterministic, keyed == KeyChoice::kDeterministic) << keys[0];
    EXPECT_TRUE(lines_.empty());
    ASSERT_TRUE(fake_.Delete(std::string(kGroups) + "/" + got.object->Id));
  }
}

TEST_F(CreateOverHTTP, ACreateUnderTheInputsOfARequestSendsThatRequestsFirstKey) {
  const velmoraclient::IdempotentRequest request{
      .what = "velmora_iam_group create", .scope = "velmora_iam_group/ops", .fingerprint = "ops", .revision = {}};
  CreatedObject<group> got = CreateGroup({.what = request.what, .key = {.scope = request.scope, .fingerprint = request.fingerprint}, .noun = "group"});
  ASSERT_TRUE(got.object) << got.error;
  const std::vector<std::string> keys = PostKeys();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0], velmoraclient::FirstKeyOf(request));
}

TEST_F(CreateOverHTTP, AReplayNamingADeletedObjectIsSentAgainUnderAFreshKey) {
  CreatedObject<group> first = CreateGroup(Keyed(KeyChoice::kDeterministic));
  ASSERT_TRUE(first.object) << first.error;
  ASSERT_TRUE(fake_.Delete(std::string(kGroups) + "/" + first.object->Id));
  fake_.ClearRequests();

  CreatedObject<group> again = CreateGroup(Keyed(KeyChoice::kDeterministic));
  ASSERT_TRUE(again.object) << again.error;
  EXPECT_EQ(again.error, "");
  EXPECT_NE(again.object->Id, first.object->Id);
  EXPECT_TRUE(testing::Live(fake_, kGroups).contains(again.object->Id));
  const std::vector<std::string> keys = PostKeys();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0], velmoraclient::DeterministicKey("velmora_iam_group/ops", "ops"));
  EXPECT_NE(keys[1], keys[0]);
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_THAT(lines_[0], HasSubstr("velmora_iam_group create"));
  EXPECT_THAT(lines_[0], HasSubstr("velmora_iam_group/ops"));
}

// An answer that came but cannot be read is asked for again under the same
// key, which only a key of the create's own allows: the client's random key
// would make a second object.
TEST_F(CreateOverHTTP, AnUnreadableAnswerIsAskedForAgainUnderTheSameKeyOnly) {
  struct Case {
    KeyChoice keyed;
    std::size_t posts;
  };
  for (const Case& tc : {Case{KeyChoice::kDeterministic, 2}, Case{KeyChoice::kOwnRandom, 2},
                         Case{KeyChoice::kClientRandom, 1}}) {
    SCOPED_TRACE(static_cast<int>(tc.keyed));
    fake_.ClearRequests();
    fake_.ClearIdempotencyRecords();
    const std::size_t before = testing::Live(fake_, kGroups).size();
    FailNext(fakeapi::Fault::Action::kMalformedBody, "POST");
    CreatedObject<group> got = CreateGroup(Keyed(tc.keyed));
    fake_.ClearFaults();
    const std::vector<std::string> keys = PostKeys();
    ASSERT_EQ(keys.size(), tc.posts);
    EXPECT_EQ(keys.front(), keys.back());
    EXPECT_EQ(testing::Live(fake_, kGroups).size(), before + 1) << "one object made";
    EXPECT_EQ(got.object.has_value(), tc.posts == 2) << got.error;
    if (tc.posts == 1) {
      EXPECT_THAT(got.error, HasSubstr("decode group"));
    }
  }
}

TEST_F(CreateOverHTTP, AFailedReadBackKeepsTheCreatedObjectWithItsError) {
  struct Case {
    std::optional<std::string> settle_failed;
    std::string starts;
  };
  for (const Case& tc : {Case{std::nullopt, "read the group back after its create: "}, Case{"", "http 403"}}) {
    fake_.ClearIdempotencyRecords();
    FailNext(fakeapi::Fault::Action::kStatus, "GET", 1, 403);
    CreateCall call = Keyed(KeyChoice::kDeterministic);
    call.settle_failed = tc.settle_failed;
    CreatedObject<group> got = CreateGroup(call);
    fake_.ClearFaults();
    ASSERT_TRUE(got.object) << got.error;
    EXPECT_FALSE(got.gone);
    EXPECT_THAT(got.error, StartsWith(tc.starts));
    EXPECT_TRUE(testing::Live(fake_, kGroups).contains(got.object->Id));
  }
}

// The resend's answer stands: an object still gone after it is named by
// the call's text, or the default one, and is kept when the call tracks it.
TEST_F(CreateOverHTTP, AnObjectStillGoneAfterTheResendIsNamedInTheError) {
  struct Case {
    std::string gone;
    std::string want;  // "{id}" stands for the object's id
    GoneAnswer answer = GoneAnswer::kDropped;
  };
  for (const Case& tc : {Case{"", "the group the create answered with is gone: it reads as not found or deleted"},
                         Case{"group {id} is gone after its create", "group {id} is gone after its create"},
                         Case{"group {id} is gone after its create", "group {id} is gone after its create",
                              GoneAnswer::kTracked}}) {
    fake_.ClearIdempotencyRecords();
    CreateCall call = Keyed(KeyChoice::kDeterministic);
    call.gone = tc.gone;
    call.gone_answer = tc.answer;
    const std::string name = "gone-" + std::to_string(++made_);
    CreatedObject<group> first = CreateGroup(call, name);
    ASSERT_TRUE(first.object) << first.error;
    ASSERT_TRUE(fake_.Delete(std::string(kGroups) + "/" + first.object->Id));
    fake_.ClearRequests();
    // The replay names the deleted group, which reads 404; so does the group
    // the resend makes.
    FailNext(fakeapi::Fault::Action::kStatus, "GET", 2, 404);
    CreatedObject<group> got = CreateGroup(call, name);
    fake_.ClearFaults();
    EXPECT_TRUE(got.gone);
    EXPECT_EQ(PostKeys().size(), 2u);
    const std::vector<fakeapi::Request> reads = testing::Sent(fake_, "GET", "");
    ASSERT_EQ(reads.size(), 2u);
    const std::string resent_id = reads[1].path.substr(reads[1].path.rfind('/') + 1);
    std::string want = tc.want;
    if (auto at = want.find("{id}"); at != std::string::npos) want.replace(at, 4, resent_id);
    EXPECT_EQ(got.error, want);
    if (tc.answer == GoneAnswer::kTracked) {
      ASSERT_TRUE(got.object);
      EXPECT_EQ(got.object->Id, resent_id);
    } else {
      EXPECT_FALSE(got.object);
    }
  }
}

// A wait that read the object before it failed leaves that object, not the
// answer, with its error; one that read nothing leaves the answer.
TEST_F(CreateOverHTTP, AFailedWaitKeepsTheObjectItLastRead) {
  for (const bool read : {true, false}) {
    SCOPED_TRACE(read);
    fake_.ClearIdempotencyRecords();
    const std::string body = R"({"name":"waited-)" + std::to_string(++made_) + R"("})";
    const auto post = [&](const gen::RequestEditorFn& editor) { return Call("POST", kGroups, editor, body); };
    std::string answered;
    const auto wait = [&](const group& made) -> SettledSeen<group> {
      answered = made.State;
      SettledSeen<group> out{.settled = std::unexpected(base::Error("the group never settled")), .last_seen = {}};
      if (!read) return out;
      const std::string path = std::string(kGroups) + "/" + made.Id;
      testing::Json now = *fake_.Get(path);
      now["state"] = "pending";
      fake_.Put(path, now);
      auto got = Call("GET", path, velmoraclient::IdempotencyKeyEditor());
      if (got && got->JSON200) out.last_seen = got->JSON200;
      return out;
    };
    CreateCall call = Keyed(KeyChoice::kDeterministic);
    call.settle_failed = "";
    CreatedObject<group> got = CreateUnderKey(client_, &logger_, call, post, &groupAnswer::JSON201, wait);
    ASSERT_TRUE(got.object);
    EXPECT_FALSE(got.gone);
    EXPECT_EQ(got.error, "the group never settled");
    EXPECT_EQ(got.object->State, read ? "pending" : answered);
    EXPECT_NE(answered, "pending");
  }
}

// A withheld create's answer without its record is named by its status
// alone, but an error answer that holds a problem shows what the platform
// says is wrong and names the fields at fault, and nothing else of the body.
TEST_F(CreateOverHTTP, AWithheldAnswerIsNamedByItsStatusOrItsProblemAlone) {
  struct Case {
    const char* name;
    std::string body;
    std::string content_type;
    std::string error;
    std::vector<FieldProblem> fields;
  };
  const Case cases[] = {
      {"a body that names no problem", R"({"error":"secret-bearing"})", "application/json",
       "http 400: an answer without the group (not shown: it may hold a secret)", {}},
      {"a problem",
       R"({"code":"INVALID_ARGUMENT","title":"Bad Request","detail":"name must not be empty",)"
       R"("errors":[{"field":"name","message":"must not be empty"}],"details":{"echo":"s3cr3t"}})",
       "application/problem+json", "http 400: Bad Request: name must not be empty (name: must not be empty)",
       {{"name", "must not be empty"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake_.ClearFaults();
    fakeapi::Fault fault;
    fault.action = fakeapi::Fault::Action::kStatus;
    fault.status = 400;
    fault.method = "POST";
    fault.path_prefix = kGroups;
    fault.content_type = c.content_type;
    fault.body = c.body;
    fake_.AddFault(fault);
    CreateCall call = Keyed(KeyChoice::kDeterministic);
    call.body = AnswerBody::kWithheld;
    CreatedObject<group> got = CreateGroup(call);
    EXPECT_FALSE(got.object);
    EXPECT_EQ(got.error, c.error);
    EXPECT_EQ(got.fields, c.fields);
  }
}

TEST_F(CreateOverHTTP, AnAnswerWithoutItsRecordIsNamedByTheCallersFailureWhenGiven) {
  FailNext(fakeapi::Fault::Action::kStatus, "POST", 1, 409);
  const std::string body = R"({"name":"ops-named"})";
  std::vector<int> named;
  CreatedObject<group> got = CreateUnderKey(
      client_, &logger_, Keyed(KeyChoice::kDeterministic),
      [&](const gen::RequestEditorFn& editor) { return Call("POST", kGroups, editor, body); }, &groupAnswer::JSON201,
      kAsAnswered, [&](const groupAnswer& answer) {
        named.push_back(answer.StatusCode());
        return "refused with " + std::to_string(answer.StatusCode());
      });
  EXPECT_FALSE(got.object);
  EXPECT_EQ(got.error, "refused with 409");
  EXPECT_EQ(named, std::vector<int>{409});
  EXPECT_EQ(PostKeys().size(), 1u);
}

// A record the resource judges no longer alive is the replay of an earlier
// create's, as one that reads 404 is: the create goes once more under a
// fresh key. The judge takes the record, or the model and the record.
TEST_F(CreateOverHTTP, AnObjectTheJudgeFindsNoLongerAliveIsCreatedOnceMoreUnderAFreshKey) {
  const std::string body = R"({"name":"judged"})";
  const auto post = [&](const gen::RequestEditorFn& editor) { return Call("POST", kGroups, editor, body); };
  const auto get = [&](const std::string& id) {
    return Call("GET", std::string(kGroups) + "/" + id, velmoraclient::IdempotencyKeyEditor());
  };
  const auto unretired = [](const group& now) { return now.State != "retired"; };
  const int no_model = 0;  // the judge takes the record alone
  const auto create = [&] {
    return CreateUnderKey(client_, &logger_, Keyed(KeyChoice::kDeterministic), post, &groupAnswer::JSON201,
                          ReadBackAlive(client_, &group::Id, get, unretired, no_model));
  };
  CreatedObject<group> first = create();
  ASSERT_TRUE(first.object) << first.error;
  const std::string path = std::string(kGroups) + "/" + first.object->Id;
  testing::Json now = *fake_.Get(path);
  // Renamed, the retired group leaves its name to the group the resend makes.
  now["state"] = "retired";
  now["name"] = "judged-retired";
  fake_.Put(path, now);
  fake_.ClearRequests();

  CreatedObject<group> again = create();
  ASSERT_TRUE(again.object) << again.error;
  EXPECT_EQ(again.error, "");
  EXPECT_FALSE(again.gone);
  EXPECT_NE(again.object->Id, first.object->Id);
  const std::vector<std::string> keys = PostKeys();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0], velmoraclient::DeterministicKey("velmora_iam_group/ops", "ops"));
  EXPECT_NE(keys[1], keys[0]);
  EXPECT_EQ(testing::Sent(fake_, "GET", "").size(), 2u) << "each answer read back once";
}

TEST_F(CreateOverHTTP, AJudgeOfTheModelIsGivenTheModelTheCreateWasMadeFrom) {
  struct wanted {
    bool alive = false;
  };
  struct Case {
    bool alive;
    std::size_t posts;
  };
  for (const Case& tc : {Case{true, 1}, Case{false, 2}}) {
    SCOPED_TRACE(tc.alive);
    fake_.ClearRequests();
    fake_.ClearIdempotencyRecords();
    const std::string body = R"({"name":"modelled-)" + std::to_string(++made_) + R"("})";
    const auto post = [&](const gen::RequestEditorFn& editor) { return Call("POST", kGroups, editor, body); };
    const auto get = [&](const std::string& id) {
      return Call("GET", std::string(kGroups) + "/" + id, velmoraclient::IdempotencyKeyEditor());
    };
    const wanted model{.alive = tc.alive};
    const auto judge = [](const wanted& m, const group&) { return m.alive; };
    CreatedObject<group> got = CreateUnderKey(client_, &logger_, Keyed(KeyChoice::kDeterministic), post,
                                              &groupAnswer::JSON201,
                                              ReadBackAlive(client_, &group::Id, get, judge, model));
    // A group the judge refuses is sent once more under a fresh key, which
    // the platform refuses in turn: the group the replay named holds the name.
    EXPECT_EQ(PostKeys().size(), tc.posts);
    EXPECT_EQ(got.object.has_value(), tc.alive) << got.error;
    if (!tc.alive) {
      EXPECT_THAT(got.error, HasSubstr("409"));
    }
  }
}

// Another resource of this process took the object its key names: the
// second create is an error that names it, with nothing to track; a create
// of its own asked for again, or resent by the transport after a lost
// answer, takes its own object as it comes.
TEST_F(CreateOverHTTP, AReplayOfWhatAnotherCreateOfThisProcessTookIsAnError) {
  client_.keys = std::make_shared<velmoraclient::SentKeys>();
  CreatedObject<group> first = CreateGroup(Keyed(KeyChoice::kDeterministic), "ops");
  ASSERT_TRUE(first.object) << first.error;
  EXPECT_FALSE(first.replayed);

  CreatedObject<group> second = CreateGroup(Keyed(KeyChoice::kDeterministic), "ops");
  EXPECT_FALSE(second.object);
  EXPECT_TRUE(second.taken);
  EXPECT_THAT(second.error, HasSubstr("another resource of this configuration already created group " +
                                      first.object->Id));
  EXPECT_THAT(second.error, HasSubstr("give each resource a distinct name"));
  EXPECT_EQ(testing::Live(fake_, kGroups).size(), 1u);

  for (const fakeapi::Fault::Action lost : {fakeapi::Fault::Action::kMalformedBody,
                                            fakeapi::Fault::Action::kDropAnswer}) {
    SCOPED_TRACE(static_cast<int>(lost));
    fake_.ClearRequests();
    CreateCall call = Keyed(KeyChoice::kDeterministic);
    call.key.fingerprint = "own-" + std::to_string(static_cast<int>(lost));
    FailNext(lost, "POST");
    CreatedObject<group> own = CreateGroup(call);
    fake_.ClearFaults();
    ASSERT_TRUE(own.object) << own.error;
    EXPECT_EQ(own.error, "");
    EXPECT_FALSE(own.replayed) << "its own answer, replayed";
    EXPECT_EQ(PostKeys().size(), 2u);
  }
}

// A replay of an answer this create never asked for (another provider
// process's create under the same key) is kept as replayed, with its id and
// when it was made; it is taken, with a warning, only when the copy holds
// every planned value, and is otherwise an error naming it and its import.
TEST_F(CreateOverHTTP, AReplayThisCreateDidNotAskForIsTakenOnlyWhenItHoldsThePlan) {
  client_.keys = std::make_shared<velmoraclient::SentKeys>();
  CreatedObject<group> theirs = CreateGroup(Keyed(KeyChoice::kDeterministic), "ops", "theirs");
  ASSERT_TRUE(theirs.object) << theirs.error;
  client_.keys = std::make_shared<velmoraclient::SentKeys>();  // another process
  CreatedObject<group> got = CreateGroup(Keyed(KeyChoice::kDeterministic), "ops", "ours");
  ASSERT_TRUE(got.object) << got.error;
  ASSERT_TRUE(got.replayed);
  EXPECT_EQ(got.object->Id, theirs.object->Id);
  EXPECT_EQ(got.replayed->id, theirs.object->Id);
  EXPECT_EQ(got.replayed->made_at, gen::FormatTime(theirs.object->CreatedAt));
  EXPECT_FALSE(got.replayed->made_at.empty());

  using tf::tftypes::Type;
  using tf::tftypes::Value;
  const Type type = Type::Object({{"project_id", Type::String()}, {"id", Type::String()},
                                  {"name", Type::String()}, {"description", Type::String()}});
  const auto model = [&](const std::string& description, const Value& id) {
    return Value::Object(type, {{"project_id", Value::String("p-1")}, {"id", id}, {"name", Value::String("ops")},
                                {"description", Value::String(description)}});
  };
  const Value copy = model(got.object->Description, Value::String(got.object->Id));
  const ImportForm form{.type = "velmora_iam_group", .parts = {}};
  struct Case {
    std::string planned;
    bool taken;
    std::string says;
  };
  for (const Case& tc :
       {Case{"theirs", true, "group " + got.object->Id + " (made at " + got.replayed->made_at + ")"},
        Case{"ours", false, "terraform import velmora_iam_group.<name> p-1/" + got.object->Id}}) {
    SCOPED_TRACE(tc.planned);
    tf::diag::Diagnostics diags;
    EXPECT_EQ(create_internal::TakesReplayed(model(tc.planned, Value::Unknown(Type::String())), copy,
                                             *got.replayed, form, "Create group", diags),
              tc.taken);
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_EQ(diags[0].severity, tc.taken ? tf::diag::Severity::kWarning : tf::diag::Severity::kError);
    EXPECT_THAT(diags[0].detail, HasSubstr(tc.says));
    if (!tc.taken) {
      EXPECT_EQ(diags[0].summary, "Create group");
      EXPECT_THAT(diags[0].detail, HasSubstr("what this configuration sets for description"));
    } else {
      EXPECT_THAT(diags[0].detail, HasSubstr("terraform state rm velmora_iam_group.<name>"));
    }
  }
}

}  // namespace
}  // namespace common
