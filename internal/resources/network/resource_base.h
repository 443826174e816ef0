// What every network resource holds: the area's client view (set by
// Configure), the clock its waits run on, and the plugin's logger.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_RESOURCE_BASE_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_RESOURCE_BASE_H_

#include <memory>
#include <utility>

#include "framework/resource/resource.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/wait_clock.h"

namespace network {

// The part without import: the association resources, which are no
// objects of their own on the platform, offer none.
class resourceCore : public tf::resource::Resource {
 public:
  resourceCore() = default;
  // Configured already, waiting on `clock` (which must outlive it); for tests.
  resourceCore(std::shared_ptr<const common::clientAPI> client, const velmoraclient::WaitClock& clock)
      : client(std::move(client)), clock_(&clock) {}

  void Configure(const base::Context&, const tf::resource::ConfigureRequest& req,
                 tf::resource::ConfigureResponse& resp) override {
    common::ConfigureClient(req, resp, client);
    if (req.logger != nullptr) logger_ = req.logger;
  }

 protected:
  std::shared_ptr<const common::clientAPI> client;
  const velmoraclient::WaitClock* clock_ = &velmoraclient::SystemWaitClock();
  const tf::log::Logger* logger_ = nullptr;
};

class resourceBase : public resourceCore, public tf::resource::ResourceWithImportState {
 public:
  resourceBase() = default;
  resourceBase(std::shared_ptr<const common::clientAPI> client, const velmoraclient::WaitClock& clock)
      : resourceCore(std::move(client), clock) {}
};

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_RESOURCE_BASE_H_
