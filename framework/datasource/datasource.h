// The data-source interface: what a data source type implements. As with
// resources, the server makes a fresh object per call and configures it
// with the provider's data first.
#ifndef VELMORA_FRAMEWORK_DATASOURCE_DATASOURCE_H_
#define VELMORA_FRAMEWORK_DATASOURCE_DATASOURCE_H_

#include <any>
#include <functional>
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

namespace tf::datasource {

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
  std::any provider_data;
  const log::Logger* logger = nullptr;
};
struct ConfigureResponse {
  diag::Diagnostics diagnostics;
};

struct ReadRequest {
  tfsdk::Config config;
};
struct ReadResponse {
  // Starts as the configuration; Read fills in the computed attributes.
  tfsdk::State state;
  diag::Diagnostics diagnostics;
};

struct ValidateConfigRequest {
  tfsdk::Config config;
};
struct ValidateConfigResponse {
  diag::Diagnostics diagnostics;
};

class DataSource {
 public:
  virtual ~DataSource() = default;
  virtual void Metadata(const base::Context& ctx, const MetadataRequest& req,
                        MetadataResponse& resp) = 0;
  virtual void Schema(const base::Context& ctx, const SchemaRequest& req, SchemaResponse& resp) = 0;
  virtual void Configure(const base::Context&, const ConfigureRequest&, ConfigureResponse&) {}
  virtual void Read(const base::Context& ctx, const ReadRequest& req, ReadResponse& resp) = 0;
};

class DataSourceWithValidateConfig {
 public:
  virtual ~DataSourceWithValidateConfig() = default;
  virtual void ValidateConfig(const base::Context& ctx, const ValidateConfigRequest& req,
                              ValidateConfigResponse& resp) = 0;
};

using Constructor = std::function<std::unique_ptr<DataSource>()>;

}  // namespace tf::datasource

#endif  // VELMORA_FRAMEWORK_DATASOURCE_DATASOURCE_H_
