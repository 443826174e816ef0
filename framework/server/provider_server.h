// The tfplugin6.Provider service over a provider object.
//
// It answers every RPC the CLIs use: schemas, validation, configuration,
// state upgrade, read, plan, apply, import and data-source reads, with the
// framework's plan semantics; the trivial ones (metadata, identity schemas,
// functions) are answered empty; everything else is left UNIMPLEMENTED.
// Problems are reported as error diagnostics in OK answers, never as gRPC
// errors. Calls run concurrently; StopProvider cancels the context of every
// running call, and later calls get a fresh one.
#ifndef VELMORA_FRAMEWORK_SERVER_PROVIDER_SERVER_H_
#define VELMORA_FRAMEWORK_SERVER_PROVIDER_SERVER_H_

#include <any>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/context.h"
#include "framework/datasource/datasource.h"
#include "framework/log/logger.h"
#include "framework/proto/tfplugin6.grpc.pb.h"
#include "framework/provider/provider.h"
#include "framework/resource/resource.h"

namespace tf::server {

class ProviderServer final : public tfplugin6::Provider::Service {
 public:
  // `logger` must outlive the server. `schema_answer`, when not empty, is
  // GetProviderSchema's answer made ahead of time by a server of the same
  // provider (the serialized response); it must outlive the server.
  // GetProviderSchema then answers with it and builds no schema.
  ProviderServer(provider::Factory factory, const log::Logger* logger, std::string_view schema_answer = {});

  // Cancels every running call (as StopProvider does).
  void CancelAll();

  grpc::Status GetMetadata(grpc::ServerContext*, const tfplugin6::GetMetadataRpc::Request*,
                           tfplugin6::GetMetadataRpc::Response*) override;
  grpc::Status GetProviderSchema(grpc::ServerContext*, const tfplugin6::GetProviderSchema::Request*,
                                 tfplugin6::GetProviderSchema::Response*) override;
  grpc::Status GetResourceIdentitySchemas(grpc::ServerContext*,
                                          const tfplugin6::GetResourceIdentitySchemas::Request*,
                                          tfplugin6::GetResourceIdentitySchemas::Response*) override;
  grpc::Status GetFunctions(grpc::ServerContext*, const tfplugin6::GetFunctions::Request*,
                            tfplugin6::GetFunctions::Response*) override;
  grpc::Status ValidateProviderConfig(grpc::ServerContext*,
                                      const tfplugin6::ValidateProviderConfig::Request*,
                                      tfplugin6::ValidateProviderConfig::Response*) override;
  grpc::Status ValidateResourceConfig(grpc::ServerContext*,
                                      const tfplugin6::ValidateResourceConfig::Request*,
                                      tfplugin6::ValidateResourceConfig::Response*) override;
  grpc::Status ValidateDataResourceConfig(grpc::ServerContext*,
                                          const tfplugin6::ValidateDataResourceConfig::Request*,
                                          tfplugin6::ValidateDataResourceConfig::Response*) override;
  grpc::Status UpgradeResourceState(grpc::ServerContext*,
                                    const tfplugin6::UpgradeResourceState::Request*,
                                    tfplugin6::UpgradeResourceState::Response*) override;
  grpc::Status ConfigureProvider(grpc::ServerContext*, const tfplugin6::ConfigureProvider::Request*,
                                 tfplugin6::ConfigureProvider::Response*) override;
  grpc::Status ReadResource(grpc::ServerContext*, const tfplugin6::ReadResource::Request*,
                            tfplugin6::ReadResource::Response*) override;
  grpc::Status PlanResourceChange(grpc::ServerContext*,
                                  const tfplugin6::PlanResourceChange::Request*,
                                  tfplugin6::PlanResourceChange::Response*) override;
  grpc::Status ApplyResourceChange(grpc::ServerContext*,
                                   const tfplugin6::ApplyResourceChange::Request*,
                                   tfplugin6::ApplyResourceChange::Response*) override;
  grpc::Status ImportResourceState(grpc::ServerContext*,
                                   const tfplugin6::ImportResourceState::Request*,
                                   tfplugin6::ImportResourceState::Response*) override;
  grpc::Status ReadDataSource(grpc::ServerContext*, const tfplugin6::ReadDataSource::Request*,
                              tfplugin6::ReadDataSource::Response*) override;
  grpc::Status StopProvider(grpc::ServerContext*, const tfplugin6::StopProvider::Request*,
                            tfplugin6::StopProvider::Response*) override;

 private:
  // A registered type: what makes its objects, its name, and its schema,
  // built when a call first needs it and kept (with what building and
  // checking it reported).
  template <class Constructor>
  struct TypeEntry {
    Constructor make;
    std::string type_name;
    bool duplicate = false;  // an earlier registration has the same name
    std::once_flag schema_once;
    schema::Schema schema;
    diag::Diagnostics schema_diagnostics;
  };
  using ResourceType = TypeEntry<resource::Constructor>;
  using DataSourceType = TypeEntry<datasource::Constructor>;
  // What the provider says once: its name, its own schema and its types by
  // name (the first registration of a name wins). Learning the names makes
  // an object of each type, but builds no type's schema.
  struct Catalogue {
    std::string type_name;
    std::string version;
    schema::Schema provider_schema;
    diag::Diagnostics provider_diagnostics;
    std::vector<std::unique_ptr<ResourceType>> resource_list;  // in registration order
    std::vector<std::unique_ptr<DataSourceType>> data_source_list;
    std::map<std::string, ResourceType*> resources;
    std::map<std::string, DataSourceType*> data_sources;
  };
  struct Configured {
    std::any resource_data;
    std::any data_source_data;
  };

  // A context for one call: done on StopProvider or at the call's deadline.
  base::Context CallContext(const grpc::ServerContext* rpc);
  const Catalogue& GetCatalogue();
  // What the catalogue reports with every schema built, in registration
  // order: the provider schema's problems, then each type's, and each
  // repeated type name.
  const diag::Diagnostics& CatalogueDiagnostics();
  std::optional<Configured> GetConfigured();
  // A fresh, configured resource object of `type_name`, or diagnostics.
  std::unique_ptr<resource::Resource> NewResource(const base::Context& ctx, const ResourceType& rt,
                                                  diag::Diagnostics& diags);
  std::unique_ptr<datasource::DataSource> NewDataSource(const base::Context& ctx,
                                                        const DataSourceType& dt,
                                                        diag::Diagnostics& diags);
  const ResourceType* FindResource(const std::string& type_name, diag::Diagnostics& diags);
  const DataSourceType* FindDataSource(const std::string& type_name, diag::Diagnostics& diags);

  provider::Factory factory_;
  const log::Logger* logger_;
  std::unique_ptr<provider::Provider> provider_;  // guarded by provider_mu_ for Configure
  std::mutex provider_mu_;

  std::once_flag catalogue_once_;
  std::unique_ptr<Catalogue> catalogue_;
  std::once_flag diagnostics_once_;
  diag::Diagnostics catalogue_diagnostics_;
  // GetProviderSchema's answer, serialized: given ahead of time, or else
  // made from the catalogue when first asked for and read back by every
  // later call. It never changes in a process.
  std::string_view schema_answer_;
  std::once_flag schema_answer_once_;
  std::string built_answer_;

  std::mutex mu_;
  base::Context stop_ctx_;              // guarded by mu_
  std::optional<Configured> configured_;  // guarded by mu_
};

}  // namespace tf::server

#endif  // VELMORA_FRAMEWORK_SERVER_PROVIDER_SERVER_H_
