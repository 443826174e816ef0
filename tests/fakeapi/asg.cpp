#include "tests/fakeapi/asg.h"

#include "tests/fakeapi/asg_context.h"

namespace fakeapi {
namespace asg {

std::string AsgPath(const std::string& project, const std::string& rest) {
  return "/v1/projects/" + project + "/asg/" + rest;
}

std::string Arn(const std::string& project, const std::string& kind, const std::string& id) {
  return "arn:velmora:asg:" + std::string(kRegion) + ":" + project + ":" + kind + "/" + id;
}

Json KeptDocument(const Context& ctx, Json document) {
  if (!document.is_object()) return document;
  for (const auto& [key, value] : ctx.added_members.items()) {
    if (!document.contains(key)) document[key] = value;
  }
  if (ctx.rewrite) {
    const std::string key = ctx.rewrite->value("key", "");
    if (document.contains(key)) document[key] = (*ctx.rewrite)["value"];
  }
  return document;
}

namespace {

// POST /__fake/asg/<name> with a JSON object body.
void AddControl(FakePlatform::State& state, const Shared& ctx, const std::string& name,
                std::function<void(Context&, const Json&)> apply) {
  state.AddControl("POST", "/__fake/asg/" + name, [ctx, apply](const Request& r) -> std::optional<Reply> {
    auto body = r.JsonBody();
    if (!body || !body->is_object()) return BadBody(r.path);
    std::lock_guard lock(ctx->mu);
    apply(*ctx, *body);
    return Reply::JSON(200, *body);
  });
}

}  // namespace
}  // namespace asg

void InstallAsg(FakePlatform::State& state) {
  auto ctx = std::make_shared<asg::Context>(state.store);
  asg::InstallTemplates(state, ctx);
  asg::InstallGroups(state, ctx);
  asg::InstallChildren(state, ctx);
  // {"reads": n}: reads a front door stays in its passing state.
  asg::AddControl(state, ctx, "front-door-reads", [](asg::Context& c, const Json& b) {
    c.front_door_reads = b.value("reads", 1);
  });
  // {"outcome": "error", "reason": ...} or {"outcome": "absent"}: how the
  // next front door ends.
  asg::AddControl(state, ctx, "front-door-outcome",
                  [](asg::Context& c, const Json& b) { c.front_door_outcomes.push_back(b); });
  // {"reads": n}: reads a deleted group drains before it is gone.
  asg::AddControl(state, ctx, "drain-reads", [](asg::Context& c, const Json& b) {
    c.drain_reads = b.value("reads", 1);
  });
  // {"members": {...}}: members the platform adds to documents it keeps.
  asg::AddControl(state, ctx, "added-members", [](asg::Context& c, const Json& b) {
    c.added_members = b.value("members", Json::object());
  });
  // {"key": k, "value": v}: a member of kept documents the platform rewrites.
  asg::AddControl(state, ctx, "rewrite", [](asg::Context& c, const Json& b) { c.rewrite = b; });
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
