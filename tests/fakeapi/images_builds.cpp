// Builds of a project's image recipes: a start answers 202 with the build
// "pending"; by default the next read shows it "succeeded" with its output
// image (registered, "active"), or as the queued build outcome says:
// "phased" walks every phase first, "failed" and "canceled" end so with the
// outcome's stateReason as the build's reason, "stuck" never ends. Cancel:
// 202 while it runs (then "canceled"), 409 once it has ended, 404 for none.
#include <utility>

#include "base/text.h"
#include "tests/fakeapi/storage_context.h"

namespace fakeapi::compute {
namespace {

std::string BuildPath(const std::string& project, const std::string& id) {
  return ProjectPath(project, "image-builds/") + id;
}

// The phases a build does not leave again. Anything else, an empty phase included, counts as still
// running, and Cancel accepts it.
bool Terminal(const std::string& phase) { return phase == "succeeded" || phase == "failed" || phase == "canceled"; }

// The members a build gains when its walk ends. The times are those of this call, when the end is
// prepared. An empty reason is left out, so a successful build shows none.
Json Ended(const char* phase, const std::string& reason) {
  Json end = {{"phase", phase}, {"phaseAt", Now()}, {"finishedAt", Now()}, {"instanceGone", true}};
  if (!reason.empty()) end["reason"] = reason;
  return end;
}

Reply Start(const Shared& ctx, Outcomes& outcomes, const Request& r) {
  const std::string project = r.vars.at("projectId");
  const std::string recipe_id = r.vars.at("recipeId");
  const std::string recipe_path = ProjectPath(project, "image-recipes/") + recipe_id;
  auto recipe = ctx->Read(recipe_path);
  if (!recipe) return NotFound(r.path, "image recipe " + base::Quote(recipe_id));
  // A recipe without a count starts from 0, so its first build is number 1; a count of 4 gives
  // build 5. The new count is written back at once, so the next start goes on from it.
  const long long number = recipe->value("buildCount", 0LL) + 1;
  ctx->Change(recipe_path, {{"buildCount", number}});
  const std::string id = NewID("ibd-");
  const std::string now = Now();
  Json build = {{"createdAt", now},      {"id", id},
                {"instanceGone", false}, {"instanceId", NewID("i-")},
                {"number", number},      {"phase", "pending"},
                {"phaseAt", now},        {"projectId", project},
                {"recipeId", recipe_id}, {"requestedBy", kCaller},
                {"steps", Json::array()}, {"tests", Json::array()},
                {"trigger", "manual"},   {"updatedAt", now}};
  const std::string path = BuildPath(project, id);
  ctx->store.Put(path, build);
  // The image a successful build registers.
  const std::string image_id = NewID("img-");
  Walk walk;
  // The default walk has the single step "pending". The outcome "phased" appends five more phases,
  // making six steps before the end.
  walk.steps = {{{"phase", "pending"}}};
  walk.end = Ended("succeeded", "");
  walk.end["outputImageId"] = image_id;
  // The kinds are the same four that InstallImageBuilds registers. No queued outcome means the
  // default: success on the next read.
  auto o = outcomes.Take({"phased", "failed", "canceled", "stuck"});
  if (o && o->kind == "phased") {
    for (const char* phase : {"launching", "provisioning", "testing", "imaging", "distributing"}) {
      walk.steps.push_back({{"phase", phase}});
    }
  } else if (o && o->kind == "stuck") {
    walk.endless = true;
  } else if (o) {
    // Only "failed" and "canceled" reach this branch. The whole end is replaced, so the
    // outputImageId set above goes with it.
    walk.end = Ended(o->kind == "failed" ? "failed" : "canceled", o->state_reason);
  }
  // Only the two cases that end in success register an image. It is stored at the start, before
  // the build shows "succeeded", so it is there when outputImageId appears. Build 3 of the recipe
  // "web" gives the image "web-3".
  if (!o || o->kind == "phased") {
    ctx->store.Put(ProjectPath(project, "images/") + image_id,
                   CompleteImage({{"id", image_id},
                                  {"projectId", project},
                                  {"name", recipe->value("name", "recipe") + "-" + std::to_string(number)},
                                  {"state", "active"}}));
  }
  const bool quick = !o;
  ctx->Begin(path, std::move(walk));
  // This must come after Begin, which sets up the walk for the path. The read counter starts at
  // its limit, so no further reads are spent on "pending".
  if (quick) ctx->walks[path].reads = ctx->reads_per_step;  // ends on the next read
  // The answer is taken straight from the store; going through ctx->Read would count as a read and
  // could end the build before the client saw "pending".
  return Reply::JSON(202, *ctx->store.Get(path));
}

Reply Get(const Shared& ctx, const Request& r) {
  // Reading through the context is what moves the walk on, so a client that polls drives the build
  // forward.
  auto build = ctx->Read(BuildPath(r.vars.at("projectId"), r.vars.at("buildId")));
  if (!build) return NotFound(r.path, "image build " + base::Quote(r.vars.at("buildId")));
  return Reply::JSON(200, *build);
}

Reply Cancel(const Shared& ctx, const Request& r) {
  const std::string path = BuildPath(r.vars.at("projectId"), r.vars.at("buildId"));
  // This lookup counts as a read too. A build started without a queued outcome therefore reaches
  // "succeeded" here and gets the 409; to cancel one that runs, a test queues "phased" or "stuck"
  // first.
  auto build = ctx->Read(path);
  if (!build) return NotFound(r.path, "image build " + base::Quote(r.vars.at("buildId")));
  const std::string phase = build->value("phase", "");
  if (Terminal(phase)) return ProblemReply(409, "CONFLICT", "build already " + phase, r.path);
  ctx->Change(path, {{"cancelRequested", true}});
  // The new walk takes the place of the one begun by Start, so even a "stuck" build ends. Its one
  // step sets only the flag, which leaves the current phase in view until the next read.
  Walk walk;
  walk.steps = {{{"cancelRequested", true}}};
  walk.end = Ended("canceled", "canceled by " + std::string(kCaller));
  ctx->Begin(path, std::move(walk));
  ctx->walks[path].reads = ctx->reads_per_step;  // canceled on the next read
  return Reply::JSON(202, *ctx->store.Get(path));
}

}  // namespace

void InstallImageBuilds(FakePlatform::State& state, const Shared& ctx) {
  auto outcomes = InstallOutcomes(state, ctx, "build-outcomes", {"phased", "failed", "canceled", "stuck"});
  // The helper is used only during this call and may capture by reference. The handlers passed to
  // it are kept, so they hold ctx and outcomes by value.
  auto add = [&](const char* method, const std::string& pattern, std::function<Reply(const Request&)> fn) {
    state.AddBuiltin(method, pattern, Guard(ctx, std::move(fn)));
  };
  add("POST", "/v1/projects/{projectId}/compute/image-recipes/{recipeId}/actions/build",
      [ctx, outcomes](const Request& r) { return Start(ctx, *outcomes, r); });
  add("GET", "/v1/projects/{projectId}/compute/image-builds/{buildId}",
      [ctx](const Request& r) { return Get(ctx, r); });
  add("POST", "/v1/projects/{projectId}/compute/image-builds/{buildId}/actions/cancel",
      [ctx](const Request& r) { return Cancel(ctx, r); });
}

}  // namespace fakeapi::compute
