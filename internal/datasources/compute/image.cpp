// velmora_compute_image: one image by identifier, as a project sees it.
#include <memory>
#include <string>
#include <utility>

#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "internal/datasources/compute/compute.h"
#include "internal/datasources/compute/image_model.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/headers.h"
#include "internal/velmoraclient/provider_data.h"

namespace compute {

namespace datasource = tf::datasource;
namespace schema = tf::schema;
namespace types = tf::types;

namespace {

constexpr std::string_view kMarkdownDescription =
    "Looks up one image by its identifier within a project. Global images of the platform catalogue are looked "
    "up with `project_id = \"p-system\"`.";

class imgDataSource final : public datasource::DataSource {
 public:
  void Metadata(const base::Context&, const datasource::MetadataRequest& req,
                datasource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_compute_image";
  }

  void Schema(const base::Context&, const datasource::SchemaRequest&, datasource::SchemaResponse& resp) override {
    resp.schema.markdown_description = std::string(kMarkdownDescription);
    resp.schema.attributes = imgReadOnlyAttributes();
    resp.schema.attributes.emplace(
        "id", schema::StringAttribute(
                  {.required = true, .markdown_description = "Image ID (e.g. `img-ubuntu-24-04-amd64`)."}));
    resp.schema.attributes.emplace(
        "project_id",
        schema::StringAttribute({.optional = true,
                                 .computed = true,
                                 .markdown_description =
                                     "Project the lookup runs in (defaults to the provider's `project`); "
                                     "`p-system` for global images. Shared and public images resolve from any "
                                     "project that can see them."}));
  }

  void Configure(const base::Context&, const datasource::ConfigureRequest& req,
                 datasource::ConfigureResponse& resp) override {
    common::ConfigureClient(req, resp, client);
  }

  void Read(const base::Context& ctx, const datasource::ReadRequest& req, datasource::ReadResponse& resp) override {
    imgModel model;
    resp.diagnostics.Append(req.config.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const std::string project = chooseProject(model.ProjectId, client->DefaultProject());
    if (project.empty()) {
      resp.diagnostics.AddError("Read image", std::string(kProjectRequired));
      return;
    }
    auto answer = client->images->GetImageWithResponse(ctx, project, model.Id.ValueString());
    if (!answer) {
      resp.diagnostics.AddError("Read image", answer.error().Text());
      return;
    }
    if (!answer->JSON200) {
      resp.diagnostics.AddError("Read image",
                                velmoraclient::HTTPErrorFromBody(answer->StatusCode(), answer->Body).Text());
      return;
    }
    imgModel found = imgFromAPI(*answer->JSON200);
    found.ProjectId = types::StringValue::Known(project);
    resp.diagnostics.Append(resp.state.Set(found));
  }

 private:
  std::shared_ptr<const common::clientAPI> client;
};

}  // namespace

std::unique_ptr<datasource::DataSource> NewImageDataSource() { return std::make_unique<imgDataSource>(); }

}  // namespace compute
