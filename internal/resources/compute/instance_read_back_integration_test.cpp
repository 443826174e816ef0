// velmora_instance's read against the fake platform over loopback HTTP: the
// copy of the instance is followed by the values of its other objects.
#include <gtest/gtest.h>

#include <string>

#include "internal/resources/common/test_values.h"
#include "internal/resources/compute/instance.h"
#include "internal/resources/compute/instance_test_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace compute {
namespace {

using common::testing::Strings;

// The primary interface's security groups and the root volume's size are
// read back while the state names each object: a 404 leaves the state's
// value, any other failure is the read's error under the value's summary.
TEST_F(InstanceAgainstFake, AReadReadsBackTheInterfaceAndTheVolume) {
  const InstanceModel created = Created();
  const std::string nic = created.PrimaryNicId.ValueString();
  ASSERT_FALSE(nic.empty());
  const auto read = [&] { return Read(*resource_, StateOf(Schema(), created)); };

  auto fine = read();
  ASSERT_FALSE(fine.diagnostics.HasError()) << fine.diagnostics[0].detail;
  InstanceModel got;
  ASSERT_FALSE(fine.state.Get(got).HasError());
  EXPECT_EQ(got.SecurityGroupIds, Strings({"sg-a"}));
  EXPECT_EQ(got.RootVolumeSizeBytes, created.RootVolumeSizeBytes);

  fake_.FailNext(1, 404, "", "/v1/projects/p-one/network/network-interfaces/" + nic, "GET");
  auto gone = read();
  ASSERT_FALSE(gone.diagnostics.HasError()) << gone.diagnostics[0].detail;
  ASSERT_FALSE(gone.state.Get(got).HasError());
  EXPECT_EQ(got.SecurityGroupIds, created.SecurityGroupIds);

  fake_.FailNext(1, 403, "", "/v1/projects/p-one/network/network-interfaces/" + nic, "GET");
  auto failed = read();
  ASSERT_TRUE(failed.diagnostics.HasError());
  EXPECT_EQ(failed.diagnostics[0].summary, "Read security groups");
  EXPECT_NE(failed.diagnostics[0].detail.find("network interface " + nic + ": http 403"), std::string::npos)
      << failed.diagnostics[0].detail;
}

}  // namespace
}  // namespace compute
