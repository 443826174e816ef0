// What every DNS resource holds: the area's client view (set by Configure),
// the clock its pauses run on, and the plugin's logger.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_RESOURCE_BASE_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_RESOURCE_BASE_H_

#include <memory>
#include <utility>

#include "framework/resource/resource.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/wait_clock.h"

namespace dns {

class resourceBase : public tf::resource::Resource, public tf::resource::ResourceWithImportState {
 public:
  resourceBase() = default;
  // Configured already, pausing on `clock` (which must outlive it); for tests.
  resourceBase(std::shared_ptr<const common::clientAPI> client, const velmoraclient::WaitClock& clock)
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

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_RESOURCE_BASE_H_
