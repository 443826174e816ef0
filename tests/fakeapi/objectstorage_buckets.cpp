// Buckets of a project under /v1/projects/{p}/objectstorage/buckets/{id}:
// created "creating" (unseen for a read or more), then "available" or
// "error"; deleted "deleting", then gone, or "delete_blocked" while objects
// remain. A bucket's objects are kept below it, at <bucket>/objects/<key>
// (seeded through the control interface), for the one listing the fake
// answers.
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "tests/fakeapi/objectstorage.h"
#include "tests/fakeapi/objectstorage_context.h"

namespace fakeapi {
namespace objectstorage {
namespace {

// Serves bucket create, read, tag update and delete, plus the object listing, from the shared
// object store. Creates and deletes do not finish at once: each begins a walk, and later reads
// through ReadBucket take the bucket along it to its end. Tests steer those ends beforehand
// through the control routes, which fill the outcome queue, the blocked-delete count and the read
// settings in the context. Request handlers run under the context's mutex through Guard, while
// control routes and hooks lock that mutex themselves.
std::string Endpoint(const std::string& region) { return "s3." + region + ".velmora.test"; }

Reply CreateBucket(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string name = f.Required("name");
  auto region = f.String("region");
  auto tags = f.Tags("tags");
  if (!f.ok()) return f.Problem(path);
  const std::string project = r.vars.at("projectId");
  if (!ctx->store.FindBy(path, "name", name).empty()) {
    return ProblemReply(409, "BUCKET_ALREADY_EXISTS", "a bucket named " + name + " exists in the project", path);
  }
  // An empty region counts as an absent one, so both end in kRegion, and the three address members
  // below are all built from the region chosen here.
  const std::string in_region = region && !region->empty() ? *region : kRegion;
  const std::string id = NewID("bkt-");
  Json bucket = {{"bucketId", id},
                 {"createdAt", Now()},
                 {"endpoint", Endpoint(in_region)},
                 {"name", name},
                 {"pathStyleUrl", "https://" + Endpoint(in_region) + "/" + name},
                 {"projectId", project},
                 {"region", in_region},
                 {"status", "creating"},
                 {"statusChangedAt", Now()},
                 {"virtualHostUrl", "https://" + name + "." + Endpoint(in_region)}};
  if (tags && !tags->empty()) bucket["tags"] = *tags;
  // An outcome is taken only after the body and name checks have passed, so a create refused for a
  // bad body or a duplicate name leaves the queue for the next one. Outcomes are used in the order
  // they were queued, one per create.
  std::optional<CreateOutcome> outcome;
  if (!ctx->create_outcomes.empty()) {
    outcome = ctx->create_outcomes.front();
    ctx->create_outcomes.pop_front();
  }
  // The caller gets a normal 202 with an id, but nothing is stored: later reads of that id answer
  // 404 and the name stays free for another create.
  if (outcome && outcome->outcome == "missing") return Reply::JSON(202, bucket);
  const std::string at = path + "/" + id;
  ctx->store.Put(at, bucket);
  Walk walk;
  // The bucket starts with one "creating" step and the outcome picks only what follows it. A
  // queued outcome other than "missing", "stuck" or "error" ends "available", like no outcome at
  // all. The end's statusChangedAt is computed here, at create, not when a read reaches the end.
  walk.steps = {{{"status", "creating"}}};
  if (outcome && outcome->outcome == "stuck") {
    walk.endless = true;
  } else if (outcome && outcome->outcome == "error") {
    walk.end = {{"status", "error"}, {"statusMessage", outcome->status_message}, {"statusChangedAt", Now()}};
  } else {
    walk.end = {{"status", "available"}, {"statusChangedAt", Now()}};
  }
  ctx->Begin(at, std::move(walk));
  // With a setting of 2, the first two GETs of the bucket answer 404 and the third reads the walk;
  // with 0 no entry is made and the first GET shows it. Only GET looks at this map: update, delete
  // and the object listing go to the store directly.
  if (ctx->not_found_reads > 0) ctx->hidden[at] = ctx->not_found_reads;
  return Reply::JSON(202, bucket);
}

// A read of the bucket: 404 while a new one is not yet shown, else a step
// of its walk.
std::optional<Json> ReadBucket(const Shared& ctx, const std::string& path) {
  if (auto it = ctx->hidden.find(path); it != ctx->hidden.end()) {
    // The last hidden read removes its entry but still answers 404: a count of 1 drops to 0 and is
    // erased, and the next read gets through. Returning before Read means that hidden reads use up
    // no step of the walk.
    if (--it->second <= 0) ctx->hidden.erase(it);
    return std::nullopt;
  }
  return ctx->Read(path);
}

Reply GetBucket(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto bucket = ReadBucket(ctx, path);
  if (!bucket) return NotFound(path, "bucket");
  return Reply::JSON(200, *bucket);
}

Reply UpdateBucket(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  // Goes to the store rather than ReadBucket, so an update neither uses up a hidden read nor moves
  // the walk on.
  auto bucket = ctx->store.Get(path);
  if (!bucket) return NotFound(path, "bucket");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  auto tags = f.Tags("tags");
  if (!f.ok()) return f.Problem(path);
  // Tags are the only member an update takes. A body without them leaves the stored map as it was,
  // while a map that is sent replaces the old one whole.
  if (tags) {
    // The platform keeps no empty tag map.
    if (tags->empty()) {
      bucket->erase("tags");
    } else {
      (*bucket)["tags"] = *tags;
    }
  }
  ctx->store.Replace(path, *bucket);
  return Reply::JSON(200, *bucket);
}

Reply DeleteBucket(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto bucket = ctx->store.Get(path);
  if (!bucket) return NotFound(path, "bucket");
  const bool force = r.Param("force") == "true";
  // Must come before the listing below, so that the emptiness check sees the store as the forced
  // removal left it.
  if (force) ctx->store.Delete(path + "/objects");
  const bool holds = !ctx->store.List(path + "/objects").empty();
  Walk walk;
  walk.steps = {{{"status", "deleting"}, {"statusChangedAt", Now()}}};
  if (holds || ctx->blocked_deletes > 0) {
    // A blocked delete is spent only on a bucket that would otherwise go. With a count of 1,
    // deleting a bucket that holds objects is blocked and leaves the count at 1; deleting an empty
    // one is blocked and brings it to 0.
    if (!holds) --ctx->blocked_deletes;
    walk.end = {{"status", "delete_blocked"}, {"statusMessage", "BucketNotEmpty"}, {"statusChangedAt", Now()}};
  } else {
    // A null end means the bucket is gone once the walk is over.
    walk.end = nullptr;
  }
  // A bucket deleted before it was ever shown would otherwise keep answering 404 from the hidden
  // map, and those reads would not move the deletion on.
  ctx->hidden.erase(path);
  ctx->Begin(path, std::move(walk));
  // Read again because the copy fetched above predates the walk. The dereference relies on Begin
  // leaving the bucket in the store.
  return Reply::JSON(202, *ctx->store.Get(path));
}

Reply ListObjects(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  // Cuts the 8 characters of "/objects" to get the bucket's own path, so this handler must stay on
  // a route that ends that way.
  const std::string bucket = path.substr(0, path.size() - std::string("/objects").size());
  if (!ctx->store.Get(bucket)) return NotFound(path, "bucket");
  long long max_keys = 1000;
  if (const std::string asked = r.Param("maxKeys"); !asked.empty()) {
    const auto [end, err] = std::from_chars(asked.data(), asked.data() + asked.size(), max_keys);
    // The end check refuses trailing text: "10x" parses as 10 but stops at the x. "0" and "-5"
    // fail the range check, and a number too large for long long sets err. There is no upper cap,
    // so 5000 is taken as asked.
    if (err != std::errc() || end != asked.data() + asked.size() || max_keys < 1) {
      return ProblemReply(400, "INVALID_ARGUMENT", "maxKeys must be a positive integer", path);
    }
  }
  const auto objects = ctx->store.List(path);
  Json listed = Json::array();
  for (const auto& o : objects) {
    if (static_cast<long long>(listed.size()) >= max_keys) break;
    // Seeded objects may leave members out, and the defaults fill the gaps. A missing lastModified
    // gets the time of this answer, so it can differ between listings.
    listed.push_back({{"etag", o.value("etag", "\"0\"")},
                      {"key", o.value("key", "")},
                      {"lastModified", o.value("lastModified", Now())},
                      {"size", o.value("size", 0)}});
  }
  // Three objects with maxKeys 2 give two entries and isTruncated true; two objects with maxKeys 2
  // give false.
  return Reply::JSON(200, {{"commonPrefixes", Json::array()},
                           {"isTruncated", static_cast<long long>(objects.size()) > max_keys},
                           {"objects", listed}});
}

}  // namespace

void InstallBuckets(FakePlatform::State& state, const Shared& ctx) {
  constexpr const char* kBuckets = "/v1/projects/{projectId}/objectstorage/buckets";
  constexpr const char* kBucket = "/v1/projects/{projectId}/objectstorage/buckets/{bucketId}";
  constexpr const char* kObjects = "/v1/projects/{projectId}/objectstorage/buckets/{bucketId}/objects";
  // The handlers hold the context by shared pointer, which keeps it alive after the install
  // functions return.
  state.AddBuiltin("POST", kBuckets, Guard(ctx, [ctx](const Request& r) { return CreateBucket(ctx, r); }));
  state.AddBuiltin("GET", kBucket, Guard(ctx, [ctx](const Request& r) { return GetBucket(ctx, r); }));
  state.AddBuiltin("PATCH", kBucket, Guard(ctx, [ctx](const Request& r) { return UpdateBucket(ctx, r); }));
  state.AddBuiltin("DELETE", kBucket, Guard(ctx, [ctx](const Request& r) { return DeleteBucket(ctx, r); }));
  state.AddBuiltin("GET", kObjects, Guard(ctx, [ctx](const Request& r) { return ListObjects(ctx, r); }));

  // {"outcome": "error" | "stuck" | "missing", "statusMessage": "..."}: how
  // the next bucket create ends.
  state.AddControl("POST", "/__fake/objectstorage/bucket-outcomes", [ctx](const Request& r) -> std::optional<Reply> {
    auto body = r.JsonBody();
    if (!body || !body->is_object() || !body->contains("outcome") || !(*body)["outcome"].is_string()) {
      return BadBody(r.path);
    }
    std::lock_guard lock(ctx->mu);
    ctx->create_outcomes.push_back({(*body)["outcome"], body->value("statusMessage", "")});
    return Reply::JSON(201, *body);
  });
  // The next delete of an empty bucket ends delete_blocked all the same
  // (objects that arrived after the check).
  state.AddControl("POST", "/__fake/objectstorage/blocked-deletes", [ctx](const Request&) -> std::optional<Reply> {
    std::lock_guard lock(ctx->mu);
    // Calls add up: two of them block the next two deletes of empty buckets.
    ++ctx->blocked_deletes;
    return Reply::JSON(201, Json::object());
  });
  // {"readsPerStep": N, "notFoundReads": N, "keysPageSize": N}.
  state.AddControl("PUT", "/__fake/objectstorage/settings", [ctx](const Request& r) -> std::optional<Reply> {
    auto body = r.JsonBody();
    if (!body || !body->is_object()) return BadBody(r.path);
    std::lock_guard lock(ctx->mu);
    // A member left out keeps its current value, and low values are raised: readsPerStep 0 becomes
    // 1, notFoundReads -3 becomes 0. The new readsPerStep also applies to walks under way, since
    // each read passes it along, but buckets already hidden keep their count.
    ctx->reads_per_step = std::max(1, body->value("readsPerStep", ctx->reads_per_step));
    ctx->not_found_reads = std::max(0, body->value("notFoundReads", ctx->not_found_reads));
    ctx->keys_page_size = std::max(0, body->value("keysPageSize", ctx->keys_page_size));
    return Reply::JSON(200, {{"readsPerStep", ctx->reads_per_step},
                             {"notFoundReads", ctx->not_found_reads},
                             {"keysPageSize", ctx->keys_page_size}});
  });
}

}  // namespace objectstorage

void InstallObjectStorage(FakePlatform::State& state) {
  auto ctx = std::make_shared<objectstorage::Context>(state.store);
  objectstorage::InstallBuckets(state, ctx);
  objectstorage::InstallAccessKeys(state, ctx);
  // The state's mutex is taken only for the hook lists, after the routes are in. A reset restores
  // the whole context to its defaults, while a replay clear leaves walks, settings and queued
  // outcomes alone.
  std::lock_guard lock(state.mu);
  state.reset_hooks.push_back([ctx] {
    std::lock_guard held(ctx->mu);
    ctx->Reset();
  });
  state.replay_clear_hooks.push_back([ctx] {
    std::lock_guard held(ctx->mu);
    ctx->replays.Clear();
  });
}

}  // namespace fakeapi
