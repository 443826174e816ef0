// Health checks and latency targets: probes with integer identifiers. The
// platform keeps what a request sends and leaves out what it does not.
#include <string>

#include "tests/fakeapi/dns_context.h"

namespace fakeapi::dns {
namespace {

// What sets one sort of probe apart from the other. The handlers below are shared and take all
// differences from here, apart from the port rule in Check.
struct Kind {
  const char* what;
  const char* protocol;                      // the member naming the protocol
  std::vector<std::string_view> protocols;   // its allowed values
  std::vector<const char*> required;         // texts a create must carry
  std::vector<const char*> optional;         // members kept when sent
};

// "name" and "address" stand in both lists on purpose: the required list is only checked, while
// the optional list is what Create copies into the stored probe.
const Kind kHealthCheck = {"health check",
                           "protocol",
                           {"tcp", "http", "https"},
                           {"name", "address"},
                           {"enabled", "expectedStatus", "failureThreshold", "successThreshold", "intervalSeconds",
                            "timeoutSeconds", "path", "region", "port", "name", "address"}};
const Kind kLatencyTarget = {"latency target",
                             "probeProtocol",
                             {"icmp", "tcp", "http", "https"},
                             {"name", "address"},
                             {"enabled", "ewmaAlpha", "intervalSeconds", "timeoutSeconds", "probePath", "probePort",
                              "region", "name", "address"}};

// Checks the members of a create or update; an empty answer when they do.
std::optional<Reply> Check(const Kind& k, const Json& body, bool create, const std::string& path) {
  // Failures gather in the Fields object and are answered together at the end, so one reply can
  // cover several members.
  Fields f(body);
  if (create) {
    for (const char* key : k.required) f.Required(key);
  }
  // An update may leave the protocol out, but one that is sent must be in the kind's list in
  // either case.
  auto protocol = f.String(k.protocol);
  if (create && !protocol) f.Fail(k.protocol, "is required");
  if (protocol && std::find(k.protocols.begin(), k.protocols.end(), *protocol) == k.protocols.end()) {
    f.Fail(k.protocol, "is not a known protocol");
  }
  // The kind is recognised by its address, so callers must pass kHealthCheck itself; a copy of it
  // would skip the port rule.
  if (&k == &kHealthCheck && create && !body.contains("port")) f.Fail("port", "is required");
  if (body.contains("ewmaAlpha") && !body["ewmaAlpha"].is_number()) f.Fail("ewmaAlpha", "must be a number");
  if (!f.ok()) return f.Problem(path);
  return std::nullopt;
}

Reply Create(const Shared& ctx, const Kind& k, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  if (auto bad = Check(k, *body, true, path)) return *bad;
  // Taken after the checks, so a refused create uses up no identifier. Both kinds draw on the same
  // counter: from a fresh context a health check gets 4294967296 and a latency target created next
  // gets 4294967297.
  const std::int64_t id = ctx->NextID();
  Json probe = {{"id", id},
                {"projectId", r.vars.at("projectId")},
                {k.protocol, (*body)[k.protocol]},
                {"enabled", body->value("enabled", true)},
                {"createdAt", Now()},
                {"updatedAt", Now()}};
  // Members outside the list are dropped, and a null counts as not sent: {"path": null} creates a
  // health check without a path.
  for (const char* key : k.optional) {
    if (body->contains(key) && !(*body)[key].is_null()) probe[key] = (*body)[key];
  }
  ctx->store.Put(path + "/" + std::to_string(id), probe);
  return Reply::JSON(201, probe);
}

Reply Update(const Shared& ctx, const Kind& k, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto probe = ctx->store.Get(path);
  if (!probe) return NotFound(path, k.what);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  if (auto bad = Check(k, *body, false, path)) return *bad;
  // The mere presence of the member is refused, even when it repeats the stored region.
  if (body->contains("region")) {
    return ProblemReply(400, "INVALID_ARGUMENT", "region cannot change", path,
                        {{"errors", Json::array({{{"field", "region"}, {"message", "cannot change"}}})}});
  }
  // A null leaves the stored value alone, so an update can change or add a member but not remove
  // one.
  for (const auto& [key, value] : body->items()) {
    if (!value.is_null()) (*probe)[key] = value;
  }
  (*probe)["updatedAt"] = Now();
  ctx->store.Replace(path, *probe);
  return Reply::JSON(200, *probe);
}

// The handlers keep a reference to the kind and run long after this returns, so it must be an
// object of static lifetime, as the two constants above are.
void Install(FakePlatform::State& state, const Shared& ctx, const Kind& k, const std::string& collection) {
  const std::string many = "/v1/projects/{projectId}/dns/" + collection;
  const std::string one = many + "/{id}";
  state.AddBuiltin("POST", many, Guard(ctx, [ctx, &k](const Request& r) { return Create(ctx, k, r); }));
  state.AddBuiltin("GET", one, Guard(ctx, [ctx, &k](const Request& r) {
                     const std::string path = NormalizePath(r.path);
                     auto probe = ctx->store.Get(path);
                     return probe ? Reply::JSON(200, *probe) : NotFound(path, k.what);
                   }));
  state.AddBuiltin("PATCH", one, Guard(ctx, [ctx, &k](const Request& r) { return Update(ctx, k, r); }));
  state.AddBuiltin("DELETE", one, Guard(ctx, [ctx, &k](const Request& r) {
                     const std::string path = NormalizePath(r.path);
                     // The result of Delete tells whether a probe was there, so deleting the same
                     // one twice answers 404 the second time.
                     if (!ctx->store.Delete(path)) return NotFound(path, k.what);
                     return Reply::NoContent();
                   }));
}

}  // namespace

void InstallProbes(FakePlatform::State& state, const Shared& ctx) {
  Install(state, ctx, kHealthCheck, "health-checks");
  Install(state, ctx, kLatencyTarget, "latency-targets");
}

}  // namespace fakeapi::dns
