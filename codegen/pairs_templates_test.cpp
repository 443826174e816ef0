// The pair suite over the launch templates' and the instance's pairs, and what
// tells the two template modules' metadata options apart.
#include <gtest/gtest.h>

#include "codegen/generated/resource_asg_launch_template.h"
#include "codegen/generated/resource_asg_launch_template_version.h"
#include "codegen/generated/resource_instance.h"
#include "codegen/pairs_suite.h"

namespace codegen_pairs {
namespace {

// The pairs of these modules: a new pair of one of them goes here.
using TemplatePairs = ::testing::Types<VELMORA_PAIR(resource_asg_launch_template, MetadataOptions),
                                       VELMORA_PAIR(resource_asg_launch_template, Version),
                                       VELMORA_PAIR(resource_asg_launch_template_version, MetadataOptions),
                                       VELMORA_PAIR(resource_instance, MetadataOptions)>;

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Templates, GeneratedPair, TemplatePairs);

namespace {

// The launch template and its version resource each hold a metadata options
// pair of the same attributes; neither module's type or value equals the
// other's.
TEST(GeneratedMetadataOptions, PairsOfTheTwoTemplateModulesAreNeverEqual) {
  using tf::types::Int64Value;
  using tf::types::StringValue;
  const AttrValues attrs = {{"http_endpoint", StringValue::Known("enabled")},
                            {"http_put_response_hop_limit", Int64Value::Known(2)},
                            {"http_tokens", StringValue::Known("required")},
                            {"instance_metadata_tags", StringValue::Null()}};
  namespace lt = resource_asg_launch_template;
  namespace ltv = resource_asg_launch_template_version;
  const auto of_template = lt::NewMetadataOptionsValueMust(lt::MetadataOptionsValue::AttributeTypes(), attrs);
  const auto of_version = ltv::NewMetadataOptionsValueMust(ltv::MetadataOptionsValue::AttributeTypes(), attrs);
  EXPECT_TRUE(of_template.Equal(lt::NewMetadataOptionsValueMust(lt::MetadataOptionsValue::AttributeTypes(), attrs)));
  EXPECT_FALSE(of_template.Equal(of_version));
  EXPECT_FALSE(of_version.Equal(of_template));
  EXPECT_FALSE(lt::MetadataOptionsType().Equal(ltv::MetadataOptionsType()));
  EXPECT_FALSE(ltv::MetadataOptionsType().Equal(lt::MetadataOptionsType()));
  Diagnostics diags;
  EXPECT_FALSE(of_template.Equal(of_template.ToObjectValue(diags)));
}

}  // namespace

}  // namespace codegen_pairs
