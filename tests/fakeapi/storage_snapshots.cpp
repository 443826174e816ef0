// Snapshots of volumes: create (walking to "available", or to "error"),
// change, delete (walking to 404, or stuck in "deleting"). A snapshot
// outlives its volume.
#include <utility>

#include "base/text.h"
#include "tests/fakeapi/storage_context.h"

namespace fakeapi::compute {
namespace {

// Keeps snapshot records in the store under their project, beside the volumes they are taken from.
// A create copies the volume's zone, size and storage class into the new record, so nothing later
// has to look the volume up again. Create and delete store or find the record, take a matching
// outcome and begin a walk, then answer 202 with the record as the store holds it; updates take
// effect at once and answer 200. The outcome queue is shared by the create and delete handlers.
std::string SnapshotPath(const Request& r) {
  return ProjectPath(r.vars.at("projectId"), "snapshots/") + r.vars.at("snapshotId");
}

Reply CreateStorageSnapshots(const Shared& ctx, Outcomes& outcomes, const Request& r) {
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  const std::string name = f.Required("name");
  const std::string volume_id = f.Required("sourceVolumeId");
  auto display = f.String("displayName");
  auto description = f.String("description");
  auto tags = f.Tags("tags");
  if (!f.ok()) return f.Problem(r.path, "INVALID_INPUT");
  const std::string project = r.vars.at("projectId");
  // The volume has to be in the store under the same project at this moment. Its state is not
  // tested.
  auto volume = ctx->store.Get(ProjectPath(project, "volumes/") + volume_id);
  if (!volume) return NotFound(r.path, "volume " + base::Quote(volume_id));
  const std::string id = NewID("snap-");
  const std::string now = Now();
  // A displayName that was sent is kept even when empty; the name stands in just when the member
  // is absent. Size falls back to 0 and storage class to "standard" when the volume lacks them.
  Json snapshot = {{"availabilityZone", volume->value("availabilityZone", std::string(kZone))},
                   {"createdAt", now},
                   {"createdBy", kCaller},
                   {"displayName", display ? *display : name},
                   {"driver", "ceph-rbd"},
                   {"id", id},
                   {"name", name},
                   {"projectId", project},
                   {"quiesced", false},
                   {"region", kRegion},
                   {"sizeBytes", volume->value("sizeBytes", 0LL)},
                   {"sourceVolumeId", volume_id},
                   {"state", "creating"},
                   {"storageClass", volume->value("storageClass", "standard")},
                   {"updatedAt", now}};
  if (description && !description->empty()) snapshot["description"] = *description;
  if (tags && !tags->empty()) snapshot["tags"] = *tags;
  const std::string path = ProjectPath(project, "snapshots/") + id;
  // Stored before Begin, which is given just the path. The walk's first step repeats the state
  // stored here.
  ctx->store.Put(path, snapshot);
  Walk walk;
  walk.steps = {{{"state", "creating"}}};
  walk.end = {{"state", "available"}};
  // Taken once the body and the volume have been accepted, so a refused create leaves the queue
  // alone. A queued stateReason is not carried over: the failed snapshot shows its "error" state
  // only.
  if (auto o = outcomes.Take({"error", "stuck"})) {
    if (o->kind == "stuck") {
      walk.endless = true;
    } else {
      walk.end = {{"state", "error"}};
    }
  }
  ctx->Begin(path, std::move(walk));
  return Reply::JSON(202, *ctx->store.Get(path));
}

Reply UpdateSnapshot(const Shared& ctx, const Request& r) {
  const std::string path = SnapshotPath(r);
  auto snapshot = ctx->Read(path);
  if (!snapshot) return NotFound(r.path, "snapshot " + base::Quote(r.vars.at("snapshotId")));
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  Json patch = Json::object();
  if (auto v = f.String("displayName")) patch["displayName"] = *v;
  // An empty description is sent on as null, while an empty displayName is kept as text.
  if (auto v = f.String("description")) patch["description"] = v->empty() ? Json() : Json(*v);
  auto tags = f.Tags("tags");
  if (!f.ok()) return f.Problem(r.path, "INVALID_INPUT");
  Json changed = ctx->Change(path, patch);
  // Three cases: absent tags change nothing, an empty map removes the member, and any other map
  // replaces the old one whole. Replace writes `changed`, which already includes the patch, so it
  // has to follow Change.
  if (tags) {
    if (tags->empty()) {
      changed.erase("tags");
    } else {
      changed["tags"] = *tags;
    }
    ctx->store.Replace(path, changed);
  }
  return Reply::JSON(200, changed);
}

Reply DeleteStorageSnapshots(const Shared& ctx, Outcomes& outcomes, const Request& r) {
  const std::string path = SnapshotPath(r);
  auto snapshot = ctx->Read(path);
  if (!snapshot) return NotFound(r.path, "snapshot " + base::Quote(r.vars.at("snapshotId")));
  // A delete of a snapshot that is already "deleting" is answered with the same 202. It starts no
  // new walk and leaves any "delete-blocked" outcome queued for another snapshot.
  if (snapshot->value("state", "") != "deleting") {
    Walk walk;
    walk.steps = {{{"state", "deleting"}}};
    // A blocked delete keeps the walk in its single "deleting" step; otherwise the walk goes on to
    // the snapshot's removal.
    walk.endless = outcomes.Take({"delete-blocked"}).has_value();
    ctx->Begin(path, std::move(walk));
  }
  return Reply::JSON(202, *ctx->store.Get(path));
}

}  // namespace

void InstallSnapshots(FakePlatform::State& state, const Shared& ctx) {
  // The queue lives as long as the handlers that capture it. There is no "delete-error" kind here,
  // so asking for one through the control route is refused.
  auto outcomes = InstallOutcomes(state, ctx, "snapshot-outcomes", {"error", "stuck", "delete-blocked"});
  const std::string snapshots = "/v1/projects/{projectId}/compute/snapshots";
  const std::string one = snapshots + "/{snapshotId}";
  auto add = [&](const char* method, const std::string& pattern, std::function<Reply(const Request&)> fn) {
    state.AddBuiltin(method, pattern, Guard(ctx, std::move(fn)));
  };
  add("POST", snapshots, [ctx, outcomes](const Request& r) { return CreateStorageSnapshots(ctx, *outcomes, r); });
  add("GET", one, [ctx](const Request& r) {
    auto snapshot = ctx->Read(SnapshotPath(r));
    return snapshot ? Reply::JSON(200, *snapshot)
                    : NotFound(r.path, "snapshot " + base::Quote(r.vars.at("snapshotId")));
  });
  add("PATCH", one, [ctx](const Request& r) { return UpdateSnapshot(ctx, r); });
  add("DELETE", one, [ctx, outcomes](const Request& r) { return DeleteStorageSnapshots(ctx, *outcomes, r); });
}

}  // namespace fakeapi::compute
