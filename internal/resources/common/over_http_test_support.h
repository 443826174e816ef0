// What the areas' tests against the fake platform over loopback HTTP share:
// a fixture that starts the fake and hands resources the provider's Client,
// drives Create / Update / Delete with plans built from attribute values,
// and reads what the fake holds and was sent. Header only, for tests; the
// libraries leave it out.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_OVER_HTTP_TEST_SUPPORT_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_OVER_HTTP_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/resource/resource.h"
#include "framework/tfsdk/data.h"
#include "internal/velmoraclient/client.h"
#include "tests/fakeapi/fake_platform.h"

namespace common::testing {

using tf::tftypes::Value;

inline Value S(std::string s) { return Value::String(std::move(s)); }

// An object of `type` with `set` as given and the rest null.
inline Value ObjectOf(const tf::tftypes::Type& type, const std::map<std::string, Value>& set) {
  std::map<std::string, Value> attributes;
  for (const auto& [name, t] : type.AttributeTypes()) {
    auto it = set.find(name);
    attributes.emplace(name, it != set.end() ? it->second : Value::Null(t));
  }
  return Value::Object(type, std::move(attributes));
}

// The planned value of a create: `set` as given, other computed attributes
// unknown, the rest null.
inline Value Planned(const tf::schema::Schema& s, const std::map<std::string, Value>& set) {
  std::map<std::string, Value> attributes;
  for (const auto& [name, a] : s.attributes) {
    if (auto it = set.find(name); it != set.end()) {
      attributes.emplace(name, it->second);
    } else {
      attributes.emplace(name, a.IsComputed() ? Value::Unknown(a.GetType()) : Value::Null(a.GetType()));
    }
  }
  return Value::Object(s.GetType(), std::move(attributes));
}

// `prior` with the attributes of `set` replaced: the plan of an update.
inline Value Changed(const tf::schema::Schema& s, const Value& prior, const std::map<std::string, Value>& set) {
  std::map<std::string, Value> attributes;
  for (const auto& [name, a] : s.attributes) {
    auto it = set.find(name);
    attributes.emplace(name, it != set.end() ? it->second : prior.Attribute(name));
  }
  return Value::Object(s.GetType(), std::move(attributes));
}

class ResourcesOverHTTP : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fake_.Start());
    auto client = velmoraclient::NewWithOptions(fake_.BaseURL(), "tok", "0.0.1", velmoraclient::DefaultClientOptions());
    ASSERT_TRUE(client) << client.error().Text();
    client_ = std::make_shared<velmoraclient::Client>(std::move(*client));
    client_->DefaultProject = "p-1";
  }

  struct Configured {
    std::unique_ptr<tf::resource::Resource> r;
    tf::schema::Schema schema;
  };
  Configured Make(std::unique_ptr<tf::resource::Resource> r) {
    tf::resource::SchemaResponse schema;
    r->Schema(ctx_, {}, schema);
    tf::resource::ConfigureResponse configured;
    r->Configure(ctx_, {.provider_data = client_}, configured);
    EXPECT_FALSE(configured.diagnostics.HasError());
    return {std::move(r), std::move(schema.schema)};
  }

  tf::resource::CreateResponse Create(Configured& c, const Value& planned) {
    const auto null = Value::Null(c.schema.GetType());
    tf::tfsdk::Plan p(&c.schema, planned);
    tf::resource::CreateResponse resp{.state = tf::tfsdk::State(&c.schema, null)};
    c.r->Create(ctx_, {.config = tf::tfsdk::Config(&c.schema, planned), .plan = p}, resp);
    return resp;
  }

  tf::resource::UpdateResponse Update(Configured& c, const tf::tfsdk::State& prior, const Value& planned) {
    tf::resource::UpdateResponse resp{.state = prior};
    c.r->Update(ctx_,
                {.config = tf::tfsdk::Config(&c.schema, planned), .plan = tf::tfsdk::Plan(&c.schema, planned),
                 .state = prior},
                resp);
    return resp;
  }

  void Destroy(Configured& c, const tf::tfsdk::State& state) {
    tf::resource::DeleteResponse resp{.state = state};
    c.r->Delete(ctx_, {.state = state}, resp);
    ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  }

  // The ids (names, for objects without one) of the objects directly in
  // `collection` that are not in a deleted state.
  std::set<std::string> Live(const std::string& collection) const {
    std::set<std::string> out;
    for (const nlohmann::json& o : fake_.List(collection)) {
      const std::string state = o.value("state", o.value("status", ""));
      if (state != "deleted" && state != "deleting") out.insert(o.value("id", o.value("name", "")));
    }
    return out;
  }

  // The Idempotency-Keys of the `method` requests to exactly `path`.
  std::vector<std::string> Keys(std::string_view method, const std::string& path) const {
    std::vector<std::string> keys;
    for (const auto& r : fake_.Requests()) {
      if (r.method == method && r.path == path) keys.push_back(r.Header("Idempotency-Key"));
    }
    return keys;
  }

  base::Context ctx_ = base::Context::Background();
  fakeapi::FakePlatform fake_;
  std::shared_ptr<velmoraclient::Client> client_;
};

}  // namespace common::testing

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_OVER_HTTP_TEST_SUPPORT_H_
