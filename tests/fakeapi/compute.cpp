/*
 * Holds the compute area's shared state, builds its object paths and wires its routes together.
 * InstallCompute makes one Context, seeds the catalog and hands the context to each part of the
 * area, whose handlers run through Guard. The control routes bypass Guard: they check their own
 * bodies and take the context's mutex themselves before touching the knobs, the queue of instance
 * outcomes or the store. Two hooks tie the context to the platform, one restoring its defaults and
 * one dropping only the kept answers.
 */
#include "tests/fakeapi/compute.h"

#include "base/crypto.h"
#include "base/text.h"
#include "base/timefmt.h"
#include "tests/fakeapi/compute_context.h"

namespace fakeapi {
namespace compute {

// --- Context.

std::optional<Json> Context::Read(const std::string& path) {
  // The knob is passed on each read and Begin does not take it, so its current value is what
  // counts, even for a walk begun before it changed.
  return ReadWalked(store, walks, reads_per_step, path);
}

void Context::Begin(const std::string& path, Walk walk) { BeginWalk(store, walks, path, std::move(walk)); }

// Works on the store alone; a walk under way for the path stays in `walks`.
Json Context::Change(const std::string& path, const Json& patch,
                     const std::function<Json(Json)>& settle) {
  return ChangeObject(store, path, patch, settle);
}

// Takes no lock, so the caller must hold mu, as the reset hook does. Locking here as well would
// deadlock, since std::mutex is not recursive. The numbers must match the initial values in
// Context.
void Context::Reset() {
  reads_per_step = 1;
  outcomes.clear();
  walks.clear();
  replays.Clear();
  next_host = 10;
  SeedCatalog(store);
}

Handler Guard(const Shared& ctx, Body body) { return GuardWith(ctx, std::move(body)); }

// Adds no slash at the end. Callers that append an id pass one themselves: project "p1" with
// "images/" gives "/v1/projects/p1/compute/images/".
std::string ProjectPath(const std::string& project, std::string_view collection) {
  return "/v1/projects/" + project + "/compute/" + std::string(collection);
}

std::string NicPath(const std::string& project, const std::string& nic_id) {
  return "/v1/projects/" + project + "/network/network-interfaces/" + nic_id;
}

namespace {

// --- The control routes under /__fake/compute/.

Json SettingsJson(const Context& ctx) { return {{"readsPerTransition", ctx.reads_per_step}}; }

void InstallControl(FakePlatform::State& state, const Shared& ctx) {
  state.AddControl("GET", "/__fake/compute/settings",
                   [ctx](const Request&) -> std::optional<Reply> {
                     std::lock_guard lock(ctx->mu);
                     return Reply::JSON(200, SettingsJson(*ctx));
                   });
  state.AddControl("PUT", "/__fake/compute/settings",
                   [ctx](const Request& r) -> std::optional<Reply> {
                     const std::string path = r.path;
                     auto body = r.JsonBody();
                     if (!body || !body->is_object()) return BadBody(path);
                     Fields f(*body);
                     auto reads = f.Int("readsPerTransition");
                     if (reads && *reads < 0) f.Fail("readsPerTransition", "must not be negative");
                     if (!f.ok()) return f.Problem(path);
                     // Locked only after the body has passed its checks, and held until the answer
                     // is built, so the reply shows the value this request left. An empty object
                     // changes nothing and reports the current setting.
                     std::lock_guard lock(ctx->mu);
                     if (reads) ctx->reads_per_step = static_cast<int>(*reads);
                     return Reply::JSON(200, SettingsJson(*ctx));
                   });
  state.AddControl(
      "POST", "/__fake/compute/instance-outcomes", [ctx](const Request& r) -> std::optional<Reply> {
        const std::string path = r.path;
        auto body = r.JsonBody();
        if (!body || !body->is_object()) return BadBody(path);
        Fields f(*body);
        // A missing outcome becomes an empty string, which the check below rejects.
        const std::string outcome = f.String("outcome").value_or("");
        auto reason = f.String("stateReason");
        const long long times = f.Int("times").value_or(1);
        if (outcome != "error" && outcome != "stuck")
          f.Fail("outcome", "must be \"error\" or \"stuck\"");
        if (times < 1) f.Fail("times", "must be at least 1");
        if (!f.ok()) return f.Problem(path);
        std::lock_guard lock(ctx->mu);
        // Adds one entry per time behind those already queued: "stuck" with times 3 appends three
        // entries whose stuck flag is true.
        for (long long i = 0; i < times; ++i) {
          ctx->outcomes.push_back(InstanceOutcome{outcome == "stuck", reason.value_or("")});
        }
        return Reply::JSON(201, *body);
      });
  state.AddControl("DELETE", "/__fake/compute/instance-outcomes",
                   [ctx](const Request&) -> std::optional<Reply> {
                     std::lock_guard lock(ctx->mu);
                     ctx->outcomes.clear();
                     return Reply::NoContent();
                   });
  state.AddControl(
      "POST", "/__fake/compute/images", [ctx](const Request& r) -> std::optional<Reply> {
        const std::string path = r.path;
        auto body = r.JsonBody();
        if (!body || !body->is_object()) return BadBody(path);
        // CompleteImage reads id and projectId as strings and would throw on another type. A slash
        // in the id would add a path segment, and VisibleImages, which expects exactly seven,
        // would skip the image.
        if (body->contains("id") &&
            (!(*body)["id"].is_string() ||
             (*body)["id"].get<std::string>().find('/') != std::string::npos)) {
          return ProblemReply(400, "INVALID_ARGUMENT", "id must be a string without \"/\"", path);
        }
        if (body->contains("projectId") && !(*body)["projectId"].is_string()) {
          return ProblemReply(400, "INVALID_ARGUMENT", "projectId must be a string", path);
        }
        Json image = CompleteImage(*body);
        std::lock_guard lock(ctx->mu);
        // Both parts of the path come from the completed record, since either may have been absent
        // from the body.
        ctx->store.Put(ProjectPath(image["projectId"].get<std::string>(), "images/") +
                           image["id"].get<std::string>(),
                       image);
        return Reply::JSON(201, image);
      });
}

}  // namespace
}  // namespace compute

void InstallCompute(FakePlatform::State& state) {
  auto ctx = std::make_shared<compute::Context>(state.store);
  compute::SeedCatalog(state.store);
  compute::InstallInstances(state, ctx);
  compute::InstallCatalog(state, ctx);
  compute::InstallKeys(state, ctx);
  compute::InstallVolumes(state, ctx);
  compute::InstallControl(state, ctx);
  std::lock_guard lock(state.mu);
  state.reset_hooks.push_back([ctx] {
    std::lock_guard held(ctx->mu);
    ctx->Reset();
  });
  // Leaves knobs, outcomes and walks as they are, unlike the reset hook.
  state.replay_clear_hooks.push_back([ctx] {
    std::lock_guard held(ctx->mu);
    ctx->replays.Clear();
  });
}

}  // namespace fakeapi
