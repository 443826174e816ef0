/*
 * Answers the client's shutdown request by running the stored callback in the handler's thread,
 * then reports OK.
 */
#include "framework/plugin/controller.h"

namespace tf::plugin {

grpc::Status ControllerService::Shutdown(grpc::ServerContext* /*context*/, const ::plugin::Empty* /*request*/,
                                         ::plugin::Empty* /*response*/) {
  on_shutdown_();
  return grpc::Status::OK;
}

}  // namespace tf::plugin
