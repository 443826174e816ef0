// The resource interface: what a managed resource type implements.
//
// The server makes a fresh resource object for every call (from the
// provider's constructor list), calls Configure on it with the provider's
// data (none before the provider is configured), then the one operation.
// Optional abilities are separate interfaces a resource may also derive
// from: ResourceWithImportState, ResourceWithModifyPlan,
// ResourceWithValidateConfig, ResourceWithUpgradeState.
#ifndef VELMORA_FRAMEWORK_RESOURCE_RESOURCE_H_
#define VELMORA_FRAMEWORK_RESOURCE_RESOURCE_H_

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/schema/schema.h"
#include "framework/tfsdk/data.h"

namespace tf::log {
class Logger;
}  // namespace tf::log

namespace tf::resource {

struct MetadataRequest {
  std::string provider_type_name;
};
struct MetadataResponse {
  std::string type_name;
};

struct SchemaRequest {};
struct SchemaResponse {
  schema::Schema schema;
  diag::Diagnostics diagnostics;
};

struct ConfigureRequest {
  // What the provider's Configure handed out; empty before it ran.
  std::any provider_data;
  const log::Logger* logger = nullptr;
};
struct ConfigureResponse {
  diag::Diagnostics diagnostics;
};

struct CreateRequest {
  tfsdk::Config config;
  tfsdk::Plan plan;
  tfsdk::PrivateState* private_state = nullptr;
};
struct CreateResponse {
  // Starts null; a successful Create must set it.
  tfsdk::State state;
  tfsdk::PrivateState* private_state = nullptr;
  diag::Diagnostics diagnostics;
};

struct ReadRequest {
  tfsdk::State state;
  tfsdk::PrivateState* private_state = nullptr;
};
struct ReadResponse {
  // Starts as the current state; RemoveResource() says the object is gone.
  tfsdk::State state;
  tfsdk::PrivateState* private_state = nullptr;
  diag::Diagnostics diagnostics;
};

struct UpdateRequest {
  tfsdk::Config config;
  tfsdk::Plan plan;
  tfsdk::State state;
  tfsdk::PrivateState* private_state = nullptr;
};
struct UpdateResponse {
  // Starts as the prior state.
  tfsdk::State state;
  tfsdk::PrivateState* private_state = nullptr;
  diag::Diagnostics diagnostics;
};

struct DeleteRequest {
  tfsdk::State state;
  tfsdk::PrivateState* private_state = nullptr;
};
struct DeleteResponse {
  // Starts as the prior state; set to null by the server on success.
  tfsdk::State state;
  diag::Diagnostics diagnostics;
};

class Resource {
 public:
  virtual ~Resource() = default;
  virtual void Metadata(const base::Context& ctx, const MetadataRequest& req,
                        MetadataResponse& resp) = 0;
  virtual void Schema(const base::Context& ctx, const SchemaRequest& req, SchemaResponse& resp) = 0;
  virtual void Configure(const base::Context&, const ConfigureRequest&, ConfigureResponse&) {}
  virtual void Create(const base::Context& ctx, const CreateRequest& req, CreateResponse& resp) = 0;
  virtual void Read(const base::Context& ctx, const ReadRequest& req, ReadResponse& resp) = 0;
  virtual void Update(const base::Context& ctx, const UpdateRequest& req, UpdateResponse& resp) = 0;
  virtual void Delete(const base::Context& ctx, const DeleteRequest& req, DeleteResponse& resp) = 0;
};

struct ImportStateRequest {
  std::string id;
};
struct ImportStateResponse {
  // Starts as a null object of the schema; the import must set it.
  tfsdk::State state;
  tfsdk::PrivateState* private_state = nullptr;
  diag::Diagnostics diagnostics;
};

class ResourceWithImportState {
 public:
  virtual ~ResourceWithImportState() = default;
  virtual void ImportState(const base::Context& ctx, const ImportStateRequest& req,
                           ImportStateResponse& resp) = 0;
};

// Sets `attribute` of the imported state to the import identifier: the
// usual ImportState of a resource addressed by one identifier.
void ImportStatePassthroughID(const base::Context& ctx, const tftypes::AttributePath& attribute,
                              const ImportStateRequest& req, ImportStateResponse& resp);

struct ModifyPlanRequest {
  tfsdk::Config config;
  tfsdk::Plan plan;  // its Raw() is null on destroy
  tfsdk::State state;  // its Raw() is null on create
  tfsdk::PrivateState* private_state = nullptr;
};
struct ModifyPlanResponse {
  tfsdk::Plan plan;
  std::vector<tftypes::AttributePath> requires_replace;
  tfsdk::PrivateState* private_state = nullptr;
  diag::Diagnostics diagnostics;
};

class ResourceWithModifyPlan {
 public:
  virtual ~ResourceWithModifyPlan() = default;
  virtual void ModifyPlan(const base::Context& ctx, const ModifyPlanRequest& req,
                          ModifyPlanResponse& resp) = 0;
};

struct ValidateConfigRequest {
  tfsdk::Config config;
};
struct ValidateConfigResponse {
  diag::Diagnostics diagnostics;
};

// Whole-configuration checks, for rules that span attributes.
class ConfigValidator {
 public:
  virtual ~ConfigValidator() = default;
  virtual std::string Description() const = 0;
  virtual void ValidateResource(const base::Context& ctx, const ValidateConfigRequest& req,
                                ValidateConfigResponse& resp) const = 0;
};

class ResourceWithValidateConfig {
 public:
  virtual ~ResourceWithValidateConfig() = default;
  virtual void ValidateConfig(const base::Context& ctx, const ValidateConfigRequest& req,
                              ValidateConfigResponse& resp) = 0;
};

class ResourceWithConfigValidators {
 public:
  virtual ~ResourceWithConfigValidators() = default;
  virtual std::vector<std::shared_ptr<const ConfigValidator>> ConfigValidators(
      const base::Context& ctx) = 0;
};

struct UpgradeStateRequest {
  // The stored state as JSON, written with the schema of `version`.
  std::string raw_state_json;
};
struct UpgradeStateResponse {
  tfsdk::State state;
  diag::Diagnostics diagnostics;
};

// Upgraders by the stored schema version they accept.
class ResourceWithUpgradeState {
 public:
  virtual ~ResourceWithUpgradeState() = default;
  using Upgrader = std::function<void(const base::Context&, const UpgradeStateRequest&,
                                      UpgradeStateResponse&)>;
  virtual std::map<std::int64_t, Upgrader> UpgradeState(const base::Context& ctx) = 0;
};

using Constructor = std::function<std::unique_ptr<Resource>()>;

}  // namespace tf::resource

#endif  // VELMORA_FRAMEWORK_RESOURCE_RESOURCE_H_
