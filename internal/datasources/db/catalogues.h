// velmora_db_engine_versions and velmora_db_instance_classes: the
// install-wide catalogues of the database service. Their units are generated
// from codegen/data_sources; these are the models, which tests look at, and
// the hooks of the reads.
#ifndef VELMORA_INTERNAL_DATASOURCES_DB_CATALOGUES_H_
#define VELMORA_INTERNAL_DATASOURCES_DB_CATALOGUES_H_

#include <optional>
#include <tuple>
#include <vector>

#include "api/gen/database.api.gen.h"
#include "api/gen/database.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/resources/common/client_api.h"

namespace db {

struct engineVersionItem {
  tf::types::StringValue Engine;
  tf::types::StringValue Version;
  tf::types::StringValue Family;
  tf::types::StringValue Status;
  tf::types::StringValue MajorStatus;
  tf::types::StringValue ImageId;
  tf::types::StringValue PublishedAt;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"engine", &engineVersionItem::Engine},
      tf::types::Field{"version", &engineVersionItem::Version},
      tf::types::Field{"family", &engineVersionItem::Family},
      tf::types::Field{"status", &engineVersionItem::Status},
      tf::types::Field{"major_status", &engineVersionItem::MajorStatus},
      tf::types::Field{"image_id", &engineVersionItem::ImageId},
      tf::types::Field{"published_at", &engineVersionItem::PublishedAt}};
};

struct engineVersionsModel {
  tf::types::StringValue Engine;
  std::optional<std::vector<engineVersionItem>> Items;

  static constexpr auto kFields = std::tuple{tf::types::Field{"engine", &engineVersionsModel::Engine},
                                             tf::types::Field{"items", &engineVersionsModel::Items}};
};

struct instanceClassItem {
  tf::types::StringValue Name;
  tf::types::StringValue InstanceType;
  tf::types::Int64Value Vcpus;
  tf::types::Int64Value MemoryBytes;
  tf::types::StringValue Status;
  tf::types::StringValue Description;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"name", &instanceClassItem::Name},
      tf::types::Field{"instance_type", &instanceClassItem::InstanceType},
      tf::types::Field{"vcpus", &instanceClassItem::Vcpus},
      tf::types::Field{"memory_bytes", &instanceClassItem::MemoryBytes},
      tf::types::Field{"status", &instanceClassItem::Status},
      tf::types::Field{"description", &instanceClassItem::Description}};
};

struct instanceClassesModel {
  std::optional<std::vector<instanceClassItem>> Items;

  static constexpr auto kFields = std::tuple{tf::types::Field{"items", &instanceClassesModel::Items}};
};

// One item per version or class, in the answer's order (none: an empty list).
std::vector<engineVersionItem> engineVersionItems(const gen::DBEngineVersionList& list);
std::vector<instanceClassItem> instanceClassItems(const gen::DBInstanceClassList& list);

// velmora_db_engine_versions' list call, of the configured engine alone when
// there is one, and its state: the configuration with the answer's items.
base::Result<gen::ListDBEngineVersionsResponse> listEngineVersions(const common::clientAPI& c,
                                                                   const base::Context& ctx,
                                                                   const engineVersionsModel& config);
engineVersionsModel engineVersionsFromAPI(const gen::DBEngineVersionList& list, const engineVersionsModel& config,
                                          tf::diag::Diagnostics& diags);

// velmora_db_instance_classes' state: the answer's items.
instanceClassesModel instanceClassesFromAPI(const gen::DBInstanceClassList& list, tf::diag::Diagnostics& diags);

}  // namespace db

#endif  // VELMORA_INTERNAL_DATASOURCES_DB_CATALOGUES_H_
