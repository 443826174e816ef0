/*
 * Calls Check directly, without a server or channel, and compares both the returned code and the
 * status in the response for each row of a table.
 */
#include "framework/plugin/health.h"

#include <gtest/gtest.h>

namespace tf::plugin {
namespace {

using grpc::health::v1::HealthCheckResponse;

TEST(HealthService, AnswersForTheServerAndItsServiceOnlyAndStopsServingOnShutdown) {
  struct Case {
    std::string service;
    bool shut_down;
    grpc::StatusCode code;
    HealthCheckResponse::ServingStatus status;
  };
  // For an unknown name Check returns before it touches the response, so the status keeps its
  // default, UNKNOWN. The Plugin row shows that names are compared with case.
  const Case cases[] = {
      {"plugin", false, grpc::StatusCode::OK, HealthCheckResponse::SERVING},
      {"", false, grpc::StatusCode::OK, HealthCheckResponse::SERVING},
      {"plugin", true, grpc::StatusCode::OK, HealthCheckResponse::NOT_SERVING},
      {"", true, grpc::StatusCode::OK, HealthCheckResponse::NOT_SERVING},
      {"other", false, grpc::StatusCode::NOT_FOUND, HealthCheckResponse::UNKNOWN},
      {"Plugin", false, grpc::StatusCode::NOT_FOUND, HealthCheckResponse::UNKNOWN},
  };
  for (const Case& c : cases) {
    // A fresh service for each row, since Shutdown cannot be undone.
    HealthService health("plugin");
    if (c.shut_down) health.Shutdown();
    grpc::health::v1::HealthCheckRequest request;
    request.set_service(c.service);
    HealthCheckResponse response;
    grpc::Status status = health.Check(nullptr, &request, &response);
    EXPECT_EQ(status.error_code(), c.code) << "service " << c.service << " shut down " << c.shut_down;
    EXPECT_EQ(response.status(), c.status) << "service " << c.service << " shut down " << c.shut_down;
  }
}

}  // namespace
}  // namespace tf::plugin
