// Policy attachments under their custom policy, and resource policies kept
// by their exact ARN.
#include "base/crypto.h"
#include "base/text.h"
#include "tests/fakeapi/iam_context.h"

namespace fakeapi::iam {
namespace {

using fakeapi::Fields;
using compute::Guard;

// Must give the same path that iam_policies.cpp stores a custom policy under, or Attach and
// ListAttachments would answer 404 for policies that exist.
std::string PolicyPath(const Request& r) { return "/v1/iam/custom-policies/" + r.vars.at("policyId"); }

// Checks the body before it looks up the policy, so a faulty body sent to an unknown policy gets
// the field problem and not a 404.
Reply Attach(const Area& a, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = fakeapi::ObjectBody(r);
  if (!body) return fakeapi::BadBody(path);
  Fields f(*body);
  const std::string kind = f.Required("targetKind");
  const std::string ref = f.Required("targetRef");
  // Skipped once a required field has failed, so a missing targetKind is not reported again as a
  // wrong value.
  if (f.ok() && kind != "user" && kind != "group" && kind != "resource") {
    f.Fail("targetKind", "must be user, group or resource");
  }
  if (!f.ok()) return f.Problem(path);
  auto policy = a.ctx->store.Get(PolicyPath(r));
  if (!policy) return fakeapi::NotFound(path, "custom policy");
  // The scope is copied from the policy. Update in iam_policies.cpp leaves a policy's scope alone,
  // so the copy does not go stale through it.
  Json attachment = {{"createdAt", fakeapi::Now()},
                     {"createdBy", compute::kCaller},
                     {"id", fakeapi::NewID("pa-")},
                     {"policyId", r.vars.at("policyId")},
                     {"scopeId", policy->value("scopeId", "")},
                     {"scopeType", policy->value("scopeType", "")},
                     {"targetKind", kind},
                     {"targetRef", ref}};
  // The request path is the collection, so the key ends in /attachments/ and the new id. Detach
  // deletes by that same path, and Delete in iam_policies.cpp lists the collection to see whether
  // a policy is in use.
  a.ctx->store.Put(path + "/" + attachment["id"].get<std::string>(), attachment);
  return Reply::JSON(201, attachment);
}

Reply ListAttachments(const Area& a, const Request& r) {
  const std::string path = NormalizePath(r.path);
  // Tells an unknown policy, a 404, from one without attachments, a 200 with an empty list.
  if (!a.ctx->store.Get(PolicyPath(r))) return fakeapi::NotFound(path, "custom policy");
  Json items = Json::array();
  for (auto& o : a.ctx->store.List(path)) items.push_back(std::move(o));
  return Reply::JSON(200, {{"items", items}});
}

Reply Detach(const Area& a, const Request& r) {
  if (!a.ctx->store.Delete(NormalizePath(r.path))) return fakeapi::NotFound(NormalizePath(r.path), "attachment");
  return Reply::NoContent();
}

// --- Resource policies.

constexpr const char* kResourcePolicies = "/v1/iam/resource-policies";

// An ARN holds a slash, which would add a level to the path. Hex makes it one segment: "ab"
// becomes "6162".
std::string ArnPath(const std::string& arn) { return std::string(kResourcePolicies) + "/" + base::HexEncode(arn); }

// Creates or overwrites the policy of one ARN and answers 200 either way.
Reply PutPolicy(const Area& a, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string arn = r.Param("resourceArn");
  if (arn.empty()) return ProblemReply(400, "INVALID_ARGUMENT", "resourceArn is required", path);
  auto body = fakeapi::ObjectBody(r);
  if (!body) return fakeapi::BadBody(path);
  auto statements = body->find("statements");
  if (statements == body->end() || !statements->is_array() || statements->empty()) {
    return ProblemReply(400, "INVALID_ARGUMENT", "statements must hold at least one statement", path);
  }
  // "vrn:velmora:<service>:<project or organization>:<type>/<id>"
  const std::vector<std::string> parts = base::Split(arn, ":");
  // "vrn:velmora:compute:o-7:instance/i-1" has five parts: scopeId is "o-7", scopeType
  // "organization" and resourceKey "instance/i-1". With fewer than five parts the scope is empty
  // and its type falls to "project".
  const std::string scope = parts.size() >= 5 ? parts[3] : "";
  const std::string now = fakeapi::Now();
  // A policy already stored keeps its createdAt and createdBy, as nothing below sets them again.
  Json policy = a.ctx->store.Get(ArnPath(arn)).value_or(Json{{"createdAt", now}, {"createdBy", compute::kCaller}});
  policy["id"] = base::HexEncode(arn);
  policy["resourceArn"] = arn;
  policy["resourceKey"] = parts.empty() ? arn : parts.back();
  policy["scopeId"] = scope;
  policy["scopeType"] = scope.starts_with("o-") ? "organization" : "project";
  policy["statements"] = *statements;
  policy["updatedAt"] = now;
  a.ctx->store.Put(ArnPath(arn), policy);
  // Must follow Put: the id belongs to the stored object but not to the answer. ListPolicies drops
  // it too.
  policy.erase("id");
  return Reply::JSON(200, policy);
}

Reply ListPolicies(const Area& a, const Request& r) {
  const std::string arn = r.Param("resourceArn");
  const std::string scope_type = r.Param("scopeType");
  const std::string scope_id = r.Param("scopeId");
  Json items = Json::array();
  for (auto& p : a.ctx->store.List(kResourcePolicies)) {
    // An empty parameter filters nothing, and those given must all match exactly.
    if (!arn.empty() && p.value("resourceArn", "") != arn) continue;
    if (!scope_type.empty() && p.value("scopeType", "") != scope_type) continue;
    if (!scope_id.empty() && p.value("scopeId", "") != scope_id) continue;
    p.erase("id");
    items.push_back(std::move(p));
  }
  return Reply::JSON(200, {{"items", items}});
}

Reply DeletePolicy(const Area& a, const Request& r) {
  const std::string arn = r.Param("resourceArn");
  if (!a.ctx->store.Delete(ArnPath(arn))) return fakeapi::NotFound(NormalizePath(r.path), "resource policy");
  return Reply::NoContent();
}

}  // namespace

void InstallAttachments(FakePlatform::State& state, const Area& area) {
  const compute::Shared& ctx = area.ctx;
  // The handlers run after this function has returned, so they copy area and fn. Only route
  // itself, used up within the call, may capture by reference.
  const auto route = [&](const char* method, const char* pattern, Reply (*fn)(const Area&, const Request&)) {
    state.AddBuiltin(method, pattern, Guard(ctx, [area, fn](const Request& r) { return fn(area, r); }));
  };
  route("POST", "/v1/iam/custom-policies/{policyId}/attachments", Attach);
  route("GET", "/v1/iam/custom-policies/{policyId}/attachments", ListAttachments);
  route("DELETE", "/v1/iam/custom-policies/{policyId}/attachments/{attachmentId}", Detach);
  route("PUT", kResourcePolicies, PutPolicy);
  route("GET", kResourcePolicies, ListPolicies);
  route("DELETE", kResourcePolicies, DeletePolicy);
}

}  // namespace fakeapi::iam
