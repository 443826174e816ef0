// velmora_compute_images: the images a project can see, filtered, newest
// first. Its schema, its unit and the walk over the list's pages
// (data_source_compute_images::List) are generated from
// codegen/data_sources/compute_images.yaml; its model and read are here, with
// the pieces the read is built from, for their tests: the list query, the
// filter and the order.
#ifndef VELMORA_INTERNAL_DATASOURCES_COMPUTE_IMAGES_H_
#define VELMORA_INTERNAL_DATASOURCES_COMPUTE_IMAGES_H_

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "api/gen/images.gen.h"
#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/datasource/datasource.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/datasources/compute/image_model.h"
#include "internal/resources/common/client_api.h"

namespace compute {

struct imgsFilterModel {
  tf::types::StringValue Name;
  tf::types::StringValue Owner;
  tf::types::StringValue Distribution;
  tf::types::MapValue Tag = tf::types::MapValue::Null(tf::types::StringType());
  tf::types::StringValue Architecture;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"name", &imgsFilterModel::Name},
      tf::types::Field{"owner", &imgsFilterModel::Owner},
      tf::types::Field{"distribution", &imgsFilterModel::Distribution},
      tf::types::Field{"tag", &imgsFilterModel::Tag},
      tf::types::Field{"architecture", &imgsFilterModel::Architecture},
  };
};

struct imgsModel {
  tf::types::StringValue ProjectId;
  std::optional<imgsFilterModel> Filter;
  tf::types::BoolValue MostRecent;
  tf::types::BoolValue IncludeDeprecated;
  tf::types::StringValue Id;
  tf::types::ListValue Ids = tf::types::ListValue::Null(tf::types::StringType());
  std::optional<std::vector<imgModel>> Images;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"project_id", &imgsModel::ProjectId},
      tf::types::Field{"filter", &imgsModel::Filter},
      tf::types::Field{"most_recent", &imgsModel::MostRecent},
      tf::types::Field{"include_deprecated", &imgsModel::IncludeDeprecated},
      tf::types::Field{"id", &imgsModel::Id},
      tf::types::Field{"ids", &imgsModel::Ids},
      tf::types::Field{"images", &imgsModel::Images},
  };
};

// velmora_compute_images' read: the images of the lookup's
// project (chooseProject; none adds "List images" with kProjectRequired)
// that pass the filter, newest first; with `most_recent` the newest alone,
// none adding "No matching image".
void readImages(const common::clientAPI& client, const base::Context& ctx, imgsModel& model,
                tf::datasource::ReadResponse& resp);

// The images that pass `filter` (none: every active or deprecated one), in
// their order: state "active" or "deprecated"; the name matching the
// filter's glob; the architecture and the distribution equal; every tag of
// `tags` carried with its value. The owner is the server's to apply. A
// malformed name pattern adds "Bad name filter" and gives no image.
std::vector<gen::Image> filterImages(const std::vector<gen::Image>& images, const imgsFilterModel* filter,
                                     const std::map<std::string, std::string>& tags, tf::diag::Diagnostics& diags);

// Newest `createdAt` first; images of the same instant keep their order.
void sortNewestFirst(std::vector<gen::Image>& images);

// The list query of a read: include-deprecated only when true; owner and
// distribution when set; the name when set and not a glob; one of `tags`
// (the first by key) as "key=value". Never sort, scope or limit.
gen::ListImagesParams buildListImagesParams(const imgsModel& model, const std::map<std::string, std::string>& tags);

}  // namespace compute

#endif  // VELMORA_INTERNAL_DATASOURCES_COMPUTE_IMAGES_H_
