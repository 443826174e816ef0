/*
 * Translates between a project's default VPC record at the network API and the `default_vpc`
 * boolean. Reading fetches the record and maps its state text to true or false, leaving the value
 * alone when the answer settles nothing; requesting sends the create call and reports whether it
 * was accepted. The plan modifier calls no API: it compares the stored and configured values it is
 * given, so a refusal comes while planning.
 */
#include "internal/resources/platform/default_vpc.h"

#include <memory>
#include <string>
#include <vector>

#include "api/gen/network.api.gen.h"
#include "api/gen/network.gen.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/platform/owner.h"

namespace platform {

std::optional<bool> DefaultVPCRequested(std::string_view state) {
  using gen::ProjectDefaultVPCState;
  if (state == ProjectDefaultVPCState::kCreating || state == ProjectDefaultVPCState::kAvailable ||
      state == ProjectDefaultVPCState::kError) {
    return true;
  }
  if (state == ProjectDefaultVPCState::kDeclined || state == ProjectDefaultVPCState::kDeleted) return false;
  return std::nullopt;
}

void ReadDefaultVPC(const base::Context& ctx, const common::clientAPI& client, std::string_view project_id,
                    tf::types::BoolValue& value, const char* summary, tf::diag::Diagnostics& diags) {
  auto answer = client.network->GetProjectDefaultVPCWithResponse(ctx, project_id);
  // These two answers return before Record sees them, so `diags` gains nothing.
  if (answer && (answer->StatusCode() == 403 || answer->StatusCode() == 404)) return;
  const gen::ProjectDefaultVPC* record = common::Record(client, answer, summary, diags);
  if (!record) return;
  // A record in kError gives true and one in kDeleted gives false; nullopt skips the assignment.
  if (auto requested = DefaultVPCRequested(record->State.Value())) {
    value = tf::types::BoolValue::Known(*requested);
  }
}

bool RequestDefaultVPC(const base::Context& ctx, const common::clientAPI& client, std::string_view project_id,
                       const char* summary, tf::diag::Diagnostics& diags) {
  auto answer = client.network->CreateDefaultVPCWithResponse(ctx, project_id);
  return common::Record(client, answer, &gen::CreateDefaultVPCResponse::JSON202, summary, diags) != nullptr;
}

namespace {

class defaultVPCNotRemoved final : public tf::planmodifier::Modifier {
 public:
  // Copies the names into strings of its own, since the modifier outlives the argument list.
  explicit defaultVPCNotRemoved(std::initializer_list<std::string_view> replacing)
      : replacing_(replacing.begin(), replacing.end()) {}

  std::string Description() const override {
    return "A project's default VPC can be asked for later, but not taken away: delete the VPC itself instead.";
  }

  void PlanModify(const base::Context&, const tf::planmodifier::Request& req,
                  tf::planmodifier::Response& resp) const override {
    // A project not created yet has a null state and passes here; AsBool is reached only for a
    // known, non-null value.
    if (!req.state_value.IsKnown() || req.state_value.IsNull() || !req.state_value.AsBool()) return;
    if (!req.config_value.IsKnown() || req.config_value.IsNull() || req.config_value.AsBool()) return;
    // Stored true with a configured false still passes when an attribute named in `replacing_` is
    // configured with a value other than the stored one.
    if (ReplacedByConfiguration(req, replacing_)) return;
    resp.diagnostics.AddAttributeError(
        req.path, "Default VPC cannot be removed",
        "The project has asked for its default VPC, and the platform has no call that removes a project's "
        "default VPC, so default_vpc = false cannot be applied. Delete the VPC itself instead: once the "
        "platform records it as deleted, default_vpc reads false. Until then set default_vpc back to true or "
        "remove it from the configuration.");
  }

 private:
  std::vector<std::string> replacing_;
};

}  // namespace

tf::planmodifier::ModifierPtr DefaultVPCNotRemoved(std::initializer_list<std::string_view> replacing) {
  return std::make_shared<defaultVPCNotRemoved>(replacing);
}

}  // namespace platform
