// The create of a resource, in one place: the call sent under its key, an
// answer that came but cannot be read asked for once more under the same
// key, the read-back or wait of the object the answer names, the create sent
// once more under a fresh key when that object is gone (the answer was a
// replay of an earlier create's: velmoraclient/replay.h says why), and the
// state written with the error when a step after the create failed, so that
// Terraform keeps the object and taints it.
//
//   const gen::IamGroupCreateRequest body = buildGroupCreateBody(model);
//   common::CreatedObject<gen::IamGroup> got = common::CreateUnderKey(
//       *client, logger_,
//       {.what = "velmora_iam_group create", .key = groupIdempotency(model), .noun = "group"},
//       [&](const gen::RequestEditorFn& editor) {
//         return client->identity->CreateGroupWithResponse(ctx, body, {editor});
//       },
//       &gen::CreateGroupResponse::JSON201,
//       common::ReadBackBy(*client, &gen::IamGroup::Id, [&](const std::string& id) {
//         return client->identity->GetGroupWithResponse(ctx, id);
//       }));
//   common::WriteCreated(ctx, resp, "Create group", model, got, applyAPI);
//
// Generic over the client view: `client` needs only
// HTTPError(status, body) -> base::Error. Header only; nothing is kept
// between calls, and everything is safe for concurrent use.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_CREATE_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_CREATE_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "api/gen/runtime.h"
#include "api/gen/types.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/diag/diagnostics.h"
#include "framework/log/logger.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/idempotency_inputs.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/problem_answer.h"
#include "internal/resources/common/sync_model.h"
#include "internal/velmoraclient/replay.h"
#include "internal/velmoraclient/replay_create.h"
#include "internal/velmoraclient/sent_keys.h"

namespace common {

// An object a create's answer named by a replay of an earlier create's:
// the object's noun ("volume"), its id ("" when the record has none) and
// when it was made (RFC 3339; "" when the record does not say).
struct ReplayedObject {
  std::string noun;
  std::string id;
  std::string made_at;
};

// What one create came to.
//   object set, error empty: the object as its read-back or wait ended;
//   object set, error set:   the create made it and a later step failed (the
//                            object is the create's answer, or what a
//                            failed wait last read: SettledSeen): it goes
//                            into state with the error;
//   object empty:            nothing to track; `gone` when the answer named
//                            an object that reads 404 or a gone state.
//   gone with an object:     the call keeps such an answer (GoneAnswer::
//                            kTracked): the object is the answer's record.
//   taken:                   no object: the answer named one another
//                            resource of this process took under the key;
//                            nothing is tracked, whatever a later step
//                            would keep.
//   replayed:                the object came in the platform's replay
//                            (`Idempotent-Replayed`) of an answer to a
//                            request this create did not send: an earlier
//                            create's under the same key, this
//                            configuration's after a lost answer or
//                            another's. WriteCreated takes it only when it
//                            holds every planned value.
//   fields:                  the request fields an error answer's problem
//                            names (ReadProblem), at whose attributes
//                            WriteCreated puts the error.
template <typename T>
struct CreatedObject {
  std::optional<T> object;
  bool gone = false;
  std::string error;
  std::optional<ReplayedObject> replayed;
  bool taken = false;
  std::vector<FieldProblem> fields;
  // A digest of the body of the answer under the create's key, which the
  // platform's replay repeats byte for byte (0 without one).
  std::size_t answered = 0;
};

// What a read-back or wait of a created object gives: the object as it
// stands, nullopt when it is gone, or the error that ended it.
template <typename T>
using Settled = base::Result<std::optional<T>>;

// What a settle step that waits may give instead of Settled<T>: `settled`,
// as a settle step's, and `last_seen`, the object as the wait last read it.
// When the wait fails, that object, not the create's answer, is the one
// kept with the error, so that the state holds what the platform last
// showed (a state reason the answer did not carry yet).
template <typename T>
struct SettledSeen {
  Settled<T> settled;
  std::optional<T> last_seen;
};

// Which idempotency key a create carries.
enum class KeyChoice {
  // DeterministicKey of `key`: an unreadable answer is asked for again under
  // it, and an answer naming a gone object is sent again under a fresh key.
  kDeterministic,
  // A random key of the create's own, the same for the call asked again
  // after an unreadable answer; no answer can be a stale replay.
  kOwnRandom,
  // The client's random key, a new one per request: the answer is taken as
  // it comes, since asking again would make a second object.
  kClientRandom,
};

// What becomes of an object the platform answered with that reads as gone
// when it is settled (after the resend, under the deterministic key).
enum class GoneAnswer {
  // Nothing is tracked: the create fails with the gone text.
  kDropped,
  // The answer's record is kept with the gone text as the error, so that
  // the state holds the object the platform said it made (Terraform taints
  // it, and the next refresh drops it if it stays gone).
  kTracked,
};

// Whether the body of an answer without its record may be quoted: a create
// whose answer carries a secret made once (a key's private half) withholds
// it, and names the answer by its status alone, or, for an error answer that
// holds a problem, by the problem's title, detail and field errors
// (ProblemText): what the platform says is wrong, never the rest of the body.
enum class AnswerBody { kQuoted, kWithheld };

// The fixed inputs of one create.
struct CreateCall {
  // Names the request in the log ("velmora_iam_group create"); never holds
  // an input's value.
  std::string what;
  // The scope and fingerprint of its deterministic key.
  IdempotencyInputs key;
  // Names the object in errors ("group").
  std::string noun;
  KeyChoice keyed = KeyChoice::kDeterministic;
  // The status whose answer holds the record; 0: any 2xx. Such an answer
  // without its record came but cannot be read.
  int status = 0;
  // The error of an object that is still gone after the resend, "{id}"
  // standing for its id; empty: "the <noun> the create answered with is
  // gone: it reads as not found or deleted".
  std::string gone;
  // Put before the error of a read-back or wait that failed; nullopt:
  // "read the <noun> back after its create: ".
  std::optional<std::string> settle_failed;
  AnswerBody body = AnswerBody::kQuoted;
  GoneAnswer gone_answer = GoneAnswer::kDropped;
};

// The call of an asynchronous object's create named `what`: under its
// deterministic key `key`, answered 202 with the object and settled by a
// wait. A wait that failed gives its error as it is; an object still gone
// after the resend stays tracked, with "<noun> <id> is gone after its
// create".
inline CreateCall AwaitedCreateCall(std::string what, IdempotencyInputs key, const std::string& noun) {
  return {.what = std::move(what),
          .key = std::move(key),
          .noun = noun,
          .status = 202,
          .gone = noun + " {id} is gone after its create",
          .settle_failed = std::string(),
          .gone_answer = GoneAnswer::kTracked};
}

namespace create_internal {

std::string GoneText(const CreateCall& call, std::string_view id);
std::string SettleFailedText(const CreateCall& call, const base::Error& error);
std::string WithheldText(const CreateCall& call, int status, std::string_view body);
gen::RequestEditorFn ClientKeyEditor();

// The outcome of a settle step, either form; a failed wait that read the
// object leaves that object in `object`.
template <typename T>
Settled<T> Outcome(Settled<T> now, std::optional<T>&) {
  return now;
}
template <typename T>
Settled<T> Outcome(SettledSeen<T> seen, std::optional<T>& object) {
  if (!seen.settled && seen.last_seen) object = std::move(seen.last_seen);
  return std::move(seen.settled);
}

// An answer without its record named as `call.body` says: its status and
// body as the client's HTTPError, or its status alone.
template <typename Client>
auto ByBody(const Client& client, const CreateCall& call) {
  return [&client, &call](const auto& got) -> std::string {
    return call.body == AnswerBody::kQuoted ? client.HTTPError(got.StatusCode(), got.Body).Text()
                                            : WithheldText(call, got.StatusCode(), got.Body);
  };
}

template <typename T>
std::string IdOf(const T& record) {
  if constexpr (requires { std::string_view(record.Id); }) {
    return std::string(record.Id);
  } else if constexpr (requires { std::string_view(record.AccessKeyId); }) {
    return std::string(record.AccessKeyId);
  } else if constexpr (requires { std::string_view(record.BucketId); }) {
    return std::string(record.BucketId);
  } else {
    return std::string();
  }
}

// When `record` was made, as its createdAt says; "" when it has none.
template <typename T>
std::string MadeAtOf(const T& record) {
  if constexpr (requires { gen::FormatTime(record.CreatedAt); }) {
    return gen::FormatTime(record.CreatedAt);
  } else if constexpr (requires { gen::FormatTime(*record.CreatedAt); }) {
    return record.CreatedAt ? gen::FormatTime(*record.CreatedAt) : std::string();
  } else {
    return std::string();
  }
}

// True when the platform says `answer` is the replay of an answer it gave
// before to the same Idempotency-Key.
bool ReplayedHeader(const gen::ResponseRecord& answer);
template <typename Response>
bool Replayed(const Response& answer) {
  if constexpr (std::is_base_of_v<gen::ResponseRecord, Response>) {
    return ReplayedHeader(answer);
  } else if constexpr (requires { answer.replayed; }) {
    return answer.replayed;
  } else {
    return false;
  }
}

// The error of a create whose key another resource of this process already
// took `earlier` under.
std::string TakenText(const CreateCall& call, const std::string& earlier);

// The hold on `key` of `client`'s SentKeys; an empty hold without them.
template <typename Client>
velmoraclient::SentKeys::Hold HoldOf(const Client& client, std::string key) {
  if constexpr (requires { client.Keys(); }) {
    if (velmoraclient::SentKeys* keys = client.Keys(); keys != nullptr) return keys->HoldKey(std::move(key));
  }
  return {};
}

// What a replay the first answer under a deterministic key held comes to:
// the answer another create of this process took under the key (the same
// body: the platform replays it byte for byte) is this create's error, with
// nothing to track; the answer to this create's own earlier attempt (asked
// for again, resent by the transport after a lost answer) stands as it is;
// any other is kept as replayed, for WriteCreated to judge.
template <typename Record>
void JudgeReplay(const CreateCall& call, velmoraclient::SentKeys::Hold& hold, CreatedObject<Record>& got) {
  if (!got.object || got.gone) return;
  const std::string id = IdOf(*got.object);
  if (got.replayed) {
    if (const auto earlier = hold.Earlier(); earlier && earlier->answer == got.answered) {
      got.error = TakenText(call, earlier->id.empty() ? id : earlier->id);
      got.object.reset();
      got.replayed.reset();
      got.taken = true;
      return;
    }
    if (hold.SentAgain()) got.replayed.reset();
  }
  hold.Took({.id = id, .answer = got.answered});
}

}  // namespace create_internal

// True when `record` has a `State` (a text or an enumeration over text) for
// which velmoraclient::IsGoneState holds; false for records without one.
template <typename T>
bool InGoneState(const T& record) {
  if constexpr (requires { std::string_view(record.State); }) {
    return velmoraclient::IsGoneState(record.State);
  } else if constexpr (requires { std::string_view(record.State.Value()); }) {
    return velmoraclient::IsGoneState(record.State.Value());
  } else {
    return false;
  }
}

// One create under the editor it is given (what CreateUnderKey sends each
// time): `post(editor)` (base::Result<Response>, whose `typed` member holds
// the record), asked for once more with the same editor when the answer came
// but cannot be read (velmoraclient::UnreadableAnswer, or a `call.status`
// answer without its record) unless the key is the client's; then
// `settle(record)` (Settled<Record>, or SettledSeen<Record>: the read-back
// or wait). An answer without its record is named by `failure(answer)` (a
// std::string): the resource's own, for an answer only it knows how to show
// (which of its bodies may hold a secret), or ByBody's.
template <typename Client, typename Record, typename Response, typename Post, typename Settle, typename Failure>
  requires std::is_invocable_r_v<std::string, Failure&, const Response&>
CreatedObject<Record> CreateOnce(const Client&, const CreateCall& call, const gen::RequestEditorFn& editor,
                                 Post&& post, std::optional<Record> Response::*typed, Settle&& settle,
                                 Failure&& failure) {
  CreatedObject<Record> out;
  const auto send = [&]() -> base::Result<Response> { return post(editor); };
  base::Result<Response> answer =
      call.keyed == KeyChoice::kClientRandom
          ? send()
          : velmoraclient::SendReadable(send, [&](const Response& got) {
              const int status = got.StatusCode();
              return (call.status == 0 ? status >= 200 && status < 300 : status == call.status) && !(got.*typed);
            });
  if (!answer) {
    out.error = answer.error().Text();
    return out;
  }
  if (!((*answer).*typed)) {
    out.error = failure(static_cast<const Response&>(*answer));
    if (auto problem = ReadProblem((*answer).StatusCode(), (*answer).Body)) out.fields = std::move(problem->fields);
    return out;
  }
  out.object = std::move(*((*answer).*typed));
  out.answered = std::hash<std::string_view>{}((*answer).Body);
  if (create_internal::Replayed(static_cast<const Response&>(*answer))) {
    out.replayed = ReplayedObject{.noun = call.noun,
                                  .id = create_internal::IdOf(*out.object),
                                  .made_at = create_internal::MadeAtOf(*out.object)};
  }
  Settled<Record> now =
      create_internal::Outcome<Record>(settle(static_cast<const Record&>(*out.object)), out.object);
  if (!now) {
    out.error = create_internal::SettleFailedText(call, now.error());
  } else if (!*now) {
    out.gone = true;
    out.error = create_internal::GoneText(call, create_internal::IdOf(*out.object));
    if (call.gone_answer == GoneAnswer::kDropped) out.object.reset();
  } else {
    out.object = std::move(**now);
  }
  return out;
}

// The create of `call`: CreateOnce under the key `call.keyed` chooses; with
// the deterministic key, when the object its answer names is gone, logs the
// resend at WARN (`logger` may be null) and sends once more under a fresh
// random key, giving what that gives. `failure`, when given, names an answer
// without its record, as for CreateOnce.
template <typename Client, typename Record, typename Response, typename Post, typename Settle, typename Failure>
  requires std::is_invocable_r_v<std::string, Failure&, const Response&>
CreatedObject<Record> CreateUnderKey(const Client& client, const tf::log::Logger* logger, const CreateCall& call,
                                     Post&& post, std::optional<Record> Response::*typed, Settle&& settle,
                                     Failure&& failure) {
  const auto once = [&](const gen::RequestEditorFn& editor) {
    return CreateOnce(client, call, editor, post, typed, settle, failure);
  };
  // A replay under a key of this create's own answers its own earlier
  // attempt.
  const auto own = [](CreatedObject<Record> got) {
    got.replayed.reset();
    return got;
  };
  switch (call.keyed) {
    case KeyChoice::kClientRandom:
      return own(once(create_internal::ClientKeyEditor()));
    case KeyChoice::kOwnRandom:
      return own(once(velmoraclient::FreshKeyEditor()));
    case KeyChoice::kDeterministic:
      break;
  }
  const velmoraclient::IdempotentRequest request{
      .what = call.what, .scope = call.key.scope, .fingerprint = call.key.fingerprint, .revision = {}};
  velmoraclient::SentKeys::Hold hold = create_internal::HoldOf(client, velmoraclient::FirstKeyOf(request));
  int sends = 0;
  CreatedObject<Record> got = velmoraclient::SendIdempotent(
      request, logger,
      [&](const gen::RequestEditorFn& editor) {
        ++sends;
        return once(editor);
      },
      [](const CreatedObject<Record>& first) {
        return first.gone ? velmoraclient::Answer::kStale : velmoraclient::Answer::kFresh;
      });
  // Sent again under a fresh key: the answer is that key's own.
  if (sends > 1) return own(std::move(got));
  create_internal::JudgeReplay(call, hold, got);
  return got;
}
template <typename Client, typename Record, typename Response, typename Post, typename Settle>
CreatedObject<Record> CreateUnderKey(const Client& client, const tf::log::Logger* logger, const CreateCall& call,
                                     Post&& post, std::optional<Record> Response::*typed, Settle&& settle) {
  return CreateUnderKey(client, logger, call, post, typed, settle, create_internal::ByBody(client, call));
}

// The object as the answer of a Get call `got` shows it: nullopt (gone) on
// 404 or when `live(record)` is false, the JSON200 record otherwise; the
// error of a call that failed or of another answer.
template <typename Client, typename GetResponse, typename Live>
auto LiveRecord(const Client& client, base::Result<GetResponse> got, Live&& live)
    -> Settled<typename decltype(GetResponse::JSON200)::value_type> {
  using T = typename decltype(GetResponse::JSON200)::value_type;
  if (!got) return std::unexpected(std::move(got.error()));
  if (got->StatusCode() == 404) return std::optional<T>();
  if (!got->JSON200) return std::unexpected(client.HTTPError(got->StatusCode(), got->Body));
  if (!live(static_cast<const T&>(*got->JSON200))) return std::optional<T>();
  return std::move(got->JSON200);
}

// The settle step of a create whose object the Get call `get(record.*id)`
// reads back: gone on 404 or in a gone state (InGoneState), else the record
// as read. `client` and what `get` refers to must outlive the step.
template <typename Client, typename Record, typename Get>
auto ReadBackBy(const Client& client, std::string Record::*id, Get get) {
  return [&client, id, read = std::move(get)](const Record& made) -> Settled<Record> {
    return LiveRecord(client, read(static_cast<const std::string&>(made.*id)),
                      [](const Record& now) { return !InGoneState(now); });
  };
}

// The settle step of a create whose object the Get call `get(record.*id)`
// reads back and the resource judges still alive: gone on 404 or when
// `alive` does not hold of the record as read (a secret scheduled for
// deletion, a version that lost the stage it was put under: the answer of
// an earlier create, replayed under the same key), else that record.
// `alive` is a judge of the record (`bool(const Record&)`) or of the model
// the create was made from and the record (`bool(const Model&, const
// Record&)`). `client`, `model` and what `get` refers to must outlive the
// step.
template <typename Client, typename Record, typename Get, typename Alive, typename Model>
auto ReadBackAlive(const Client& client, std::string Record::*id, Get get, Alive alive, const Model& model) {
  return [&client, &model, id, read = std::move(get), judge = std::move(alive)](const Record& made) -> Settled<Record> {
    return LiveRecord(client, read(static_cast<const std::string&>(made.*id)), [&](const Record& now) -> bool {
      if constexpr (std::is_invocable_r_v<bool, const Alive&, const Model&, const Record&>) {
        return judge(model, now);
      } else {
        return judge(now);
      }
    });
  };
}

// A settle step that only judges: the create's answer stands when `settle`
// finds the object, and `settle`'s gone or error otherwise. For a read that
// lacks what the answer carries (a secret shown once) or that the resource
// does not keep.
template <typename Settle>
auto KeepingTheAnswer(Settle settle) {
  return [judge = std::move(settle)]<typename Record>(const Record& made) -> Settled<Record> {
    Settled<Record> now = judge(made);
    if (!now || !*now) return now;
    return std::optional<Record>(made);
  };
}

// What a create whose call answers no record made (an edge added between
// two objects): an empty `Record` for any answer below 300, which the copy
// of the created object reads while the model holds all it states; a call
// error or an answer from 300 up is the create's error.
template <typename Record, typename Client, typename Answer>
CreatedObject<Record> CreatedWithoutRecord(const Client& client, const base::Result<Answer>& answer) {
  CreatedObject<Record> out;
  if (!answer) {
    out.error = answer.error().Text();
  } else if (answer->StatusCode() >= 300) {
    out.error = client.HTTPError(answer->StatusCode(), answer->Body).Text();
  } else {
    out.object = Record{};
  }
  return out;
}

// The settle step of a create whose answer is the object as it stands.
inline constexpr auto kAsAnswered = []<typename Record>(const Record& made) -> Settled<Record> {
  return std::optional<Record>(made);
};

// How a resource's import names an object, for the import command an error
// shows: the resource's type ("velmora_volume") and the attributes whose
// values, joined by "/", are its import identifier; with none, the object's
// id after its project ("<project_id>/<id>", the id alone when the state
// has no project).
struct ImportForm {
  std::string type;
  std::vector<std::string> parts;
};

namespace create_internal {

// TakesReplayed below over the plan and the copy as state values: `got`
// must hold every value `planned` knows, nulls too, as the CLI checks a
// create's result.
bool TakesReplayed(const tf::tftypes::Value& planned, const tf::tftypes::Value& got, const ReplayedObject& replayed,
                   const ImportForm& form, const std::string& summary, tf::diag::Diagnostics& diags);

}  // namespace create_internal

// Whether a create may keep what `got` made: true when it came in no
// replay of an earlier create's answer (CreatedObject::replayed), or when
// `synced`, the model as the object's copy made it, holds every value the
// plan `planned` knows, with a warning naming the object; false with
// `summary`'s error naming the object, what it does not hold and the import
// command of `form` (and nothing should be written then). `state` lends its
// schema.
template <typename Model, typename Record>
bool TakesReplayed(const tf::tfsdk::State& state, const Model& planned, const Model& synced,
                   const CreatedObject<Record>& got, const ImportForm& form, const std::string& summary,
                   tf::diag::Diagnostics& diags) {
  if (!got.replayed) return true;
  tf::tfsdk::State want = state;
  tf::tfsdk::State have = state;
  diags.Append(want.Set(planned));
  diags.Append(have.Set(synced));
  return !diags.HasError() &&
         create_internal::TakesReplayed(want.Raw(), have.Raw(), *got.replayed, form, summary, diags);
}

// Writes what a create made. No object: `summary` with the error, at the
// attributes its problem's fields name (AddAnswerError), and no state. An
// object: `sync` copies it into `model` (SyncModel's forms); an object that
// came in a replay of an earlier create's answer is kept only when
// TakesReplayed holds (with `form`), else nothing is written. When a later
// step failed (`got.error`) or sync added an error, `summary` with the error,
// and every unknown of the model made null; then the model is the state, so
// that an object that exists is tracked whatever went wrong.
// True when the object was made and written with no error: the caller may
// go on with steps of its own (and write the state again). A step of the
// resource's own gives its state and diagnostics, a create step its
// response.
template <typename Model, typename Record, typename Sync>
bool WriteCreated(const base::Context& ctx, tf::tfsdk::State& state, tf::diag::Diagnostics& diags,
                  const std::string& summary, Model& model, const CreatedObject<Record>& got, Sync&& sync,
                  const ImportForm& form = {}) {
  if (!got.object) {
    AddAnswerError(state.Schema(), diags, summary, got.error, got.fields);
    return false;
  }
  std::optional<Model> planned;
  if (got.replayed) planned = model;
  SyncModel(ctx, sync, model, *got.object, diags);
  // An object it cannot judge is not this resource's to keep either.
  if (planned && (diags.HasError() || !TakesReplayed(state, *planned, model, got, form, summary, diags))) {
    return false;
  }
  if (!got.error.empty()) diags.AddError(summary, got.error);
  if (diags.HasError()) NullUnknowns(model);
  diags.Append(state.Set(model));
  return !diags.HasError();
}
template <typename Model, typename Record, typename Sync>
bool WriteCreated(const base::Context& ctx, tf::resource::CreateResponse& resp, const std::string& summary,
                  Model& model, const CreatedObject<Record>& got, Sync&& sync, const ImportForm& form = {}) {
  return WriteCreated(ctx, resp.state, resp.diagnostics, summary, model, got, std::forward<Sync>(sync), form);
}

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_CREATE_H_
