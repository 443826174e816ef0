// Attribute validators: checks of a configured value, run by the
// Validate*Config calls before anything is planned or read.
#ifndef VELMORA_FRAMEWORK_VALIDATOR_VALIDATOR_H_
#define VELMORA_FRAMEWORK_VALIDATOR_VALIDATOR_H_

#include <memory>
#include <string>

#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/tftypes/path.h"
#include "framework/tftypes/value.h"

namespace tf::tfsdk {
class Config;
}  // namespace tf::tfsdk

namespace tf::validator {

struct Request {
  tftypes::AttributePath path;
  // The configured value; it may be null or unknown, which most validators
  // accept without a word.
  tftypes::Value config_value;
  const tfsdk::Config* config = nullptr;
};

struct Response {
  diag::Diagnostics diagnostics;
};

class Validator {
 public:
  virtual ~Validator() = default;
  virtual std::string Description() const = 0;
  virtual std::string MarkdownDescription() const { return Description(); }
  virtual void Validate(const base::Context& ctx, const Request& req, Response& resp) const = 0;
};

using ValidatorPtr = std::shared_ptr<const Validator>;

}  // namespace tf::validator

#endif  // VELMORA_FRAMEWORK_VALIDATOR_VALIDATOR_H_
