#include "internal/datasources/compute/images.h"
#include "internal/velmoraclient/provider_data.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "framework/validator/string_validators.h"
#include "internal/datasources/compute/compute.h"
#include "internal/datasources/compute/data_source_client.h"
#include "internal/datasources/compute/glob.h"
#include "internal/velmoraclient/headers.h"
#include "internal/velmoraclient/poll.h"

namespace compute {

namespace datasource = tf::datasource;
namespace schema = tf::schema;
namespace types = tf::types;
using tf::tftypes::Type;

namespace {

constexpr std::string_view kImagesMarkdownDescription =
    "Lists the images a project can see — its own, those shared with it, public ones and the platform catalogue "
    "— filtered and newest first. With `most_recent = true`, `id` is the newest match and the read fails when "
    "nothing matches, so that an image reference taken from `id` (a launch template's image, say) moves to a "
    "recipe's latest output on the next apply. Deprecated images are left out unless `include_deprecated` is "
    "set.";

schema::Schema ImagesSchema() {
  schema::Attributes element = imgReadOnlyAttributes();
  element.emplace("id", schema::StringAttribute({.computed = true}));
  element.emplace("project_id", schema::StringAttribute({.computed = true}));
  schema::Schema s;
  s.markdown_description = std::string(kImagesMarkdownDescription);
  s.attributes = {
      {"project_id", schema::StringAttribute({.optional = true,
                                              .computed = true,
                                              .markdown_description = "Project whose view of the registry is "
                                                                      "listed (defaults to the provider's "
                                                                      "`project`)."})},
      {"filter",
       schema::SingleNestedAttribute(
           {
               {"name", schema::StringAttribute(
                            {.optional = true, .markdown_description = "Exact name, or a glob (`web-*`)."})},
               {"owner", schema::StringAttribute({.optional = true,
                                                  .markdown_description = "`self`, `shared`, `public` or `system`.",
                                                  .validators = {tf::validator::StringOneOf(
                                                      {"self", "shared", "public", "system"})}})},
               {"distribution",
                schema::StringAttribute(
                    {.optional = true, .markdown_description = "OS distribution (`ubuntu`, `debian`, …)."})},
               {"architecture",
                schema::StringAttribute(
                    {.optional = true, .validators = {tf::validator::StringOneOf({"amd64", "arm64"})}})},
               {"tag", schema::MapAttribute(Type::String(),
                                            {.optional = true,
                                             .markdown_description = "Tags the image must carry with these values."})},
           },
           {.optional = true, .markdown_description = "All set members must match."})},
      {"most_recent",
       schema::BoolAttribute({.optional = true,
                              .markdown_description =
                                  "Return only the newest match in `id`; fail when there is none."})},
      {"include_deprecated", schema::BoolAttribute({.optional = true})},
      {"id", schema::StringAttribute({.computed = true,
                                      .markdown_description = "The newest matching image's id (null when nothing "
                                                              "matched and `most_recent` is unset)."})},
      {"ids", schema::ListAttribute(Type::String(),
                                    {.computed = true, .markdown_description = "Matching image ids, newest first."})},
      {"images", schema::ListNestedAttribute(std::move(element), {.computed = true})},
  };
  return s;
}

// Every condition of the filter but the name, on one image.
bool PassesRest(const gen::Image& img, const imgsFilterModel* filter, const std::map<std::string, std::string>& tags) {
  if (filter != nullptr && Known(filter->Architecture) &&
      filter->Architecture.ValueString() != img.Architecture.Value()) {
    return false;
  }
  if (filter != nullptr && Known(filter->Distribution) &&
      (!img.OsDistribution || *img.OsDistribution != filter->Distribution.ValueString())) {
    return false;
  }
  if (!tags.empty()) {
    if (!img.Tags) return false;
    for (const auto& [key, value] : tags) {
      auto it = img.Tags->find(key);
      if (it == img.Tags->end() || it->second != value) return false;
    }
  }
  return true;
}

}  // namespace

std::vector<gen::Image> filterImages(const std::vector<gen::Image>& images, const imgsFilterModel* filter,
                                     const std::map<std::string, std::string>& tags, tf::diag::Diagnostics& diags) {
  std::vector<gen::Image> out;
  for (const gen::Image& img : images) {
    const std::string& state = img.State.Value();
    if (state != gen::ImageState::kActive && state != gen::ImageState::kDeprecated) continue;
    if (filter != nullptr && Known(filter->Name)) {
      auto matched = GlobMatch(filter->Name.ValueString(), img.Name);
      if (!matched) {
        diags.AddError("Bad name filter", matched.error().Text());
        return {};
      }
      if (!*matched) continue;
    }
    if (PassesRest(img, filter, tags)) out.push_back(img);
  }
  return out;
}

void sortNewestFirst(std::vector<gen::Image>& images) {
  std::stable_sort(images.begin(), images.end(), [](const gen::Image& a, const gen::Image& b) {
    if (a.CreatedAt.seconds != b.CreatedAt.seconds) return a.CreatedAt.seconds > b.CreatedAt.seconds;
    return a.CreatedAt.nanos > b.CreatedAt.nanos;
  });
}

gen::ListImagesParams buildListImagesParams(const imgsModel& model, const std::map<std::string, std::string>& tags) {
  gen::ListImagesParams params;
  if (Known(model.IncludeDeprecated) &&
      model.IncludeDeprecated.ValueBool()) {
    params.IncludeDeprecated = true;
  }
  if (model.Filter) {
    const imgsFilterModel& f = *model.Filter;
    if (Known(f.Owner)) params.Owner = gen::ListImagesParamsOwner(f.Owner.ValueString());
    if (Known(f.Distribution)) params.Distribution = f.Distribution.ValueString();
    if (Known(f.Name) && !HasGlobMeta(f.Name.ValueString())) params.Name = f.Name.ValueString();
    // The server takes one tag condition; the client tests all of them.
    if (!tags.empty()) params.Tag = tags.begin()->first + "=" + tags.begin()->second;
  }
  return params;
}

namespace {

class imgsDataSource final : public datasource::DataSource {
 public:
  void Metadata(const base::Context&, const datasource::MetadataRequest& req,
                datasource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_compute_images";
  }

  void Schema(const base::Context&, const datasource::SchemaRequest&, datasource::SchemaResponse& resp) override {
    resp.schema = ImagesSchema();
  }

  void Configure(const base::Context&, const datasource::ConfigureRequest& req,
                 datasource::ConfigureResponse& resp) override {
    ConfigureDataSourceClient(req, resp, client);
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
    auto listed = velmoraclient::WalkPages(
        ctx, [&](const base::Context& c, const std::optional<std::string>& token)
                 -> base::Result<velmoraclient::Page<gen::Image>> {
          gen::ListImagesParams page_query = query;
          page_query.PageToken = token;
          auto answer = client->ListImagesWithResponse(c, project, &page_query);
          if (!answer) return std::unexpected(answer.error());
          if (!answer->JSON200) return std::unexpected(velmoraclient::HTTPErrorFromBody(answer->StatusCode(), answer->Body));
          return velmoraclient::Page<gen::Image>{.Items = std::move(answer->JSON200->Items),
                                                 .NextPageToken = std::move(answer->JSON200->NextPageToken)};
        });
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

    model.ProjectId = types::StringValue::Known(project);
    std::vector<types::AnyValue> ids;
    model.Images.reset();
    for (const gen::Image& img : images) {
      ids.emplace_back(types::StringValue::Known(img.Id));
      imgModel element = imgFromAPI(img);
      element.ProjectId = types::StringValue::Known(project);
      if (!model.Images) model.Images.emplace();
      model.Images->push_back(std::move(element));
    }
    model.Ids = types::ListValue::Must(types::StringType(), std::move(ids));
    model.Id = images.empty() ? types::StringValue::Null() : types::StringValue::Known(images.front().Id);
    resp.diagnostics.Append(resp.state.Set(model));
  }

 private:
  std::shared_ptr<const dataSourceClientAPI> client;
};

}  // namespace

std::unique_ptr<datasource::DataSource> NewImagesDataSource() { return std::make_unique<imgsDataSource>(); }

}  // namespace compute
