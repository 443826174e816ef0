#include "internal/resources/dns/resolver_rule.h"

#include <string>
#include <utility>

#include "api/gen/dns.api.gen.h"
#include "codegen/generated/resource_dns_resolver_rule_api.h"
#include "framework/log/logger.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/replacement.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/dns/dns.h"
#include "internal/resources/dns/planmodifiers.h"
#include "internal/resources/dns/values.h"
#include "internal/velmoraclient/provider_data.h"

namespace dns {

namespace resource = tf::resource;

namespace {

// The read, delete, update and import are the description's.
struct resolverRuleShape : resource_dns_resolver_rule::Frame {
  static tf::schema::Schema Schema(const base::Context& ctx) {
    auto schema = resource_dns_resolver_rule::DnsResolverRuleResourceSchema(ctx);
    common::PlanFirst(schema, "domain", trailingDotPlanModifier(true));
    common::PlanFirst(schema, "forward_to", targetsKeepStoredSpelling());
    return schema;
  }
  static void Sync(const base::Context& ctx, Model& m, const gen::ResolverRule& rule, tf::diag::Diagnostics& diags) {
    diags.Append(syncResolverRuleState(ctx, m, rule));
  }
};

class resolverRuleResource final : public common::resourceFrame<resolverRuleShape> {
 public:
  resolverRuleResource() = default;
  resolverRuleResource(std::shared_ptr<const common::clientAPI> client, const velmoraclient::WaitClock& clock,
                       std::chrono::nanoseconds retry, std::chrono::nanoseconds wait)
      : resourceFrame(std::move(client), clock), createRetry(retry), createWait(wait) {}

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    DnsResolverRuleModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    gen::CreateResolverRuleRequest body = resource_dns_resolver_rule::CreateBody(model, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    body.Domain = withTrailingDot(model.Domain.ValueString());
    const std::string project = model.ProjectId.ValueString();
    const auto deadline = clock_->Now() + createWait;
    // Asked again while the platform answers 404 (the VPC not yet known to
    // the resolver), until the wait is over. No editor of its own: each
    // attempt carries the client's new random key, as a 404 made nothing.
    const auto post = [&](const gen::RequestEditorFn&) -> base::Result<gen::CreateResolverRuleResponse> {
      for (;;) {
        auto answer = client->dns->CreateResolverRuleWithResponse(ctx, project, body);
        if (!answer || answer->StatusCode() != 404 || clock_->Now() >= deadline) return answer;
        if (auto paused = clock_->SleepFor(ctx, createRetry); !paused) return std::unexpected(paused.error());
      }
    };
    const auto got = common::CreateUnderKey(*client, logger_,
                                            {.noun = "DNS resolver rule", .keyed = common::KeyChoice::kClientRandom},
                                            post, &gen::CreateResolverRuleResponse::JSON201, common::kAsAnswered);
    common::WriteCreated(ctx, resp, "Create DNS resolver rule", model, got, resolverRuleShape::Sync);
  }

 private:
  std::chrono::nanoseconds createRetry = kResolverRuleCreateRetry;
  std::chrono::nanoseconds createWait = kResolverRuleCreateWait;
};

}  // namespace

std::unique_ptr<resource::Resource> NewDNSResolverRuleResource() { return std::make_unique<resolverRuleResource>(); }

std::unique_ptr<resource::Resource> NewDNSResolverRuleResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                      const velmoraclient::WaitClock& clock,
                                                                      std::chrono::nanoseconds retry,
                                                                      std::chrono::nanoseconds wait) {
  return std::make_unique<resolverRuleResource>(std::move(client), clock, retry, wait);
}

}  // namespace dns
