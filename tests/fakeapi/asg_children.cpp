// The children a group keys by name: lifecycle hooks and scaling policies,
// each written whole by a PUT under its name.
#include <string>

#include "tests/fakeapi/asg_context.h"

namespace fakeapi::asg {
namespace {

// Built from the route's variables and not cut from the request path, so it serves hooks and
// policies alike.
std::string GroupPath(const Request& r) {
  return AsgPath(r.vars.at("projectId"), "groups/" + r.vars.at("groupId"));
}

// The comparison is exact, including case: "continue" does not match "CONTINUE".
bool OneOf(const std::string& v, std::initializer_list<const char*> allowed) {
  for (const char* a : allowed) {
    if (v == a) return true;
  }
  return false;
}

// The PUT of a child: `fill` checks the body and sets the kind's own members
// on the stored object, or answers the refusal.
Reply PutChild(const Shared& ctx, const Request& r, const char* id_prefix,
               const std::function<std::optional<Reply>(const Json&, Json&, const std::string&)>& fill) {
  const std::string path = NormalizePath(r.path);
  const std::string group_path = GroupPath(r);
  // No child is written under a missing group, and the 404 then names the group's path, not the
  // child's.
  if (!ctx->Read(group_path)) return NotFound(group_path, "auto scaling group");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  // A repeated PUT keeps the id and createdAt of the stored child. The rest is built anew, so an
  // optional member left out of the new body is dropped or goes back to its default.
  auto prior = ctx->store.Get(path);
  Json child = {{"autoScalingGroupId", r.vars.at("groupId")},
                {"createdAt", prior ? prior->value("createdAt", Now()) : Now()},
                {"createdBy", kCaller},
                {"id", prior ? prior->value("id", NewID(id_prefix)) : NewID(id_prefix)},
                {"name", r.vars.at("name")},
                {"updatedAt", Now()}};
  // Runs before the store is touched, so a refused body leaves the earlier child as it was.
  if (auto refused = fill(*body, child, path)) return *refused;
  ctx->store.Put(path, child);
  return Reply::JSON(200, child);
}

Reply PutHook(const Shared& ctx, const Request& r) {
  // Capturing by reference works here because PutChild calls the lambda before it returns and does
  // not keep it.
  return PutChild(ctx, r, "lh-", [&](const Json& body, Json& hook, const std::string& path) -> std::optional<Reply> {
    Fields f(body);
    // A missing transition becomes "", which the check below refuses, so the member is required in
    // effect. The other two have real defaults: a body with only a transition is stored with
    // CONTINUE and 3600.
    const std::string transition = f.String("transition").value_or("");
    const std::string result = f.String("defaultResult").value_or("CONTINUE");
    const long long timeout = f.Int("heartbeatTimeoutSeconds").value_or(3600);
    // Wrong types in the three reads above are reported together. The checks of values each need
    // ok(), so at most one of them adds an error.
    if (f.ok() && !OneOf(transition, {"autoscaling:EC2_INSTANCE_LAUNCHING", "autoscaling:EC2_INSTANCE_TERMINATING"})) {
      f.Fail("transition", "is not a lifecycle transition");
    }
    if (f.ok() && !OneOf(result, {"CONTINUE", "ABANDON"})) f.Fail("defaultResult", "is CONTINUE or ABANDON");
    // Both ends are allowed: 30 and 7200 pass, 29 and 7201 do not.
    if (f.ok() && (timeout < 30 || timeout > 7200)) f.Fail("heartbeatTimeoutSeconds", "is 30 to 7200");
    if (!f.ok()) return f.Problem(path);
    hook["transition"] = transition;
    hook["defaultResult"] = result;
    hook["heartbeatTimeoutSeconds"] = timeout;
    // A null counts as absent. The contains() test must come first, since operator[] on a const
    // Json must not be given a missing key.
    if (body.contains("notificationMetadata") && !body["notificationMetadata"].is_null()) {
      hook["notificationMetadata"] = KeptDocument(*ctx, body["notificationMetadata"]);
    }
    return std::nullopt;
  });
}

Reply PutPolicy(const Shared& ctx, const Request& r) {
  return PutChild(ctx, r, "sp-", [&](const Json& body, Json& policy, const std::string& path) -> std::optional<Reply> {
    Fields f(body);
    const std::string kind = f.String("policyKind").value_or("");
    auto enabled = f.Bool("enabled");
    auto config = f.Object("config");
    if (f.ok() && !OneOf(kind, {"step", "target_tracking", "scheduled"})) f.Fail("policyKind", "is not a kind");
    // Reached only for an absent or null config, as one of the wrong type has already made ok()
    // false.
    if (f.ok() && !config) f.Fail("config", "is required");
    if (!f.ok()) return f.Problem(path);
    policy["policyKind"] = kind;
    policy["enabled"] = enabled.value_or(true);
    // What is inside the config is not checked. KeptDocument may add or rewrite members, as the
    // test's controls say, and the answer shows the document as stored.
    policy["config"] = KeptDocument(*ctx, *config);
    return std::nullopt;
  });
}

Reply GetChild(const Shared& ctx, const Request& r, std::string_view what) {
  const std::string path = NormalizePath(r.path);
  auto child = ctx->store.Get(path);
  // A child whose group can no longer be read is answered as missing, even though its own entry is
  // in the store. When the child itself is missing, the group is not read.
  if (!child || !ctx->Read(GroupPath(r))) return NotFound(path, what);
  return Reply::JSON(200, *child);
}

// Looks only at the child and does not ask for the group. A second DELETE of the same name answers
// 404.
Reply DeleteChild(const Shared& ctx, const Request& r, std::string_view what) {
  const std::string path = NormalizePath(r.path);
  if (!ctx->store.Get(path)) return NotFound(path, what);
  ctx->store.Delete(path);
  return Reply::NoContent();
}

}  // namespace

// The names in braces are the keys the handlers take from r.vars with at(), which throws for a
// missing one, so a renamed variable has to change in both places.
void InstallChildren(FakePlatform::State& state, const Shared& ctx) {
  constexpr const char* kHook = "/v1/projects/{projectId}/asg/groups/{groupId}/hooks/{name}";
  constexpr const char* kPolicy = "/v1/projects/{projectId}/asg/groups/{groupId}/policies/{name}";
  state.AddBuiltin("PUT", kHook, Guard(ctx, [ctx](const Request& r) { return PutHook(ctx, r); }));
  state.AddBuiltin("GET", kHook, Guard(ctx, [ctx](const Request& r) { return GetChild(ctx, r, "lifecycle hook"); }));
  state.AddBuiltin("DELETE", kHook,
                   Guard(ctx, [ctx](const Request& r) { return DeleteChild(ctx, r, "lifecycle hook"); }));
  state.AddBuiltin("PUT", kPolicy, Guard(ctx, [ctx](const Request& r) { return PutPolicy(ctx, r); }));
  state.AddBuiltin("GET", kPolicy,
                   Guard(ctx, [ctx](const Request& r) { return GetChild(ctx, r, "scaling policy"); }));
  state.AddBuiltin("DELETE", kPolicy,
                   Guard(ctx, [ctx](const Request& r) { return DeleteChild(ctx, r, "scaling policy"); }));
}

}  // namespace fakeapi::asg
