// velmora_compute_image: one image by identifier, as a project sees it.
#include <memory>
#include <string>
#include <utility>

#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/datasources/compute/compute.h"
#include "internal/datasources/compute/image_model.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"

namespace compute {

namespace datasource = tf::datasource;
namespace schema = tf::schema;
namespace types = tf::types;

namespace {

// The compile-time parts from which dataSourceFrame builds the data source: model, type suffix,
// description, attributes and read. All of it is static, so no state is held between reads and the
// client arrives as an argument.
struct imgShape {
  using Model = imgModel;
  static constexpr const char* kTypeSuffix = "_compute_image";
  static constexpr const char* kMarkdownDescription =
      "Looks up one image by its identifier within a project. Global images of the platform catalogue are looked "
      "up with `project_id = \"p-system\"`.";
  static schema::Attributes Attributes() {
    schema::Attributes a = imgReadOnlyAttributes();
    a.emplace("id", schema::StringAttribute(
                        {.required = true, .markdown_description = "Image ID (e.g. `img-ubuntu-24-04-amd64`)."}));
    // Optional and computed together: a configuration may leave the project out, and Read then
    // stores the one it picked.
    a.emplace("project_id",
              schema::StringAttribute({.optional = true,
                                       .computed = true,
                                       .markdown_description =
                                           "Project the lookup runs in (defaults to the provider's `project`); "
                                           "`p-system` for global images. Shared and public images resolve from any "
                                           "project that can see them."}));
    return a;
  }

  static void Read(const common::clientAPI& client, const base::Context& ctx, const imgModel& model,
                   datasource::ReadResponse& resp) {
    // A configured project wins over the provider's: "p-system" is used even when the default is
    // "p-1".
    const std::string project = chooseProject(model.ProjectId, client.DefaultProject());
    if (project.empty()) {
      resp.diagnostics.AddError("Read image", std::string(kProjectRequired));
      return;
    }
    auto answer = client.images->GetImageWithResponse(ctx, project, model.Id.ValueString());
    const auto* got = common::Record(client, answer, "Read image", resp.diagnostics);
    // Without a record the read ends before the state is set; Record was handed the diagnostics to
    // report into.
    if (!got) return;
    imgModel found = imgFromAPI(*got);
    // Stores the project the lookup ran in, which need not be the image's owner: a shared image
    // read through "p-1" keeps "p-1" here, while OwnerProjectId names the owner.
    found.ProjectId = types::StringValue::Known(project);
    resp.diagnostics.Append(resp.state.Set(found));
  }
};

using imgDataSource = common::dataSourceFrame<imgShape>;

}  // namespace

std::unique_ptr<datasource::DataSource> NewImageDataSource() { return std::make_unique<imgDataSource>(); }

}  // namespace compute
