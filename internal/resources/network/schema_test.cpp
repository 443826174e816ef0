// What every network resource shares: validators with their texts, the
// attributes that replace the object, Configure and the import forms.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "framework/planmodifier/standard.h"
#include "framework/types/primitive.h"
#include "internal/resources/network/network.h"
#include "internal/velmoraclient/client.h"

namespace network {
namespace {

using tf::tftypes::Value;
using Factory = std::unique_ptr<tf::resource::Resource> (*)();

const std::map<std::string, Factory>& Resources() {
  static const std::map<std::string, Factory> all = {
      {"vpc", &NewVPCResource},
      {"subnet", &NewSubnetResource},
      {"security_group", &NewSecurityGroupResource},
      {"network_interface", &NewNetworkInterfaceResource},
      {"floating_ip", &NewFloatingIPResource},
      {"nat_gateway", &NewNATGatewayResource},
  };
  return all;
}

tf::schema::Schema SchemaOf(const std::string& name) {
  tf::resource::SchemaResponse resp;
  Resources().at(name)()->Schema(base::Context::Background(), {}, resp);
  return resp.schema;
}

Value Tags(int n) {
  std::map<std::string, Value> entries;
  for (int i = 0; i < n; ++i) entries.emplace("k" + std::to_string(i), Value::String("v"));
  return Value::Map(tf::tftypes::Type::String(), std::move(entries));
}
Value Number(std::int64_t n) { return Value::Number(tf::tftypes::Number::FromInt64(n)); }

TEST(NetworkSchemas, ValidatorsRefuseWithTheirTexts) {
  struct Case {
    std::string resource;
    std::string attribute;
    Value value;
    std::string summary;  // "" when accepted
    std::string detail;   // checked when not empty
  };
  const std::string name_re = "value must match regular expression '^[a-z][a-z0-9-]{1,38}[a-z0-9]$'";
  const std::vector<Case> cases = {
      {"vpc", "name", Value::String("abc"), "", ""},
      {"vpc", "name", Value::String(std::string(40, 'a')), "", ""},
      {"vpc", "name", Value::String("ab"), "Invalid Attribute Value Match", "Attribute name " + name_re + ", got: ab"},
      {"vpc", "name", Value::String(std::string(41, 'a')), "Invalid Attribute Value Match", ""},
      {"subnet", "name", Value::String("1abc"), "Invalid Attribute Value Match", ""},
      {"security_group", "name", Value::String("abc-"), "Invalid Attribute Value Match", ""},
      {"vpc", "display_name", Value::String(""), "Invalid Attribute Value Length",
       "Attribute display_name string length must be between 1 and 100, got: 0"},
      {"subnet", "display_name", Value::String(std::string(100, 'x')), "", ""},
      {"security_group", "display_name", Value::String(std::string(101, 'x')), "Invalid Attribute Value Length", ""},
      {"vpc", "display_name", Value::String([] {
         std::string s;
         for (int i = 0; i < 60; ++i) s += "\xc3\xa9";
         return s;
       }()),
       "Invalid Attribute Value Length", ""},
      {"vpc", "project_id", Value::String("p-"), "Invalid Attribute Value Match", ""},
      {"subnet", "project_id", Value::String("P-one"), "Invalid Attribute Value Match", ""},
      {"vpc", "region", Value::String("region-1"), "", ""},
      {"vpc", "region", Value::String("r"), "Invalid Attribute Value Match", ""},
      {"security_group", "region", Value::String("region--1"), "Invalid Attribute Value Match", ""},
      {"security_group", "region", Value::String("region-"), "Invalid Attribute Value Match", ""},
      {"vpc", "tags", Tags(50), "", ""},
      {"vpc", "tags", Tags(51), "Invalid Attribute Value",
       "Attribute tags map must contain at most 50 elements, got: 51"},
      {"subnet", "tags", Value::Map(tf::tftypes::Type::String(), {{"velmora:x", Value::String("v")}}), "*", ""},
      {"security_group", "tags", Value::Map(tf::tftypes::Type::String(), {{" padded", Value::String("v")}}), "*", ""},
      {"vpc", "cidr_block", Value::String("10.0.0.0/16"), "", ""},
      {"vpc", "cidr_block", Value::String("10.0.0.1/16"), "*", ""},
      {"subnet", "cidr_block", Value::String("10.0.1.0/33"), "*", ""},
      {"subnet", "prefix_length", Number(16), "", ""},
      {"subnet", "prefix_length", Number(28), "", ""},
      {"subnet", "prefix_length", Number(15), "Invalid Attribute Value", ""},
      {"subnet", "prefix_length", Number(29), "Invalid Attribute Value",
       "Attribute prefix_length value must be between 16 and 28, got: 29"},
      {"subnet", "type", Value::String("public"), "", ""},
      {"subnet", "type", Value::String("Public"), "Invalid Attribute Value Match", ""},
      {"subnet", "vpc_id", Value::String("vpc-"), "Invalid Attribute Value Match", ""},
      {"subnet", "vpc_id", Value::String("vpc-a1"), "", ""},
      {"network_interface", "subnet_id", Value::String("subnet-"), "Invalid Attribute Value Match", ""},
      {"network_interface", "throughput_mbps", Number(-1), "Invalid Attribute Value", ""},
      {"network_interface", "security_group_ids",
       Value::List(tf::tftypes::Type::String(), std::vector<Value>(6, Value::String("sg-a"))), "Invalid Attribute Value",
       "Attribute security_group_ids list must contain at most 5 elements, got: 6"},
  };
  std::map<std::string, tf::schema::Schema> schemas;
  for (const auto& [name, make] : Resources()) schemas.emplace(name, SchemaOf(name));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resource + "." + c.attribute);
    tf::validator::Response resp;
    for (const auto& v : schemas.at(c.resource).attributes.at(c.attribute).options.validators) {
      v->Validate(base::Context::Background(),
                  {.path = tf::tftypes::AttributePath().WithAttributeName(c.attribute), .config_value = c.value}, resp);
    }
    if (c.summary.empty()) {
      EXPECT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
      continue;
    }
    ASSERT_TRUE(resp.diagnostics.HasError());
    if (c.summary != "*") {
      EXPECT_EQ(resp.diagnostics[0].summary, c.summary);
    }
    if (!c.detail.empty()) {
      EXPECT_EQ(resp.diagnostics[0].detail, c.detail);
    }
  }
}

bool Replaces(const tf::schema::Attribute& a) {
  static const std::string replace = tf::planmodifier::RequiresReplace()->Description();
  for (const auto& m : a.options.plan_modifiers) {
    if (m != nullptr && m->Description() == replace) return true;
  }
  return false;
}

TEST(NetworkSchemas, OnlyTheIdentifyingInputsReplace) {
  const std::map<std::string, std::set<std::string>> want = {
      {"vpc", {"name", "cidr_block", "project_id", "region"}},
      {"subnet", {"name", "cidr_block", "project_id", "type", "vpc_id", "availability_zone", "prefix_length"}},
      {"security_group", {"name", "project_id", "region"}},
      {"network_interface", {"name", "project_id", "subnet_id", "throughput_mbps"}},
      {"floating_ip", {"project_id", "region"}},
      {"nat_gateway", {"project_id", "subnet_id", "vpc_id", "region", "availability_zone", "tags"}},
  };
  for (const auto& [resource, names] : want) {
    std::set<std::string> got;
    for (const auto& [name, a] : SchemaOf(resource).attributes) {
      if (Replaces(a)) got.insert(name);
    }
    EXPECT_EQ(got, names) << resource;
  }
}

TEST(NetworkResources, ConfigureTakesOnlyTheProvidersClient) {
  for (const auto& [name, make] : Resources()) {
    SCOPED_TRACE(name);
    auto r = make();
    tf::resource::ConfigureResponse none;
    r->Configure(base::Context::Background(), {}, none);
    EXPECT_FALSE(none.diagnostics.HasError());
    tf::resource::ConfigureResponse other;
    r->Configure(base::Context::Background(), {.provider_data = std::any(42)}, other);
    ASSERT_TRUE(other.diagnostics.HasError());
    EXPECT_EQ(other.diagnostics[0].summary, "Internal");
    EXPECT_TRUE(other.diagnostics[0].detail.starts_with("unexpected provider data type ")) << other.diagnostics[0].detail;
  }
}

TEST(NetworkResources, ImportTakesTheProjectAndTheIdentifier) {
  struct Case {
    std::string id;
    std::string default_project;
    std::string project;  // "" when refused
    std::string object;
  };
  const std::vector<Case> cases = {
      {"p-two/vpc-1", "", "p-two", "vpc-1"},
      {"vpc-1", "p-one", "p-one", "vpc-1"},
      {"p-two/vpc-1", "p-one", "p-two", "vpc-1"},
      {"vpc-1", "", "", ""},
      {"a/b/c", "p-one", "", ""},
  };
  for (const auto& [name, make] : Resources()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(name + " " + c.id);
      auto r = make();
      auto client = velmoraclient::NewWithOptions("http://127.0.0.1:1", "tok", "test",
                                                  velmoraclient::DefaultClientOptions());
      ASSERT_TRUE(client);
      auto inner = std::make_shared<velmoraclient::Client>(std::move(*client));
      inner->DefaultProject = c.default_project;
      tf::resource::ConfigureResponse configured;
      r->Configure(base::Context::Background(), {.provider_data = inner},
                   configured);
      ASSERT_FALSE(configured.diagnostics.HasError());
      tf::schema::Schema schema = SchemaOf(name);
      tf::resource::ImportStateResponse resp{tf::tfsdk::State(&schema, Value::Null(schema.GetType())), nullptr, {}};
      dynamic_cast<tf::resource::ResourceWithImportState&>(*r).ImportState(base::Context::Background(), {c.id}, resp);
      if (c.project.empty()) {
        ASSERT_TRUE(resp.diagnostics.HasError());
        EXPECT_EQ(resp.diagnostics[0].summary, "Import");
        continue;
      }
      ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
      tf::types::StringValue project, id;
      resp.state.GetAttribute(tf::tftypes::AttributePath().WithAttributeName("project_id"), project);
      resp.state.GetAttribute(tf::tftypes::AttributePath().WithAttributeName("id"), id);
      EXPECT_EQ(project.ValueString(), c.project);
      EXPECT_EQ(id.ValueString(), c.object);
    }
  }
}

}  // namespace
}  // namespace network
