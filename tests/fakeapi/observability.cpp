// Log groups, alarms, dashboards and notification channels. Objects live in
// the object store under /v1/projects/{p}/observability/<collection>/<id>.
// Like the platform, the fake keeps no empty description or tag map, writes
// free JSON bodies back in its own member order, keeps alarm actions sorted,
// and answers every header value of a channel's configuration as "REDACTED".
#include "tests/fakeapi/observability.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/fakeapi/area_support.h"
#include "tests/fakeapi/replay_log.h"

namespace fakeapi {
namespace {

// Serves create, read, update and delete for four kinds of object with one set of handlers.
// InstallKind binds each route to a Kind, and the handlers branch on which constant they were
// given, the last branch being notification channels. Create and Update read the body through
// Fields, build the whole object in memory and write the store only when no error was recorded.
// Answers that carry an object go through Shown first, so the store keeps what was sent and only
// the answer is masked.
struct ObservabilityContext {
  explicit ObservabilityContext(ObjectStore& store) : store(store) {}
  ObjectStore& store;
  std::mutex mu;  // held by every observability handler for its whole run (GuardWith)
  ReplayLog replays;
};
using ObservabilityShared = std::shared_ptr<ObservabilityContext>;

constexpr const char* kCaller = "user:fake";

// One kind of object: its collection, its identifier prefix and the words of
// its error texts.
struct Kind {
  const char* collection;
  const char* prefix;
  const char* what;
};
// These constants are told apart by address, so they must be passed by reference or pointer. A
// copy of a Kind would fall into the channel branch of Create and Update, yet Shown would not take
// it for a channel and would leave its headers unmasked.
constexpr Kind kLogGroups{"log-groups", "lg-", "log group"};
constexpr Kind kAlarms{"alarms", "al-", "alarm"};
constexpr Kind kDashboards{"dashboards", "db-", "dashboard"};
constexpr Kind kChannels{"notification-channels", "nc-", "notification channel"};

// An alarm's state changed two hours east of UTC, as the evaluator writes it.
constexpr const char* kStateUpdatedAt = "2026-03-01T12:30:00+02:00";

// The collection is the request's normalized path, which holds the project, so a name must be
// unique only within one project and one kind.
bool NameTaken(const ObservabilityContext& ctx, const std::string& collection, const std::string& name) {
  return !ctx.store.FindBy(collection, "name", name).empty();
}

// Sets or drops the members the platform keeps only when not empty.
void SetUnlessEmpty(Json& object, const char* key, const std::optional<std::string>& value) {
  // Absent and empty differ: {} keeps a stored description, {"description": ""} removes it.
  if (!value) return;
  if (value->empty()) {
    object.erase(key);
  } else {
    object[key] = *value;
  }
}
void SetUnlessEmpty(Json& object, const char* key, const std::optional<Json>& value) {
  if (!value) return;
  if (value->empty()) {
    object.erase(key);
  } else {
    object[key] = *value;
  }
}

// A channel as the API shows it: the values of its configuration's headers
// hidden.
Json Shown(const Kind& kind, Json object) {
  if (&kind != &kChannels) return object;
  // The object was passed by value, so masking it leaves the stored channel as it was. The type
  // checks are needed because a config may be null and its headers may be missing.
  if (auto config = object.find("config"); config != object.end() && config->is_object()) {
    if (auto headers = config->find("headers"); headers != config->end() && headers->is_object()) {
      for (auto& [name, value] : headers->items()) {
        if (value.is_string()) value = "REDACTED";
      }
    }
  }
  return object;
}

// A free JSON body member: an object or null, else an error on `f`.
std::optional<Json> FreeObject(const Json& body, const char* key, Fields& f, bool required) {
  auto it = body.find(key);
  if (it == body.end()) {
    if (required) f.Fail(key, "is required");
    return std::nullopt;
  }
  if (!it->is_object() && !it->is_null()) {
    f.Fail(key, "must be an object");
    return std::nullopt;
  }
  // A null is returned as a value, unlike an absent member: on update, null overwrites what is
  // stored while leaving the member out keeps it.
  return *it;
}

// The members every kind takes on create and update alike.
void ApplyCommon(Json& object, Fields& f) {
  // Unlike the two members below, an empty display name is stored as it is.
  if (auto display = f.String("displayName")) object["displayName"] = *display;
  SetUnlessEmpty(object, "description", f.String("description"));
  SetUnlessEmpty(object, "tags", f.Tags("tags"));
}

Reply Create(const ObservabilityShared& ctx, const Kind& kind, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string name = f.Required("name");
  const std::string project = r.vars.at("projectId");
  Json object = {{"createdAt", Now()}, {"createdBy", kCaller}, {"id", NewID(kind.prefix)},
                 {"name", name},        {"projectId", project}, {"state", "active"}};
  // Set before ApplyCommon, so that a displayName in the body wins and the name stands in when
  // there is none.
  object["displayName"] = name;
  ApplyCommon(object, f);
  if (&kind == &kLogGroups) {
    object["retentionDays"] = f.Int("retentionDays").value_or(30);
    // The platform leaves metric extraction out unless it is on.
    if (f.Bool("emfEnabled").value_or(false)) object["emfEnabled"] = true;
  } else if (&kind == &kAlarms) {
    for (const char* key : {"periodSeconds", "evaluationPeriods", "datapointsToAlarm"}) {
      auto n = f.Int(key);
      // Reported only while no earlier error stands, so a member that already failed in Int is not
      // also called missing. If all three are absent, only the first is reported.
      if (!n && f.ok()) f.Fail(key, "is required");
      if (n) object[key] = *n;
    }
    object["enabled"] = f.Bool("enabled").value_or(true);
    // Replaces the "active" that every object starts with above.
    object["state"] = "insufficient_data";
    object["stateUpdatedAt"] = kStateUpdatedAt;
    object["origin"] = "customer";
    if (auto actions = f.Strings("alarmActions")) {
      // Sorted here and in Update, so the answer does not depend on the order sent: ["b", "a"]
      // comes back as ["a", "b"].
      std::sort(actions->begin(), actions->end());
      object["alarmActions"] = *actions;
    }
    for (const char* key : {"comparisonOperator", "compositeExpression", "expression", "metricName",
                            "metricNamespace", "statistic", "treatMissingData"}) {
      if (auto v = f.String(key)) object[key] = *v;
    }
    SetUnlessEmpty(object, "metricDimensions", f.Tags("metricDimensions"));
    // Copied as the JSON number it came as, so 5 stays an integer and 5.5 a fraction.
    if (auto it = body->find("threshold"); it != body->end() && it->is_number()) object["threshold"] = *it;
  } else if (&kind == &kDashboards) {
    object["origin"] = "customer";
    if (auto b = FreeObject(*body, "body", f, true)) object["body"] = *b;
  } else {
    const std::string type = f.Required("type");
    constexpr std::array<std::string_view, 4> kTypes = {"email", "slack", "webhook", "pagerduty"};
    // Checked only while there is no error yet, so a missing type is not reported a second time as
    // an unknown one.
    if (f.ok() && std::find(kTypes.begin(), kTypes.end(), type) == kTypes.end()) {
      f.Fail("type", "must be one of email, slack, webhook, pagerduty");
    }
    object["type"] = type;
    if (auto c = FreeObject(*body, "config", f, true)) object["config"] = *c;
  }
  // Comes before the name check, so a body that is both invalid and a duplicate gets the field
  // error, not the 409. Nothing has been stored by this point.
  if (!f.ok()) return f.Problem(path);
  if (NameTaken(*ctx, path, name)) {
    return ProblemReply(409, "ALREADY_EXISTS", "a " + std::string(kind.what) + " named " + name +
                                                   " exists in the project", path);
  }
  object["updatedAt"] = Now();
  ctx->store.Put(path + "/" + object["id"].get<std::string>(), object);
  return Reply::JSON(201, Shown(kind, object));
}

Reply Get(const ObservabilityShared& ctx, const Kind& kind, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto object = ctx->store.Get(path);
  if (!object) return NotFound(path, kind.what);
  return Reply::JSON(200, Shown(kind, *object));
}

Reply Update(const ObservabilityShared& ctx, const Kind& kind, const Request& r) {
  const std::string path = NormalizePath(r.path);
  // The changes below go to this copy, and it is written back only after the last field check. A
  // PATCH with a good description and a bad retentionDays therefore changes nothing. The name is
  // not read here, so an update cannot create a duplicate.
  auto object = ctx->store.Get(path);
  if (!object) return NotFound(path, kind.what);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  ApplyCommon(*object, f);
  if (&kind == &kLogGroups) {
    if (auto days = f.Int("retentionDays")) (*object)["retentionDays"] = *days;
    if (auto emf = f.Bool("emfEnabled")) {
      if (*emf) {
        (*object)["emfEnabled"] = true;
      } else {
        // Off is shown by the member's absence, as in Create, so false is never stored.
        object->erase("emfEnabled");
      }
    }
  } else if (&kind == &kAlarms) {
    // Nothing is required on update: members left out keep their stored values.
    for (const char* key : {"periodSeconds", "evaluationPeriods", "datapointsToAlarm"}) {
      if (auto n = f.Int(key)) (*object)[key] = *n;
    }
    if (auto enabled = f.Bool("enabled")) (*object)["enabled"] = *enabled;
    if (auto actions = f.Strings("alarmActions")) {
      std::sort(actions->begin(), actions->end());
      (*object)["alarmActions"] = *actions;
    }
    // Fewer members than Create takes: the metric name, namespace, dimensions and both expressions
    // stay as they were created.
    for (const char* key : {"comparisonOperator", "statistic", "treatMissingData"}) {
      if (auto v = f.String(key)) (*object)[key] = *v;
    }
    if (auto it = body->find("threshold"); it != body->end() && it->is_number()) (*object)["threshold"] = *it;
  } else if (&kind == &kDashboards) {
    if (auto b = FreeObject(*body, "body", f, false)) (*object)["body"] = *b;
  } else {
    // The config is replaced whole, not merged, so a header left out of the new one is dropped
    // from the store.
    if (auto c = FreeObject(*body, "config", f, false)) (*object)["config"] = *c;
  }
  if (!f.ok()) return f.Problem(path);
  (*object)["updatedAt"] = Now();
  ctx->store.Replace(path, *object);
  return Reply::JSON(200, Shown(kind, *object));
}

Reply Delete(const ObservabilityShared& ctx, const Kind& kind, const Request& r) {
  const std::string path = NormalizePath(r.path);
  if (!ctx->store.Delete(path)) return NotFound(path, kind.what);
  return Reply::NoContent();
}

// The handlers keep a reference to the kind, so it must outlive them; the constants above do, a
// local Kind would not. The context is held by shared pointer instead.
void InstallKind(FakePlatform::State& state, const ObservabilityShared& ctx, const Kind& kind) {
  const std::string collection = std::string("/v1/projects/{projectId}/observability/") + kind.collection;
  const std::string object = collection + "/{id}";
  state.AddBuiltin("POST", collection, GuardWith(ctx, [ctx, &kind](const Request& r) { return Create(ctx, kind, r); }));
  state.AddBuiltin("GET", object, GuardWith(ctx, [ctx, &kind](const Request& r) { return Get(ctx, kind, r); }));
  state.AddBuiltin("PATCH", object, GuardWith(ctx, [ctx, &kind](const Request& r) { return Update(ctx, kind, r); }));
  state.AddBuiltin("DELETE", object, GuardWith(ctx, [ctx, &kind](const Request& r) { return Delete(ctx, kind, r); }));
}

}  // namespace

void InstallObservability(FakePlatform::State& state) {
  auto ctx = std::make_shared<ObservabilityContext>(state.store);
  // Loops over pointers so that each handler gets the constant itself, which the address
  // comparisons depend on.
  for (const Kind* kind : {&kLogGroups, &kAlarms, &kDashboards, &kChannels}) InstallKind(state, ctx, *kind);
  std::lock_guard lock(state.mu);
  // Both hooks clear only the replay log, the one thing this context owns that builds up between
  // requests; neither touches the objects in the store.
  state.reset_hooks.push_back([ctx] {
    std::lock_guard held(ctx->mu);
    ctx->replays.Clear();
  });
  state.replay_clear_hooks.push_back([ctx] {
    std::lock_guard held(ctx->mu);
    ctx->replays.Clear();
  });
}

}  // namespace fakeapi
