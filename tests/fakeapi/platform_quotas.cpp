// The quota settings by level: the install defaults and the enforcement
// switches, the organization's ceilings, project default and allocations,
// the operator's project overrides, and a project's effective quotas.
#include "tests/fakeapi/platform_context.h"

namespace fakeapi::platform {
namespace {

// These builders give the store's keys, and they match the paths of the routes that write the
// settings. A handler that stores under its own normalized path therefore writes where the readers
// below look.
std::string OrgPath(const std::string& org) { return "/v1/organizations/" + org; }
std::string ProjectPath(const std::string& project) { return "/v1/projects/" + project; }
std::string CeilingsPath(const std::string& org) { return "/v1/admin/quotas/organizations/" + org; }
std::string OverridesPath(const std::string& project) { return "/v1/admin/quotas/projects/" + project; }
std::string ProjectDefaultPath(const std::string& org, const std::string& dimension) {
  return OrgPath(org) + "/quotas/" + dimension + "/project-default";
}
std::string AllocationPath(const std::string& org, const std::string& project, const std::string& dimension) {
  return OrgPath(org) + "/projects/" + project + "/quotas/" + dimension;
}

// The install defaults double as the register of dimensions: a name without a default there is
// unknown at the other levels too. The result is a copy, so a change to it must be written back.
std::optional<Json> Dimension(const Shared& ctx, const std::string& dimension) {
  return ctx->store.Get(std::string(kQuotaDefaults) + "/" + dimension);
}

Reply UnknownDimension(const std::string& path, const std::string& dimension) {
  return ProblemReply(404, "QUOTA_DIMENSION_NOT_FOUND", "no quota dimension " + dimension + " is registered", path);
}

// The `limit` of a PUT body, at least `min`; nullopt with `problem` set.
std::optional<long long> Limit(const Request& r, long long min, Reply& problem) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) {
    problem = BadBody(path);
    return std::nullopt;
  }
  Fields f(*body);
  auto limit = f.Int("limit");
  // Reported only while nothing else has failed, so a `limit` that was already rejected is not
  // also called missing.
  if (f.ok() && !limit) f.Fail("limit", "is required");
  // PutDefault passes -1, so it takes -1 and refuses -2. The organization and project levels pass
  // 0, so they take 0 and refuse -1.
  if (limit && *limit < min) f.Fail("limit", "must be at least " + std::to_string(min));
  if (!f.ok()) {
    problem = f.Problem(path);
    return std::nullopt;
  }
  return limit;
}

// One shape for ceilings, project defaults, allocations and overrides; `scopeType` tells them
// apart, and `scopeId` is an organization for the first two and a project for the others.
Json Override(const std::string& dimension, long long limit, const std::string& scope_id, const char* scope_type) {
  return {{"dimension", dimension}, {"limit", limit},       {"scopeId", scope_id},
          {"scopeType", scope_type}, {"updatedAt", Now()}, {"updatedBy", kCaller}};
}

Reply Items(const std::vector<Json>& items) { return Reply::JSON(200, {{"items", items}}); }

// --- Install defaults and enforcement.

Reply PutDefault(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string dimension = r.vars.at("dimension");
  // Looked up before the body is read, so an unknown dimension is a 404 even when the body is
  // malformed too.
  auto item = Dimension(ctx, dimension);
  if (!item) return UnknownDimension(path, dimension);
  Reply problem;
  // The new limit also decides the `source`. With the seeded network.vpcs.count, whose built-in
  // limit is 5, a PUT of 8 stores "table" and a later PUT of 5 goes back to "builtin".
  auto limit = Limit(r, -1, problem);
  if (!limit) return problem;
  (*item)["limit"] = *limit;
  (*item)["source"] = *limit == (*item)["builtinLimit"].get<long long>() ? "builtin" : "table";
  (*item)["updatedAt"] = Now();
  (*item)["updatedBy"] = kCaller;
  ctx->store.Replace(path, *item);
  return Reply::JSON(200, *item);
}

// The fallback has the same members as the seeded record, so callers can index `services` and
// `enforced` without checking for them.
Json Enforcement(const Shared& ctx) {
  return ctx->store.Get(kQuotaEnforcement)
      .value_or(Json{{"enforced", true}, {"services", Json::array()}, {"source", "default"}});
}

// A service is known here when at least one dimension names it. With the seeds, "compute" passes
// but "db" does not, although it is a managed service: the two sets of names are separate.
bool QuotaService(const Shared& ctx, const std::string& service) {
  for (const auto& d : ctx->store.List(kQuotaDefaults)) {
    if (d.value("service", "") == service) return true;
  }
  return false;
}

// An empty `service` means the install-wide switch; any other value means that service's own entry
// in the `services` list. Both live in one record, which is read, changed and stored whole.
Reply PutEnforcement(const Shared& ctx, const Request& r, const std::string& service) {
  const std::string path = NormalizePath(r.path);
  if (!service.empty() && !QuotaService(ctx, service)) {
    return ProblemReply(404, "QUOTA_SERVICE_NOT_FOUND", "no service " + service + " has quota dimensions", path);
  }
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  auto enforced = f.Bool("enforced");
  if (f.ok() && !enforced) f.Fail("enforced", "is required");
  if (!f.ok()) return f.Problem(path);
  Json setting = Enforcement(ctx);
  // The entries in `services` stay as they are, so a service with its own switch does not follow
  // an install-wide change.
  if (service.empty()) {
    setting["enforced"] = *enforced;
    setting["source"] = "setting";
    setting["updatedAt"] = Now();
    setting["updatedBy"] = kCaller;
  } else {
    // The top-level `source` is not touched on this branch: it speaks for the install-wide switch
    // alone.
    Json entry = {{"enforced", *enforced}, {"service", service}, {"updatedAt", Now()}, {"updatedBy", kCaller}};
    bool replaced = false;
    // An existing entry is overwritten in place, which keeps the list's order and holds it to one
    // entry per service; Enforced stops at the first match.
    for (auto& e : setting["services"]) {
      if (e.value("service", "") == service) {
        e = entry;
        replaced = true;
      }
    }
    if (!replaced) setting["services"].push_back(entry);
  }
  ctx->store.Put(kQuotaEnforcement, setting);
  return Reply::JSON(200, setting);
}

Reply DeleteServiceEnforcement(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string service = r.vars.at("service");
  Json setting = Enforcement(ctx);
  // Copies the entries of the other services. If the copy is as long as the original, the service
  // had no entry, and the answer is a 404 with nothing stored.
  Json kept = Json::array();
  for (const auto& e : setting["services"]) {
    if (e.value("service", "") != service) kept.push_back(e);
  }
  if (kept.size() == setting["services"].size()) {
    return ProblemReply(404, "NOT_FOUND", "service " + service + " has no switch of its own", path);
  }
  // With its entry gone, the service follows the install-wide switch again.
  setting["services"] = kept;
  ctx->store.Put(kQuotaEnforcement, setting);
  return Reply::JSON(200, setting);
}

// Whether quotas of `service` are enforced: its own switch, else the
// install-wide one.
bool Enforced(const Json& setting, const std::string& service) {
  // An own entry wins in both directions. With the install-wide switch off and an entry {compute,
  // true}, compute is enforced while network, which has no entry, is not.
  for (const auto& e : setting["services"]) {
    if (e.value("service", "") == service) return e.value("enforced", true);
  }
  return setting.value("enforced", true);
}

// --- Organization level.

std::vector<Json> OrgProjects(const Shared& ctx, const std::string& org) {
  // Projects are stored flat under /v1/projects, so membership is read from each record's
  // `organizationId`. A project without one matches no organization.
  std::vector<Json> out;
  for (auto& p : ctx->store.List("/v1/projects")) {
    if (p.value("organizationId", "") == org) out.push_back(std::move(p));
  }
  return out;
}

// Writes or removes one organization-level setting at `target`.
Reply PutOrgSetting(const Shared& ctx, const Request& r, const std::string& target, const std::string& scope_id,
                    const char* scope_type) {
  const std::string path = NormalizePath(r.path);
  const std::string org = r.vars.at("organizationId");
  const std::string dimension = r.vars.at("dimension");
  // The order of checks fixes which error wins: the organization, then the dimension, then the
  // body. The project of an allocation is not checked here; its route does that before calling.
  if (!ctx->store.Get(OrgPath(org))) return NotFound(path, "organization " + org);
  if (!Dimension(ctx, dimension)) return UnknownDimension(path, dimension);
  Reply problem;
  auto limit = Limit(r, 0, problem);
  if (!limit) return problem;
  Json item = Override(dimension, *limit, scope_id, scope_type);
  // Put, since the setting may not exist yet; a second PUT to the same target takes the first
  // one's place.
  ctx->store.Put(target, item);
  return Reply::JSON(200, item);
}

// The outcome of the delete is the only check. A missing organization, project or dimension is
// thus answered with the same 404 as a setting that was not set, worded with `what`.
Reply DeleteAt(const Shared& ctx, const Request& r, const std::string& target, std::string_view what) {
  if (!ctx->store.Delete(target)) return NotFound(NormalizePath(r.path), what);
  return Reply::NoContent();
}

// Answers one item per registered dimension, each with one entry per project of the organization.
// The operator's project overrides are not read here; EffectiveQuotas applies those.
Reply OrganizationQuotas(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string org = r.vars.at("organizationId");
  if (!ctx->store.Get(OrgPath(org))) return NotFound(path, "organization " + org);
  const Json setting = Enforcement(ctx);
  const std::vector<Json> projects = OrgProjects(ctx, org);
  std::vector<Json> items;
  for (const auto& d : ctx->store.List(kQuotaDefaults)) {
    const std::string dimension = d["dimension"];
    Json item = {{"dimension", dimension},
                 {"enforced", Enforced(setting, d["service"])},
                 {"projects", Json::array()},
                 {"service", d["service"]},
                 {"unit", d["unit"]}};
    // `organizationLimit` and, below, `projectDefault` are left out when they are not set. The
    // ceiling is shown beside the projects' limits and does not change them.
    if (auto ceiling = ctx->store.Get(CeilingsPath(org) + "/" + dimension)) {
      item["organizationLimit"] = (*ceiling)["limit"];
    }
    auto project_default = ctx->store.Get(ProjectDefaultPath(org, dimension));
    if (project_default) item["projectDefault"] = (*project_default)["limit"];
    for (const auto& p : projects) {
      const std::string id = p["id"];
      // Each layer overwrites the one before. With an install default of 5, a project default of 8
      // and an allocation of 3, the entry ends with limit 3; without the allocation it is 8, and
      // without both it is 5.
      Json entry = {{"limit", d["limit"]}, {"projectId", id}, {"source", "default"}};
      if (project_default) {
        entry["limit"] = (*project_default)["limit"];
        entry["source"] = "organization";
      }
      // An allocation and a project default both read "organization" as `source`; the `allocation`
      // member is what sets them apart.
      if (auto allocation = ctx->store.Get(AllocationPath(org, id, dimension))) {
        entry["allocation"] = (*allocation)["limit"];
        entry["limit"] = (*allocation)["limit"];
        entry["source"] = "organization";
      }
      item["projects"].push_back(entry);
    }
    items.push_back(item);
  }
  return Items(items);
}

// --- Project level.

Reply PutOverride(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string project = r.vars.at("projectId");
  const std::string dimension = r.vars.at("dimension");
  // The project need not belong to an organization, since an override hangs on the project alone.
  if (!ctx->store.Get(ProjectPath(project))) return NotFound(path, "project " + project);
  if (!Dimension(ctx, dimension)) return UnknownDimension(path, dimension);
  Reply problem;
  auto limit = Limit(r, 0, problem);
  if (!limit) return problem;
  Json item = Override(dimension, *limit, project, "project");
  // The request's path equals OverridesPath plus the dimension, which is the key EffectiveQuotas
  // looks up.
  ctx->store.Put(path, item);
  return Reply::JSON(200, item);
}

// Works out each limit in layers, where a later one replaces an earlier one whatever its size:
// install default, organization, override, enforcement. For example, default 5, allocation 8 and
// override 10 give limit 10 with source "override". With enforcement off, `limit` becomes -1 and
// `source` "unenforced", while `configuredLimit` stays 10 and `configuredSource` "override".
Reply EffectiveQuotas(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string project_id = r.vars.at("projectId");
  auto project = ctx->store.Get(ProjectPath(project_id));
  if (!project) return NotFound(path, "project " + project_id);
  const std::string org = project->value("organizationId", "");
  const Json setting = Enforcement(ctx);
  // May be the end iterator, when no usage was recorded for the project; it is tested before use
  // below.
  const auto usage = ctx->usage.find(project_id);
  std::vector<Json> items;
  for (const auto& d : ctx->store.List(kQuotaDefaults)) {
    const std::string dimension = d["dimension"];
    // The stored source "table" is shown as "default" here; "builtin" is kept.
    Json item = {{"dimension", dimension},
                 {"service", d["service"]},
                 {"unit", d["unit"]},
                 {"limit", d["limit"]},
                 {"source", d["source"] == "builtin" ? "builtin" : "default"},
                 {"configuredLimit", d["limit"]},
                 {"configuredSource", d["source"] == "builtin" ? "builtin" : "default"}};
    // A project without an organization skips this layer. Otherwise its allocation is tried first,
    // and the organization's project default is read only when there is none.
    if (!org.empty()) {
      std::optional<Json> org_limit = ctx->store.Get(AllocationPath(org, project_id, dimension));
      if (!org_limit) org_limit = ctx->store.Get(ProjectDefaultPath(org, dimension));
      if (org_limit) {
        item["limit"] = item["configuredLimit"] = (*org_limit)["limit"];
        item["source"] = item["configuredSource"] = "organization";
      }
    }
    // `overrideLimit` appears only when an override exists. An override of 0 counts as one, since
    // the test is for the record and not for its number.
    if (auto o = ctx->store.Get(OverridesPath(project_id) + "/" + dimension)) {
      item["limit"] = item["configuredLimit"] = item["overrideLimit"] = (*o)["limit"];
      item["source"] = item["configuredSource"] = "override";
    }
    const bool enforced = Enforced(setting, d["service"]);
    item["enforced"] = enforced;
    // Only the effective pair changes; the configured pair keeps what would apply once enforcement
    // is on again.
    if (!enforced) {
      item["limit"] = -1;
      item["source"] = "unenforced";
    }
    // Without a recorded figure `usage` is left out, while a recorded 0 is shown as 0.
    if (usage != ctx->usage.end()) {
      if (auto u = usage->second.find(dimension); u != usage->second.end()) item["usage"] = u->second;
    }
    items.push_back(item);
  }
  // The outer `enforced` is the install-wide switch; an item's own value may differ where its
  // service has an entry.
  return Reply::JSON(200, {{"enforced", setting.value("enforced", true)}, {"items", items}});
}

}  // namespace

void InstallQuotas(FakePlatform::State& state, const Shared& ctx) {
  // Wraps each handler in Guard, so the functions above run with the context's lock held. `mu` is
  // not recursive, so they must not lock it themselves.
  auto add = [&](const char* method, const char* pattern, Body body) {
    state.AddBuiltin(method, pattern, Guard(ctx, std::move(body)));
  };
  add("GET", "/v1/admin/quotas/defaults", [ctx](const Request&) { return Items(ctx->store.List(kQuotaDefaults)); });
  add("PUT", "/v1/admin/quotas/defaults/{dimension}", [ctx](const Request& r) { return PutDefault(ctx, r); });
  add("GET", "/v1/admin/quotas/enforcement", [ctx](const Request&) { return Reply::JSON(200, Enforcement(ctx)); });
  // The empty service name selects the install-wide switch in PutEnforcement.
  add("PUT", "/v1/admin/quotas/enforcement", [ctx](const Request& r) { return PutEnforcement(ctx, r, ""); });
  add("PUT", "/v1/admin/quotas/enforcement/services/{service}",
      [ctx](const Request& r) { return PutEnforcement(ctx, r, r.vars.at("service")); });
  add("DELETE", "/v1/admin/quotas/enforcement/services/{service}",
      [ctx](const Request& r) { return DeleteServiceEnforcement(ctx, r); });

  add("GET", "/v1/admin/quotas/organizations/{organizationId}", [ctx](const Request& r) {
    const std::string org = r.vars.at("organizationId");
    if (!ctx->store.Get(OrgPath(org))) return NotFound(NormalizePath(r.path), "organization " + org);
    return Items(ctx->store.List(CeilingsPath(org)));
  });
  add("PUT", "/v1/admin/quotas/organizations/{organizationId}/{dimension}", [ctx](const Request& r) {
    const std::string org = r.vars.at("organizationId");
    return PutOrgSetting(ctx, r, CeilingsPath(org) + "/" + r.vars.at("dimension"), org, "organization");
  });
  // Deletes by the request's own path, which is the key the PUT above builds with CeilingsPath.
  add("DELETE", "/v1/admin/quotas/organizations/{organizationId}/{dimension}", [ctx](const Request& r) {
    return DeleteAt(ctx, r, NormalizePath(r.path), "ceiling");
  });
  add("GET", "/v1/organizations/{organizationId}/quotas",
      [ctx](const Request& r) { return OrganizationQuotas(ctx, r); });
  add("PUT", "/v1/organizations/{organizationId}/quotas/{dimension}/project-default", [ctx](const Request& r) {
    const std::string org = r.vars.at("organizationId");
    return PutOrgSetting(ctx, r, NormalizePath(r.path), org, "org_project_default");
  });
  add("DELETE", "/v1/organizations/{organizationId}/quotas/{dimension}/project-default",
      [ctx](const Request& r) { return DeleteAt(ctx, r, NormalizePath(r.path), "project default"); });
  add("PUT", "/v1/organizations/{organizationId}/projects/{projectId}/quotas/{dimension}", [ctx](const Request& r) {
    const std::string org = r.vars.at("organizationId");
    const std::string project = r.vars.at("projectId");
    // Checked here because PutOrgSetting looks only at the organization and the dimension. A
    // project of another organization gets the same 404 as one that does not exist.
    auto p = ctx->store.Get(ProjectPath(project));
    if (!p || p->value("organizationId", "") != org) {
      return NotFound(NormalizePath(r.path), "project " + project + " of organization " + org);
    }
    return PutOrgSetting(ctx, r, NormalizePath(r.path), project, "org_allocation");
  });
  add("DELETE", "/v1/organizations/{organizationId}/projects/{projectId}/quotas/{dimension}",
      [ctx](const Request& r) { return DeleteAt(ctx, r, NormalizePath(r.path), "allocation"); });

  add("GET", "/v1/admin/quotas/projects/{projectId}", [ctx](const Request& r) {
    const std::string project = r.vars.at("projectId");
    if (!ctx->store.Get(ProjectPath(project))) return NotFound(NormalizePath(r.path), "project " + project);
    return Items(ctx->store.List(OverridesPath(project)));
  });
  add("PUT", "/v1/admin/quotas/projects/{projectId}/{dimension}", [ctx](const Request& r) { return PutOverride(ctx, r); });
  add("DELETE", "/v1/admin/quotas/projects/{projectId}/{dimension}",
      [ctx](const Request& r) { return DeleteAt(ctx, r, NormalizePath(r.path), "override"); });
  add("GET", "/v1/projects/{projectId}/quotas", [ctx](const Request& r) { return EffectiveQuotas(ctx, r); });

  // A control route is not wrapped in Guard, so it takes the context's lock itself. Project and
  // dimension are not looked up: a figure for an unknown one is kept but shows in no answer.
  state.AddControl("PUT", "/__fake/platform/usage", [ctx](const Request& r) -> std::optional<Reply> {
    auto body = r.JsonBody();
    if (!body || !body->is_object()) return BadBody(r.path);
    Fields f(*body);
    auto project = f.String("projectId");
    auto dimension = f.String("dimension");
    auto usage = f.Int("usage");
    if (!project || !dimension || !usage) f.Fail("projectId, dimension, usage", "are required");
    if (!f.ok()) return f.Problem(r.path);
    std::lock_guard lock(ctx->mu);
    // Sets the figure and does not add to it: 3 followed by 5 reads as 5.
    ctx->usage[*project][*dimension] = *usage;
    return Reply::JSON(200, *body);
  });
}

}  // namespace fakeapi::platform
