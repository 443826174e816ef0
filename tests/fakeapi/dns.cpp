/*
 * Sets up the fake DNS area around one shared context built over the platform's store. The zone,
 * resolver rule and probe handlers all work on that context, and a control route changes its
 * knobs. The closures hold it through a shared pointer, so it lives as long as they do. Two hooks
 * act on it under its own lock: one puts back the start values, the other clears only the replays.
 */
#include "tests/fakeapi/dns.h"

#include "tests/fakeapi/dns_context.h"

namespace fakeapi {
namespace dns {

std::string DNSPath(const std::string& project, std::string_view collection) {
  return "/v1/projects/" + project + "/dns/" + std::string(collection);
}

namespace {

void InstallControl(FakePlatform::State& state, const Shared& ctx) {
  state.AddControl("POST", "/__fake/dns/settings", [ctx](const Request& r) -> std::optional<Reply> {
    auto body = r.JsonBody();
    if (!body || !body->is_object()) return BadBody(r.path);
    Fields f(*body);
    auto next = f.Int("nextId");
    auto not_found = f.Int("ruleCreatesNotFound");
    auto domain_case = f.String("domainCase");
    if (next && *next < 1) f.Fail("nextId", "must be positive");
    if (not_found && *not_found < 0) f.Fail("ruleCreatesNotFound", "must not be negative");
    if (domain_case && *domain_case != "lower" && *domain_case != "upper") f.Fail("domainCase", "lower or upper");
    // Nothing is written before all the settings have passed, so a refused request changes none of
    // them. A setting left out keeps its value.
    if (!f.ok()) return f.Problem(r.path);
    std::lock_guard lock(ctx->mu);
    if (next) ctx->next_id = *next;
    if (not_found) ctx->rule_creates_not_found = static_cast<int>(*not_found);
    if (domain_case) ctx->domain_case = *domain_case == "upper" ? DomainCase::kUpper : DomainCase::kLower;
    return Reply::JSON(200, {{"nextId", ctx->next_id}, {"ruleCreatesNotFound", ctx->rule_creates_not_found}});
  });
}

}  // namespace
}  // namespace dns

void InstallDNS(FakePlatform::State& state) {
  auto ctx = std::make_shared<dns::Context>(state.store);
  dns::InstallZones(state, ctx);
  dns::InstallResolverRules(state, ctx);
  dns::InstallProbes(state, ctx);
  dns::InstallControl(state, ctx);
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
