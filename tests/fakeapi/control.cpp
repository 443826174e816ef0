// The control interface under /__fake/: what tests that drive the server
// from outside (the end-to-end tests, the quickstart) use in place of the
// C++ methods. Requests here are never logged or faulted.
#include "base/text.h"
#include "tests/fakeapi/state.h"

namespace fakeapi {
namespace {

// Turns requests under /__fake/ into calls on FakePlatform and its results back into JSON.
// ServeControl cuts the prefix off the path and picks a branch by the remaining name, then by
// method. A known name with an unsupported method ends in a 405, while an unknown name is offered
// to the registered control routes before it becomes a 404. The table here is read in both
// directions, by FaultToJson and FaultFromJson, so an action missing from it can be neither named
// nor requested.
constexpr std::pair<Fault::Action, std::string_view> kActions[] = {
    {Fault::Action::kStatus, "status"},
    {Fault::Action::kDrop, "drop"},
    {Fault::Action::kMalformedBody, "malformed-body"},
    {Fault::Action::kContentType, "content-type"},
    {Fault::Action::kDelay, "delay"},
    {Fault::Action::kDropAnswer, "drop-answer"},
};

// Headers with the same name in different case end up together: X-A: 1 and x-a: 2 become {"x-a":
// ["1", "2"]}. Each header is a list, even with a single value.
Json RequestToJson(const Request& r) {
  Json headers = Json::object();
  // Indexing a new name creates a null, which push_back turns into an array.
  for (const auto& [k, v] : r.headers) headers[base::ToLower(k)].push_back(v);
  return {{"method", r.method},
          {"path", r.path},
          {"query", r.query},
          {"headers", headers},
          {"body", r.body}};
}

Reply BadRequest(const std::string& detail, const std::string& path) {
  return ProblemReply(400, "INVALID_ARGUMENT", detail, path);
}

// Reads `key` of `j` into `out` when present; false when of the wrong type.
template <typename T>
bool Read(const Json& j, const char* key, T& out) {
  auto it = j.find(key);
  // A null counts as absent, so out keeps the default the caller put in it. Callers that require a
  // member must check for it themselves.
  if (it == j.end() || it->is_null()) return true;
  try {
    out = it->get<T>();
    return true;
  } catch (const Json::exception&) {
    return false;
  }
}

}  // namespace

Json FaultToJson(const Fault& f) {
  Json j = {
      {"method", f.method},        {"pathPrefix", f.path_prefix}, {"times", f.times},
      {"status", f.status},        {"retryAfter", f.retry_after}, {"contentType", f.content_type},
      {"delayMs", f.delay.count()}};
  for (const auto& [action, name] : kActions) {
    if (action == f.action) j["action"] = name;
  }
  // Left out when no body is set, which keeps that apart from a body that is the empty string.
  if (f.body) j["body"] = *f.body;
  return j;
}

// Builds a fault from defaults plus the members present, so {} is a valid fault with the action
// status. Fails on a wrong JSON type, an unknown action or a status out of range.
base::Result<Fault> FaultFromJson(const Json& j) {
  if (!j.is_object()) return base::Fail("a fault is a JSON object");
  Fault f;
  std::string action = "status";
  // Read into a plain string first, since f.body is optional and must stay unset when the member
  // is missing.
  std::string body;
  long long delay_ms = 0;
  if (!Read(j, "action", action) || !Read(j, "method", f.method) ||
      !Read(j, "pathPrefix", f.path_prefix) || !Read(j, "times", f.times) ||
      !Read(j, "status", f.status) || !Read(j, "retryAfter", f.retry_after) ||
      !Read(j, "contentType", f.content_type) || !Read(j, "delayMs", delay_ms) ||
      !Read(j, "body", body)) {
    return base::Fail("a fault member has the wrong JSON type");
  }
  bool known = false;
  for (const auto& [a, name] : kActions) {
    if (name == action) {
      f.action = a;
      known = true;
    }
  }
  if (!known) return base::Fail(fmt::format("unknown fault action {}", base::Quote(action)));
  if (j.contains("body") && !j["body"].is_null()) f.body = body;
  // Checked whatever the action is, so a drop fault with status 0 is refused too.
  if (f.status < 100 || f.status > 599) return base::Fail("status must be between 100 and 599");
  f.delay = std::chrono::milliseconds(delay_ms);
  return f;
}

Reply FakePlatform::State::ServeControl(FakePlatform& platform, const Request& r) {
  const std::string path = NormalizePath(r.path);
  // The prefix has 8 characters: /__fake/faults gives faults. A shorter path such as /__fake gives
  // an empty name, which falls through to the last branch.
  const std::string what = path.size() > 8 ? path.substr(8) : "";  // after "/__fake/"
  const std::string& m = r.method;
  const auto body = r.JsonBody();
  const bool body_is_object = body && body->is_object();

  if (what == "requests") {
    if (m == "DELETE") {
      platform.ClearRequests();
      return Reply::NoContent();
    }
    if (m == "GET") {
      const std::string prefix = r.Param("path_prefix");
      Json list = Json::array();
      for (const auto& req : platform.Requests()) {
        // An empty prefix matches every request.
        if (req.path.starts_with(prefix)) list.push_back(RequestToJson(req));
      }
      return Reply::JSON(200, {{"requests", list}});
    }
  } else if (what == "faults") {
    if (m == "DELETE") {
      platform.ClearFaults();
      return Reply::NoContent();
    }
    if (m == "GET") {
      Json list = Json::array();
      for (const auto& f : platform.Faults()) list.push_back(FaultToJson(f));
      return Reply::JSON(200, {{"faults", list}});
    }
    if (m == "POST") {
      // Only unparsable bodies are refused here; FaultFromJson turns away JSON that is not an
      // object.
      if (!body) return BadRequest("the body must be JSON", path);
      auto fault = FaultFromJson(*body);
      if (!fault) return BadRequest(fault.error().Text(), path);
      platform.AddFault(*fault);
      // Answers the fault as understood, with defaults filled in, and not the body as sent.
      return Reply::JSON(201, FaultToJson(*fault));
    }
  } else if (what == "transitions" || what == "deletions" || what == "defaults") {
    // All three names lead to the same call, so a DELETE on transitions clears the behaviours as a
    // DELETE on defaults does.
    if (m == "DELETE") {
      platform.ClearBehaviours();
      return Reply::NoContent();
    }
    if (m == "POST") {
      if (!body_is_object) return BadRequest("the body must be a JSON object", path);
      std::string prefix;
      if (!Read(*body, "pathPrefix", prefix))
        return BadRequest("pathPrefix must be a string", path);
      if (what == "transitions") {
        // Without field and afterReads the transition is on status after 1 read. A missing from or
        // to is passed on as null.
        Transition t{prefix, "status", body->value("from", Json()), body->value("to", Json()), 1};
        if (!Read(*body, "field", t.field) || !Read(*body, "afterReads", t.after_reads)) {
          return BadRequest("field must be a string and afterReads an integer", path);
        }
        platform.SetTransition(t);
      } else if (what == "deletions") {
        // By default the deletion shows the value deleting in status, for 1 read.
        Deletion d{prefix, 1, "status", body->value("value", Json("deleting"))};
        if (!Read(*body, "field", d.field) || !Read(*body, "afterReads", d.after_reads)) {
          return BadRequest("field must be a string and afterReads an integer", path);
        }
        platform.SetDeletion(d);
      } else {
        const Json values = body->value("values", Json());
        // A missing values member arrives here as null and is refused as well.
        if (!values.is_object()) return BadRequest("values must be a JSON object", path);
        platform.SetCreateDefaults(prefix, values);
      }
      return Reply::JSON(201, *body);
    }
  } else if (what == "collections") {
    if (m == "POST") {
      std::string collection;
      if (!body_is_object || !Read(*body, "path", collection) || collection.empty()) {
        return BadRequest("the body must be {\"path\": \"/v1/...\"}", path);
      }
      platform.AddCollection(collection);
      return Reply::JSON(201, *body);
    }
  } else if (what == "objects") {
    if (m == "GET") {
      Json all = Json::object();
      for (const auto& [p, v] : store.Dump()) all[p] = v;
      return Reply::JSON(200, {{"objects", all}});
    }
  } else if (what.starts_with("objects/")) {
    // Starting at 7 and not 8 keeps the slash: objects/v1/x gives /v1/x, the form of path the
    // platform calls take.
    const std::string target = what.substr(7);  // keeps the leading "/"
    if (m == "GET") {
      auto v = platform.Get(target);
      if (!v) return ProblemReply(404, "NOT_FOUND", "no object at " + target, path);
      return Reply::JSON(200, *v);
    }
    if (m == "PUT") {
      if (!body_is_object) return BadRequest("the body must be a JSON object", path);
      platform.Put(target, *body);
      return Reply::JSON(201, *body);
    }
    if (m == "DELETE") {
      if (!platform.Delete(target))
        return ProblemReply(404, "NOT_FOUND", "no object at " + target, path);
      return Reply::NoContent();
    }
  } else if (what == "health") {
    if (m == "POST") {
      bool healthy = true;
      std::string probe;
      // The presence of healthy is tested separately because Read accepts a missing member, which
      // would silently mean true.
      if (!body_is_object || !body->contains("healthy") || !Read(*body, "healthy", healthy) ||
          !Read(*body, "probe", probe)) {
        return BadRequest("the body must be {\"healthy\": true|false, \"probe\": \"readyz\"}",
                          path);
      }
      // Without a probe name the health of the whole platform is set; with one, only that probe,
      // which must be listed in kProbes.
      if (probe.empty()) {
        platform.SetHealthy(healthy);
      } else if (std::find(std::begin(kProbes), std::end(kProbes), probe) == std::end(kProbes)) {
        return BadRequest("unknown probe " + base::Quote(probe), path);
      } else {
        platform.SetProbeHealthy(probe, healthy);
      }
      return Reply::NoContent();
    }
  } else if (what == "idempotency") {
    if (m == "DELETE") {
      platform.ClearIdempotencyRecords();
      return Reply::NoContent();
    }
  } else if (what == "terse") {
    if (m == "GET") return Reply::JSON(200, {{"enabled", platform.Terse()}});
    if (m == "PUT") {
      if (!body_is_object || !body->contains("enabled") || !(*body)["enabled"].is_boolean()) {
        return BadRequest("the body must be {\"enabled\": true|false}", path);
      }
      // The switch can fail, which is reported as a 500 with the reason; on success the answer
      // reads the value back from the platform.
      if (auto ok = platform.SetTerse((*body)["enabled"].get<bool>()); !ok) {
        return ProblemReply(500, "INTERNAL", ok.error().Text(), path);
      }
      return Reply::JSON(200, {{"enabled", platform.Terse()}});
    }
  } else if (what == "reset") {
    if (m == "POST") {
      platform.Reset();
      return Reply::NoContent();
    }
  } else {
    // The lookup and the handler work on the same copy, since r itself is const. Paths such as
    // /__fake/compute/settings, which no branch above names, come this way.
    Request routed = r;
    if (auto route = FindControlRoute(routed)) {
      // A handler may decline by returning no reply, and the request then gets the 404 below.
      if (auto reply = route->handler(routed)) return *reply;
    }
    return ProblemReply(404, "NOT_FOUND", "no control route " + path, path);
  }
  // Reached when a branch knew the name but not the method, for example PUT on faults.
  return ProblemReply(405, "METHOD_NOT_ALLOWED", "method " + m + " is not allowed on " + path,
                      path);
}

}  // namespace fakeapi
