#include "internal/resources/compute/instance.h"

#include "internal/projectscope/projectscope.h"
#include "internal/resources/compute/compute.h"

namespace compute {

void instanceResource::Metadata(const base::Context&, const tf::resource::MetadataRequest& req,
                                tf::resource::MetadataResponse& resp) {
  resp.type_name = req.provider_type_name + "_instance";
}

void instanceResource::Schema(const base::Context& ctx, const tf::resource::SchemaRequest&,
                              tf::resource::SchemaResponse& resp) {
  resp.schema = instanceSchema(ctx);
}

void instanceResource::Configure(const base::Context&, const tf::resource::ConfigureRequest& req,
                                 tf::resource::ConfigureResponse& resp) {
  ConfigureClient(req, resp, client);
}

void instanceResource::ImportState(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                                   tf::resource::ImportStateResponse& resp) {
  projectscope::ImportComposite(ctx, req, resp, client ? client->DefaultProject() : std::string(), {"id"});
}

std::unique_ptr<tf::resource::Resource> NewInstanceResource() { return std::make_unique<instanceResource>(); }

}  // namespace compute
