// A project's floating-IP carve-outs: listed whole, as the platform keeps
// them under /v1/projects/<project>/network/fip-pools/<id>. Tests seed them
// through the object store; nothing here creates one.
#include <string>

#include "tests/fakeapi/network_context.h"

namespace fakeapi::network {

void InstallFipPools(FakePlatform::State& state, const Shared& ctx) {
  state.AddBuiltin("GET", "/v1/projects/{projectId}/network/fip-pools",
                   Guard(ctx, [](const Shared& c, const Request& r) {
                     Json items = Json::array();
                     for (Json& pool : c->base.store.List(NetworkPath(r.vars.at("projectId"), "fip-pools"))) {
                       items.push_back(std::move(pool));
                     }
                     return Reply::JSON(200, {{"items", items}});
                   }));
}

}  // namespace fakeapi::network
