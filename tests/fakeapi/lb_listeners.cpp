// Listeners of load balancers, and the certificates they serve.
#include <algorithm>
#include <cctype>
#include <string>
#include <variant>
#include <vector>

#include "tests/fakeapi/lb_context.h"

namespace fakeapi::lb {
namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 may give.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The certificate id of a reference given as an id or an ARN.
std::string CertificateID(const std::string& ref) {
  // 13 is the length of ":certificate/", so "arn:x:certificate/c-1" gives "c-1". An ARN without
  // that part is returned whole and then has to match a certificate id as it stands.
  const auto at = ref.rfind(":certificate/");
  return ref.starts_with("arn:") && at != std::string::npos ? ref.substr(at + 13) : ref;
}

// Lies outside the /lb/ paths: certificates belong to another area but sit in the same store, so
// this must match the path used there.
std::string CertificatePath(const std::string& project, const std::string& id) {
  return "/v1/projects/" + project + "/acm/certificates/" + id;
}

// The listener's certificate entries from `refs`, or the first reference
// that names no certificate of the project.
std::variant<Json, std::string> CertificateEntries(const Shared& ctx, const std::string& project,
                                                   const std::vector<std::string>& refs) {
  // Reads the store and marks nothing, so callers can still refuse the request afterwards. Entries
  // keep the order of `refs`, and `position` is the array's size before the push: 0, 1, 2.
  Json out = Json::array();
  for (const auto& ref : refs) {
    const std::string id = CertificateID(ref);
    auto cert = ctx->store.Get(CertificatePath(project, id));
    // Returns the reference as the client wrote it, not the id cut from it, for use in the error
    // text.
    if (!cert) return ref;
    out.push_back({{"certificateArn", cert->value("arn", std::string())},
                   {"certificateId", id},
                   {"position", static_cast<int>(out.size())},
                   {"state", "active"}});
  }
  return out;
}

// Marks the certificates of `entries` as used (or no longer used) by the
// listener `arn`, as the certificate manager's attachments show it.
void MarkUse(const Shared& ctx, const std::string& project, const Json& entries, const std::string& arn, bool used) {
  // Each certificate is read and written back within its own turn, so an id listed twice sees the
  // first turn's result and `arn` is added once.
  for (const auto& e : entries) {
    const std::string path = CertificatePath(project, e.value("certificateId", std::string()));
    auto cert = ctx->store.Get(path);
    // A certificate may have been removed since the listener took it; there is then nothing to
    // mark.
    if (!cert) continue;
    Json users = cert->value("inUseBy", Json::array());
    auto it = std::find(users.begin(), users.end(), arn);
    if (used && it == users.end()) users.push_back(arn);
    if (!used && it != users.end()) users.erase(it);
    (*cert)["inUseBy"] = users;
    ctx->store.Replace(path, *cert);
  }
}

// The listener as answered: its protocol in lower case when the switch is on.
Json Shown(const Shared& ctx, Json listener) {
  // Changes the by-value copy for the answer. The store must get the listener itself, not this
  // result, or switching back would not restore the protocol's case.
  if (ctx->lower_case_protocol) listener["protocol"] = Lower(listener.value("protocol", std::string()));
  return listener;
}

// The POST goes to a path below the load balancer, but the listener is stored in the project's
// "listeners" collection, where its own GET and DELETE routes look. All checks come before the
// first write.
Reply CreateListener(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string project = r.vars.at("projectId");
  const std::string lb_id = r.vars.at("loadBalancerId");
  if (!ctx->store.Get(LBPath(project, "load-balancers/" + lb_id))) {
    return NotFound(LBPath(project, "load-balancers/" + lb_id), "load balancer");
  }
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string protocol = f.Required("protocol");
  auto port = f.Int("port");
  auto action = f.Object("defaultAction");
  auto certs = f.Strings("certificateIds");
  if (!port || *port < 1 || *port > 65535) f.Fail("port", "must be between 1 and 65535");
  if (!protocol.empty() && protocol != "HTTP" && protocol != "HTTPS") f.Fail("protocol", "must be HTTP or HTTPS");
  std::string group;
  if (!action) {
    f.Fail("defaultAction", "is required");
  } else {
    group = action->value("targetGroupId", std::string());
    if (action->value("type", std::string()) != "forward") f.Fail("defaultAction.type", "must be forward");
    // Looked up in this project's target groups, so a group of another project is refused.
    if (!ctx->store.Get(LBPath(project, "target-groups/" + group)))
      f.Fail("defaultAction.targetGroupId", "names no target group of the project");
  }
  Json entries = Json::array();
  if (certs) {
    auto got = CertificateEntries(ctx, project, *certs);
    // The variant holds a string just when a reference failed. Otherwise the entries are kept, and
    // without certificateIds they stay an empty array.
    if (auto* missing = std::get_if<std::string>(&got)) {
      f.Fail("certificateIds", *missing + " names no certificate of the project");
    } else {
      entries = std::get<Json>(got);
    }
  }
  if (!f.ok()) return f.Problem(path);
  const std::string listeners = LBPath(project, "listeners");
  for (const auto& l : ctx->store.List(listeners)) {
    // A listener in state "deleting" no longer holds its port, so the port can be used again right
    // after the delete. The default of 0 for a missing port cannot equal the validated *port.
    if (l.value("loadBalancerId", "") == lb_id && l.value("port", 0LL) == *port && l.value("state", "") != "deleting") {
      return ProblemReply(409, "CONFLICT", "the load balancer already listens on port " + std::to_string(*port), path);
    }
  }
  const std::string id = NewID("lis-");
  Json listener = {{"certificates", entries},
                   {"createdAt", Now()},
                   {"defaultAction", {{"type", "forward"}, {"targetGroupId", group}}},
                   {"id", id},
                   {"loadBalancerId", lb_id},
                   {"port", *port},
                   {"protocol", protocol},
                   {"state", "provisioning"},
                   {"updatedAt", Now()}};
  ctx->store.Put(listeners + "/" + id, listener);
  // Comes last because the ARN needs the new id and a refused request must leave the certificates
  // unmarked.
  MarkUse(ctx, project, entries, LBArn(project, "listener", id), true);
  return Reply::JSON(201, Shown(ctx, listener));
}

// A listener becomes active on its first read; a deleted one shows
// "deleting" for a few reads, then is gone.
Reply GetListener(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto listener = ctx->store.Get(path);
  if (!listener) return NotFound(path, "listener");
  // `leaving` is asked before the state, so a listener deleted while "provisioning" does not turn
  // active again. With a countdown of 2, two reads answer "deleting" and leave 1, then 0; the
  // third removes the listener and answers 404.
  if (auto it = ctx->leaving.find(path); it != ctx->leaving.end()) {
    if (it->second == 0) {
      // The countdown goes together with the object, so neither is left without the other.
      ctx->leaving.erase(it);
      ctx->store.Delete(path);
      return NotFound(path, "listener");
    }
    // A negative countdown is neither 0 nor counted down, so the listener keeps showing.
    if (it->second > 0) --it->second;
  } else if ((*listener)["state"] == "provisioning") {
    (*listener)["state"] = "active";
    ctx->store.Replace(path, *listener);
  }
  return Reply::JSON(200, Shown(ctx, *listener));
}

// Replaces the whole set of certificates; an empty list clears it, but a missing one is refused.
Reply SetCertificates(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  // Cuts the route's suffix to get the stored path: ".../listeners/lis-1/certificates" becomes
  // ".../listeners/lis-1".
  const std::string listener_path = path.substr(0, path.size() - std::string_view("/certificates").size());
  auto listener = ctx->store.Get(listener_path);
  // A leaving listener is still stored and readable, but counts as gone for changes.
  if (!listener || ctx->leaving.contains(listener_path)) return NotFound(listener_path, "listener");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  auto certs = f.Strings("certificateIds");
  if (!certs) f.Fail("certificateIds", "is required");
  if (!f.ok()) return f.Problem(path);
  const std::string project = r.vars.at("projectId");
  // Resolved before the old marks are touched, so an unknown reference leaves the listener and its
  // certificates as they were.
  auto got = CertificateEntries(ctx, project, *certs);
  if (auto* missing = std::get_if<std::string>(&got)) {
    f.Fail("certificateIds", *missing + " names no certificate of the project");
    return f.Problem(path);
  }
  const std::string arn = LBArn(project, "listener", (*listener)["id"].get<std::string>());
  // Old marks go before new ones are set. Going from a and b to b and c, b is unmarked and marked
  // again; in the opposite order b would end up unmarked though still served.
  MarkUse(ctx, project, listener->value("certificates", Json::array()), arn, false);
  (*listener)["certificates"] = std::get<Json>(got);
  (*listener)["updatedAt"] = Now();
  ctx->store.Replace(listener_path, *listener);
  MarkUse(ctx, project, (*listener)["certificates"], arn, true);
  return Reply::JSON(200, {{"items", (*listener)["certificates"]}});
}

Reply DeleteListener(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto listener = ctx->store.Get(path);
  if (!listener || ctx->leaving.contains(path)) return NotFound(path, "listener");
  const std::string project = r.vars.at("projectId");
  // Certificates are released at the delete, not when the listener finally disappears, so they are
  // free while it still shows as "deleting".
  MarkUse(ctx, project, listener->value("certificates", Json::array()),
          LBArn(project, "listener", r.vars.at("listenerId")), false);
  // At 0 the listener is removed now and gets no countdown. Any other value, negative ones
  // included, is stored for GetListener to work through.
  if (ctx->listener_reads_after_delete == 0) {
    ctx->store.Delete(path);
  } else {
    (*listener)["state"] = "deleting";
    ctx->store.Replace(path, *listener);
    ctx->leaving[path] = ctx->listener_reads_after_delete;
  }
  return Reply::JSON(202, Shown(ctx, *listener));
}

}  // namespace

// {projectId}, {loadBalancerId} and {listenerId} are the keys the handlers read with r.vars.at,
// which throws for a name the pattern lacks.
void InstallListeners(FakePlatform::State& state, const Shared& ctx) {
  const std::string listener = "/v1/projects/{projectId}/lb/listeners/{listenerId}";
  state.AddBuiltin("POST", "/v1/projects/{projectId}/lb/load-balancers/{loadBalancerId}/listeners",
                   Guard(ctx, [ctx](const Request& r) { return CreateListener(ctx, r); }));
  state.AddBuiltin("GET", listener, Guard(ctx, [ctx](const Request& r) { return GetListener(ctx, r); }));
  state.AddBuiltin("PUT", listener + "/certificates",
                   Guard(ctx, [ctx](const Request& r) { return SetCertificates(ctx, r); }));
  state.AddBuiltin("DELETE", listener, Guard(ctx, [ctx](const Request& r) { return DeleteListener(ctx, r); }));
}

}  // namespace fakeapi::lb
