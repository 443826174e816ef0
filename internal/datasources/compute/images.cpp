// velmora_compute_images: the data source. Its read lists the images a
// project can see page by page, keeps those that pass the filter, newest
// first, and with `most_recent` only the newest (images.h).
#include "internal/datasources/compute/images.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "internal/datasources/compute/compute.h"
#include "internal/datasources/compute/image_model.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/provider_data.h"

namespace compute {

namespace datasource = tf::datasource;

namespace {

class imgsDataSource final : public datasource::DataSource {
 public:
  void Metadata(const base::Context&, const datasource::MetadataRequest& req,
                datasource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_compute_images";
  }

  void Schema(const base::Context&, const datasource::SchemaRequest&, datasource::SchemaResponse& resp) override {
    resp.schema = imagesSchema();
  }

  void Configure(const base::Context&, const datasource::ConfigureRequest& req,
                 datasource::ConfigureResponse& resp) override {
    common::ConfigureClient(req, resp, client);
  }

  void Read(const base::Context& ctx, const datasource::ReadRequest& req, datasource::ReadResponse& resp) override {
    imgsModel model;
    resp.diagnostics.Append(req.config.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const std::string project = chooseProject(model.ProjectId, client->DefaultProject());
    if (project.empty()) {
      resp.diagnostics.AddError("List images", std::string(kProjectRequired));
      return;
    }
    std::map<std::string, std::string> tags;
    if (model.Filter) {
      resp.diagnostics.Append(model.Filter->Tag.ElementsAs(tags));
      if (resp.diagnostics.HasError()) return;
    }
    const gen::ListImagesParams query = buildListImagesParams(model, tags);
    auto listed = listImages(ctx, *client, project, query);
    if (!listed) {
      resp.diagnostics.AddError("List images", listed.error().Text());
      return;
    }
    std::vector<gen::Image> images =
        filterImages(*listed, model.Filter ? &*model.Filter : nullptr, tags, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    sortNewestFirst(images);
    const bool most_recent = Known(model.MostRecent) && model.MostRecent.ValueBool();
    if (most_recent) {
      if (images.empty()) {
        resp.diagnostics.AddError("No matching image",
                                  "most_recent is set but no image matched the filter in project " + project);
        return;
      }
      images.resize(1);
    }
    resp.diagnostics.Append(setImagesState(model, images, project, resp.state));
  }

 private:
  std::shared_ptr<const common::clientAPI> client;
};

}  // namespace

std::unique_ptr<datasource::DataSource> NewImagesDataSource() { return std::make_unique<imgsDataSource>(); }

}  // namespace compute
