// The Velmora provider: its metadata, the schema of the provider block and
// the registries of resource and data-source constructors.
#ifndef VELMORA_INTERNAL_PROVIDER_PROVIDER_H_
#define VELMORA_INTERNAL_PROVIDER_PROVIDER_H_

#include <string>

#include "framework/provider/provider.h"

namespace provider {

inline constexpr const char* kVersion = "0.16.5";
// The provider's registry address: host/namespace/type.
inline constexpr const char* kAddress = "registry.velmora.test/velmora-works/velmora";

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
