// DNS-provider credentials and domain bindings of the certificate manager.
#include <algorithm>
#include <cctype>

#include "base/crypto.h"
#include "base/text.h"
#include "tests/fakeapi/acm_context.h"
#include "tests/fakeapi/compute_context.h"

namespace fakeapi::acm {
namespace {

using fakeapi::BadBody;
using fakeapi::Fields;
using fakeapi::NewID;
using fakeapi::Now;
using fakeapi::NotFound;
using fakeapi::ObjectBody;

// Zones and domain names are stored in this form, so "Example.COM" and "example.com" count as one
// name. The lambda takes unsigned char because tolower is undefined for negative values, which a
// plain char above 0x7F can give.
std::string LowerAcmCredentials(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The provider's check of a token: one that starts with "invalid" is
// refused. The token itself never appears in an answer.
bool TokenWorks(const std::string& token) { return !token.empty() && !token.starts_with("invalid"); }

// The first 16 hexadecimal digits stand for the first 8 bytes of the SHA-256 hash. The same token
// gives the same fingerprint, so a caller can tell whether a rotation changed it.
std::string FingerprintOf(const std::string& token) { return base::HexEncode(base::Sha256(token)).substr(0, 16); }

// Mistakes in the body's form are collected and answered together. The token is tried only once
// the form is right, so a refused token is reported alone.
Reply CreateCredential(AcmContext& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string provider = f.Required("provider");
  const std::string token = f.Required("token");
  auto name = f.String("name");
  auto zones = f.Strings("zones");
  // Covers a missing list, a null and an empty one, so zones can be dereferenced below once ok()
  // holds. A member of the wrong type already has an error from Strings() and gets this one as
  // well.
  if (!zones || zones->empty()) f.Fail("zones", "must list at least one zone");
  // An empty provider is passed over here because Required() has already recorded an error for it.
  if (!provider.empty() && provider != "cloudflare") f.Fail("provider", "must be \"cloudflare\"");
  if (!f.ok()) return f.Problem(path);
  if (!TokenWorks(token)) {
    f.Fail("token", "the DNS provider refused the token");
    return f.Problem(path);
  }
  const std::string project = r.vars.at("projectId");
  const std::string id = NewID("dnscred-");
  Json zone_list = Json::array();
  for (const auto& z : *zones) {
    // Both the search and the insert use the lower-case form, so ["A.test", "b.test", "a.test"] is
    // stored as ["a.test", "b.test"], in order of first appearance.
    if (std::find(zone_list.begin(), zone_list.end(), LowerAcmCredentials(z)) == zone_list.end()) zone_list.push_back(LowerAcmCredentials(z));
  }
  Json cred = {{"arn", "arn:velmora:acm:region-1:" + project + ":dns-credential/" + id},
               {"createdAt", Now()},
               {"createdBy", "user:fake"},
               {"id", id},
               {"projectId", project},
               {"provider", provider},
               {"state", "active"},
               {"tokenFingerprint", FingerprintOf(token)},
               {"updatedAt", Now()},
               {"validatedAt", Now()},
               {"zones", zone_list}};
  // An absent or null name leaves the member out altogether, while an empty string is stored as
  // given.
  if (name) cred["name"] = *name;
  // The key is the collection's path plus the new id. CreateDomain builds the same key from the
  // project and credentialId to check that a credential exists.
  ctx.store.Put(path + "/" + id, cred);
  return Reply::JSON(201, cred);
}

Reply RotateToken(AcmContext& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  // The route ends in "/token", so dropping those six characters leaves the path under which
  // CreateCredential stored the object.
  const std::string cred_path = path.substr(0, path.size() - std::string_view("/token").size());
  // Looked up before the body is read, so an unknown credential is a 404 even when the body is bad
  // too.
  auto cred = ctx.store.Get(cred_path);
  if (!cred) return NotFound(cred_path, "DNS credential");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string token = f.Required("token");
  // Asking ok() first keeps a missing or empty token from getting a second error on top of the one
  // from Required().
  if (f.ok() && !TokenWorks(token)) f.Fail("token", "the DNS provider refused the token");
  if (!f.ok()) return f.Problem(path);
  (*cred)["tokenFingerprint"] = FingerprintOf(token);
  (*cred)["validatedAt"] = Now();
  (*cred)["updatedAt"] = Now();
  (*cred)["state"] = "active";
  // A reason kept from an earlier state would contradict "active". Erasing a member that is not
  // there does nothing.
  cred->erase("stateReason");
  ctx.store.Replace(cred_path, *cred);
  return Reply::JSON(200, *cred);
}

// A credential named by a domain binding or a certificate is in use.
Reply DeleteCredential(AcmContext& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  if (!ctx.store.Get(path)) return NotFound(path, "DNS credential");
  const std::string project = r.vars.at("projectId");
  const std::string id = r.vars.at("credentialId");
  // Domains are searched before certificates, and the first user found is the one the 409 names.
  // Objects without a credentialId read as "" and are passed over.
  for (const char* collection : {"/acm/domains", "/acm/certificates"}) {
    for (const auto& o : ctx.store.List("/v1/projects/" + project + collection)) {
      if (o.value("credentialId", "") == id) {
        return ProblemReply(409, "CONFLICT", "the credential is used by " + o.value("id", std::string()), path);
      }
    }
  }
  ctx.store.Delete(path);
  return Reply::NoContent();
}

// A binding is verified at once unless it is a delegation: a CNAME
// binding stays pending until the test says its record resolves.
Reply CreateDomain(AcmContext& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string domain = f.Required("domain");
  const std::string solver = f.Required("solver");
  auto credential = f.String("credentialId");
  if (!solver.empty() && solver != "vmdns" && solver != "cloudflare" && solver != "cname")
    f.Fail("solver", "must be one of vmdns, cloudflare, cname");
  const std::string project = r.vars.at("projectId");
  // Only cloudflare needs a credential, and it must exist in the same project. With another solver
  // the id is not looked up.
  if (solver == "cloudflare") {
    if (!credential || credential->empty()) {
      f.Fail("credentialId", "is required with cloudflare");
    } else if (!ctx.store.Get("/v1/projects/" + project + "/acm/dns-credentials/" + *credential)) {
      f.Fail("credentialId", "names no DNS credential of the project");
    }
  }
  if (!f.ok()) return f.Problem(path);
  const std::string id = NewID("dom-");
  Json b = {{"arn", "arn:velmora:acm:region-1:" + project + ":domain/" + id},
            {"createdAt", Now()},
            {"createdBy", "user:fake"},
            {"domain", LowerAcmCredentials(domain)},
            {"id", id},
            {"projectId", project},
            {"solver", solver},
            {"updatedAt", Now()}};
  // Kept whatever the solver is, so DeleteCredential counts a vmdns or cname binding that names a
  // credential as a user of it.
  if (credential && !credential->empty()) b["credentialId"] = *credential;
  if (solver == "cname") {
    std::string bare = LowerAcmCredentials(domain);
    // The challenge record sits on the name below the wildcard: "*.Example.com" gives
    // "_acme-challenge.example.com", while the domain member keeps "*.example.com".
    if (bare.starts_with("*.")) bare = bare.substr(2);
    b["state"] = "pending_cname";
    b["stateReason"] = "the CNAME record does not resolve yet";
    b["cnameName"] = "_acme-challenge." + bare;
    // The id in the target gives each binding a target of its own, even when two bindings name the
    // same domain.
    b["cnameTarget"] = id + ".validation.fake.test";
  } else {
    b["state"] = "verified";
    b["verifiedAt"] = Now();
  }
  ctx.store.Put(path + "/" + id, b);
  return Reply::JSON(201, b);
}

// Answers 200 whether or not the binding got verified, so a caller has to look at the state and
// not at the status. Verifying again changes nothing and keeps the first verifiedAt.
Reply VerifyDomain(AcmContext& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string binding_path = path.substr(0, path.size() - std::string_view("/actions/verify").size());
  auto b = ctx.store.Get(binding_path);
  if (!b) return NotFound(binding_path, "domain binding");
  // Only this change of state is written back. While cnames_resolve is false the binding stays
  // pending, with its reason, and can be tried again.
  if ((*b)["state"] == "pending_cname" && ctx.cnames_resolve) {
    (*b)["state"] = "verified";
    b->erase("stateReason");
    (*b)["verifiedAt"] = Now();
    (*b)["updatedAt"] = Now();
    ctx.store.Replace(binding_path, *b);
  }
  return Reply::JSON(200, *b);
}

}  // namespace

// The functions above take no lock themselves and rely on Guarded to hold the context while they
// run. Each lambda owns a copy of the shared pointer, which keeps the context alive as long as its
// handler.
void InstallCredentials(FakePlatform::State& state, const Shared& ctx) {
  const std::string creds = "/v1/projects/{projectId}/acm/dns-credentials";
  state.AddBuiltin("POST", creds, Guarded(ctx, [ctx](const Request& r) { return CreateCredential(*ctx, r); }));
  state.AddBuiltin("PUT", creds + "/{credentialId}/token",
                   Guarded(ctx, [ctx](const Request& r) { return RotateToken(*ctx, r); }));
  state.AddBuiltin("DELETE", creds + "/{credentialId}",
                   Guarded(ctx, [ctx](const Request& r) { return DeleteCredential(*ctx, r); }));
  const std::string domains = "/v1/projects/{projectId}/acm/domains";
  state.AddBuiltin("POST", domains, Guarded(ctx, [ctx](const Request& r) { return CreateDomain(*ctx, r); }));
  state.AddBuiltin("POST", domains + "/{domainId}/actions/verify",
                   Guarded(ctx, [ctx](const Request& r) { return VerifyDomain(*ctx, r); }));
}

}  // namespace fakeapi::acm
