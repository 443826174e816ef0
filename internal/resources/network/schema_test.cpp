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

#include "codegen/generated/resource_admin_meta_fip_pool_resource.h"
#include "codegen/generated/resource_client_vpn_authorization_rule_resource.h"
#include "codegen/generated/resource_client_vpn_endpoint_resource.h"
#include "codegen/generated/resource_client_vpn_route_resource.h"
#include "codegen/generated/resource_client_vpn_target_network_resource.h"
#include "codegen/generated/resource_dns_resolver_inbound_endpoint_resource.h"
#include "codegen/generated/resource_floating_ip_resource.h"
#include "codegen/generated/resource_flow_log_resource.h"
#include "codegen/generated/resource_nat_gateway_resource.h"
#include "codegen/generated/resource_network_interface_resource.h"
#include "codegen/generated/resource_security_group_resource.h"
#include "codegen/generated/resource_subnet_resource.h"
#include "codegen/generated/resource_vpc_resource.h"
#include "framework/planmodifier/standard.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/over_http_test_support.h"
#include "internal/resources/common/test_values.h"

namespace network {
namespace {

using common::testing::Replaces;
using common::testing::StringList;
using tf::tftypes::Value;
using Factory = std::unique_ptr<tf::resource::Resource> (*)();

// The resources imported as "<project_id>/<id>"; the shared import test runs over this map, so a
// resource with another form belongs in the one below. Keys are the names the cases use.
const std::map<std::string, Factory>& NetworkResources() {
  static const std::map<std::string, Factory> all = {
      {"vpc", &resource_vpc::NewResource},
      {"subnet", &resource_subnet::NewResource},
      {"security_group", &resource_security_group::NewResource},
      {"network_interface", &resource_network_interface::NewResource},
      {"floating_ip", &resource_floating_ip::NewResource},
      {"nat_gateway", &resource_nat_gateway::NewResource},
      {"flow_log", &resource_flow_log::NewResource},
      {"dns_resolver_inbound_endpoint", &resource_dns_resolver_inbound_endpoint::NewResource},
      {"client_vpn_endpoint", &resource_client_vpn_endpoint::NewResource},
  };
  return all;
}

// The resources whose import identifier has another form than
// "<project_id>/<id>".
const std::map<std::string, Factory>& OtherImportForms() {
  // Built on the first call and shared afterwards, so references and iterators into it stay valid
  // for the whole run.
  static const std::map<std::string, Factory> all = {
      {"admin_meta_fip_pool", &resource_admin_meta_fip_pool::NewResource},
      {"client_vpn_target_network", &resource_client_vpn_target_network::NewResource},
      {"client_vpn_authorization_rule", &resource_client_vpn_authorization_rule::NewResource},
      {"client_vpn_route", &resource_client_vpn_route::NewResource},
  };
  return all;
}

// Looks in the first map and then in the second, whose at() throws for a name that is in neither.
Factory FactoryOf(const std::string& name) {
  auto it = NetworkResources().find(name);
  return it != NetworkResources().end() ? it->second : OtherImportForms().at(name);
}

// The schema of a fresh resource that was never configured: building a schema needs no client.
tf::schema::Schema NetworkSchemaOf(const std::string& name) {
  tf::resource::SchemaResponse resp;
  FactoryOf(name)()->Schema(base::Context::Background(), {}, resp);
  return resp.schema;
}

// Returns a merged copy and leaves the shared maps unchanged. insert skips a key that is already
// there, so the two maps must not use the same name.
std::map<std::string, Factory> AllResources() {
  std::map<std::string, Factory> all = NetworkResources();
  all.insert(OtherImportForms().begin(), OtherImportForms().end());
  return all;
}

// A map of `n` tags with distinct keys k0, k1 and so on. The keys have to differ, as a repeated
// one would not add an entry and the size tests would miss the limit.
Value Tags(int n) {
  std::map<std::string, Value> entries;
  for (int i = 0; i < n; ++i) entries.emplace("k" + std::to_string(i), Value::String("v"));
  return Value::Map(tf::tftypes::Type::String(), std::move(entries));
}
Value Number(std::int64_t n) { return Value::Number(tf::tftypes::Number::FromInt64(n)); }

// Runs single values through an attribute's validators and compares the first diagnostic, so a
// changed summary or detail fails as well as a changed rule.
TEST(NetworkSchemas, ValidatorsRefuseWithTheirTexts) {
  struct Case {
    std::string resource;
    std::string attribute;
    Value value;
    // "*" stands for a refusal whose summary is not compared.
    std::string summary;  // "" when accepted
    std::string detail;   // checked when not empty
  };
  // One first letter, 1 to 38 characters in the middle and one last letter or digit make names of
  // 3 to 40 characters. That is why the cases use lengths 3 and 40 as accepted and 2 and 41 as
  // refused, and why "1abc" and "abc-" fail on their first and last character.
  const std::string name_re = "value must match regular expression '^[a-z][a-z0-9-]{1,38}[a-z0-9]$'";
  // Most limits are tried on both sides: 50 and 51 tags, prefix lengths 15, 16, 28 and 29, display
  // names of 0, 100 and 101 bytes. Equal rules on different resources are tried through different
  // attributes, since each schema lists its own validators.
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
         // Each step adds one character of two bytes in UTF-8, giving 60 characters but 120 bytes.
         // The refusal shows that the limit of 100 counts bytes.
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
      {"flow_log", "resource_type", Value::String("networkInterface"), "", ""},
      {"flow_log", "resource_type", Value::String("nic"), "Invalid Attribute Value Match", ""},
      // The prefix of the captured resource is not tied to its type.
      {"flow_log", "resource_id", Value::String("vpc-a1"), "", ""},
      {"flow_log", "resource_id", Value::String("nic-a1"), "", ""},
      {"flow_log", "resource_id", Value::String("sg-a1"), "Invalid Attribute Value Match",
       "Attribute resource_id value must match regular expression '^(vpc|subnet|nic)-[a-z0-9-]+$', got: sg-a1"},
      {"flow_log", "traffic_type", Value::String("all"), "", ""},
      {"flow_log", "traffic_type", Value::String("REJECT"), "Invalid Attribute Value Match", ""},
      {"flow_log", "log_group_id", Value::String("lg-a1"), "", ""},
      {"flow_log", "log_group_id", Value::String("log-a1"), "Invalid Attribute Value Match", ""},
      {"admin_meta_fip_pool", "cidr", Value::String("198.51.100.0/22"), "", ""},
      {"admin_meta_fip_pool", "cidr", Value::String("198.51.100.0"), "Invalid Attribute Value Match", ""},
      {"admin_meta_fip_pool", "carve_prefix", Number(16), "", ""},
      {"admin_meta_fip_pool", "carve_prefix", Number(28), "", ""},
      {"admin_meta_fip_pool", "carve_prefix", Number(15), "Invalid Attribute Value", ""},
      {"admin_meta_fip_pool", "carve_prefix", Number(29), "Invalid Attribute Value",
       "Attribute carve_prefix value must be between 16 and 28, got: 29"},
      {"admin_meta_fip_pool", "state", Value::String("draining"), "", ""},
      {"admin_meta_fip_pool", "state", Value::String("deleted"), "Invalid Attribute Value Match", ""},
      {"dns_resolver_inbound_endpoint", "vpc_id", Value::String("vpc-Abc"), "Invalid Attribute Value Match", ""},
      {"dns_resolver_inbound_endpoint", "floating_ip_id", Value::String("fip-a1"), "", ""},
      {"dns_resolver_inbound_endpoint", "allowed_cidrs", StringList({"10.0.0.5/16"}), "", ""},
      {"dns_resolver_inbound_endpoint", "allowed_cidrs", StringList({"10.0.0.0/8", "10.0.0.0"}), "*", ""},
      {"dns_resolver_inbound_endpoint", "subnet_ids", StringList({"sg-a1"}), "*", ""},
      {"dns_resolver_inbound_endpoint", "security_group_ids", StringList({"sg-a1"}), "", ""},
      {"client_vpn_endpoint", "client_vpn_endpoint_id", Value::String("cvpn-a1"), "", ""},
      {"client_vpn_endpoint", "client_vpn_endpoint_id", Value::String("cvpnau-a1"), "Invalid Attribute Value Match", ""},
      {"client_vpn_endpoint", "client_vpn_endpoint_id", Value::String("cvpn-"), "Invalid Attribute Value Match", ""},
      {"client_vpn_endpoint", "vpc_id", Value::String("vpc_a"), "Invalid Attribute Value Match", ""},
      {"client_vpn_target_network", "client_vpn_endpoint_id", Value::String("cvpn-a1"), "", ""},
      {"client_vpn_target_network", "client_vpn_endpoint_id", Value::String("cvpnx-a1"), "Invalid Attribute Value Match",
       ""},
      {"client_vpn_target_network", "subnet_id", Value::String("subnet-A"), "Invalid Attribute Value Match", ""},
      {"client_vpn_authorization_rule", "principal_type", Value::String("group"), "", ""},
      {"client_vpn_authorization_rule", "principal_type", Value::String("All"), "*", ""},
      {"client_vpn_authorization_rule", "principal_type", Value::String(""), "*", ""},
      {"client_vpn_authorization_rule", "authorization_rule_id", Value::String("cvpnrt-a1"), "*", ""},
      {"client_vpn_route", "route_id", Value::String("cvpnrt-a1"), "", ""},
      {"client_vpn_route", "target_subnet_id", Value::String("subnet-"), "Invalid Attribute Value Match", ""},
  };
  // Built once for each resource, because the cases use the same schemas many times.
  std::map<std::string, tf::schema::Schema> schemas;
  for (const auto& [name, make] : AllResources()) schemas.emplace(name, NetworkSchemaOf(name));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resource + "." + c.attribute);
    tf::validator::Response resp;
    // All validators of the attribute write to one response, in the order the schema lists them,
    // so diagnostics[0] comes from the first one that refuses.
    for (const auto& v : schemas.at(c.resource).attributes.at(c.attribute).options.validators) {
      v->Validate(base::Context::Background(),
                  {.path = tf::tftypes::AttributePath().WithAttributeName(c.attribute), .config_value = c.value}, resp);
    }
    if (c.summary.empty()) {
      // The text after << is evaluated only when the check fails, so reading diagnostics[0] here
      // does not touch an empty list.
      EXPECT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
      continue;
    }
    // An ASSERT and not an EXPECT: it leaves the test before diagnostics[0] is read from a
    // response without errors.
    ASSERT_TRUE(resp.diagnostics.HasError());
    if (c.summary != "*") {
      EXPECT_EQ(resp.diagnostics[0].summary, c.summary);
    }
    if (!c.detail.empty()) {
      EXPECT_EQ(resp.diagnostics[0].detail, c.detail);
    }
  }
}

// Compares the whole set of replacing attributes per resource, so an extra one fails the test just
// as a lost one does. This matters because a replacing attribute turns a change into deleting and
// creating the object.
TEST(NetworkSchemas, OnlyTheIdentifyingInputsReplace) {
  // Similar resources differ here: tags replace a nat_gateway but not a vpc, and a subnet's region
  // is not listed while that of a vpc is.
  const std::map<std::string, std::set<std::string>> want = {
      {"vpc", {"name", "cidr_block", "project_id", "region"}},
      {"subnet", {"name", "cidr_block", "project_id", "type", "vpc_id", "availability_zone", "prefix_length"}},
      {"security_group", {"name", "project_id", "region"}},
      {"network_interface", {"name", "project_id", "subnet_id", "throughput_mbps"}},
      {"floating_ip", {"project_id", "region"}},
      {"nat_gateway", {"project_id", "subnet_id", "vpc_id", "region", "availability_zone", "tags"}},
      {"flow_log", {"project_id", "resource_type", "resource_id", "traffic_type", "log_group_id"}},
      {"admin_meta_fip_pool", {"cidr", "region", "carve_prefix"}},
      {"dns_resolver_inbound_endpoint",
       {"project_id", "vpc_id", "floating_ip_id", "allowed_cidrs", "subnet_ids", "security_group_ids"}},
      {"client_vpn_endpoint", {"project_id", "vpc_id", "client_cidr_block", "subnet_ids", "security_group_ids"}},
      {"client_vpn_target_network", {"project_id", "client_vpn_endpoint_id", "subnet_id"}},
      // Neither child changes on the platform: everything but the alias
      // replaces it.
      {"client_vpn_authorization_rule",
       {"project_id", "client_vpn_endpoint_id", "target_cidr", "principal_type", "principal_id", "description"}},
      {"client_vpn_route", {"project_id", "client_vpn_endpoint_id", "destination_cidr", "target_subnet_id"}},
  };
  for (const auto& [resource, names] : want) {
    std::set<std::string> got;
    // The loop binds to a member of the returned schema, which keeps that temporary alive until
    // the loop ends.
    for (const auto& [name, a] : NetworkSchemaOf(resource).attributes) {
      if (Replaces(a)) got.insert(name);
    }
    EXPECT_EQ(got, names) << resource;
  }
}

// Covers three kinds of caller input apart from a real client's: none, which is accepted, and a
// value of another type, which is refused.
TEST(NetworkResources, ConfigureTakesOnlyTheProvidersClient) {
  for (const auto& [name, make] : AllResources()) {
    SCOPED_TRACE(name);
    auto r = make();
    tf::resource::ConfigureResponse none;
    // Empty provider data is no error, so a resource can go through Configure before a client
    // exists.
    r->Configure(base::Context::Background(), {}, none);
    EXPECT_FALSE(none.diagnostics.HasError());
    tf::resource::ConfigureResponse other;
    // std::any keeps the exact type of its value, so an int is found not to be the client.
    r->Configure(base::Context::Background(), {.provider_data = std::any(42)}, other);
    ASSERT_TRUE(other.diagnostics.HasError());
    EXPECT_EQ(other.diagnostics[0].summary, "Internal");
    // Only the start of the text is compared, because the name of the type found follows it.
    EXPECT_TRUE(other.diagnostics[0].detail.starts_with("unexpected provider data type ")) << other.diagnostics[0].detail;
  }
}

// Runs each import form against each resource of the first map. The same "vpc-1" is taken for
// subnets, gateways and the rest, so import does not tie the identifier's prefix to the resource's
// type.
TEST(NetworkResources, ImportTakesTheProjectAndTheIdentifier) {
  struct Case {
    std::string id;
    std::string default_project;
    std::string project;  // "" when refused
    std::string object;
  };
  // A project in the identifier wins over the default one, and the default fills in when the
  // identifier has no slash. Without either the import is refused, and "a/b/c" is refused although
  // a default project is there.
  const std::vector<Case> cases = {
      {"p-two/vpc-1", "", "p-two", "vpc-1"},
      {"vpc-1", "p-one", "p-one", "vpc-1"},
      {"p-two/vpc-1", "p-one", "p-two", "vpc-1"},
      {"vpc-1", "", "", ""},
      {"a/b/c", "p-one", "", ""},
  };
  for (const auto& [name, make] : NetworkResources()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(name + " " + c.id);
      // A new resource for each case, so the client and default project of the case before cannot
      // carry over.
      auto r = make();
      // The case's default project reaches the import through this client, which is why the
      // resource is configured before ImportState is called.
      auto client = common::testing::NewTestClient("http://127.0.0.1:1",
                                                   {.project = c.default_project, .retry_max = std::nullopt});
      ASSERT_TRUE(client);
      auto inner = *client;
      tf::resource::ConfigureResponse configured;
      r->Configure(base::Context::Background(), {.provider_data = inner},
                   configured);
      ASSERT_FALSE(configured.diagnostics.HasError());
      // Held in a local because the state below is given its address.
      tf::schema::Schema schema = NetworkSchemaOf(name);
      tf::resource::ImportStateResponse resp{tf::tfsdk::State(&schema, Value::Null(schema.GetType())), nullptr, {}};
      // The cast to a reference throws std::bad_cast if a resource of this map does not offer
      // import, so that cannot pass unnoticed.
      dynamic_cast<tf::resource::ResourceWithImportState&>(*r).ImportState(base::Context::Background(), {c.id}, resp);
      if (c.project.empty()) {
        // Stops the test if nothing was reported, so the summary below is read from an existing
        // diagnostic.
        ASSERT_TRUE(resp.diagnostics.HasError());
        EXPECT_EQ(resp.diagnostics[0].summary, "Import");
        continue;
      }
      ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
      tf::types::StringValue project, id;
      // Both attributes are read back from the state, which started as null, so the values come
      // from the import.
      resp.state.GetAttribute(tf::tftypes::AttributePath().WithAttributeName("project_id"), project);
      resp.state.GetAttribute(tf::tftypes::AttributePath().WithAttributeName("id"), id);
      EXPECT_EQ(project.ValueString(), c.project);
      EXPECT_EQ(id.ValueString(), c.object);
    }
  }
}

// The resources without an update call refuse one with their own text and
// leave the state as it was.
TEST(NetworkResources, UpdatesThatNoCallCouldSendAreRefused) {
  // Type names with the full text expected of each, since the message names the resource.
  const std::map<std::string, std::string> refusing = {
      {"flow_log", "velmora_flow_log has no in-place updates; all changes force replacement"},
      {"client_vpn_target_network",
       "velmora_client_vpn_target_network has no in-place updates; all changes force replacement"},
  };
  for (const auto& [name, detail] : refusing) {
    SCOPED_TRACE(name);
    tf::schema::Schema schema = NetworkSchemaOf(name);
    // One null object serves as configuration, plan and state, so the refusal cannot rest on a
    // difference between them.
    const Value prior = Value::Null(schema.GetType());
    tf::resource::UpdateRequest req{tf::tfsdk::Config(&schema, prior), tf::tfsdk::Plan(&schema, prior),
                                    tf::tfsdk::State(&schema, prior), nullptr};
    tf::resource::UpdateResponse resp{tf::tfsdk::State(&schema, prior), nullptr, {}};
    // The resource is not configured first: the refusal has to come without a client.
    FactoryOf(name)()->Update(base::Context::Background(), req, resp);
    ASSERT_TRUE(resp.diagnostics.HasError());
    EXPECT_EQ(resp.diagnostics[0].summary, "Internal");
    EXPECT_EQ(resp.diagnostics[0].detail, detail);
  }
}

// The pool takes its identifier as it is; a target network exactly three
// parts as given, with no default project; the client VPN children the
// endpoint and their own identifier, after the project or the default one.
TEST(NetworkResources, ImportFormsOfTheOtherResources) {
  struct Case {
    std::string resource;
    std::string id;
    std::string default_project;
    // Attribute names with the values they must have; string attributes not named here must stay
    // null.
    std::map<std::string, std::string> want;  // empty when refused
    std::string summary = "";                 // of the refusal
  };
  const std::string tn = "client_vpn_target_network";
  const std::string rule = "client_vpn_authorization_rule";
  // The pool keeps " a/b " with its blanks and slash. The target network is split at the slashes
  // into exactly three parts, untrimmed: "p-a//x" gives an empty endpoint, while two parts, or
  // four because of a trailing slash, are refused even where a default project exists. For the
  // rule and the route two parts take the default project, and without one, or with a single part,
  // the import is refused.
  const std::vector<Case> cases = {
      {"admin_meta_fip_pool", "metafip-1", "", {{"id", "metafip-1"}}},
      {"admin_meta_fip_pool", " a/b ", "p-one", {{"id", " a/b "}}},
      {tn, "p-a/cvpn-1/cvpnas-1", "", {{"project_id", "p-a"}, {"client_vpn_endpoint_id", "cvpn-1"}, {"id", "cvpnas-1"}}},
      {tn, " p-a/cvpn-1/ cvpnas-1", "", {{"project_id", " p-a"}, {"client_vpn_endpoint_id", "cvpn-1"},
                                         {"id", " cvpnas-1"}}},
      {tn, "p-a//x", "", {{"project_id", "p-a"}, {"client_vpn_endpoint_id", ""}, {"id", "x"}}},
      {tn, "cvpn-1/cvpnas-1", "p-one", {}, "Import client VPN target network"},
      {tn, "p-a/cvpn-1/cvpnas-1/", "", {}, "Import client VPN target network"},
      {rule, "p-a/cvpn-1/cvpnau-1", "", {{"project_id", "p-a"}, {"client_vpn_endpoint_id", "cvpn-1"},
                                         {"id", "cvpnau-1"}}},
      {rule, "cvpn-1/cvpnau-1", "p-one", {{"project_id", "p-one"}, {"client_vpn_endpoint_id", "cvpn-1"},
                                          {"id", "cvpnau-1"}}},
      {rule, "cvpn-1/cvpnau-1", "", {}, "Import"},
      {"client_vpn_route", "cvpn-1/cvpnrt-1", "p-one", {{"project_id", "p-one"}, {"client_vpn_endpoint_id", "cvpn-1"},
                                                        {"id", "cvpnrt-1"}}},
      {"client_vpn_route", "cvpnrt-1", "p-one", {}, "Import"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resource + " '" + c.id + "'");
    auto r = FactoryOf(c.resource)();
    // The default project is set even for resources that must not use it, so a case shows whether
    // the import takes it up.
    auto client = common::testing::NewTestClient("http://127.0.0.1:1",
                                                 {.project = c.default_project, .retry_max = std::nullopt});
    ASSERT_TRUE(client);
    auto inner = *client;
    tf::resource::ConfigureResponse configured;
    r->Configure(base::Context::Background(), {.provider_data = inner}, configured);
    ASSERT_FALSE(configured.diagnostics.HasError());
    tf::schema::Schema schema = NetworkSchemaOf(c.resource);
    // Starts from a null state, so a value that is set afterwards came from the import.
    tf::resource::ImportStateResponse resp{tf::tfsdk::State(&schema, Value::Null(schema.GetType())), nullptr, {}};
    dynamic_cast<tf::resource::ResourceWithImportState&>(*r).ImportState(base::Context::Background(), {c.id}, resp);
    // An empty map marks a refusal; no accepted case has one, as each names at least "id".
    if (c.want.empty()) {
      ASSERT_TRUE(resp.diagnostics.HasError());
      EXPECT_EQ(resp.diagnostics[0].summary, c.summary);
      // The target network has its own message, which lists the three parts it wants; for the
      // other resources the summary alone is compared.
      if (c.resource == tn) {
        EXPECT_EQ(resp.diagnostics[0].detail, "import id must be <projectId>/<clientVpnEndpointId>/<associationId>");
      }
      // A refused import must not leave a partly filled state behind, such as a project without
      // its object.
      EXPECT_TRUE(resp.state.Raw().IsNull());
      continue;
    }
    ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
    // Goes through the whole schema and not just the expected names, so a value written to an
    // unexpected string attribute is found too.
    for (const auto& [name, a] : schema.attributes) {
      tf::types::StringValue got;
      // `got` can hold string attributes only, so other kinds are passed over before the read.
      if (a.kind != tf::schema::AttributeKind::kString) continue;
      resp.state.GetAttribute(tf::tftypes::AttributePath().WithAttributeName(name), got);
      auto want = c.want.find(name);
      if (want == c.want.end()) {
        EXPECT_TRUE(got.IsNull()) << name;
      } else {
        // Compared as a known value and not by its text, so the empty endpoint of "p-a//x" has to
        // be a known "" and not null.
        EXPECT_EQ(got, tf::types::StringValue::Known(want->second)) << name;
      }
    }
  }
}

}  // namespace
}  // namespace network
