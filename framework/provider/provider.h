// The provider interface: what a provider implements, and what it hands to
// its resources and data sources.
#ifndef VELMORA_FRAMEWORK_PROVIDER_PROVIDER_H_
#define VELMORA_FRAMEWORK_PROVIDER_PROVIDER_H_

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/context.h"
#include "framework/datasource/datasource.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "framework/schema/schema.h"
#include "framework/tfsdk/data.h"

namespace tf::log {
class Logger;
}  // namespace tf::log

namespace tf::provider {

struct MetadataRequest {};
struct MetadataResponse {
  std::string type_name;
  std::string version;
};

struct SchemaRequest {};
struct SchemaResponse {
  schema::Schema schema;
  diag::Diagnostics diagnostics;
};

struct ConfigureRequest {
  std::string terraform_version;
  tfsdk::Config config;
  // Null unless the caller sets it, so test it before use.
  const log::Logger* logger = nullptr;
};
struct ConfigureResponse {
  diag::Diagnostics diagnostics;
  // Handed to every resource's and data source's Configure.
  std::any resource_data;
  // Type-erased like resource_data but filled separately: setting one leaves the other empty. A
  // reader has to any_cast to the exact type stored here.
  std::any data_source_data;
};

struct ValidateConfigRequest {
  tfsdk::Config config;
};
struct ValidateConfigResponse {
  diag::Diagnostics diagnostics;
};

// The methods that take a response return void, so a failure is reported through the response's
// diagnostics. MetadataResponse has none, and neither do the two list methods.
class Provider {
 public:
  // Factory hands out a unique_ptr<Provider>, which destroys the concrete provider through this
  // base, so the destructor must be virtual.
  virtual ~Provider() = default;
  virtual void Metadata(const base::Context& ctx, const MetadataRequest& req,
                        MetadataResponse& resp) = 0;
  virtual void Schema(const base::Context& ctx, const SchemaRequest& req, SchemaResponse& resp) = 0;
  virtual void Configure(const base::Context& ctx, const ConfigureRequest& req,
                         ConfigureResponse& resp) = 0;
  // Returns constructors, not objects: each call of an entry yields a resource owned by its
  // caller.
  virtual std::vector<resource::Constructor> Resources(const base::Context& ctx) = 0;
  virtual std::vector<datasource::Constructor> DataSources(const base::Context& ctx) = 0;
};

// Not derived from Provider: a provider inherits from both, and code holding a Provider pointer
// can reach this one with dynamic_cast.
class ProviderWithValidateConfig {
 public:
  virtual ~ProviderWithValidateConfig() = default;
  virtual void ValidateConfig(const base::Context& ctx, const ValidateConfigRequest& req,
                              ValidateConfigResponse& resp) = 0;
};

using Factory = std::function<std::unique_ptr<Provider>()>;

}  // namespace tf::provider

#endif  // VELMORA_FRAMEWORK_PROVIDER_PROVIDER_H_
