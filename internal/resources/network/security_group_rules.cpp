#include "internal/resources/network/security_group_rules.h"

#include <array>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "codegen/generated/resource_network_security_group_rules_api.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/network.h"
#include "internal/velmoraclient/provider_data.h"

namespace network {

namespace resource = tf::resource;
namespace types = tf::types;
namespace rules = resource_network_security_group_rules;

namespace {

struct sgRulesShape {
  using Model = sgRulesModel;
  static constexpr const char* kTypeSuffix = "_network_security_group_rules";
  static constexpr auto Schema = rules::NetworkSecurityGroupRulesResourceSchema;
  static constexpr std::array kImportParts = {"security_group_id"};

  static constexpr const char* kRead = "Read security group rules";
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.network->ListSecurityGroupRulesWithResponse(ctx, m.ProjectId.ValueString(),
                                                                m.SecurityGroupId.ValueString());
  }
  static void Sync(Model& m, const gen::SecurityGroupRuleList& list, tf::diag::Diagnostics& diags) {
    rules::Sync(m, list, diags);
    m.Id = m.SecurityGroupId;
  }
};

class sgRulesResource final : public common::resourceFrame<sgRulesShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    sgRulesModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    model = putRules(ctx, std::move(model), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    sgRulesModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    model = putRules(ctx, std::move(model), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    sgRulesModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    gen::SecurityGroupRuleList empty{.Rules = gen::List<gen::SecurityGroupRule>::Empty()};
    auto answer = client->network->ReplaceSecurityGroupRulesWithResponse(ctx, model.ProjectId.ValueString(),
                                                                         model.SecurityGroupId.ValueString(), empty);
    if (!answer) {
      resp.diagnostics.AddError("Delete security group rules", answer.error().Text());
      return;
    }
    if (answer->StatusCode() == 404 || answer->JSON200) return;
    resp.diagnostics.AddError("Delete security group rules",
                              client->HTTPError(answer->StatusCode(), answer->Body).Text());
  }

 private:
  // The PUT of Create and Update. After a 200 that holds as many rules as
  // planned, the planned set is stored: the platform may write a rule in its
  // own form (a normalised block, the full port range of an `all` rule), and
  // the next Read shows its list.
  sgRulesModel putRules(const base::Context& ctx, sgRulesModel model, tf::diag::Diagnostics& diags) const {
    const gen::SecurityGroupRuleList body = rules::ReplaceBody(model, diags);
    if (diags.HasError()) return model;
    auto answer = client->network->ReplaceSecurityGroupRulesWithResponse(ctx, model.ProjectId.ValueString(),
                                                                         model.SecurityGroupId.ValueString(), body);
    const auto* got = common::Record(*client, answer, "Replace security group rules", diags);
    if (!got) return model;
    tf::diag::Diagnostics converted;
    sgRulesModel stored = model;
    rules::Sync(stored, *got, converted);
    diags.Append(converted);
    if (converted.HasError()) return model;
    const bool same_count = types::Known(model.Rules) && model.Rules.Elements().size() == got->Rules.size();
    if (!same_count) model.Rules = std::move(stored.Rules);
    model.Id = model.SecurityGroupId;
    return model;
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewSecurityGroupRulesResource() { return std::make_unique<sgRulesResource>(); }

std::unique_ptr<resource::Resource> NewSecurityGroupRulesResourceForTest(
    std::shared_ptr<const common::clientAPI> client) {
  return std::make_unique<sgRulesResource>(std::move(client));
}

}  // namespace network
