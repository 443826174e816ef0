// The client view every resource and data source holds: what their
// Configure makes of the provider data, and a call through one of the
// view's interfaces reaching the platform over loopback HTTP.
#include "internal/resources/common/client_api.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>

#include "api/gen/dns.api.gen.h"
#include "api/gen/dns.gen.h"
#include "internal/resources/common/over_http_test_support.h"

namespace common {
namespace {

class ClientAPITest : public testing::FakePlatformTest {};

// Resources and data sources alike: no data keeps the view they had, the
// provider's Client makes a new one over it, anything else is a fault of
// the provider and keeps the view too.
TEST_F(ClientAPITest, ConfigureTakesOnlyTheProvidersClient) {
  const auto prior = NewClientAPI(inner_);
  struct Case {
    const char* name;
    std::any data;
    bool replaced;
    const char* error;  // the "Internal" detail; nullptr: none
  };
  const Case cases[] = {
      {"no data yet", std::any(), false, nullptr},
      {"another type", std::any(42), false, "unexpected provider data type int"},
      {"the provider's Client", std::any(inner_), true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto for_resource = prior;
    tf::resource::ConfigureResponse resource_resp;
    ConfigureClient(tf::resource::ConfigureRequest{.provider_data = c.data}, resource_resp, for_resource);
    auto for_data_source = prior;
    tf::datasource::ConfigureResponse data_source_resp;
    ConfigureClient(tf::datasource::ConfigureRequest{.provider_data = c.data}, data_source_resp, for_data_source);
    for (const auto* diags : {&resource_resp.diagnostics, &data_source_resp.diagnostics}) {
      if (c.error == nullptr) {
        EXPECT_FALSE(diags->HasError());
        continue;
      }
      ASSERT_EQ(diags->size(), 1u);
      EXPECT_EQ((*diags)[0].summary, "Internal");
      EXPECT_EQ((*diags)[0].detail, c.error);
    }
    for (const auto& view : {for_resource, for_data_source}) {
      ASSERT_NE(view, nullptr);
      EXPECT_EQ(view != prior, c.replaced);
      EXPECT_EQ(view->DefaultProject(), "p-one");
    }
  }
}

TEST_F(ClientAPITest, AnInterfaceCallsTheProvidersClient) {
  const auto view = NewClientAPI(inner_);
  auto got = view->dns->GetZoneWithResponse(base::Context::Background(), "p-one", "z-none");
  ASSERT_TRUE(got) << got.error().Text();
  EXPECT_EQ(got->StatusCode(), 404);
  EXPECT_FALSE(got->JSON200.has_value());
  ASSERT_EQ(Sent("GET", "/v1/projects/p-one/dns/zones/z-none").size(), 1u);
  EXPECT_EQ(Sent("GET", "/z-none")[0].Header("Authorization"), "Bearer tok");
}

}  // namespace
}  // namespace common
