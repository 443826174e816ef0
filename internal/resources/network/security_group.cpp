/*
 * Adapts a shared resource frame to one resource type through a shape struct that overrides the
 * schema and the state copy. The two factories at the end build the same frame type; the test one
 * also takes a client and a wait clock. The idempotency inputs are computed from the model alone,
 * without a request.
 */
#include "internal/resources/network/security_group.h"

#include <string>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "codegen/generated/resource_security_group_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/values.h"
#include "internal/validators/validators.h"
#include "internal/velmoraclient/idempotency.h"

namespace network {

namespace resource = tf::resource;
namespace types = tf::types;

void syncSGState(SecurityGroupModel& m, const gen::SecurityGroup& g, tf::diag::Diagnostics& diags) {
  resource_security_group::Sync(m, g, diags);
  // Set after the generated copy, so this owner value is the one left in the model.
  m.OwnedBy = ownedByValue<resource_security_group::OwnedByValue>(g.OwnedBy,
                                                                 resource_security_group::NewOwnedByValueMust);
}

common::IdempotencyInputs securityGroupCreateIdempotency(const SecurityGroupModel& m) {
  using velmoraclient::StringOrEmpty;
  // Project "p-one" and name "web" give the scope "velmora_security_group/p-one/web"; a different
  // region changes only the fingerprint.
  const std::string name = StringOrEmpty(m.Name);
  return {
      .scope = "velmora_security_group/" + StringOrEmpty(m.ProjectId) + "/" + name,
      .fingerprint = velmoraclient::Fingerprint({name, StringOrEmpty(m.Region)}),
  };
}

common::IdempotencyInputs securityGroupUpdateIdempotency(const SecurityGroupModel& m) {
  using velmoraclient::StringOrEmpty;
  // A field that becomes updatable must join this fingerprint, or two updates differing only in
  // that field would share scope and fingerprint.
  return {
      .scope = "velmora_security_group/update/" + StringOrEmpty(m.ProjectId) + "/" + StringOrEmpty(m.Id),
      .fingerprint = velmoraclient::Fingerprint({StringOrEmpty(m.DisplayName), StringOrEmpty(m.Description),
                                                 velmoraclient::BoolToStr(m.DefaultEgressAllow),
                                                 common::TagsFingerprint(m.Tags)}),
  };
}

namespace {

struct securityGroupShape : resource_security_group::Frame {
  static tf::schema::Schema Schema(const base::Context& ctx) {
    tf::schema::Schema s = resource_security_group::SecurityGroupResourceSchema(ctx);
    // Appends to the generated validators, so those already on tags stay in force.
    s.attributes.at("tags").options.validators.push_back(validators::TagMap());
    return s;
  }

  // Naming the generated copy here instead would skip the owner step in syncSGState.
  static constexpr auto Sync = syncSGState;
};

using securityGroupResource = common::resourceFrame<securityGroupShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewSecurityGroupResource() { return std::make_unique<securityGroupResource>(); }

std::unique_ptr<resource::Resource> NewSecurityGroupResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                    const velmoraclient::WaitClock& clock) {
  return std::make_unique<securityGroupResource>(std::move(client), clock);
}

}  // namespace network
