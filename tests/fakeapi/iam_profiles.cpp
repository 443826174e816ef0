// Instance profiles of a project (a trust policy that does not look like
// Cedar is refused; deleting a service account orphans its profiles, in
// iam_accounts.cpp) and global OIDC providers (the platform's default scopes and
// just-in-time users; scopes are kept sorted).
#include "base/text.h"
#include "tests/fakeapi/iam_context.h"

namespace fakeapi::iam {
namespace {

using fakeapi::Fields;
using compute::Guard;

// Must match the path service accounts are stored under, because CreateProfile looks the account
// up by it.
std::string AccountPath(const std::string& project, const std::string& id) {
  return "/v1/projects/" + project + "/iam/service-accounts/" + id;
}

// Enough of Cedar to tell a policy from anything else.
bool LooksLikeCedar(std::string_view text) {
  // Trimmed first, so a newline after the closing semicolon does no harm.
  text = base::TrimSpace(text);
  // "permit (principal, action, resource);" passes. "permit;" fails for want of a parenthesis, and
  // so does a policy that opens with a comment.
  return (text.starts_with("permit") || text.starts_with("forbid")) && text.find('(') != std::string_view::npos &&
         text.ends_with(";");
}

// Checks run from the body to the service account to the name, and nothing is stored until all
// have passed.
Reply CreateProfile(const Area& a, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = fakeapi::ObjectBody(r);
  if (!body) return fakeapi::BadBody(path);
  Fields f(*body);
  const std::string name = f.Required("name");
  const std::string display_name = f.Required("displayName");
  const std::string account = f.Required("serviceAccountId");
  const std::string trust = f.Required("trustPolicy");
  auto description = f.String("description");
  auto ttl = f.Int("credentialTtlSeconds");
  // Both ends are allowed: 900 and 43200 pass, 899 does not. A value that was not sent skips the
  // test and gets 3600 below.
  if (ttl && (*ttl < 900 || *ttl > 43200)) f.Fail("credentialTtlSeconds", "must be between 900 and 43200");
  // Runs only while no field has failed, so a missing trustPolicy is not also called invalid
  // Cedar.
  if (f.ok() && !LooksLikeCedar(trust)) f.Fail("trustPolicy", "is not a valid Cedar policy");
  if (!f.ok()) return f.Problem(path, "INVALID_POLICY");
  const std::string project = r.vars.at("projectId");
  auto sa = a.ctx->store.Get(AccountPath(project, account));
  // The account must be in the same project as the profile, since its path is built from the
  // route's projectId. An account without a state counts as not active.
  if (!sa || sa->value("state", "") != "active") {
    f.Fail("serviceAccountId", "must name an active service account of the project");
    return f.Problem(path);
  }
  // The path holds the project, so names are unique per project and two projects may use the same
  // one.
  if (!a.ctx->store.FindBy(path, "name", name).empty()) {
    return ProblemReply(409, "ALREADY_EXISTS", "an instance profile named " + base::Quote(name) + " exists", path);
  }
  const std::string now = fakeapi::Now();
  Json profile = {{"createdAt", now},
                  {"createdBy", compute::kCaller},
                  {"credentialTtlSeconds", ttl.value_or(3600)},
                  {"displayName", display_name},
                  {"id", fakeapi::NewID("iprof-")},
                  {"name", name},
                  {"projectId", project},
                  {"serviceAccountId", account},
                  {"state", "active"},
                  {"trustPolicy", trust},
                  {"updatedAt", now}};
  // An empty description is treated like a missing one, and the key is left out.
  if (description && !description->empty()) profile["description"] = *description;
  a.ctx->store.Put(path + "/" + profile["id"].get<std::string>(), profile);
  return Reply::JSON(201, profile);
}

Reply GetProfile(const Area& a, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto profile = a.ctx->store.Get(path);
  if (!profile) return fakeapi::NotFound(path, "instance profile");
  return Reply::JSON(200, *profile);
}

// A partial update: a field that is not sent adds nothing to the patch. The name and
// serviceAccountId are not read, so they cannot be changed here.
Reply UpdateProfile(const Area& a, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = fakeapi::ObjectBody(r);
  if (!body) return fakeapi::BadBody(path);
  if (!a.ctx->store.Get(path)) return fakeapi::NotFound(path, "instance profile");
  Fields f(*body);
  auto display_name = f.String("displayName");
  auto description = f.String("description");
  auto trust = f.String("trustPolicy");
  auto ttl = f.Int("credentialTtlSeconds");
  // The same bounds and Cedar test as in CreateProfile; keep the two in step. Here both tests
  // apply only to values that were sent.
  if (ttl && (*ttl < 900 || *ttl > 43200)) f.Fail("credentialTtlSeconds", "must be between 900 and 43200");
  if (trust && !LooksLikeCedar(*trust)) f.Fail("trustPolicy", "is not a valid Cedar policy");
  if (!f.ok()) return f.Problem(path, "INVALID_POLICY");
  Json patch = Json::object();
  if (display_name) patch["displayName"] = *display_name;
  // Sending an empty description puts null in the patch, which differs from not sending it, where
  // the patch has no such key.
  if (description) patch["description"] = description->empty() ? Json(nullptr) : Json(*description);
  if (trust) patch["trustPolicy"] = *trust;
  if (ttl) patch["credentialTtlSeconds"] = *ttl;
  return Reply::JSON(200, a.ctx->Change(path, patch));
}

// Serves both profiles and providers, as the request path alone picks the object. That is why the
// 404 speaks only of an "object".
Reply DeleteObject(const Area& a, const Request& r) {
  const std::string path = NormalizePath(r.path);
  if (!a.ctx->store.Delete(path)) return fakeapi::NotFound(path, "object");
  return Reply::NoContent();
}

// --- OIDC providers.

constexpr const char* kProviders = "/v1/iam/oidc-providers";

// Passes nullopt on when there are no scopes to sort, so CreateProvider can fall back to its
// default and UpdateProvider can leave the stored ones alone. ["profile", "email"] becomes
// ["email", "profile"]; duplicates stay.
std::optional<Json> SortedScopes(Fields& f) {
  auto scopes = f.Strings("scopes");
  if (!scopes) return std::nullopt;
  std::sort(scopes->begin(), scopes->end());
  return Json(*scopes);
}

Reply CreateProvider(const Area& a, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = fakeapi::ObjectBody(r);
  if (!body) return fakeapi::BadBody(path);
  Fields f(*body);
  // The required fields are all read before f.ok() is asked, so a missing one does not stop the
  // others from being checked. The object is only a draft until then.
  Json provider = {{"clientId", f.Required("clientId")},
                   {"clientSecretRef", f.Required("clientSecretRef")},
                   {"displayName", f.Required("displayName")},
                   {"issuerUrl", f.Required("issuerUrl")},
                   {"name", f.Required("name")}};
  auto scopes = SortedScopes(f);
  auto jit = f.Bool("jitEnabled");
  auto mapping = f.Object("claimMapping");
  if (!f.ok()) return f.Problem(path);
  // Providers are global, so the name must be unique among all of them.
  if (!a.ctx->store.FindBy(path, "name", provider["name"]).empty()) {
    return ProblemReply(409, "ALREADY_EXISTS", "an OIDC provider of this name exists", path);
  }
  const std::string now = fakeapi::Now();
  provider["claimMapping"] =
      mapping.value_or(Json{{"displayName", "name"}, {"email", "email"}, {"externalId", "sub"}});
  provider["createdAt"] = now;
  provider["createdBy"] = compute::kCaller;
  provider["id"] = fakeapi::NewID("oidcp-");
  // The default applies only when the field was not sent; an explicit false is kept.
  provider["jitEnabled"] = jit.value_or(true);
  // The default is written in sorted order because it does not pass through SortedScopes.
  provider["scopes"] = scopes.value_or(Json::array({"email", "openid", "profile"}));
  provider["state"] = "active";
  provider["updatedAt"] = now;
  a.ctx->store.Put(path + "/" + provider["id"].get<std::string>(), provider);
  return Reply::JSON(201, provider);
}

Reply GetProvider(const Area& a, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto provider = a.ctx->store.Get(path);
  if (!provider) return fakeapi::NotFound(path, "OIDC provider");
  return Reply::JSON(200, *provider);
}

// Builds a patch from the fields that were sent. The name is not among the keys read, so a
// provider keeps the one it was created with.
Reply UpdateProvider(const Area& a, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = fakeapi::ObjectBody(r);
  if (!body) return fakeapi::BadBody(path);
  if (!a.ctx->store.Get(path)) return fakeapi::NotFound(path, "OIDC provider");
  Fields f(*body);
  Json patch = Json::object();
  for (const char* key : {"clientId", "clientSecretRef", "displayName", "issuerUrl"}) {
    if (auto v = f.String(key)) patch[key] = *v;
  }
  // Sent scopes take the place of the whole list in the patch, sorted as on creation.
  if (auto scopes = SortedScopes(f)) patch["scopes"] = *scopes;
  if (auto jit = f.Bool("jitEnabled")) patch["jitEnabled"] = *jit;
  if (auto mapping = f.Object("claimMapping")) patch["claimMapping"] = *mapping;
  auto state = f.String("state");
  if (state && *state != "active" && *state != "disabled") f.Fail("state", "must be active or disabled");
  if (state) patch["state"] = *state;
  // The patch may already hold a refused state by now, but it is local, so returning here leaves
  // the stored provider as it was.
  if (!f.ok()) return f.Problem(path);
  return Reply::JSON(200, a.ctx->Change(path, patch));
}

}  // namespace

void InstallProfiles(FakePlatform::State& state, const Area& area) {
  const compute::Shared& ctx = area.ctx;
  // Takes a plain function pointer, so every handler routed here must have the same signature. The
  // copy of area shares its Knobs with the other handlers through the shared_ptr.
  const auto route = [&](const char* method, const char* pattern, Reply (*fn)(const Area&, const Request&)) {
    state.AddBuiltin(method, pattern, Guard(ctx, [area, fn](const Request& r) { return fn(area, r); }));
  };
  // The variable names in braces matter: CreateProfile reads projectId from the route by that
  // name.
  constexpr const char* kProfiles = "/v1/projects/{projectId}/iam/instance-profiles";
  constexpr const char* kProfile = "/v1/projects/{projectId}/iam/instance-profiles/{profileId}";
  route("POST", kProfiles, CreateProfile);
  route("GET", kProfile, GetProfile);
  route("PATCH", kProfile, UpdateProfile);
  route("DELETE", kProfile, DeleteObject);
  route("POST", kProviders, CreateProvider);
  route("GET", "/v1/iam/oidc-providers/{providerId}", GetProvider);
  route("PATCH", "/v1/iam/oidc-providers/{providerId}", UpdateProvider);
  route("DELETE", "/v1/iam/oidc-providers/{providerId}", DeleteObject);
}

}  // namespace fakeapi::iam
