// Custom policies and custom roles: authored statements kept as sent (an
// empty conditions list is not kept) and rendered to a Cedar text. A policy
// with attachments is deleted only with force=true.
#include "base/text.h"
#include "tests/fakeapi/iam_context.h"

namespace fakeapi::iam {
namespace {

using fakeapi::Fields;
using compute::Guard;

// Both collections are served by the same handlers. Create alone is told which one it works on;
// the others go by the request path.
constexpr const char* kPolicies = "/v1/iam/custom-policies";
constexpr const char* kIamPoliciesRoles = "/v1/iam/custom-roles";

// Matches whole strings and minds the case, so "Permit" is not "permit".
bool OneOf(const std::string& v, std::initializer_list<std::string_view> values) {
  for (std::string_view x : values) {
    if (v == x) return true;
  }
  return false;
}

// The statements of a body as the platform keeps them, or the first fault.
std::optional<Json> Statements(const Json& body, Fields& f) {
  // Each return of nullopt comes after a Fail, so a caller that has seen f.ok() after the call may
  // dereference the result.
  auto it = body.find("statements");
  if (it == body.end() || !it->is_array()) {
    f.Fail("statements", "must be a list");
    return std::nullopt;
  }
  if (it->empty()) {
    f.Fail("statements", "must hold at least one statement");
    return std::nullopt;
  }
  Json out = Json::array();
  for (const Json& s : *it) {
    // The object test comes first because value() throws on anything that is not an object.
    if (!s.is_object() || !OneOf(s.value("effect", ""), {"permit", "forbid"})) {
      f.Fail("statements", "effect must be permit or forbid");
      return std::nullopt;
    }
    if (s.contains("actions") && s.contains("notActions")) {
      f.Fail("statements", "actions and notActions exclude each other");
      return std::nullopt;
    }
    // The body is const, so the change is made on a copy. A statement with "conditions": [] is
    // kept without that key, while a filled list stays as sent.
    Json kept = s;
    if (kept.contains("conditions") && kept["conditions"].is_array() && kept["conditions"].empty()) {
      kept.erase("conditions");
    }
    out.push_back(std::move(kept));
  }
  return out;
}

// Renders one line per statement from its effect and actions. A permit of "iam:GetUser" gives:
// permit (principal, action in [Action::"iam:GetUser"], resource);
std::string Cedar(const Json& statements) {
  std::vector<std::string> parts;
  for (const Json& s : statements) {
    std::vector<std::string> actions;
    for (const Json& a : s.value("actions", Json::array())) actions.push_back("Action::\"" + a.get<std::string>() + "\"");
    // An empty list would give "action in []", which matches nothing in Cedar. The bare word
    // "action" leaves the action open.
    const std::string action = actions.empty() ? "action" : "action in [" + base::Join(actions, ", ") + "]";
    parts.push_back(s.value("effect", "permit") + " (principal, " + action + ", resource);");
  }
  return base::Join(parts, "\n");
}

// A create or update body's description: kept when not empty.
void SetDescription(Json& object, const std::optional<std::string>& description) {
  // A missing and an empty description are treated alike: both remove the key. An update that does
  // not send the description therefore clears it.
  if (description && !description->empty()) {
    object["description"] = *description;
  } else {
    object.erase("description");
  }
}

// A role differs from a policy in three ways: it takes no scopeId, its name is unique in the whole
// collection, and it is stored under that name and not its id.
Reply Create(const Area& a, const Request& r, bool role) {
  const std::string path = NormalizePath(r.path);
  auto body = fakeapi::ObjectBody(r);
  if (!body) return fakeapi::BadBody(path);
  Fields f(*body);
  const std::string name = f.Required("name");
  const std::string scope_type = f.Required("scopeType");
  const std::string scope_id = role ? "" : f.Required("scopeId");
  auto description = f.String("description");
  if (f.ok() && !OneOf(scope_type, {"organization", "project"})) f.Fail("scopeType", "must be organization or project");
  // Statements are read only when the plain fields are sound. Otherwise this is nullopt, and the
  // return on the next line keeps it from being dereferenced.
  auto statements = f.ok() ? Statements(*body, f) : std::nullopt;
  if (!f.ok()) return f.Problem(path);
  // A policy's name is taken only within its scopeId: "ops" may exist in both p-1 and p-2, but a
  // second "ops" in p-1 gets a 409.
  for (const auto& o : a.ctx->store.FindBy(path, "name", name)) {
    if (role || o.value("scopeId", "") == scope_id) {
      return ProblemReply(409, "ALREADY_EXISTS", "the name " + base::Quote(name) + " is taken", path);
    }
  }
  // Taken once, so createdAt and updatedAt are equal on a new object.
  const std::string now = fakeapi::Now();
  Json object = {{"cedar", Cedar(*statements)},
                 {"createdAt", now},
                 {"createdBy", compute::kCaller},
                 {"id", fakeapi::NewID(role ? "cr-" : "cp-")},
                 {"name", name},
                 {"scopeType", scope_type},
                 {"statements", *statements},
                 {"updatedAt", now}};
  if (!role) object["scopeId"] = scope_id;
  SetDescription(object, description);
  // The last segment must be what the item route carries, {name} for roles and {policyId} for
  // policies, because Get, Update and Delete use the request path as the key.
  a.ctx->store.Put(path + "/" + (role ? name : object["id"].get<std::string>()), object);
  return Reply::JSON(201, object);
}

Reply Get(const Area& a, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto object = a.ctx->store.Get(path);
  if (!object) return fakeapi::NotFound(path, "custom policy or role");
  return Reply::JSON(200, *object);
}

// Replaces the description and the statements, which must be sent each time. Name and scope are
// not read from the body, so they stay as created.
Reply Update(const Area& a, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = fakeapi::ObjectBody(r);
  if (!body) return fakeapi::BadBody(path);
  auto object = a.ctx->store.Get(path);
  if (!object) return fakeapi::NotFound(path, "custom policy or role");
  Fields f(*body);
  auto description = f.String("description");
  auto statements = f.ok() ? Statements(*body, f) : std::nullopt;
  if (!f.ok()) return f.Problem(path);
  SetDescription(*object, description);
  (*object)["statements"] = *statements;
  (*object)["cedar"] = Cedar(*statements);
  (*object)["updatedAt"] = fakeapi::Now();
  // The object was read whole and changed in place, so fields not touched above, such as id and
  // createdAt, are written back unchanged.
  a.ctx->store.Replace(path, *object);
  return Reply::JSON(200, *object);
}

Reply Delete(const Area& a, const Request& r) {
  const std::string path = NormalizePath(r.path);
  if (!a.ctx->store.Get(path)) return fakeapi::NotFound(path, "custom policy or role");
  // Only the exact text "true" forces. The attachments are those Attach stores below the policy's
  // path; it stores none below a custom role.
  if (r.Param("force") != "true" && !a.ctx->store.List(path + "/attachments").empty()) {
    return ProblemReply(409, "FAILED_PRECONDITION", "the policy is attached; delete with force=true", path);
  }
  a.ctx->store.Delete(path);
  return Reply::NoContent();
}

}  // namespace

void InstallPolicies(FakePlatform::State& state, const Area& area) {
  const compute::Shared& ctx = area.ctx;
  // The braces form an initializer list, so both tuples must deduce the same type. Each handler
  // copies role, because the loop variables are gone when a request arrives.
  for (const auto& [collection, key, role] : {std::tuple{kPolicies, "{policyId}", false}, std::tuple{kIamPoliciesRoles, "{name}", true}}) {
    const std::string one = std::string(collection) + "/" + key;
    state.AddBuiltin("POST", collection, Guard(ctx, [area, role](const Request& r) { return Create(area, r, role); }));
    state.AddBuiltin("GET", one, Guard(ctx, [area](const Request& r) { return Get(area, r); }));
    state.AddBuiltin("PUT", one, Guard(ctx, [area](const Request& r) { return Update(area, r); }));
    state.AddBuiltin("DELETE", one, Guard(ctx, [area](const Request& r) { return Delete(area, r); }));
  }
}

}  // namespace fakeapi::iam
