// The schema of velmora_compute_image.
#include <memory>
#include <string>

#include "framework/planmodifier/planmodifier.h"
#include "framework/tfsdk/data.h"
#include "internal/resources/common/replacement.h"
#include "internal/resources/images/image.h"

namespace images {

namespace pm = tf::planmodifier;

namespace {

// The architecture's default. On the snapshot path an unconfigured
// architecture is "amd64". An instance capture takes the instance's, which
// the plan cannot know: unconfigured on that path it is planned unknown on
// create and as the state holds it after. (A static default would plan
// "amd64" there, which an arm64 capture contradicts after apply and every
// later plan would replace.)
class defaultArchitecture final : public pm::Modifier {
 public:
  std::string Description() const override {
    return "Defaults to amd64; an instance capture's architecture is the instance's.";
  }
  void PlanModify(const base::Context&, const pm::Request& req, pm::Response& resp) const override {
    if (!req.config_value.IsNull() || req.config == nullptr || req.config->Raw().IsNull()) return;
    if (req.config->Raw().Attribute("source_instance_id").IsNull()) {
      resp.plan_value = tf::tftypes::Value::String("amd64");
    } else if (req.state != nullptr && !req.state->Raw().IsNull()) {
      resp.plan_value = req.state_value;
    } else {
      resp.plan_value = tf::tftypes::Value::Unknown(tf::tftypes::Type::String());
    }
  }
};

}  // namespace

tf::schema::Schema imageSchema(const base::Context& ctx) {
  tf::schema::Schema s = resource_compute_image::ComputeImageResourceSchema(ctx);
  common::PlanFirst(s, "architecture", std::make_shared<defaultArchitecture>());
  return s;
}

}  // namespace images
