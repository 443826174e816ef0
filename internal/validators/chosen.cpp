#include "framework/validator/typed.h"
#include "internal/validators/validators.h"

namespace validators {
namespace {

// An empty text where the platform fills in a value of its own when the
// attribute is left out: the platform would answer its own value for "",
// which the plan cannot foresee, so "" is refused before anything is sent.
class platformChosenValidator final : public tf::validator::StringValidator {
 public:
  std::string Description() const override {
    return "value must not be empty: leave the attribute out for its default";
  }

  void ValidateString(const base::Context&, const tf::validator::Request& req, const tf::types::StringValue& value,
                      tf::validator::Response& resp) const override {
    if (value.IsNull() || value.IsUnknown() || !value.ValueString().empty()) return;
    tf::validator::AddInvalidValue(resp, req.path, Description(), "\"\"");
  }
};

}  // namespace

tf::validator::ValidatorPtr PlatformChosen() { return std::make_shared<platformChosenValidator>(); }

}  // namespace validators
