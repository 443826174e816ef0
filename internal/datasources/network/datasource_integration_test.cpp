// The network data sources against the fake platform over loopback HTTP:
// what a found record becomes, how a carve-out is chosen, and what a missing
// object or an unconfigured client gives.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "codegen/generated/data_source_network_fip_pool_datasource.h"
#include "codegen/generated/data_source_network_floating_ip_datasource.h"
#include "codegen/generated/data_source_network_nat_gateway_datasource.h"
#include "codegen/generated/data_source_network_security_group_datasource.h"
#include "codegen/generated/data_source_network_subnet_datasource.h"
#include "codegen/generated/data_source_network_vpc_datasource.h"
#include "internal/datasources/network/fip_pool.h"
#include "internal/velmoraclient/client.h"
#include "tests/fakeapi/fake_platform.h"

namespace network {
namespace {

namespace datasource = tf::datasource;
using fakeapi::Json;
using tf::tftypes::Value;

// Each test gets its own fake platform and client, so records and request counts start afresh.
// Read does the work of the framework: schema, optional configure, then read, with the response
// returned for checking.
class NetworkDataSources : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // server that did not start or a client that was not built.
    ASSERT_TRUE(fake_.Start());
    auto built = velmoraclient::NewWithOptions(fake_.BaseURL(), "tok", "0.0.1", velmoraclient::DefaultClientOptions());
    ASSERT_TRUE(built) << built.error().Text();
    // The client is moved into shared ownership because the same pointer is later passed to data
    // sources as provider data.
    client_ = std::make_shared<velmoraclient::Client>(std::move(*built));
    // Records are stored under p-1, so a lookup that wrongly fell back to this project would ask
    // for another path and miss its record.
    client_->DefaultProject = "p-default";  // never used by these lookups
  }

  // Reads `ds` with the given inputs, every other attribute null; without
  // `configure` the data source keeps no client.
  datasource::ReadResponse Read(datasource::DataSource& ds, const std::map<std::string, std::string>& inputs,
                                bool configure = true) {
    const base::Context ctx = base::Context::Background();
    // The schema has to be filled first: the attribute loop, the config and the state below are
    // all built from it.
    ds.Schema(ctx, {}, schema_);
    EXPECT_TRUE(schema_.schema.Validate());
    // When this is skipped, Configure is not called at all, which leaves the data source as its
    // factory made it.
    if (configure) {
      datasource::ConfigureResponse configured;
      ds.Configure(ctx, {.provider_data = client_}, configured);
      EXPECT_FALSE(configured.diagnostics.HasError());
    }
    std::map<std::string, Value> attrs;
    // The loop runs over the schema and not over the inputs, so the object has a value for each
    // attribute. A misspelt input name is therefore dropped silently instead of failing here.
    for (const auto& [name, a] : schema_.schema.attributes) {
      auto it = inputs.find(name);
      // Inputs are passed as strings only; an absent one becomes a null of the attribute's own
      // type, so that the object matches the schema's type.
      attrs.emplace(name, it == inputs.end() ? Value::Null(a.GetType()) : Value::String(it->second));
    }
    const auto config = Value::Object(schema_.schema.GetType(), attrs);
    // The state starts as a copy of the configuration. Checks on id or project_id would thus hold
    // even if nothing were written; attributes that were not inputs show that the read filled the
    // state. The schema is passed by address, which is why it is a fixture member and not a local.
    datasource::ReadResponse resp{.state = tf::tfsdk::State(&schema_.schema, config)};
    ds.Read(ctx, {.config = tf::tfsdk::Config(&schema_.schema, config)}, resp);
    return resp;
  }

  // Stores one carve-out of p-1. Apart from id and region the records are identical, so only these
  // two can influence the choice. The half second in createdAt lets a test see that fractions are
  // dropped.
  void Pool(const std::string& id, const std::string& region) {
    fake_.Put("/v1/projects/p-1/network/fip-pools/" + id,
              {{"cidr", "203.0.113.0/28"}, {"createdAt", "2026-03-01T10:00:00.5Z"}, {"id", id},
               {"metaPoolId", "mfp-1"}, {"projectId", "p-1"}, {"region", region}, {"state", "active"}});
  }

  // Declared before client_ and so destroyed after it: the server outlives the fixture's hold on
  // the client.
  fakeapi::FakePlatform fake_;
  std::shared_ptr<velmoraclient::Client> client_;
  datasource::SchemaResponse schema_;
};

// Walks one record of each by-id data source through a full read, looking mainly at what is easily
// lost: time offsets, false, zero, and the difference between empty and null.
TEST_F(NetworkDataSources, RecordsBecomeStateWithTheirTimesAndNulls) {
  fake_.Put("/v1/projects/p-1/network/vpcs/vpc-1",
            {{"cidrBlock", "10.0.0.0/16"}, {"createdAt", "2026-03-01T10:00:00.123456+02:00"}, {"createdBy", "user:a"},
             {"displayName", "Core"}, {"dnsHostnames", true}, {"dnsResolution", false}, {"id", "vpc-1"},
             {"internetGateway", true}, {"name", "core"}, {"projectId", "p-1"}, {"region", "region-1"},
             {"state", "available"}, {"tags", Json::object()}, {"updatedAt", "2026-03-01T08:00:00Z"}});
  auto vpc = Read(*data_source_network_vpc::NewDataSource(), {{"id", "vpc-1"}, {"project_id", "p-1"}});
  ASSERT_FALSE(vpc.diagnostics.HasError()) << vpc.diagnostics[0].detail;
  const Value& v = vpc.state.Raw();
  // The fraction .123456 is dropped while the offset +02:00 stays; the time is not converted to
  // UTC.
  EXPECT_EQ(v.Attribute("created_at"), Value::String("2026-03-01T10:00:00+02:00"));
  EXPECT_EQ(v.Attribute("updated_at"), Value::String("2026-03-01T08:00:00Z"));
  // A false in the answer has to arrive as a known false and not as null.
  EXPECT_EQ(v.Attribute("dns_resolution"), Value::Bool(false));
  // The record above has neither a description nor a transit IP, and absent fields become null.
  EXPECT_TRUE(v.Attribute("description").IsNull());
  EXPECT_TRUE(v.Attribute("transit_ip").IsNull());
  EXPECT_TRUE(v.Attribute("tags").IsKnown() && v.Attribute("tags").MapElements().empty());  // empty, not null

  // A subnet without availableIPs, then with 0.
  Json subnet = {{"availabilityZone", "region-1a"}, {"cidrBlock", "10.0.1.0/24"}, {"createdAt", "2026-03-01T10:00:00Z"},
                 {"createdBy", "user:a"},          {"displayName", "A"},          {"id", "subnet-1"},
                 {"name", "a"},                    {"projectId", "p-1"},          {"region", "region-1"},
                 {"routeTableId", "rtb-1"},        {"state", "available"},        {"type", "private"},
                 {"updatedAt", "2026-03-01T10:00:00Z"}, {"vpcId", "vpc-1"}};
  fake_.Put("/v1/projects/p-1/network/subnets/subnet-1", subnet);
  auto sub = Read(*data_source_network_subnet::NewDataSource(), {{"id", "subnet-1"}, {"project_id", "p-1"}});
  ASSERT_FALSE(sub.diagnostics.HasError()) << sub.diagnostics[0].detail;
  EXPECT_TRUE(sub.state.Raw().Attribute("available_ips").IsNull());
  // The subnet record has no tags at all, which gives null, whereas the VPC's empty tags object
  // gave an empty map.
  EXPECT_TRUE(sub.state.Raw().Attribute("tags").IsNull());
  EXPECT_EQ(sub.state.Raw().Attribute("type"), Value::String("private"));
  // Zero is a real count: only the absent field may read as null, so 0 must come back as the
  // number 0.
  subnet["availableIPs"] = 0;
  // Storing under the same path replaces the record, and the next read uses a new data source, so
  // nothing from the first answer can carry over.
  fake_.Put("/v1/projects/p-1/network/subnets/subnet-1", subnet);
  sub = Read(*data_source_network_subnet::NewDataSource(), {{"id", "subnet-1"}, {"project_id", "p-1"}});
  EXPECT_EQ(sub.state.Raw().Attribute("available_ips"), Value::Number(tf::tftypes::Number::FromInt64(0)));

  // The ingress rule has nothing but an id, so the check for no errors below also covers a
  // sparsely filled nested record.
  fake_.Put("/v1/projects/p-1/network/security-groups/sg-1",
            {{"createdAt", "2026-03-01T10:00:00Z"}, {"createdBy", "user:a"}, {"defaultEgressAllow", true},
             {"displayName", "Web"}, {"id", "sg-1"}, {"name", "web"}, {"projectId", "p-1"}, {"region", "region-1"},
             {"state", "available"}, {"updatedAt", "2026-03-01T10:00:00Z"},
             {"ingressRules", Json::array({{{"id", "sgr-1"}}})}});
  auto sg = Read(*data_source_network_security_group::NewDataSource(), {{"id", "sg-1"}, {"project_id", "p-1"}});
  ASSERT_FALSE(sg.diagnostics.HasError()) << sg.diagnostics[0].detail;
  EXPECT_EQ(sg.state.Raw().Attribute("default_egress_allow"), Value::Bool(true));

  // A floating IP whose answer names no project keeps the configured one;
  // its created_by is null when the answer has none.
  fake_.Put("/v1/projects/p-1/network/floating-ips/fip-1",
            {{"address", "203.0.113.5"}, {"createdAt", "2026-03-01T10:00:00Z"}, {"id", "fip-1"},
             {"region", "region-1"}, {"state", "allocated"}, {"updatedAt", "2026-03-01T10:00:00Z"},
             {"associatedNATGWId", "natgw-1"}});
  auto fip = Read(*data_source_network_floating_ip::NewDataSource(), {{"id", "fip-1"}, {"project_id", "p-1"}});
  ASSERT_FALSE(fip.diagnostics.HasError()) << fip.diagnostics[0].detail;
  // The project can only come from the configuration here, since the stored record has no
  // projectId.
  EXPECT_EQ(fip.state.Raw().Attribute("project_id"), Value::String("p-1"));
  EXPECT_TRUE(fip.state.Raw().Attribute("created_by").IsNull());
  EXPECT_TRUE(fip.state.Raw().Attribute("associated_nic_id").IsNull());
  // The API spells this key associatedNATGWId; the check ties it to the attribute
  // associated_nat_gw_id.
  EXPECT_EQ(fip.state.Raw().Attribute("associated_nat_gw_id"), Value::String("natgw-1"));

  fake_.Put("/v1/projects/p-1/network/nat-gateways/natgw-1",
            {{"availabilityZone", "region-1a"}, {"createdAt", "2026-03-01T10:00:00Z"}, {"floatingIPId", "fip-1"},
             {"id", "natgw-1"}, {"projectId", "p-1"}, {"region", "region-1"}, {"state", "available"},
             {"subnetId", "subnet-1"}, {"updatedAt", "2026-03-01T10:00:00Z"}, {"vpcId", "vpc-1"}});
  auto nat = Read(*data_source_network_nat_gateway::NewDataSource(), {{"id", "natgw-1"}, {"project_id", "p-1"}});
  ASSERT_FALSE(nat.diagnostics.HasError()) << nat.diagnostics[0].detail;
  EXPECT_EQ(nat.state.Raw().Attribute("floating_ip_id"), Value::String("fip-1"));
  EXPECT_TRUE(nat.state.Raw().Attribute("nic_id").IsNull());
  EXPECT_TRUE(nat.state.Raw().Attribute("created_by").IsNull());
}

// Covers three ways to fail: an object that does not exist, a refused request and a data source
// without a client. The order matters to the request count at the end.
TEST_F(NetworkDataSources, MissingObjectsAndFailuresAreErrorsWithTheirSummaries) {
  struct Case {
    std::unique_ptr<datasource::DataSource> ds;
    // Serves both as the expected summary and as the trace label that tells which row failed.
    const char* summary;
  };
  Case cases[] = {
      {data_source_network_vpc::NewDataSource(), "Read VPC"},
      {data_source_network_subnet::NewDataSource(), "Read subnet"},
      {data_source_network_security_group::NewDataSource(), "Read security group"},
      {data_source_network_floating_ip::NewDataSource(), "Read floating IP"},
      {data_source_network_nat_gateway::NewDataSource(), "Read NAT gateway"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.summary);
    // Nothing has been stored in this test, so each of the five lookups is answered with a 404.
    auto got = Read(*c.ds, {{"id", "x-missing"}, {"project_id", "p-1"}});
    ASSERT_TRUE(got.diagnostics.HasError());
    EXPECT_EQ(got.diagnostics[0].summary, c.summary);
    // Only the start is compared: the status followed by the opening brace of a JSON body, whose
    // exact text is the fake platform's matter.
    EXPECT_TRUE(got.diagnostics[0].detail.starts_with("http 404: {")) << got.diagnostics[0].detail;
  }
  // The fault matches by path prefix and answers with plain text padded by whitespace. The detail
  // expected below is trimmed: "  not yours \n" becomes "not yours".
  fake_.AddFault({.method = "GET", .path_prefix = "/v1/projects/p-1/network/fip-pools", .status = 403,
                  .body = "  not yours \n", .content_type = "text/plain"});
  auto failed = Read(*data_source_network_fip_pool::NewDataSource(), {{"project_id", "p-1"}});
  ASSERT_TRUE(failed.diagnostics.HasError());
  EXPECT_EQ(failed.diagnostics[0].summary, "Read FIP pool");
  EXPECT_EQ(failed.diagnostics[0].detail, "http 403: not yours");

  auto unconfigured = Read(*data_source_network_vpc::NewDataSource(), {{"id", "vpc-1"}, {"project_id", "p-1"}}, false);
  EXPECT_TRUE(unconfigured.diagnostics.HasError());
  // Five lookups answered 404 and one list read answered 403 make six. The count also shows that
  // neither status was retried and that the unconfigured read sent nothing.
  EXPECT_EQ(fake_.Requests().size(), 6u) << "no call without a client";
}

// The carve-outs pile up in the fake platform as the test proceeds: none, one, two in different
// regions, then two in the same region. Each stage relies on those before it, so the blocks cannot
// be reordered.
TEST_F(NetworkDataSources, ACarveOutIsChosenByRegionOrAlone) {
  auto pick = [&](const std::string& region) {
    std::map<std::string, std::string> inputs{{"project_id", "p-1"}};
    // An empty region is left out of the inputs, so the attribute is null in the configuration and
    // not an empty string.
    if (!region.empty()) inputs["region"] = region;
    return Read(*data_source_network_fip_pool::NewDataSource(), inputs);
  };
  auto none = pick("");
  ASSERT_TRUE(none.diagnostics.HasError());
  EXPECT_EQ(none.diagnostics[0].summary, "FIP pool not found");
  EXPECT_EQ(none.diagnostics[0].detail, "project \"p-1\" has no FIP carve-out");

  Pool("pfip-1", "region-1");
  // With a single carve-out no region is needed, and the state's region is taken from the record
  // found.
  auto alone = pick("");
  ASSERT_FALSE(alone.diagnostics.HasError()) << alone.diagnostics[0].detail;
  EXPECT_EQ(alone.state.Raw().Attribute("id"), Value::String("pfip-1"));
  EXPECT_EQ(alone.state.Raw().Attribute("region"), Value::String("region-1"));
  // The stored time ends in 00.5Z; the fraction is cut off here too.
  EXPECT_EQ(alone.state.Raw().Attribute("created_at"), Value::String("2026-03-01T10:00:00Z"));

  Pool("pfip-2", "region-2");
  struct Case {
    const char* region;
    const char* summary;  // "" for a carve-out chosen
    const char* want;     // its id, or the detail
  };
  // Run while pfip-1 is in region-1 and pfip-2 in region-2. Without a region both match; region-2
  // leaves one; Region-2 matches none, because the comparison is case-sensitive; region-9 does not
  // occur.
  const Case cases[] = {
      {"", "Ambiguous FIP pool", "project \"p-1\" has carve-outs in multiple regions; set `region` to disambiguate"},
      {"region-2", "", "pfip-2"},
      {"Region-2", "FIP pool not found", "project \"p-1\" has no FIP carve-out in region \"Region-2\""},
      {"region-9", "FIP pool not found", "project \"p-1\" has no FIP carve-out in region \"region-9\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.region);
    auto got = pick(c.region);
    // An empty summary marks a row that must succeed, and want is then the id to find.
    if (*c.summary == 0) {
      ASSERT_FALSE(got.diagnostics.HasError()) << got.diagnostics[0].detail;
      EXPECT_EQ(got.state.Raw().Attribute("id"), Value::String(c.want));
      // The remaining checks read the first diagnostic, which a successful read need not have.
      continue;
    }
    ASSERT_TRUE(got.diagnostics.HasError());
    EXPECT_EQ(got.diagnostics[0].summary, c.summary);
    EXPECT_EQ(got.diagnostics[0].detail, c.want);
  }
  // Two carve-outs in one region: still ambiguous with the region given.
  Pool("pfip-3", "region-2");
  // Now pfip-2 and pfip-3 both match region-2, so naming the region no longer narrows the list to
  // one.
  auto twice = pick("region-2");
  ASSERT_TRUE(twice.diagnostics.HasError());
  EXPECT_EQ(twice.diagnostics[0].summary, "Ambiguous FIP pool");
}

}  // namespace
}  // namespace network
