// The install-wide ACME settings: the control plane's environment defaults
// under what was set through the API, with each setting's source.
#include <algorithm>
#include <cctype>

#include "base/text.h"
#include "tests/fakeapi/acm_context.h"
#include "tests/fakeapi/compute_context.h"

namespace fakeapi::acm {
namespace {

using fakeapi::BadBody;
using fakeapi::Fields;
using fakeapi::ObjectBody;

constexpr const char* kSettingsPath = "/v1/admin/acm/settings";

// What the control plane's VELMORA_ACM_* variables give.
Json EnvironmentDefaults() {
  // These keys are also the list of known settings: Current reports an override only for a name
  // found here, and a reset of another name is refused. A new setting therefore needs an entry
  // here as well as a reader in PutSettings.
  return {{"enabled", false},
          {"directoryUrl", "https://acme-staging.fake.test/directory"},
          {"contacts", Json::array()},
          {"resolvers", {"1.1.1.1:53", "8.8.8.8:53"}},
          {"caBundle", ""},
          {"staging", true},
          {"validationZone", ""},
          {"validationProject", "p-system"},
          {"validationCredential", ""},
          {"caaIdentity", "fake-ca.test"}};
}

// Lays the stored overrides over the defaults and records for each name which of the two won. The
// derived fields (ready, testOnly) are computed from the merged values, so they are never stored
// and cannot go stale.
Json Current(const AcmContext& ctx) {
  const Json defaults = EnvironmentDefaults();
  Json s = defaults;
  Json sources = Json::object();
  for (const auto& [name, value] : defaults.items()) {
    const bool set = ctx.settings.contains(name);
    if (set) s[name] = ctx.settings[name];
    sources[name] = set ? "settings" : "environment";
  }
  s["sources"] = sources;
  s["ready"] = s["enabled"].get<bool>() && !s["directoryUrl"].get<std::string>().empty();
  if (!s["ready"].get<bool>()) s["notReadyReason"] = "public issuance is off";
  s["testOnly"] = s["staging"];
  // The number of overrides, not a revision count: setting the same key twice leaves it unchanged,
  // and a reset lowers it.
  s["generation"] = static_cast<long long>(ctx.settings.size());
  s["account"] = Json::object();
  return s;
}

Reply Forbidden(const std::string& path) {
  return ProblemReply(403, "FORBIDDEN", "only platform administrators may use the ACME settings", path);
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Edits a copy of the overrides and assigns it to the context as the last step, so a refused
// request leaves the settings as they were. Field errors are gathered in `f` and answered
// together.
Reply PutSettings(AcmContext& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  if (!ctx.admin) return Forbidden(path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  Json next = ctx.settings;
  const Json before = Current(ctx);
  for (const char* key : {"enabled", "staging"}) {
    if (auto v = f.Bool(key)) next[key] = *v;
  }
  for (const char* key : {"directoryUrl", "caBundle", "validationProject", "validationCredential", "caaIdentity"}) {
    if (auto v = f.String(key)) next[key] = *v;
  }
  if (auto zone = f.String("validationZone")) {
    // Zones are kept trimmed, in lower case and without outer dots: " .Example.TEST. " becomes
    // "example.test".
    std::string z = Lower(std::string(base::TrimSpace(*zone)));
    while (!z.empty() && z.front() == '.') z.erase(z.begin());
    while (!z.empty() && z.back() == '.') z.pop_back();
    next["validationZone"] = z;
  }
  if (auto contacts = f.Strings("contacts")) {
    Json list = Json::array();
    for (const auto& c : *contacts) {
      std::string e(base::TrimSpace(c));
      if (e.size() >= 7 && Lower(e.substr(0, 7)) == "mailto:") e = e.substr(7);
      if (e.find('@') == std::string::npos) f.Fail("contacts", base::Quote(c) + " is not an e-mail address");
      list.push_back("mailto:" + e);
    }
    if (list.size() > 5) f.Fail("contacts", "must hold at most 5 addresses");
    next["contacts"] = list;
  }
  if (auto resolvers = f.Strings("resolvers")) next["resolvers"] = *resolvers;
  if (auto reset = f.Strings("reset")) {
    // Resets run after the assignments above, so a name that is both set and reset in one request
    // ends at its default.
    for (const auto& name : *reset) {
      if (!EnvironmentDefaults().contains(name)) {
        f.Fail("reset", base::Quote(name) + " is not a setting");
        continue;
      }
      next.erase(name);
    }
  }
  // Checks the value that would take effect, the default included, and not just one sent in this
  // request.
  const std::string dir = next.value("directoryUrl", EnvironmentDefaults()["directoryUrl"].get<std::string>());
  if (!dir.starts_with("https://")) f.Fail("directoryUrl", "must be an https URL");
  if (!f.ok()) return f.Problem(path);
  // Issuing from a production CA needs a confirmation.
  AcmContext probe(ctx.store);
  // A throwaway context carries the proposed settings, so that Current can work out the merged
  // result before anything is committed.
  probe.settings = next;
  const Json after = Current(probe);
  const bool production = after["enabled"].get<bool>() && !after["staging"].get<bool>();
  const bool was_production = before["enabled"].get<bool>() && !before["staging"].get<bool>();
  // Confirmation is asked for the step into production, not for later edits there. From the
  // defaults, enabled: true alone passes because staging stays true; together with staging: false
  // it gets the 409 unless confirmProduction is true.
  if (production && !was_production && !f.Bool("confirmProduction").value_or(false)) {
    return ProblemReply(409, "CONFIRMATION_REQUIRED",
                        "issuing from a production CA needs confirmProduction: true", path);
  }
  ctx.settings = next;
  return Reply::JSON(200, Current(ctx));
}

constexpr const char* kAliasesPath = "/v1/admin/front-door/aliases";

// Whether a certificate for `names` covers `alias` (a wildcard covers one
// label).
bool Covers(const Json& cert, const std::string& alias) {
  std::vector<std::string> names = {cert.value("domainName", std::string())};
  for (const auto& n : cert.value("subjectAlternativeNames", Json::array())) names.push_back(n.get<std::string>());
  const std::string lower = Lower(alias);
  for (const auto& n : names) {
    if (n == lower) return true;
    if (n.starts_with("*.") && lower.find('.') != std::string::npos && lower.substr(lower.find('.')) == n.substr(1))
      return true;
  }
  return false;
}

// Replaces the whole alias list; an empty array clears it. An entry that is refused returns before
// the assignment at the end, so the previous list stays in force.
Reply PutAliases(AcmContext& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  if (!ctx.admin) return ProblemReply(403, "FORBIDDEN", "only platform administrators may change the aliases", path);
  if (!ctx.aliases_supported)
    return ProblemReply(501, "NOT_IMPLEMENTED", "this install has no front door", path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  auto it = body->find("aliases");
  if (it == body->end() || !it->is_array()) {
    return ProblemReply(400, "INVALID_ARGUMENT", "aliases must be an array", path);
  }
  Json aliases = Json::array();
  for (const auto& in : *it) {
    const std::string name = in.value("name", std::string());
    const std::string cert_id = in.value("certificateId", std::string());
    if (name.empty() || cert_id.empty()) {
      return ProblemReply(400, "INVALID_ARGUMENT", "each alias needs a name and a certificateId", path);
    }
    std::optional<Json> cert;
    // An alias names a certificate by its id without a project, so the search goes over the
    // certificates of all projects.
    for (const auto& [p, o] : ctx.store.Dump()) {
      if (p.find("/acm/certificates/") != std::string::npos && o.value("id", std::string()) == cert_id) cert = o;
    }
    if (!cert) return ProblemReply(400, "INVALID_ARGUMENT", "no certificate " + cert_id, path);
    Json a = {{"name", name}, {"certificateId", cert_id}, {"updatedAt", fakeapi::Now()}};
    // A certificate that does not cover the name is no error: the alias is saved and the mismatch
    // is reported in its state.
    if (!Covers(*cert, name)) {
      a["state"] = "names_mismatch";
      a["stateReason"] = "the certificate does not cover " + name;
    } else {
      a["state"] = "serving";
    }
    aliases.push_back(a);
  }
  ctx.aliases = aliases;
  return Reply::JSON(202, {{"aliases", aliases}});
}

}  // namespace

void InstallAdmin(FakePlatform::State& state, const Shared& ctx) {
  state.AddBuiltin("GET", kSettingsPath, Guarded(ctx, [ctx](const Request& r) {
                     if (!ctx->admin) return Forbidden(NormalizePath(r.path));
                     return Reply::JSON(200, Current(*ctx));
                   }));
  state.AddBuiltin("PUT", kSettingsPath, Guarded(ctx, [ctx](const Request& r) { return PutSettings(*ctx, r); }));
  // Unlike the settings, the aliases can be read without being an administrator.
  state.AddBuiltin("GET", kAliasesPath, Guarded(ctx, [ctx](const Request&) {
                     return Reply::JSON(200, {{"aliases", ctx->aliases}});
                   }));
  state.AddBuiltin("PUT", kAliasesPath, Guarded(ctx, [ctx](const Request& r) { return PutAliases(*ctx, r); }));
  state.AddControl("PUT", "/__fake/acm/admin", [ctx](const Request& r) -> std::optional<Reply> {
    auto body = r.JsonBody();
    if (!body || !body->is_object()) return BadBody(r.path);
    Fields f(*body);
    auto admin = f.Bool("admin");
    auto aliases = f.Bool("frontDoor");
    if (!f.ok()) return f.Problem(r.path);
    // Control routes are not wrapped in Guarded, so this handler takes the context's lock itself,
    // once the body has been checked.
    std::lock_guard lock(ctx->mu);
    if (admin) ctx->admin = *admin;
    if (aliases) ctx->aliases_supported = *aliases;
    return Reply::JSON(200, {{"admin", ctx->admin}, {"frontDoor", ctx->aliases_supported}});
  });
}

}  // namespace fakeapi::acm
