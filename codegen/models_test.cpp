// The generated models through their schemas: read from and written to a
// state by the framework's field tables, all null and with values of every
// kind, pairs and lists of pairs among them.
#include <gtest/gtest.h>

#include "base/context.h"
#include "codegen/generated/resource_client_vpn_authorization_rule.h"
#include "codegen/generated/resource_client_vpn_endpoint.h"
#include "codegen/generated/resource_client_vpn_route.h"
#include "codegen/generated/resource_instance.h"
#include "codegen/generated/resource_instance_type.h"
#include "codegen/generated/resource_key_pair.h"
#include "codegen/generated/resource_sample.h"
#include "codegen/generated/resource_ssh_ca.h"
#include "codegen/null_model_round_trips.h"
#include "framework/tfsdk/data.h"

namespace {

using codegen_models::ExpectNullModelRoundTrips;
using tf::schema::Schema;

// Each model goes with the schema of its own module. The name only labels a failure: the helper
// uses EXPECT checks, so one failing model does not keep the later ones from running.
TEST(GeneratedModels, NullModelsRoundTripThroughTheirSchemas) {
  base::Context ctx = base::Context::Background();
  // InstanceModel and SampleModel have no extern template in the header, so they are instantiated
  // in this file; the other six use the instantiations in null_model_round_trips.cpp.
  ExpectNullModelRoundTrips<resource_instance::InstanceModel>(resource_instance::InstanceResourceSchema(ctx), "instance");
  ExpectNullModelRoundTrips<resource_instance_type::InstanceTypeModel>(
      resource_instance_type::InstanceTypeResourceSchema(ctx), "instance_type");
  ExpectNullModelRoundTrips<resource_key_pair::KeyPairModel>(resource_key_pair::KeyPairResourceSchema(ctx), "key_pair");
  ExpectNullModelRoundTrips<resource_ssh_ca::SshCaModel>(resource_ssh_ca::SshCaResourceSchema(ctx), "ssh_ca");
  ExpectNullModelRoundTrips<resource_sample::SampleModel>(resource_sample::SampleResourceSchema(ctx), "sample");
  ExpectNullModelRoundTrips<resource_client_vpn_endpoint::ClientVpnEndpointModel>(
      resource_client_vpn_endpoint::ClientVpnEndpointResourceSchema(ctx), "client_vpn_endpoint");
  ExpectNullModelRoundTrips<resource_client_vpn_authorization_rule::ClientVpnAuthorizationRuleModel>(
      resource_client_vpn_authorization_rule::ClientVpnAuthorizationRuleResourceSchema(ctx),
      "client_vpn_authorization_rule");
  ExpectNullModelRoundTrips<resource_client_vpn_route::ClientVpnRouteModel>(
      resource_client_vpn_route::ClientVpnRouteResourceSchema(ctx), "client_vpn_route");
}

// Puts known, null and unknown members into one object, so a copy that confuses null with unknown,
// or drops either, shows up.
TEST(GeneratedModels, PairsAndCollectionsComeBackAsWritten) {
  using namespace tf::types;
  Schema schema = resource_instance::InstanceResourceSchema(base::Context::Background());
  resource_instance::InstanceModel model;
  tf::diag::Diagnostics diags;
  // This constructor reports problems into diags instead of failing by itself, so the check after
  // it stops the test before a bad value reaches the model.
  model.MetadataOptions = resource_instance::NewMetadataOptionsValue(
      resource_instance::MetadataOptionsValue::AttributeTypes(),
      {{"http_endpoint", StringValue::Known("enabled")},
       {"http_put_response_hop_limit", Int64Value::Known(2)},
       {"http_tokens", StringValue::Null()},
       {"instance_metadata_tags", StringValue::Unknown()}},
      diags);
  ASSERT_FALSE(diags.HasError());
  // Only four fields of the model are set in this test; the others stay null as made, and
  // SubnetIds stands for them at the end.
  model.Tags = MapValue::Must(StringType(), {{"team", StringValue::Known("core")}});
  model.SecurityGroupIds = ListValue::Must(StringType(), {StringValue::Known("sg-1")});
  model.Name = StringValue::Known("web");
  // The state starts as a null of the schema's whole type and is filled by Set. It is given the
  // schema's address, so the schema has to outlive it.
  tf::tfsdk::Data state(&schema, tf::tftypes::Value::Null(schema.GetType()));
  ASSERT_FALSE(state.Set(model).HasError());
  // Read into a fresh model, so that a field Get fails to fill cannot pass by still holding what
  // was written.
  resource_instance::InstanceModel back;
  ASSERT_FALSE(state.Get(back).HasError());
  EXPECT_TRUE(back.MetadataOptions.Equal(model.MetadataOptions)) << back.MetadataOptions.ToTerraformValue()->ToDebugString();
  // Equal compares the object as a whole; these two look at single members, to pin down that null
  // came back as null and unknown as unknown.
  EXPECT_TRUE(back.MetadataOptions.HttpTokens.IsNull());
  EXPECT_TRUE(back.MetadataOptions.InstanceMetadataTags.IsUnknown());
  EXPECT_TRUE(back.Tags.Equal(model.Tags));
  EXPECT_TRUE(back.SecurityGroupIds.Equal(model.SecurityGroupIds));
  EXPECT_TRUE(back.Name.Equal(model.Name));
  // Not set above, so it has to come back null and not as an empty list.
  EXPECT_TRUE(back.SubnetIds.IsNull());
}

// The elements of a top-level list have to come back as the generated EndpointsValue, with its
// typed members, and not merely as objects with equal content.
TEST(GeneratedModels, ListOfPairsComesBackAsPairValues) {
  using namespace tf::types;
  Schema schema = resource_sample::SampleResourceSchema(base::Context::Background());
  using resource_sample::EndpointsValue;
  // All seven attributes are named, those without a value too. A null still carries its type,
  // which is why health gets its attribute types and zones its element type.
  AttrValues members = {
      {"address", StringValue::Known("10.0.0.1")},
      {"enabled", BoolValue::Known(true)},
      {"health", ObjectValue::Null(resource_sample::HealthValue::AttributeTypes())},
      {"labels", MapValue::Must(StringType(), {{"a", StringValue::Known("b")}})},
      {"ports", ListValue::Must(Int64Type(), {Int64Value::Known(443)})},
      {"weight", Float64Value::Known(0.5)},
      {"zones", SetValue::Null(StringType())},
  };
  resource_sample::SampleModel model;
  // The list is declared with EndpointsType, the type that goes with the generated value it holds,
  // not with a plain object type.
  model.Endpoints = ListValue::Must(resource_sample::EndpointsType(),
                                    {resource_sample::NewEndpointsValueMust(EndpointsValue::AttributeTypes(), members)});
  tf::tfsdk::Data state(&schema, tf::tftypes::Value::Null(schema.GetType()));
  auto set = state.Set(model);
  // The message is evaluated only when the assertion fails, and then there is at least one
  // diagnostic to index.
  ASSERT_FALSE(set.HasError()) << set[0].detail;
  resource_sample::SampleModel back;
  auto got = state.Get(back);
  ASSERT_FALSE(got.HasError()) << got[0].detail;
  ASSERT_EQ(back.Endpoints.Elements().size(), 1u);
  // Null if the element is held as some other type, so it is checked before its members are read.
  const auto* endpoint = back.Endpoints.Elements()[0].As<EndpointsValue>();
  ASSERT_NE(endpoint, nullptr);
  EXPECT_EQ(endpoint->Address.ValueString(), "10.0.0.1");
  EXPECT_TRUE(endpoint->Health.IsNull());
  EXPECT_TRUE(back.Endpoints.Equal(model.Endpoints));
}

// The counterpart of the test above: collections within the generated Routes value hold plain
// ObjectValue elements, here a set of checks inside a list of hops.
TEST(GeneratedModels, CollectionsOfObjectsInsideAnObjectComeBackAsPlainObjects) {
  using namespace tf::types;
  Schema schema = resource_sample::SampleResourceSchema(base::Context::Background());
  using resource_sample::ChecksValue;
  using resource_sample::HopsValue;
  using resource_sample::RoutesValue;
  // Taken from the generated attribute types, so the element types follow the schema when it
  // changes.
  const ObjectType check_type(ChecksValue::AttributeTypes());
  const ObjectType hop_type(HopsValue::AttributeTypes());
  // Built from the inside out: the check goes into the hop's set, the hop into the list of the
  // routes.
  ObjectValue check = ObjectValue::Must(ChecksValue::AttributeTypes(),
                                        {{"path", StringValue::Known("/ready")}, {"port", Int64Value::Known(8080)}});
  ObjectValue hop = ObjectValue::Must(HopsValue::AttributeTypes(),
                                      {{"address", StringValue::Known("10.0.0.9")},
                                       {"checks", SetValue::Must(check_type, {check})}});
  resource_sample::SampleModel model;
  // Both members are given, by_zone as a null map that still states its full element type.
  model.Routes = resource_sample::NewRoutesValueMust(
      RoutesValue::AttributeTypes(),
      {{"by_zone", MapValue::Null(ObjectType(resource_sample::ByZoneValue::AttributeTypes()))},
       {"hops", ListValue::Must(hop_type, {hop})}});
  tf::tfsdk::Data state(&schema, tf::tftypes::Value::Null(schema.GetType()));
  auto set = state.Set(model);
  ASSERT_FALSE(set.HasError()) << set[0].detail;
  resource_sample::SampleModel back;
  auto got = state.Get(back);
  ASSERT_FALSE(got.HasError()) << got[0].detail;
  EXPECT_TRUE(back.Routes.Equal(model.Routes));
  EXPECT_TRUE(back.Routes.ByZone.IsNull());
  ASSERT_EQ(back.Routes.Hops.Elements().size(), 1u);
  // The cast is to ObjectValue, where the list of endpoints needed EndpointsValue. Comparing with
  // hop covers the nested set of checks as well.
  const auto* got_hop = back.Routes.Hops.Elements()[0].As<ObjectValue>();
  ASSERT_NE(got_hop, nullptr);
  EXPECT_TRUE(got_hop->Equal(hop)) << got_hop->String();
}

}  // namespace
