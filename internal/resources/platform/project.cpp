/*
 * Handles a project's default VPC around the generated create, read and update steps, and refuses
 * at plan time to take it away. The create and update hooks settle an unknown default_vpc and then
 * let resource_project::Sync copy the answer; the read hook asks the network API and turns the
 * recorded state into true or false. A newly wanted default VPC goes out through its own network
 * call. The hooks keep no state of their own: results travel in the model, failures in the
 * diagnostics.
 */
#include "internal/resources/platform/project.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "api/gen/network.api.gen.h"
#include "api/gen/network.gen.h"
#include "codegen/generated/resource_project_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/platform/owner.h"
#include "internal/velmoraclient/idempotency.h"

namespace platform {

namespace types = tf::types;
using resource_project::ProjectModel;
using velmoraclient::StringOrEmpty;

namespace {

// Compares the configuration with the state and never looks at the plan value, so only a false
// written out by the user is refused; an attribute left out passes.
class defaultVPCNotRemoved final : public tf::planmodifier::Modifier {
 public:
  explicit defaultVPCNotRemoved(std::initializer_list<std::string_view> replacing)
      : replacing_(replacing.begin(), replacing.end()) {}

  std::string Description() const override {
    return "A project's default VPC can be asked for later, but not taken away: delete the VPC itself instead.";
  }

  void PlanModify(const base::Context&, const tf::planmodifier::Request& req,
                  tf::planmodifier::Response& resp) const override {
    if (!req.state_value.IsKnown() || req.state_value.IsNull() || !req.state_value.AsBool()) return;
    // AsBool is reached only for a known, non-null value. State true with a configured false gets
    // past both guards; a null state already stops at the first.
    if (!req.config_value.IsKnown() || req.config_value.IsNull() || req.config_value.AsBool()) return;
    if (ReplacedByConfiguration(req, replacing_)) return;
    resp.diagnostics.AddAttributeError(
        req.path, "Default VPC cannot be removed",
        "The project has asked for its default VPC, and the platform has no call that removes a project's "
        "default VPC, so default_vpc = false cannot be applied. Delete the VPC itself instead: once the "
        "platform records it as deleted, default_vpc reads false. Until then set default_vpc back to true or "
        "remove it from the configuration.");
  }

 private:
  // Owned strings, because the list handed to the constructor holds only views and does not
  // outlive the call, while the modifier does.
  std::vector<std::string> replacing_;
};

}  // namespace

// Terraform accepts no unknown value once an apply has ended, so default_vpc is settled here; the
// generated copy does not fill it in.
void syncCreatedProject(const base::Context&, ProjectModel& m, const gen::Project& project,
                        tf::diag::Diagnostics& diags) {
  // Left out of the configuration, the platform builds the default VPC.
  if (m.DefaultVpc.IsUnknown()) m.DefaultVpc = types::BoolValue::Known(true);
  resource_project::Sync(m, project, diags);
}

void readProjectDefaultVPC(const common::frameTools& t, const base::Context& ctx, ProjectModel& m,
                           tf::diag::Diagnostics& diags) {
  auto answer = t.client.network->GetProjectDefaultVPCWithResponse(ctx, StringOrEmpty(m.Id));
  // Tested before common::Record sees the answer, so neither status adds to diags and the model
  // stays untouched.
  if (answer && (answer->StatusCode() == 403 || answer->StatusCode() == 404)) return;
  const gen::ProjectDefaultVPC* record = common::Record(t.client, answer, "Read project", diags);
  if (!record) return;
  // A state this provider does not know leaves default_vpc as it is.
  using gen::ProjectDefaultVPCState;
  const std::string_view state = record->State.Value();
  if (state == ProjectDefaultVPCState::kCreating || state == ProjectDefaultVPCState::kAvailable ||
      state == ProjectDefaultVPCState::kError) {
    m.DefaultVpc = types::BoolValue::Known(true);
  } else if (state == ProjectDefaultVPCState::kDeclined || state == ProjectDefaultVPCState::kDeleted) {
    m.DefaultVpc = types::BoolValue::Known(false);
  }
}

void askProjectDefaultVPC(const common::frameTools& t, const base::Context& ctx, const ProjectModel& plan,
                          const ProjectModel& prior, tf::diag::Diagnostics& diags) {
  // The project update carries no default VPC; the network API asks for
  // one. Asked first, a failed update leaves the state as it was, and the
  // next read finds the VPC the platform builds.
  const bool asks_default_vpc = types::Known(plan.DefaultVpc) && plan.DefaultVpc.ValueBool() &&
                                !(types::Known(prior.DefaultVpc) && prior.DefaultVpc.ValueBool());
  // A prior of null, unknown or false counts as not asked for: null to true sends the call, true
  // to true does not, and an unknown plan sends nothing.
  if (!asks_default_vpc) return;
  auto answer = t.client.network->CreateDefaultVPCWithResponse(ctx, StringOrEmpty(plan.Id));
  // The returned record is not needed; a failure shows only in diags.
  common::Record(t.client, answer, &gen::CreateDefaultVPCResponse::JSON202, "Update project", diags);
}

void syncUpdatedProject(ProjectModel& m, const gen::Project& project, tf::diag::Diagnostics& diags) {
  // Left unknown by the plan only while the state held none.
  if (m.DefaultVpc.IsUnknown()) m.DefaultVpc = types::BoolValue::Null();
  resource_project::Sync(m, project, diags);
}

tf::planmodifier::ModifierPtr DefaultVPCNotRemoved(std::initializer_list<std::string_view> replacing) {
  return std::make_shared<defaultVPCNotRemoved>(replacing);
}

}  // namespace platform
