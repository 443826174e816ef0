// Backup vaults and plans. Objects live in the object store under
// /v1/projects/{p}/backup/{vaults,plans}/<id>. Like the platform, the fake
// makes a project's `default` vault when a plan first needs it, keeps a
// plan's volumes sorted, and refuses to delete a vault a plan still names.
#include "tests/fakeapi/backup.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/fakeapi/area_support.h"
#include "tests/fakeapi/replay_log.h"

namespace fakeapi {
namespace {

struct BackupContext {
  explicit BackupContext(ObjectStore& store) : store(store) {}
  ObjectStore& store;
  // The lock spans lookup and write in each handler, so a check such as "is this name taken" still
  // holds when the Put that relies on it runs.
  std::mutex mu;  // held by every backup handler for its whole run (GuardWith)
  // Not touched by the handlers below. It reaches GuardWith through the context, and the two hooks
  // in InstallBackup empty it.
  ReplayLog replays;
};
using BackupShared = std::shared_ptr<BackupContext>;

constexpr const char* kCaller = "user:fake";

std::string Vaults(const std::string& project) { return "/v1/projects/" + project + "/backup/vaults"; }
std::string Plans(const std::string& project) { return "/v1/projects/" + project + "/backup/plans"; }

// The stored name is the key here, not the id in the path. CreateVault refuses a name already in
// use, so taking the first match is enough; nullopt means the project has no vault of that name.
std::optional<Json> VaultNamed(const BackupContext& ctx, const std::string& project, const std::string& name) {
  auto found = ctx.store.FindBy(Vaults(project), "name", name);
  if (found.empty()) return std::nullopt;
  return found.front();
}

// Builds the record without storing it, so the caller must Put it under the id found in the
// result. That id also ends the arn: for project p1 the arn closes with "p1:vault/" and the same
// id.
Json NewVault(const std::string& project, const std::string& name, const std::string& display, Json tags,
              bool system_default) {
  const std::string id = NewID("bv-");
  return {{"arn", "arn:velmora:backup:region-1:" + project + ":vault/" + id},
          {"createdAt", Now()},
          {"createdBy", system_default ? "system" : kCaller},
          {"displayName", display},
          {"id", id},
          {"name", name},
          {"projectId", project},
          {"systemDefault", system_default},
          {"tags", std::move(tags)}};
}

// The project's `default` vault, made on first use.
Json DefaultVault(BackupContext& ctx, const std::string& project) {
  // The lookup and the Put below must run under the context's mutex; otherwise two plans created
  // at once could each miss the vault and make one. As the search is by name, a deleted default
  // vault is replaced by a new one with a new id when the next plan needs it.
  if (auto v = VaultNamed(ctx, project, "default")) return *v;
  Json vault = NewVault(project, "default", "Default vault", Json::object(), true);
  ctx.store.Put(Vaults(project) + "/" + vault["id"].get<std::string>(), vault);
  return vault;
}

// Takes its argument by value, so the caller's list keeps its order. Strings compare by character,
// which puts "vol-10" before "vol-9", and duplicates stay.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

Reply CreateVault(const BackupShared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string name = f.Required("name");
  auto display = f.String("displayName");
  auto tags = f.Tags("tags");
  // The fields are all read before this test, so one 400 answer can report several of them.
  if (!f.ok()) return f.Problem(path);
  const std::string project = r.vars.at("projectId");
  // Refused even while the project has no default vault yet. DefaultVault looks it up by this
  // name, and a caller's own vault under it would be taken for the system's.
  if (name == "default") return ProblemReply(409, "RESERVED_NAME", "the vault name default is reserved", path);
  if (VaultNamed(*ctx, project, name)) {
    return ProblemReply(409, "ALREADY_EXISTS", "a vault named " + name + " exists in the project", path);
  }
  // Without a displayName the vault shows its name, and without tags it stores an empty object, so
  // both members are present in the record.
  Json vault = NewVault(project, name, display.value_or(name), tags.value_or(Json::object()), false);
  // The path comes from the request, while VaultNamed and DeleteVault build theirs from Vaults and
  // Plans. The two spellings must stay equal, or stored objects would not be found again.
  ctx->store.Put(path + "/" + vault["id"].get<std::string>(), vault);
  return Reply::JSON(201, vault);
}

Reply DeleteVault(const BackupShared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto vault = ctx->store.Get(path);
  if (!vault) return NotFound(path, "backup vault");
  // Plans name a vault by id, and CreatePlan accepts only vaults of its own project, so scanning
  // this project's plans is enough. Disabled plans count too, since enabled is not looked at.
  for (const Json& plan : ctx->store.List(Plans(r.vars.at("projectId")))) {
    if (plan.value("vaultId", "") == (*vault)["id"]) {
      return ProblemReply(409, "CONFLICT", "plan " + plan.value("id", "") + " still targets the vault", path);
    }
  }
  ctx->store.Delete(path);
  return Reply::NoContent();
}

Reply CreatePlan(const BackupShared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string name = f.Required("name");
  const std::string cron = f.Required("scheduleCron");
  auto retention = f.Int("retentionCount");
  // An absent count and a count of 0 get the same message. When an earlier field has failed, this
  // check is skipped, but then f is already not ok and the handler returns before retention is
  // dereferenced.
  if (f.ok() && (!retention || *retention < 1)) f.Fail("retentionCount", "must be at least 1");
  auto display = f.String("displayName");
  auto enabled = f.Bool("enabled");
  auto vault_id = f.String("vaultId");
  auto volumes = f.Strings("volumeIds");
  auto selector = f.Tags("tagSelector");
  auto tags = f.Tags("tags");
  if (!f.ok()) return f.Problem(path);
  const std::string project = r.vars.at("projectId");
  // This comes before the vault is settled, so a plan refused for its name does not leave a newly
  // made default vault behind.
  if (!ctx->store.FindBy(path, "name", name).empty()) {
    return ProblemReply(409, "ALREADY_EXISTS", "a plan named " + name + " exists in the project", path);
  }
  std::string vault;
  // A given id must exist under this project's vault path, so another project's vault is answered
  // with 400 just like an unknown one. Only a plan without a vaultId leads to the default vault.
  if (vault_id) {
    if (!ctx->store.Get(Vaults(project) + "/" + *vault_id)) {
      return ProblemReply(400, "INVALID_ARGUMENT", "vault " + *vault_id + " is not a vault of the project", path);
    }
    vault = *vault_id;
  } else {
    vault = DefaultVault(*ctx, project)["id"];
  }
  // Members the caller left out get their defaults here: enabled is true, displayName is the name,
  // and the selector, tags and volume list are empty. UpdatePlan relies on a complete record and
  // replaces single members of it.
  Json plan = {{"createdAt", Now()},
               {"createdBy", kCaller},
               {"displayName", display.value_or(name)},
               {"enabled", enabled.value_or(true)},
               {"id", NewID("bp-")},
               {"name", name},
               {"projectId", project},
               {"retentionCount", *retention},
               {"scheduleCron", cron},
               {"tagSelector", selector.value_or(Json::object())},
               {"tags", tags.value_or(Json::object())},
               {"updatedAt", Now()},
               {"vaultId", vault},
               {"volumeIds", Sorted(volumes.value_or(std::vector<std::string>{}))}};
  ctx->store.Put(path + "/" + plan["id"].get<std::string>(), plan);
  return Reply::JSON(201, plan);
}

// Changes only the members present in the body. The name and vaultId are not read, so a patch
// carrying them alters neither, and the uniqueness and vault checks of CreatePlan need no repeat
// here.
Reply UpdatePlan(const BackupShared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto plan = ctx->store.Get(path);
  if (!plan) return NotFound(path, "backup plan");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  auto display = f.String("displayName");
  auto enabled = f.Bool("enabled");
  auto retention = f.Int("retentionCount");
  auto cron = f.String("scheduleCron");
  // A null volumeIds is no change, as an absent one.
  auto volumes = f.Strings("volumeIds");
  auto selector = f.Tags("tagSelector");
  auto tags = f.Tags("tags");
  // Unlike in CreatePlan, an absent count is fine and keeps the stored one; a count of 0 is still
  // refused.
  if (f.ok() && retention && *retention < 1) f.Fail("retentionCount", "must be at least 1");
  if (!f.ok()) return f.Problem(path);
  // The assignments start only after the checks have passed, so a body with one bad member changes
  // nothing. Lists and tag objects are replaced whole, not merged: tags {"a":"1"} patched with
  // {"b":"2"} end as {"b":"2"}.
  if (display) (*plan)["displayName"] = *display;
  if (enabled) (*plan)["enabled"] = *enabled;
  if (retention) (*plan)["retentionCount"] = *retention;
  if (cron) (*plan)["scheduleCron"] = *cron;
  if (volumes) (*plan)["volumeIds"] = Sorted(*volumes);
  if (selector) (*plan)["tagSelector"] = *selector;
  if (tags) (*plan)["tags"] = *tags;
  (*plan)["updatedAt"] = Now();
  ctx->store.Replace(path, *plan);
  return Reply::JSON(200, *plan);
}

// Serves vaults and plans alike, because the request path is the object's key in the store; `what`
// only words the 404 answer.
Reply Get(const BackupShared& ctx, const Request& r, const char* what) {
  const std::string path = NormalizePath(r.path);
  auto object = ctx->store.Get(path);
  if (!object) return NotFound(path, what);
  return Reply::JSON(200, *object);
}

Reply DeletePlan(const BackupShared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  // The result of Delete tells whether there was a plan, so no lookup is needed first. The plan's
  // vault stays, even a default vault made for it.
  if (!ctx->store.Delete(path)) return NotFound(path, "backup plan");
  return Reply::NoContent();
}

}  // namespace

void InstallBackup(FakePlatform::State& state) {
  // Each handler and hook captures this pointer by value, which keeps the context alive after this
  // function returns. The context refers to the store without owning it, so the store must outlive
  // them.
  auto ctx = std::make_shared<BackupContext>(state.store);
  constexpr const char* kVaults = "/v1/projects/{projectId}/backup/vaults";
  constexpr const char* kVault = "/v1/projects/{projectId}/backup/vaults/{id}";
  constexpr const char* kPlans = "/v1/projects/{projectId}/backup/plans";
  constexpr const char* kPlan = "/v1/projects/{projectId}/backup/plans/{id}";
  state.AddBuiltin("POST", kVaults, GuardWith(ctx, [ctx](const Request& r) { return CreateVault(ctx, r); }));
  state.AddBuiltin("GET", kVault, GuardWith(ctx, [ctx](const Request& r) { return Get(ctx, r, "backup vault"); }));
  state.AddBuiltin("DELETE", kVault, GuardWith(ctx, [ctx](const Request& r) { return DeleteVault(ctx, r); }));
  state.AddBuiltin("POST", kPlans, GuardWith(ctx, [ctx](const Request& r) { return CreatePlan(ctx, r); }));
  state.AddBuiltin("GET", kPlan, GuardWith(ctx, [ctx](const Request& r) { return Get(ctx, r, "backup plan"); }));
  state.AddBuiltin("PATCH", kPlan, GuardWith(ctx, [ctx](const Request& r) { return UpdatePlan(ctx, r); }));
  state.AddBuiltin("DELETE", kPlan, GuardWith(ctx, [ctx](const Request& r) { return DeletePlan(ctx, r); }));
  std::lock_guard lock(state.mu);
  // Kept answers describe objects that a reset may remove, so they must go as well. The hook takes
  // the context's mutex itself because it does not run through GuardWith.
  state.reset_hooks.push_back([ctx] {
    std::lock_guard held(ctx->mu);
    ctx->replays.Clear();
  });
  state.replay_clear_hooks.push_back([ctx] {
    std::lock_guard held(ctx->mu);
    ctx->replays.Clear();
  });
}

}  // namespace fakeapi
