// The Velmora provider: its metadata, the schema of the provider block, the
// configuration step that builds the one shared platform client, and the
// registries of resource and data-source constructors.
//
// Configure resolves each connection setting from the provider block (known,
// not empty), then the VELMORA_* environment, then the shared profile file;
// the tuning attributes come from the block alone. A malformed endpoint,
// token or project and a tuning value over its bound are errors at their
// attribute, before any client is built. On success the
// resources and data sources get a std::shared_ptr<velmoraclient::Client>
// as their provider data (in the std::any).
#ifndef VELMORA_INTERNAL_PROVIDER_PROVIDER_H_
#define VELMORA_INTERNAL_PROVIDER_PROVIDER_H_

#include <string>
#include <tuple>

#include "framework/provider/provider.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"

namespace provider {

inline constexpr const char* kVersion = "0.16.5";
// The provider's registry address: host/namespace/type.
inline constexpr const char* kAddress = "registry.velmora.test/velmora-works/velmora";

// The provider block as the framework decodes it.
struct velmoraProviderModel {
  tf::types::StringValue Endpoint;
  tf::types::StringValue Token;
  tf::types::StringValue Project;
  tf::types::StringValue Profile;
  tf::types::StringValue ConfigPath;
  tf::types::BoolValue Insecure;
  tf::types::StringValue CABundleFile;
  tf::types::Int64Value RequestTimeoutMs;
  tf::types::Int64Value RetryMax;
  tf::types::Int64Value RetryBackoffMs;
  tf::types::Int64Value RetryMaxBackoffMs;
  tf::types::BoolValue RetryHonorRetryAfter;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"endpoint", &velmoraProviderModel::Endpoint},
      tf::types::Field{"token", &velmoraProviderModel::Token},
      tf::types::Field{"project", &velmoraProviderModel::Project},
      tf::types::Field{"profile", &velmoraProviderModel::Profile},
      tf::types::Field{"config_path", &velmoraProviderModel::ConfigPath},
      tf::types::Field{"insecure", &velmoraProviderModel::Insecure},
      tf::types::Field{"ca_bundle_file", &velmoraProviderModel::CABundleFile},
      tf::types::Field{"request_timeout_ms", &velmoraProviderModel::RequestTimeoutMs},
      tf::types::Field{"retry_max", &velmoraProviderModel::RetryMax},
      tf::types::Field{"retry_backoff_ms", &velmoraProviderModel::RetryBackoffMs},
      tf::types::Field{"retry_max_backoff_ms", &velmoraProviderModel::RetryMaxBackoffMs},
      tf::types::Field{"retry_honor_retry_after", &velmoraProviderModel::RetryHonorRetryAfter},
  };
};

// The attribute's text when it is known and not empty, else the variable's
// value ("" when unset).
std::string stringValueOrEnv(const tf::types::StringValue& value, const char* variable);
// The attribute's value when known; else true exactly for the variable
// values "1", "true", "True" and "TRUE".
bool boolValueOrEnv(const tf::types::BoolValue& value, const char* variable);

class velmoraProvider : public tf::provider::Provider {
 public:
  explicit velmoraProvider(std::string version) : version_(std::move(version)) {}

  void Metadata(const base::Context& ctx, const tf::provider::MetadataRequest& req,
                tf::provider::MetadataResponse& resp) override;
  void Schema(const base::Context& ctx, const tf::provider::SchemaRequest& req,
              tf::provider::SchemaResponse& resp) override;
  void Configure(const base::Context& ctx, const tf::provider::ConfigureRequest& req,
                 tf::provider::ConfigureResponse& resp) override;
  std::vector<tf::resource::Constructor> Resources(const base::Context& ctx) override;
  std::vector<tf::datasource::Constructor> DataSources(const base::Context& ctx) override;

 private:
  std::string version_;
};

// The provider factory: each call makes a new provider holding `version`.
tf::provider::Factory New(std::string version);

}  // namespace provider

#endif  // VELMORA_INTERNAL_PROVIDER_PROVIDER_H_
