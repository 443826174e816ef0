// Block volumes beyond the instance's root volume: create (walking to
// "available", or to "error" with a stateReason), change, delete (with a
// delete the platform holds back while snapshots remain), attach and detach
// (no hot-plug: a running instance is refused with HOT_PLUG_NOT_SUPPORTED).
// The volumes share the compute area's store, walks and lock, so that an
// instance's root volume and a created one answer alike.
#include <algorithm>
#include <vector>
#include <utility>

#include "base/text.h"
#include "tests/fakeapi/storage_context.h"

namespace fakeapi::compute {
namespace {

// Runs volumes through create, attach, detach and delete as walks over records in the shared
// store, and provides the outcome queues the storage handlers use. A handler checks the request
// first, then the states of the volume and its instance, and takes an outcome last, so refusals
// leave the queue untouched. It then begins a walk and answers 202 with the stored record. Tests
// fill the queues through control routes made by InstallOutcomes, under the compute context's
// lock. InstallVolumes is the entry that registers the volume routes and then those of the other
// storage areas.
constexpr long long kVolumeGiB = 1024LL * 1024 * 1024;

std::string VolumePath(const Request& r) {
  return ProjectPath(r.vars.at("projectId"), "volumes/") + r.vars.at("volumeId");
}

Reply CreateStorageVolumes(const Shared& ctx, Outcomes& outcomes, const Request& r) {
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  const std::string name = f.Required("name");
  const std::string storage_class = f.Required("storageClass");
  auto size = f.Int("sizeBytes");
  // A missing size is reported while nothing else has failed; otherwise the earlier failure stops
  // the request. In both cases `*size` is not reached without a value.
  if (!size && f.ok()) f.Fail("sizeBytes", "is required");
  // The lower bound is needed beside the remainder test, because 0 and negative multiples also
  // leave no remainder. 1073741824 passes, 1610612736 (1.5 GiB) leaves 536870912 and is refused.
  if (size && (*size < kVolumeGiB || *size % kVolumeGiB != 0)) f.Fail("sizeBytes", "must be a whole multiple of 1 GiB");
  auto display = f.String("displayName");
  auto description = f.String("description");
  auto zone = f.String("availabilityZone");
  auto iops = f.Int("iopsLimit");
  auto mbps = f.Int("throughputLimitMbps");
  auto tags = f.Tags("tags");
  if (!f.ok()) return f.Problem(r.path, "INVALID_INPUT");
  const std::string project = r.vars.at("projectId");
  const std::string id = NewID("vol-");
  const std::string now = Now();
  // An empty availabilityZone falls back to kZone like an absent one, whereas an empty displayName
  // is kept and just an absent one falls back to the name. The storage class is recorded as sent,
  // without a lookup.
  Json volume = {{"arn", "vrn:velmora:compute:" + std::string(kRegion) + ":" + project + ":volume/" + id},
                 {"availabilityZone", zone && !zone->empty() ? *zone : std::string(kZone)},
                 {"createdAt", now},
                 {"createdBy", kCaller},
                 {"displayName", display ? *display : name},
                 {"driver", "ceph-rbd"},
                 {"id", id},
                 {"name", name},
                 {"pool", "rbd"},
                 {"projectId", project},
                 {"region", kRegion},
                 {"sizeBytes", *size},
                 {"state", "creating"},
                 {"storageClass", storage_class},
                 {"updatedAt", now}};
  // Empty texts and maps are not kept: the record leaves them out.
  if (description && !description->empty()) volume["description"] = *description;
  // A limit of 0 is present and therefore stored; an absent limit leaves no member in the record.
  if (iops) volume["iopsLimit"] = *iops;
  if (mbps) volume["throughputLimitMbps"] = *mbps;
  if (tags && !tags->empty()) volume["tags"] = *tags;
  const std::string path = ProjectPath(project, "volumes/") + id;
  ctx->store.Put(path, volume);
  Walk walk;
  walk.steps = {{{"state", "creating"}}};
  walk.end = {{"state", "available"}};
  // "stuck" holds the volume in "creating" and ignores any queued reason. "error" changes the end
  // and fills in "backend failure" when the reason is empty, so a failed volume has a text to
  // show.
  if (auto o = outcomes.Take({"error", "stuck"})) {
    if (o->kind == "stuck") {
      walk.endless = true;
    } else {
      walk.end = {{"state", "error"}, {"stateReason", o->state_reason.empty() ? "backend failure" : o->state_reason}};
    }
  }
  ctx->Begin(path, std::move(walk));
  return Reply::JSON(202, *ctx->store.Get(path));
}

Reply UpdateStorageVolumes(const Shared& ctx, const Request& r) {
  const std::string path = VolumePath(r);
  auto volume = ctx->Read(path);
  if (!volume) return NotFound(r.path, "volume " + base::Quote(r.vars.at("volumeId")));
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  // The members are gathered into one patch and applied after all of them have been checked, so a
  // refused body changes nothing. An empty description becomes null in the patch; an empty
  // displayName stays a text.
  Json patch = Json::object();
  if (auto v = f.String("displayName")) patch["displayName"] = *v;
  if (auto v = f.String("description")) patch["description"] = v->empty() ? Json() : Json(*v);
  if (auto v = f.Int("iopsLimit")) patch["iopsLimit"] = *v;
  if (auto v = f.Int("throughputLimitMbps")) patch["throughputLimitMbps"] = *v;
  auto tags = f.Tags("tags");
  if (!f.ok()) return f.Problem(r.path, "INVALID_INPUT");
  Json changed = ctx->Change(path, patch);
  // Absent tags keep the stored map, while an empty map removes it. Replace comes after Change
  // because `changed` already carries the patched members.
  if (tags) {
    if (tags->empty()) {
      changed.erase("tags");
    } else {
      changed["tags"] = *tags;  // the map is replaced, not merged
    }
    ctx->store.Replace(path, changed);
  }
  return Reply::JSON(200, changed);
}

Reply DeleteStorageVolumes(const Shared& ctx, Outcomes& outcomes, const Request& r) {
  const std::string path = VolumePath(r);
  auto volume = ctx->Read(path);
  if (!volume) return NotFound(r.path, "volume " + base::Quote(r.vars.at("volumeId")));
  const std::string state = volume->value("state", "");
  // An attached volume is refused before the queue is looked at, so a queued "delete-blocked"
  // stays for the next delete that is accepted.
  if (state == "attached" || state == "attaching") {
    return ProblemReply(409, "VOLUME_IN_USE", "the volume is attached; detach it first", r.path);
  }
  // A second delete while the first is under way gets 202 again, without restarting the walk or
  // taking an outcome.
  if (state != "deleting") {
    Walk walk;
    walk.steps = {{{"state", "deleting"}}};
    if (auto o = outcomes.Take({"delete-blocked"})) {
      // The reason belongs to the step and not to an end, because an endless walk stays in its
      // step. The volume thus shows "deleting" together with why it is held.
      walk.steps = {{{"state", "deleting"},
                     {"stateReason", o->state_reason.empty() ? "the volume still has snapshots" : o->state_reason}}};
      walk.endless = true;
    }
    ctx->Begin(path, std::move(walk));
  }
  return Reply::JSON(202, *ctx->store.Get(path));
}

// The instance a volume goes to or comes from, for the hot-plug rule.
std::optional<Json> InstanceOf(const Shared& ctx, const std::string& project, const std::string& id) {
  // An empty id would otherwise form the path of the instances collection with no name after it.
  if (id.empty()) return std::nullopt;
  return ctx->store.Get(ProjectPath(project, "instances/") + id);
}

Reply Attach(const Shared& ctx, const Request& r) {
  const std::string path = VolumePath(r);
  auto volume = ctx->Read(path);
  if (!volume) return NotFound(r.path, "volume " + base::Quote(r.vars.at("volumeId")));
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  const std::string instance_id = f.Required("instanceId");
  auto mode = f.String("mode");
  if (mode && *mode != "rw" && *mode != "rwx") f.Fail("mode", "must be \"rw\" or \"rwx\"");
  if (!f.ok()) return f.Problem(r.path);
  // The instance is judged before the volume: with a running instance and a volume that is not
  // available, the answer is HOT_PLUG_NOT_SUPPORTED. Any instance state other than "stopped" is
  // refused, including those on the way to it.
  auto instance = InstanceOf(ctx, r.vars.at("projectId"), instance_id);
  if (!instance) return NotFound(r.path, "instance " + base::Quote(instance_id));
  if (instance->value("state", "") != "stopped") {
    return ProblemReply(409, "HOT_PLUG_NOT_SUPPORTED",
                        "volumes attach to a stopped instance only; stop the instance first", r.path);
  }
  // Keeps a volume on one instance at a time: once attaching or attached it is no longer
  // "available", and a second attach is refused even for mode "rwx".
  if (volume->value("state", "") != "available") {
    return ProblemReply(409, "VOLUME_NOT_AVAILABLE", "the volume is not available", r.path);
  }
  Walk walk;
  walk.steps = {{{"state", "attaching"}}};
  // attachedTo is part of the end and not of the "attaching" step. attachmentMode is added just
  // when the request named a mode.
  walk.end = {{"state", "attached"}, {"attachedTo", instance_id}};
  if (mode) walk.end["attachmentMode"] = *mode;
  ctx->Begin(path, std::move(walk));
  return Reply::JSON(202, *ctx->store.Get(path));
}

Reply Detach(const Shared& ctx, const Request& r) {
  const std::string path = VolumePath(r);
  auto volume = ctx->Read(path);
  if (!volume) return NotFound(r.path, "volume " + base::Quote(r.vars.at("volumeId")));
  // The attachment is judged by attachedTo, not by the state. value() falls back to the empty text
  // for a missing member but not for a null one, so a free volume's record must lack attachedTo
  // altogether.
  const std::string attached_to = volume->value("attachedTo", "");
  if (attached_to.empty()) return ProblemReply(409, "VOLUME_NOT_ATTACHED", "the volume is not attached", r.path);
  auto instance = InstanceOf(ctx, r.vars.at("projectId"), attached_to);
  // An instance that is no longer in the store does not hold the volume back; otherwise a volume
  // whose instance is gone could not be detached.
  if (instance && instance->value("state", "") != "stopped") {
    return ProblemReply(409, "HOT_PLUG_NOT_SUPPORTED",
                        "volumes detach from a stopped instance only; stop the instance first", r.path);
  }
  Walk walk;
  walk.steps = {{{"state", "detaching"}}};
  // The nulls clear what Attach put in the record, leaving the volume ready for another attach.
  walk.end = {{"state", "available"}, {"attachedTo", nullptr}, {"attachmentMode", nullptr}};
  ctx->Begin(path, std::move(walk));
  return Reply::JSON(202, *ctx->store.Get(path));
}

}  // namespace

// Searches in queue order, so the oldest matching entry wins whatever the order of `kinds`. With
// "delete-blocked", "error", "stuck" queued, a create asking for "error" or "stuck" gets "error",
// and the other two remain in order. It takes no lock: the caller must hold the compute context's
// mu.
std::optional<Outcome> Outcomes::Take(std::initializer_list<std::string_view> kinds) {
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    for (auto k : kinds) {
      if (it->kind == k) {
        // Copied before the erase, which destroys the element and invalidates `it`; returning at
        // once keeps the loop from using it again.
        Outcome o = *it;
        queue.erase(it);
        return o;
      }
    }
  }
  return std::nullopt;
}

std::shared_ptr<Outcomes> InstallOutcomes(FakePlatform::State& state, const Shared& ctx, const std::string& route,
                                          std::initializer_list<std::string_view> kinds) {
  auto outcomes = std::make_shared<Outcomes>();
  // Copied into strings because the control handler outlives this call, while the array behind an
  // initializer_list need not.
  std::vector<std::string> allowed(kinds.begin(), kinds.end());
  state.AddControl("POST", "/__fake/compute/" + route,
                   [ctx, outcomes, allowed](const Request& r) -> std::optional<Reply> {
                     const std::string path = r.path;
                     auto body = r.JsonBody();
                     if (!body || !body->is_object()) return BadBody(path);
                     Fields f(*body);
                     // A missing outcome becomes an empty text, which is not among the kinds
                     // installed in these files and so fails the test below.
                     const std::string kind = f.String("outcome").value_or("");
                     auto reason = f.String("stateReason");
                     if (std::find(allowed.begin(), allowed.end(), kind) == allowed.end())
                       f.Fail("outcome", "must be one of: " + base::Join(allowed, ", "));
                     if (!f.ok()) return f.Problem(path);
                     // Control handlers are not wrapped in Guard, so they take the lock
                     // themselves. It is held for the queue change, after the body has been
                     // checked.
                     std::lock_guard lock(ctx->mu);
                     outcomes->queue.push_back({kind, reason.value_or("")});
                     return Reply::JSON(201, *body);
                   });
  state.AddControl("DELETE", "/__fake/compute/" + route, [ctx, outcomes](const Request&) -> std::optional<Reply> {
    std::lock_guard lock(ctx->mu);
    outcomes->queue.clear();
    return Reply::NoContent();
  });
  // reset_hooks is among the members state.mu guards. The hook runs later, without that lock held,
  // and takes the compute context's own lock to clear the queue, so outcomes left by one test do
  // not reach the next after a reset.
  std::lock_guard lock(state.mu);
  state.reset_hooks.push_back([ctx, outcomes] {
    std::lock_guard held(ctx->mu);
    outcomes->queue.clear();
  });
  return outcomes;
}

void InstallVolumes(FakePlatform::State& state, const Shared& ctx) {
  // Creates take "error" and "stuck", deletes take "delete-blocked". Attach and detach take no
  // outcome, which is why their handlers do not capture the queue.
  auto outcomes = InstallOutcomes(state, ctx, "volume-outcomes", {"error", "stuck", "delete-blocked"});
  const std::string volumes = "/v1/projects/{projectId}/compute/volumes";
  const std::string one = volumes + "/{volumeId}";
  auto add = [&](const char* method, const std::string& pattern, std::function<Reply(const Request&)> fn) {
    state.AddBuiltin(method, pattern, Guard(ctx, std::move(fn)));
  };
  add("POST", volumes, [ctx, outcomes](const Request& r) { return CreateStorageVolumes(ctx, *outcomes, r); });
  add("PATCH", one, [ctx](const Request& r) { return UpdateStorageVolumes(ctx, r); });
  add("DELETE", one, [ctx, outcomes](const Request& r) { return DeleteStorageVolumes(ctx, *outcomes, r); });
  add("POST", one + "/actions/attach", [ctx](const Request& r) { return Attach(ctx, r); });
  add("POST", one + "/actions/detach", [ctx](const Request& r) { return Detach(ctx, r); });
  InstallSnapshots(state, ctx);
  InstallStorageClasses(state, ctx);
  // Images come before the image lifecycle, which needs this queue: captures and image creates
  // then draw on the same outcomes, in the order they were queued.
  auto image_outcomes = InstallImages(state, ctx);
  InstallStoragePools(state, ctx);
  InstallImageShares(state, ctx);
  InstallImageLifecycle(state, ctx, image_outcomes);
  InstallImageRecipes(state, ctx);
  InstallImageBuilds(state, ctx);
}

}  // namespace fakeapi::compute
