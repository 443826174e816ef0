// Service accounts of a project and their signing keys. A key's secret is
// in the answer to its create only; a revoked key still reads, with
// revokedAt. Deleting an account orphans the instance profiles bound to it.
#include "base/crypto.h"
#include "base/text.h"
#include "tests/fakeapi/iam_context.h"

namespace fakeapi::iam {
namespace {

using fakeapi::Fields;
using compute::Guard;

// Builds the collection path from the route variable. CreateKey needs it, through AccountPath, to
// reach the parent account, because its own request path ends in /keys; the other handlers use the
// normalized request path as the store key.
std::string AccountsPath(const Request& r) { return "/v1/projects/" + r.vars.at("projectId") + "/iam/service-accounts"; }
std::string AccountPath(const Request& r) { return AccountsPath(r) + "/" + r.vars.at("serviceAccountId"); }

// Checks run from cheap to costly: body, fields, then the name. Fields gathers the problems as
// members are read, so one test of ok() covers them all before anything is stored.
Reply CreateAccount(const Area& a, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = fakeapi::ObjectBody(r);
  if (!body) return fakeapi::BadBody(path);
  Fields f(*body);
  const std::string name = f.Required("displayName");
  auto description = f.String("description");
  if (!f.ok()) return f.Problem(path);
  // The path includes the project, so a display name has to be unique within its project only.
  if (!a.ctx->store.FindBy(path, "displayName", name).empty()) {
    return ProblemReply(409, "ALREADY_EXISTS", "a service account named " + base::Quote(name) + " exists", path);
  }
  const std::string now = fakeapi::Now();
  Json account = {{"createdAt", now},
                  {"createdBy", compute::kCaller},
                  {"displayName", name},
                  {"id", fakeapi::NewID("sa-")},
                  {"projectId", r.vars.at("projectId")},
                  {"state", "active"},
                  {"updatedAt", now}};
  // An empty description is treated like an absent one, and the member is left out.
  if (description && !description->empty()) account["description"] = *description;
  a.ctx->store.Put(path + "/" + account["id"].get<std::string>(), account);
  return Reply::JSON(201, account);
}

// Serves accounts and keys alike, since both are stored under their request path.
Reply GetObject(const Area& a, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto object = a.ctx->store.Get(path);
  if (!object) return fakeapi::NotFound(path, "object");
  return Reply::JSON(200, *object);
}

Reply UpdateAccount(const Area& a, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = fakeapi::ObjectBody(r);
  if (!body) return fakeapi::BadBody(path);
  // The account is looked up before the fields are checked, so bad fields on a missing account
  // give a 404.
  if (!a.ctx->store.Get(path)) return fakeapi::NotFound(path, "service account");
  Fields f(*body);
  auto name = f.String("displayName");
  auto description = f.String("description");
  auto state = f.String("state");
  if (name && name->empty()) f.Fail("displayName", "must not be empty");
  if (state && *state != "active" && *state != "disabled") f.Fail("state", "must be active or disabled");
  if (!f.ok()) return f.Problem(path);
  // Only members that were sent go into the patch. An empty description becomes null there, while
  // an absent one is not mentioned at all.
  Json patch = Json::object();
  if (name) patch["displayName"] = *name;
  if (description) patch["description"] = description->empty() ? Json(nullptr) : Json(*description);
  if (state) patch["state"] = *state;
  return Reply::JSON(200, a.ctx->Change(path, patch));
}

// Deletes an account; the instance profiles bound to it become "orphaned".
Reply DeleteAccount(const Area& a, const Request& r) {
  const std::string path = NormalizePath(r.path);
  if (!a.ctx->store.Delete(path)) return fakeapi::NotFound(path, "service account");
  // Profiles refer to their account by id only, so all of the project's profiles are searched.
  // They are kept and marked, not deleted with the account.
  const std::string profiles = "/v1/projects/" + r.vars.at("projectId") + "/iam/instance-profiles";
  for (const auto& p : a.ctx->store.List(profiles)) {
    if (p.value("serviceAccountId", "") == r.vars.at("serviceAccountId")) {
      a.ctx->Change(profiles + "/" + p.value("id", ""), {{"state", "orphaned"}});
    }
  }
  return Reply::NoContent();
}

Reply CreateKey(const Area& a, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = fakeapi::ObjectBody(r);
  if (!body) return fakeapi::BadBody(path);
  Fields f(*body);
  auto label = f.String("label");
  auto ttl = f.String("ttl");
  // Zero stands for no expiry, so a key made without a ttl gets no expiresAt.
  long long seconds = 0;
  if (ttl && !ttl->empty()) {
    // Whole hours are enough here: "24h", "720h".
    const bool hours = ttl->size() > 1 && ttl->back() == 'h' &&
                       std::all_of(ttl->begin(), ttl->end() - 1, [](unsigned char c) { return std::isdigit(c); });
    if (!hours) {
      f.Fail("ttl", "must be a duration such as 24h");
    } else {
      // The last character is the h, so "24h" gives 24 * 3600 = 86400 seconds.
      seconds = std::stoll(ttl->substr(0, ttl->size() - 1)) * 3600;
    }
  }
  if (!f.ok()) return f.Problem(path);
  // The route matches any account id, so without this check a key could be stored under an account
  // that does not exist.
  if (!a.ctx->store.Get(AccountPath(r))) return fakeapi::NotFound(path, "service account");
  Json key = {{"createdAt", fakeapi::Now()}, {"id", fakeapi::NewID("sak-")}, {"kind", "sak"}};
  if (label) key["label"] = *label;
  if (seconds > 0) key["expiresAt"] = fakeapi::FromNow(seconds);
  // The key must be stored before the secret is added. In the other order, GetObject would hand
  // the secret out on every later read.
  a.ctx->store.Put(path + "/" + key["id"].get<std::string>(), key);
  auto secret = base::RandomBytes(24);
  key["secret"] = "vsk_" + (secret ? base::HexEncode(*secret) : std::string(48, '0'));
  return Reply::JSON(201, key);
}

// Revoking marks the key and keeps it in the store. Doing it again also answers 204 and leaves the
// first revokedAt as it was.
Reply RevokeKey(const Area& a, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto key = a.ctx->store.Get(path);
  if (!key) return fakeapi::NotFound(path, "signing key");
  if (!key->contains("revokedAt")) a.ctx->Change(path, {{"revokedAt", fakeapi::Now()}});
  return Reply::NoContent();
}

}  // namespace

void InstallAccounts(FakePlatform::State& state, const Area& area) {
  const compute::Shared& ctx = area.ctx;
  const auto route = [&](const char* method, const char* pattern, Reply (*fn)(const Area&, const Request&)) {
    // The handler runs long after this function has returned, so area and fn are captured by copy.
    state.AddBuiltin(method, pattern, Guard(ctx, [area, fn](const Request& r) { return fn(area, r); }));
  };
  constexpr const char* kAccounts = "/v1/projects/{projectId}/iam/service-accounts";
  constexpr const char* kAccount = "/v1/projects/{projectId}/iam/service-accounts/{serviceAccountId}";
  constexpr const char* kKeys = "/v1/projects/{projectId}/iam/service-accounts/{serviceAccountId}/keys";
  constexpr const char* kKey = "/v1/projects/{projectId}/iam/service-accounts/{serviceAccountId}/keys/{keyId}";
  route("POST", kAccounts, CreateAccount);
  route("GET", kAccount, GetObject);
  route("PATCH", kAccount, UpdateAccount);
  route("DELETE", kAccount, DeleteAccount);
  route("POST", kKeys, CreateKey);
  // Accounts and keys share GetObject, but DELETE differs: an account is removed, a key only
  // revoked.
  route("GET", kKey, GetObject);
  route("DELETE", kKey, RevokeKey);
}

}  // namespace fakeapi::iam
