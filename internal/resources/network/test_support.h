// What the network resources' integration tests share: the common fixture
// (`common/over_http_test_support.h`: a fake platform, the area's client
// view over it, a clock that only moves when the waits sleep, and the
// framework's calls of a resource with plans and states built from models),
// the key of an update, and a fixture with a VPC, a subnet and a floating
// IP made. The fixtures' VPC, subnet and floating IP are made in
// network_test_fixture.cpp, built into the integration tests only (the area's
// library leaves it out), so that a test unit reads and writes only the
// models it uses.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_TEST_SUPPORT_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "api/gen/runtime.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/over_http_test_support.h"
#include "internal/velmoraclient/replay.h"

namespace network::testing {

using common::testing::Json;
using tf::tftypes::Value;

class NetworkOverHTTP : public common::testing::AgainstFake {
 protected:
  // The id of a VPC named `name` made by its resource, with `cidr_block`
  // when one is given.
  std::string MadeVPC(const std::string& name, const std::string& cidr_block = "");
  // The id of a subnet named `name` of `vpc_id` made by its resource, of
  // `type` when one is given.
  std::string MadeSubnet(const std::string& name, const std::string& vpc_id, const std::string& type = "");
  // The id of a floating IP of the project made by its resource.
  std::string MadeFloatingIP();

  // The key an update of the object at `path` sends, read before the
  // update: it covers the object's update time as it is now.
  std::string UpdateKey(const std::string& path, std::string scope, std::string fingerprint) const {
    auto object = fake_.Get(path);
    EXPECT_TRUE(object.has_value()) << path;
    auto revision = gen::ParseTime(object ? (*object)["updatedAt"].get<std::string>() : std::string());
    EXPECT_TRUE(revision.has_value());
    return velmoraclient::FirstKeyOf({.what = "",
                                      .scope = std::move(scope),
                                      .fingerprint = std::move(fingerprint),
                                      .revision = revision ? gen::FormatTime(*revision) : std::string()});
  }
};

// The fixture of the resources that need a VPC, one of its subnets and a
// floating IP of the project to exist: made by their own resources.
class NetworkWithSubnet : public NetworkOverHTTP {
 protected:
  void SetUp() override;
  std::string vpc_id_, subnet_id_, fip_id_;
};

}  // namespace network::testing

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_TEST_SUPPORT_H_
