// Images promoted from snapshots: create (walking to "active", or to
// "error"), change, delete (walking to 404, to "error" with a reason, or
// stuck in "deleting"; the snapshots of an instance capture go with it
// unless keepSnapshots=true).
// Reads go through the compute area's image routes.
#include <utility>

#include "base/text.h"
#include "tests/fakeapi/storage_context.h"

namespace fakeapi::compute {
namespace {

// Keeps image records in the store under their project and lets walks carry them from state to
// state. A create copies what it needs from the source snapshot, stores the record as "creating"
// and begins a walk; a delete begins another, which may list snapshots to remove as well. One
// outcome queue serves both: each takes the kinds that concern it and leaves the others waiting.
// The queue is also returned by InstallImages, so that other image sources can draw on it. Changes
// are applied at once, without a walk.
std::string StorageImagePath(const Request& r) {
  return ProjectPath(r.vars.at("projectId"), "images/") + r.vars.at("imageId");
}

Reply CreateImage(const Shared& ctx, Outcomes& outcomes, const Request& r) {
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  const std::string name = f.Required("name");
  const std::string snapshot_id = f.Required("sourceSnapshotId");
  auto architecture = f.String("architecture");
  // An absent architecture becomes amd64 in the record below; an empty text counts as present and
  // is refused.
  if (architecture && *architecture != "amd64" && *architecture != "arm64")
    f.Fail("architecture", "must be \"amd64\" or \"arm64\"");
  Json image = Json::object();
  for (const char* key : {"displayName", "description", "osFamily", "osDistribution", "osVersion"}) {
    if (auto v = f.String(key); v && !v->empty()) image[key] = *v;
  }
  auto tags = f.Tags("tags");
  if (!f.ok()) return f.Problem(r.path, "INVALID_INPUT");
  const std::string project = r.vars.at("projectId");
  // The lookup is under the request's own project, so the id of another project's snapshot is
  // answered as not found.
  auto snapshot = ctx->Read(ProjectPath(project, "snapshots/") + snapshot_id);
  if (!snapshot) return NotFound(r.path, "snapshot " + base::Quote(snapshot_id));
  const std::string id = NewID("img-");
  const std::string now = Now();
  // Merging keeps the optional texts gathered above, which a plain assignment would discard. Size
  // and storage class are copied from the snapshot, falling back to 0 and "standard" when it lacks
  // them.
  image.merge_patch({{"architecture", architecture.value_or("amd64")},
                     {"createdAt", now},
                     {"id", id},
                     {"name", name},
                     {"projectId", project},
                     {"sizeBytes", snapshot->value("sizeBytes", 0LL)},
                     {"sourceSnapshotId", snapshot_id},
                     {"state", "creating"},
                     {"storageClass", snapshot->value("storageClass", "standard")},
                     {"updatedAt", now}});
  if (tags && !tags->empty()) image["tags"] = *tags;
  image = CompleteImage(image);
  const std::string path = ProjectPath(project, "images/") + id;
  ctx->store.Put(path, image);
  Walk walk;
  walk.steps = {{{"state", "creating"}}};
  walk.end = {{"state", "active"}};
  // Taken after all checks, so a refused request does not use up a queued outcome. "stuck" leaves
  // the image in "creating"; "error" replaces the end, with a null stateReason when none was
  // queued.
  if (auto o = outcomes.Take({"error", "stuck"})) {
    if (o->kind == "stuck") {
      walk.endless = true;
    } else {
      walk.end = {{"state", "error"}, {"stateReason", o->state_reason.empty() ? Json() : Json(o->state_reason)}};
    }
  }
  ctx->Begin(path, std::move(walk));
  return Reply::JSON(202, *ctx->store.Get(path));
}

Reply UpdateStorageImages(const Shared& ctx, const Request& r) {
  const std::string path = StorageImagePath(r);
  auto image = ctx->Read(path);
  if (!image) return NotFound(r.path, "image " + base::Quote(r.vars.at("imageId")));
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  Json patch = Json::object();
  for (const char* key : {"displayName", "description", "osFamily", "osDistribution", "osVersion"}) {
    // An empty text becomes null in the patch, except for displayName: {"description": "",
    // "displayName": ""} gives a null description and an empty display name.
    if (auto v = f.String(key)) patch[key] = v->empty() && std::string_view(key) != "displayName" ? Json() : Json(*v);
  }
  auto tags = f.Tags("tags");
  if (!f.ok()) return f.Problem(r.path, "INVALID_INPUT");
  Json changed = ctx->Change(path, patch);
  // Tags are assigned after the patch so that the sent map replaces the old one: {"b": "2"} over
  // {"a": "1"} leaves just b.
  if (tags) {
    changed["tags"] = *tags;
    ctx->store.Replace(path, changed);
  }
  return Reply::JSON(200, changed);
}

Reply DeleteImage(const Shared& ctx, Outcomes& outcomes, const Request& r) {
  const std::string path = StorageImagePath(r);
  auto image = ctx->Read(path);
  if (!image) return NotFound(r.path, "image " + base::Quote(r.vars.at("imageId")));
  // keepSnapshots=true leaves the snapshots an instance capture took for
  // the image; without it they go with the image.
  if (!r.query.empty() && r.query != "keepSnapshots=true")
    return ProblemReply(400, "INVALID_ARGUMENT", "unexpected query " + r.query, r.path);
  // A repeated delete gets the same 202 but starts no second walk and takes no outcome. The first
  // request's choice about the snapshots therefore stands.
  if (image->value("state", "") != "deleting") {
    Walk walk;
    walk.steps = {{{"state", "deleting"}}};
    // The mappings name the snapshots to remove. An image without sourceInstanceId leaves its
    // source snapshot in place, whatever the query.
    if (r.query.empty() && image->contains("sourceInstanceId")) {
      for (const auto& m : image->value("blockDeviceMappings", Json::array())) {
        walk.also_delete.push_back(ProjectPath(r.vars.at("projectId"), "snapshots/") + m.value("snapshotId", ""));
      }
    }
    if (auto o = outcomes.Take({"delete-error", "delete-blocked"})) {
      if (o->kind == "delete-blocked") {
        walk.endless = true;
      } else {
        walk.end = {{"state", "error"}, {"stateReason", o->state_reason.empty() ? Json() : Json(o->state_reason)}};
      }
    }
    ctx->Begin(path, std::move(walk));
  }
  return Reply::JSON(202, *ctx->store.Get(path));
}

}  // namespace

std::shared_ptr<Outcomes> InstallImages(FakePlatform::State& state, const Shared& ctx) {
  // Creates take "error" and "stuck", deletes the other two. With "delete-error" queued before
  // "stuck", a create takes "stuck" and the first entry waits for a delete.
  auto outcomes = InstallOutcomes(state, ctx, "image-outcomes", {"error", "stuck", "delete-error", "delete-blocked"});
  const std::string images = "/v1/projects/{projectId}/compute/images";
  const std::string one = images + "/{imageId}";
  auto add = [&](const char* method, const std::string& pattern, std::function<Reply(const Request&)> fn) {
    state.AddBuiltin(method, pattern, Guard(ctx, std::move(fn)));
  };
  add("POST", images, [ctx, outcomes](const Request& r) { return CreateImage(ctx, *outcomes, r); });
  add("PATCH", one, [ctx](const Request& r) { return UpdateStorageImages(ctx, r); });
  add("DELETE", one, [ctx, outcomes](const Request& r) { return DeleteImage(ctx, *outcomes, r); });
  return outcomes;
}

}  // namespace fakeapi::compute
