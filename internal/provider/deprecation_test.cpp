// The provider's deprecated attributes under the server's validation: each
// one configured draws one warning, the framework's, at itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/log/logger.h"
#include "framework/server/convert.h"
#include "framework/server/provider_server.h"
#include "internal/provider/provider.h"

namespace provider {
namespace {

using tf::tftypes::Value;

// `name` unknown (configured, whatever its type) and every other attribute null.
Value OnlyConfigured(const tf::schema::Schema& s, const std::string& name) {
  std::map<std::string, Value> attrs;
  for (const auto& [n, a] : s.attributes) attrs.emplace(n, n == name ? Value::Unknown(a.GetType()) : Value::Null(a.GetType()));
  return Value::Object(s.GetType(), std::move(attrs));
}

// Each warning as "<path>: <summary>: <detail>".
std::vector<std::string> Warnings(const google::protobuf::RepeatedPtrField<tfplugin6::Diagnostic>& diags) {
  std::vector<std::string> out;
  for (const auto& d : diags) {
    if (d.severity() != tfplugin6::Diagnostic::WARNING) continue;
    out.push_back(tf::server::PathFromProto(d.attribute()).String() + ": " + d.summary() + ": " + d.detail());
  }
  return out;
}

// A resource or data source that warned itself as well (with its own text,
// or about the attribute as a whole block) would show a second warning.
TEST(Deprecation, EachDeprecatedAttributeWarnsOnceAtItself) {
  tf::log::Logger logger(tf::log::Level::kOff, [](std::string_view) {});
  tf::server::ProviderServer server(New(kVersion), &logger);
  const base::Context ctx = base::Context::Background();
  auto p = New(kVersion)();
  std::vector<std::string> checked;
  auto expect_one = [&](const std::string& type_name, const std::string& name, const std::string& message,
                        const google::protobuf::RepeatedPtrField<tfplugin6::Diagnostic>& diags) {
    EXPECT_EQ(Warnings(diags), std::vector<std::string>{name + ": Attribute Deprecated: " + message}) << type_name;
    checked.push_back(type_name + "." + name);
  };
  for (const auto& make : p->Resources(ctx)) {
    auto r = make();
    tf::resource::MetadataResponse meta;
    r->Metadata(ctx, {"velmora"}, meta);
    tf::resource::SchemaResponse s;
    r->Schema(ctx, {}, s);
    for (const auto& [name, a] : s.schema.attributes) {
      if (a.options.deprecation_message.empty()) continue;
      tfplugin6::ValidateResourceConfig::Request req;
      req.set_type_name(meta.type_name);
      req.mutable_client_capabilities()->set_write_only_attributes_allowed(true);
      tf::server::EncodeDynamicValue(OnlyConfigured(s.schema, name), s.schema.GetType(), req.mutable_config());
      tfplugin6::ValidateResourceConfig::Response resp;
      ASSERT_TRUE(server.ValidateResourceConfig(nullptr, &req, &resp).ok());
      expect_one(meta.type_name, name, a.options.deprecation_message, resp.diagnostics());
    }
  }
  for (const auto& make : p->DataSources(ctx)) {
    auto d = make();
    tf::datasource::MetadataResponse meta;
    d->Metadata(ctx, {"velmora"}, meta);
    tf::datasource::SchemaResponse s;
    d->Schema(ctx, {}, s);
    for (const auto& [name, a] : s.schema.attributes) {
      if (a.options.deprecation_message.empty()) continue;
      tfplugin6::ValidateDataResourceConfig::Request req;
      req.set_type_name(meta.type_name);
      tf::server::EncodeDynamicValue(OnlyConfigured(s.schema, name), s.schema.GetType(), req.mutable_config());
      tfplugin6::ValidateDataResourceConfig::Response resp;
      ASSERT_TRUE(server.ValidateDataResourceConfig(nullptr, &req, &resp).ok());
      expect_one(meta.type_name, name, a.options.deprecation_message, resp.diagnostics());
    }
  }
  EXPECT_THAT(checked, ::testing::IsSupersetOf({"velmora_compute_image.deregister_delete_snapshots",
                                                "velmora_nat_gateway.floating_ipid"}));
}

}  // namespace
}  // namespace provider
