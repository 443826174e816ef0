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

// For each deprecated attribute of the type `object` makes, configured
// alone: "<type>.<attribute>", and the warnings `validate` (the server's
// call for the type, given the type name and the configuration) answers,
// against the one wanted.
template <class Metadata, class Schema, class Object, class Validate>
void CheckEach(Object& object, Validate validate, std::vector<std::string>& checked) {
  const base::Context ctx = base::Context::Background();
  Metadata meta;
  object.Metadata(ctx, {"velmora"}, meta);
  Schema s;
  object.Schema(ctx, {}, s);
  for (const auto& [name, a] : s.schema.attributes) {
    if (a.options.deprecation_message.empty()) continue;
    tfplugin6::DynamicValue config;
    tf::server::EncodeDynamicValue(OnlyConfigured(s.schema, name), s.schema.GetType(), &config);
    EXPECT_EQ(Warnings(validate(meta.type_name, config)),
              std::vector<std::string>{name + ": Attribute Deprecated: " + a.options.deprecation_message})
        << meta.type_name;
    checked.push_back(meta.type_name + "." + name);
  }
}

// A resource or data source that warned itself as well (with its own text,
// or about the attribute as a whole block) would show a second warning.
TEST(Deprecation, EachDeprecatedAttributeWarnsOnceAtItself) {
  tf::log::Logger logger(tf::log::Level::kOff, [](std::string_view) {});
  tf::server::ProviderServer server(New(kVersion), &logger);
  const base::Context ctx = base::Context::Background();
  auto p = New(kVersion)();
  std::vector<std::string> checked;
  for (const auto& make : p->Resources(ctx)) {
    CheckEach<tf::resource::MetadataResponse, tf::resource::SchemaResponse>(
        *make(),
        [&](const std::string& type_name, const tfplugin6::DynamicValue& config) {
          tfplugin6::ValidateResourceConfig::Request req;
          req.set_type_name(type_name);
          req.mutable_client_capabilities()->set_write_only_attributes_allowed(true);
          *req.mutable_config() = config;
          tfplugin6::ValidateResourceConfig::Response resp;
          EXPECT_TRUE(server.ValidateResourceConfig(nullptr, &req, &resp).ok());
          return resp.diagnostics();
        },
        checked);
  }
  for (const auto& make : p->DataSources(ctx)) {
    CheckEach<tf::datasource::MetadataResponse, tf::datasource::SchemaResponse>(
        *make(),
        [&](const std::string& type_name, const tfplugin6::DynamicValue& config) {
          tfplugin6::ValidateDataResourceConfig::Request req;
          req.set_type_name(type_name);
          *req.mutable_config() = config;
          tfplugin6::ValidateDataResourceConfig::Response resp;
          EXPECT_TRUE(server.ValidateDataResourceConfig(nullptr, &req, &resp).ok());
          return resp.diagnostics();
        },
        checked);
  }
  EXPECT_THAT(checked, ::testing::IsSupersetOf({"velmora_compute_image.deregister_delete_snapshots",
                                                "velmora_nat_gateway.floating_ipid"}));
}

}  // namespace
}  // namespace provider
