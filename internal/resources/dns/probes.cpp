#include "internal/resources/dns/probes.h"

#include "internal/resources/dns/integer_import.h"

namespace dns {

void importHealthCheck(const base::Context&, const tf::resource::ImportStateRequest& req,
                       tf::resource::ImportStateResponse& resp, std::string_view default_project) {
  importProjectAndInteger(req, resp, default_project, "Import DNS health check");
}

void importLatencyTarget(const base::Context&, const tf::resource::ImportStateRequest& req,
                         tf::resource::ImportStateResponse& resp, std::string_view default_project) {
  importProjectAndInteger(req, resp, default_project, "Import DNS latency target");
}

}  // namespace dns
