// What the route tables, peering, further blocks and DHCP options share:
// validators, the attributes that replace the object, the import forms (and
// the associations' lack of one), the refused Updates, the association
// identifiers and matching, and the acceptance flag.
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "codegen/generated/resource_network_dhcp_option_set_resource.h"
#include "codegen/generated/resource_network_dhcp_options_association_resource.h"
#include "codegen/generated/resource_network_route_table.h"
#include "codegen/generated/resource_network_route_table_api.h"
#include "codegen/generated/resource_network_route_table_association_resource.h"
#include "codegen/generated/resource_network_route_table_resource.h"
#include "codegen/generated/resource_network_route_table_routes_resource.h"
#include "codegen/generated/resource_network_vpc_cidr_block_association_resource.h"
#include "codegen/generated/resource_network_vpc_peering_connection_api.h"
#include "codegen/generated/resource_network_vpc_peering_connection_resource.h"
#include "framework/planmodifier/standard.h"
#include "internal/resources/common/association.h"
#include "internal/resources/common/over_http_test_support.h"
#include "internal/resources/common/test_values.h"
#include "internal/resources/network/values.h"

namespace network {
namespace {

using routeTableModel = resource_network_route_table::NetworkRouteTableModel;

using common::testing::Replaces;
using common::testing::StringList;
using tf::tftypes::Value;
using Factory = std::unique_ptr<tf::resource::Resource> (*)();

// The factories by type name without the "velmora_network_" prefix, which the type name test puts
// back. Tests look names up with at(), so a misspelt one throws instead of being skipped.
const std::map<std::string, Factory>& Resources() {
  static const std::map<std::string, Factory> all = {
      {"route_table", &resource_network_route_table::NewResource},
      {"route_table_routes", &resource_network_route_table_routes::NewResource},
      {"route_table_association", &resource_network_route_table_association::NewResource},
      {"vpc_peering_connection", &resource_network_vpc_peering_connection::NewResource},
      {"vpc_cidr_block_association", &resource_network_vpc_cidr_block_association::NewResource},
      {"dhcp_option_set", &resource_network_dhcp_option_set::NewResource},
      {"dhcp_options_association", &resource_network_dhcp_options_association::NewResource},
  };
  return all;
}

// The resource is a temporary that ends with the Schema call; the schema is returned by value and
// outlives it.
tf::schema::Schema SchemaOf(const std::string& name) {
  tf::resource::SchemaResponse resp;
  Resources().at(name)()->Schema(base::Context::Background(), {}, resp);
  return resp.schema;
}

// Checks the type name of each listed resource, then runs single values through the validators of
// one attribute at a time.
TEST(RoutingSchemas, TypeNamesAndValidators) {
  for (const auto& [name, make] : Resources()) {
    tf::resource::MetadataResponse meta;
    make()->Metadata(base::Context::Background(), {.provider_type_name = "velmora"}, meta);
    EXPECT_EQ(meta.type_name, "velmora_network_" + name);
  }
  struct Case {
    std::string resource;
    std::string attribute;
    Value value;
    // Whether the validators accept the value; the texts of refusals are not compared here.
    bool ok;
  };
  const std::vector<Case> cases = {
      {"route_table", "name", Value::String("edge"), true},
      {"route_table", "name", Value::String("Edge"), false},
      {"route_table", "vpc_id", Value::String("vpc-a1"), true},
      {"route_table", "vpc_id", Value::String("rtb-a1"), false},
      {"route_table_routes", "route_table_id", Value::String("rtb-a1"), true},
      {"route_table_routes", "route_table_id", Value::String("rtb-"), false},
      {"route_table_association", "subnet_id", Value::String("subnet-a1"), true},
      {"route_table_association", "subnet_id", Value::String("sg-a1"), false},
      {"vpc_peering_connection", "accepter_vpc_id", Value::String("vpc-b"), true},
      {"vpc_peering_connection", "project_id", Value::String("p-"), false},
      {"vpc_cidr_block_association", "cidr_block", Value::String("999.1.1.1/99"), true},  // shape only
      {"vpc_cidr_block_association", "cidr_block", Value::String("10.0.0.0"), false},
      {"vpc_cidr_block_association", "cidr_block", Value::String("10.0.0.x/16"), false},
      {"dhcp_option_set", "name", Value::String("ab"), false},
      {"dhcp_option_set", "domain_name_servers", StringList({"10.0.0.1", "999.0.0.1"}), true},
      {"dhcp_option_set", "domain_name_servers", StringList({"10.0.0"}), false},
      {"dhcp_option_set", "ntp_servers", StringList({"ntp.example"}), false},
      {"dhcp_option_set", "ntp_servers", StringList({"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}), true},
      {"dhcp_option_set", "ntp_servers", StringList({"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5"}),
       false},
      {"dhcp_options_association", "dhcp_options_id", Value::String(""), true},
      {"dhcp_options_association", "dhcp_options_id", Value::String("dopt-a1"), true},
      {"dhcp_options_association", "dhcp_options_id", Value::String("dopt-"), false},
  };
  // Built once per resource, since many cases share a schema.
  std::map<std::string, tf::schema::Schema> schemas;
  for (const auto& [name, make] : Resources()) schemas.emplace(name, SchemaOf(name));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // The index is part of the trace because several cases have the same resource and attribute.
    SCOPED_TRACE(c.resource + "." + c.attribute + " #" + std::to_string(i));
    tf::validator::Response resp;
    // The validators share one response, so a single refusal is enough to make the case count as
    // refused. An attribute missing from the schema makes at() throw.
    for (const auto& v : schemas.at(c.resource).attributes.at(c.attribute).options.validators) {
      v->Validate(base::Context::Background(),
                  {.path = tf::tftypes::AttributePath().WithAttributeName(c.attribute), .config_value = c.value}, resp);
    }
    EXPECT_EQ(resp.diagnostics.HasError(), !c.ok);
  }
}

// The sets are compared whole, so the test fails both when an attribute stops replacing the object
// and when another one starts to.
TEST(RoutingSchemas, WhatReplacesTheObject) {
  // route_table leaves out "name", and route_table_routes leaves out its routes, because those two
  // can be updated in place. The other five replace on their inputs, as they refuse Update.
  const std::map<std::string, std::set<std::string>> want = {
      {"route_table", {"project_id", "vpc_id"}},
      {"route_table_routes", {"project_id", "route_table_id"}},
      {"route_table_association", {"project_id", "route_table_id", "subnet_id"}},
      {"vpc_peering_connection", {"project_id", "requester_vpc_id", "accepter_vpc_id", "auto_accept"}},
      {"vpc_cidr_block_association", {"project_id", "vpc_id", "cidr_block"}},
      {"dhcp_option_set", {"project_id", "name", "domain_name", "domain_name_servers", "ntp_servers"}},
      {"dhcp_options_association", {"project_id", "vpc_id", "dhcp_options_id"}},
  };
  for (const auto& [resource, names] : want) {
    std::set<std::string> got;
    for (const auto& [name, a] : SchemaOf(resource).attributes) {
      if (Replaces(a)) got.insert(name);
    }
    EXPECT_EQ(got, names) << resource;
  }
}

// Takes each resource through Configure, then import where the type offers it, then Update where
// the type refuses it.
TEST(RoutingResources, ConfigureImportAndRefusedUpdates) {
  struct Case {
    std::string resource;
    std::string attribute;  // "" when the type offers no import
    std::string update;     // the refused Update's detail; "" when it updates
  };
  // The two tables have an empty update text because they update in place, so their Update is not
  // called here. The three associations offer no import.
  const std::vector<Case> cases = {
      {"route_table", "id", ""},
      {"route_table_routes", "route_table_id", ""},
      {"route_table_association", "",
       "velmora_network_route_table_association has no in-place updates; all changes force replacement"},
      {"vpc_peering_connection", "id",
       "velmora_network_vpc_peering_connection has no in-place updates; all changes force replacement"},
      {"vpc_cidr_block_association", "",
       "velmora_network_vpc_cidr_block_association has no in-place updates; all changes force replacement"},
      {"dhcp_option_set", "id", "velmora_network_dhcp_option_set is immutable; all changes force replacement"},
      {"dhcp_options_association", "",
       "velmora_network_dhcp_options_association has no in-place updates; all changes force replacement"},
  };
  // No project is named here, so the "p-one" expected below for the bare identifier "x-1" has to
  // come from the test client's own default.
  auto built = common::testing::NewTestClient("http://127.0.0.1:1", {.retry_max = std::nullopt});
  ASSERT_TRUE(built);
  auto inner = *built;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resource);
    auto r = Resources().at(c.resource)();
    tf::resource::ConfigureResponse other;
    // An int stands for provider data of a wrong type. It must be reported as an error and must
    // not keep the same resource from being configured properly afterwards.
    r->Configure(base::Context::Background(), {.provider_data = std::any(42)}, other);
    ASSERT_TRUE(other.diagnostics.HasError());
    EXPECT_EQ(other.diagnostics[0].summary, "Internal");
    tf::resource::ConfigureResponse configured;
    r->Configure(base::Context::Background(), {.provider_data = inner}, configured);
    ASSERT_FALSE(configured.diagnostics.HasError());
    // The states below are given this schema's address, so it is held in a local that outlives
    // them.
    tf::schema::Schema schema = SchemaOf(c.resource);

    // Import is an optional interface, so the cast gives null for a type that does not offer it.
    auto* importer = dynamic_cast<tf::resource::ResourceWithImportState*>(r.get());
    EXPECT_EQ(importer != nullptr, !c.attribute.empty());
    if (importer != nullptr) {
      // A bare identifier takes the default project, and blanks around the whole text are trimmed.
      // Three parts or an empty identifier after the slash are refused, shown by an empty expected
      // project.
      for (const auto& [id, project, object] : std::vector<std::tuple<std::string, std::string, std::string>>{
               {"x-1", "p-one", "x-1"}, {" p-two/x-1 ", "p-two", "x-1"}, {"a/b/c", "", ""}, {"p-two/", "", ""}}) {
        // The state starts as a null object of the schema's type, so the values read back below
        // were written by the import.
        tf::resource::ImportStateResponse resp{tf::tfsdk::State(&schema, Value::Null(schema.GetType())), nullptr, {}};
        importer->ImportState(base::Context::Background(), {id}, resp);
        if (project.empty()) {
          ASSERT_TRUE(resp.diagnostics.HasError()) << id;
          EXPECT_EQ(resp.diagnostics[0].summary, "Import");
          continue;
        }
        ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
        tf::types::StringValue got_project, got_object;
        resp.state.GetAttribute(tf::tftypes::AttributePath().WithAttributeName("project_id"), got_project);
        // The identifier goes to the attribute the case names: route_table_id for the routes, id
        // for the others that can be imported.
        resp.state.GetAttribute(tf::tftypes::AttributePath().WithAttributeName(c.attribute), got_object);
        EXPECT_EQ(got_project.ValueString(), project);
        EXPECT_EQ(got_object.ValueString(), object);
      }
    }
    if (!c.update.empty()) {
      // Configuration, plan and state are all null, so the refusal cannot depend on what the
      // request holds.
      tf::tfsdk::State state(&schema, Value::Null(schema.GetType()));
      tf::resource::UpdateResponse resp{state, nullptr, {}};
      r->Update(base::Context::Background(),
                {tf::tfsdk::Config(&schema, state.Raw()), tf::tfsdk::Plan(&schema, state.Raw()), state, nullptr}, resp);
      ASSERT_TRUE(resp.diagnostics.HasError());
      EXPECT_EQ(resp.diagnostics[0].summary, "Internal");
      // The detail is compared in full because dhcp_option_set has a wording of its own ("is
      // immutable").
      EXPECT_EQ(resp.diagnostics[0].detail, c.update);
    }
  }
}

// Covers the joined identifier and the two comparisons that look for an association in an answer.
TEST(RoutingAssociations, IdentifiersAndByteExactMatching) {
  EXPECT_EQ(associationID("rtb-1", "subnet-2"), "rtb-1/subnet-2");
  EXPECT_EQ(associationID("vpc-1", "10.1.0.0/16"), "vpc-1/10.1.0.0/16");
  // An empty second part still leaves the slash in place.
  EXPECT_EQ(associationID("vpc-1", ""), "vpc-1/");
  const gen::List<std::string> blocks({"10.1.0.0/16", "10.2.0.0/16"});
  EXPECT_TRUE(listHolds(blocks, "10.2.0.0/16"));
  // Texts are compared byte for byte: a leading zero or a trailing blank makes another block, even
  // where the address would be the same.
  EXPECT_FALSE(listHolds(blocks, "10.02.0.0/16"));
  EXPECT_FALSE(listHolds(blocks, "10.2.0.0/16 "));
  // An absent list holds nothing, and an empty list does not hold "" either.
  EXPECT_FALSE(listHolds(std::nullopt, "10.1.0.0/16"));
  EXPECT_FALSE(listHolds(gen::List<std::string>::Empty(), ""));
  EXPECT_TRUE(common::fieldHolds(std::string("dopt-1"), "dopt-1"));
  EXPECT_FALSE(common::fieldHolds(std::string("dopt-2"), "dopt-1"));
  EXPECT_FALSE(common::fieldHolds(std::nullopt, "dopt-1"));
  // For a single field, absent and "" count as the same, so looking for "" succeeds on both;
  // looking for "dopt-1" in an absent field does not.
  EXPECT_TRUE(common::fieldHolds(std::nullopt, ""));
  EXPECT_TRUE(common::fieldHolds(std::string(""), ""));
}

TEST(RoutingValues, AcceptanceFlagAndTheTableCopy) {
  // Null and unknown count as consent; a known false is the one value that declines.
  EXPECT_TRUE(acceptsAfterCreate(tf::types::BoolValue()));
  EXPECT_TRUE(acceptsAfterCreate(tf::types::BoolValue::Unknown()));
  EXPECT_TRUE(acceptsAfterCreate(tf::types::BoolValue::Known(true)));
  EXPECT_FALSE(acceptsAfterCreate(tf::types::BoolValue::Known(false)));

  // Name is not assigned, so the copy below starts from the member's default.
  gen::RouteTable table;
  table.Id = "rtb-1";
  table.ProjectId = "p-one";
  table.VpcId = "vpc-1";
  table.Main = true;
  routeTableModel m;
  tf::diag::Diagnostics diags;
  resource_network_route_table::Sync(m, table, diags);
  EXPECT_EQ(m.Name, tf::types::StringValue::Known(""));  // an empty name stays a known text
  EXPECT_EQ(m.Main, tf::types::BoolValue::Known(true));
  EXPECT_EQ(m.VpcId, tf::types::StringValue::Known("vpc-1"));
}

}  // namespace
}  // namespace network
