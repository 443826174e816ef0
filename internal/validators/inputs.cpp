#include "api/gen/types.h"
#include "framework/validator/typed.h"
#include "internal/validators/validators.h"

namespace validators {
namespace {

class pathPartValidator final : public tf::validator::StringValidator {
 public:
  std::string Description() const override { return "Refuses an empty identifier where a request path takes it."; }

  void ValidateString(const base::Context&, const tf::validator::Request& req, const tf::types::StringValue& value,
                      tf::validator::Response& resp) const override {
    if (value.IsNull() || value.IsUnknown() || !value.ValueString().empty()) return;
    resp.diagnostics.AddAttributeError(
        req.path, "Empty identifier",
        "Attribute " + req.path.String() +
            " is empty, but it names an object in the platform's request path, and a path with an empty part "
            "names no object. Give the object's identifier, or leave the attribute out where it is optional.");
  }
};

class emailAddressValidator final : public tf::validator::StringValidator {
 public:
  std::string Description() const override { return "Takes one e-mail address."; }

  void ValidateString(const base::Context&, const tf::validator::Request& req, const tf::types::StringValue& value,
                      tf::validator::Response& resp) const override {
    if (value.IsNull() || value.IsUnknown()) return;
    if (gen::ParseEmailAddress(value.ValueString())) return;
    resp.diagnostics.AddAttributeError(
        req.path, "Invalid e-mail address",
        "Attribute " + req.path.String() +
            " must be one e-mail address, such as \"ops@example.com\" or \"Ops <ops@example.com>\"; the platform "
            "takes no other value.");
  }
};

}  // namespace

tf::validator::ValidatorPtr PathPart() { return std::make_shared<pathPartValidator>(); }
tf::validator::ValidatorPtr EmailAddress() { return std::make_shared<emailAddressValidator>(); }

}  // namespace validators
