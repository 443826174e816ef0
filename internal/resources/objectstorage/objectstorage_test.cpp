/*
 * Checks how values are turned into schemas, request bodies, models, idempotency keys, error texts
 * and import results, with no client and no platform. The tests build plans and API records by
 * hand, call one function on them and compare what comes back. Where a test has a table, one loop
 * runs its rows, so a new case is a new row. A theme in several of them is the difference between
 * null, unknown and empty values, which Terraform treats as three separate things. The tests share
 * no state and can run in any order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codegen/generated/resource_s3_access_key_resource.h"
#include "codegen/generated/resource_s3_bucket_api.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/objectstorage/access_key.h"
#include "internal/resources/objectstorage/bucket.h"

namespace objectstorage {
namespace {

namespace types = tf::types;
using types::StringValue;
using ::testing::HasSubstr;
using ::testing::Not;

// An empty map is a value the user wrote; a null map means nothing was set. Both need the element
// type, which is part of a map's type in Terraform.
types::MapValue EmptyMap() { return types::MapValue::Must(types::StringType(), {}); }
types::MapValue NullMap() { return types::MapValue::Null(types::StringType()); }

TEST(BucketSchema, ProviderOnlyForceDestroyAndMarkdownDescriptions) {
  const tf::schema::Schema s = resource_s3_bucket::S3BucketResourceSchema(base::Context::Background());
  ASSERT_TRUE(s.Validate().has_value());
  // Counts the whole schema, so adding or removing an attribute fails here until the number is
  // changed too.
  EXPECT_EQ(s.attributes.size(), 10u);
  const auto& force = s.attributes.at("force_destroy");
  // Terraform lets a default stand in only for an attribute that is computed, so optional alone
  // would not be enough.
  EXPECT_TRUE(force.IsOptional() && force.IsComputed());
  EXPECT_TRUE(force.options.default_value.has_value());
  for (const char* name : {"name", "project_id", "region", "tags", "force_destroy"}) {
    EXPECT_TRUE(s.attributes.at(name).options.description.empty()) << name;
    EXPECT_FALSE(s.attributes.at(name).options.markdown_description.empty()) << name;
  }
  EXPECT_EQ(s.attributes.at("region").options.plan_modifiers.size(), 2u);
  // "" would be replaced by the platform's region: refused at validation.
  EXPECT_EQ(s.attributes.at("region").options.validators.size(), 1u);
  EXPECT_EQ(s.attributes.at("tags").options.plan_modifiers.size(), 1u);
  EXPECT_TRUE(s.attributes.at("name").IsRequired());
}

TEST(BucketValues, CreateBodySyncAndKeptEmptyTags) {
  s3BucketModel plan;
  plan.Name = StringValue::Known("logs");
  // Unknown means that the platform chooses, so the region is left out of the body; a known ""
  // further down is sent as it is. Tags follow the same rule: an empty map is sent as {}, an
  // unknown one is left out.
  plan.Region = StringValue::Unknown();
  plan.Tags = EmptyMap();
  tf::diag::Diagnostics diags;
  auto body = gen::EncodeJSONBody(resource_s3_bucket::CreateBody(plan, diags));
  ASSERT_TRUE(body);
  EXPECT_EQ(*body, R"({"name":"logs","tags":{}})");
  plan.Region = StringValue::Known("");
  plan.Tags = types::MapValue::Unknown(types::StringType());
  body = gen::EncodeJSONBody(resource_s3_bucket::CreateBody(plan, diags));
  EXPECT_EQ(*body, R"({"name":"logs","region":""})");

  // A record with neither region, tags nor URLs, to see what Sync makes of absent values.
  gen::S3Bucket b;
  b.BucketId = "bkt-1";
  b.Name = "logs";
  b.ProjectId = "p-a";
  b.Status = gen::S3BucketStatus("available");
  s3BucketModel m;
  m.ForceDestroy = types::BoolValue::Known(true);
  // Sync overwrites what the platform knows and leaves force_destroy alone. The absent region
  // becomes "", while the absent URLs become null.
  resource_s3_bucket::Sync(m, b, diags);
  ASSERT_FALSE(diags.HasError());
  EXPECT_EQ(m.Region, StringValue::Known(""));
  EXPECT_TRUE(m.Endpoint.IsNull() && m.PathStyleUrl.IsNull() && m.VirtualHostUrl.IsNull());
  EXPECT_TRUE(m.Tags.IsNull());
  EXPECT_EQ(m.ForceDestroy, types::BoolValue::Known(true));

  struct Case {
    types::MapValue reference;
    types::MapValue want;
  };
  // The record has no tags in any row, so the result depends on what the model held before: empty
  // stays empty, since turning a planned {} into null would be an inconsistent result for
  // Terraform, and unknown has to be settled as null.
  for (const Case& c : std::vector<Case>{{EmptyMap(), EmptyMap()},
                                         {NullMap(), NullMap()},
                                         {types::MapValue::Unknown(types::StringType()), NullMap()}}) {
    s3BucketModel kept = m;
    kept.Tags = c.reference;
    resource_s3_bucket::Sync(kept, b, diags);
    EXPECT_EQ(kept.Tags, c.want);
  }
}

TEST(BucketIdempotency, TheNameThenTheRegionWhenSet) {
  s3BucketModel m;
  m.ProjectId = StringValue::Known("p-a");
  m.Name = StringValue::Known("logs");
  m.Region = StringValue::Unknown();
  // The tags appear in neither part of the key, so two creates that differ only in tags share one.
  m.Tags = types::MapValue::Must(types::StringType(), {{"team", StringValue::Known("ops")}});
  auto key = resource_s3_bucket::CreateKey(m);
  EXPECT_EQ(key.scope, "velmora_s3_bucket/p-a/logs");
  EXPECT_EQ(key.fingerprint, "logs");
  // A region that is set is added to the fingerprint, so the same name in another region gets a
  // different key; the unknown one above added nothing.
  m.Region = StringValue::Known("region-2");
  EXPECT_EQ(resource_s3_bucket::CreateKey(m).fingerprint, "logs|region=region-2");
}

TEST(AccessKeyValues, AFailedCreateNeverShowsABodyThatMayHoldTheSecret) {
  struct Case {
    std::string name;
    int status;
    std::string body;
    bool problem;
    std::string want;
  };
  // A declared problem may show its detail, an undeclared success gets its status and a note in
  // place of the body, and an empty body leaves the bare status.
  const std::vector<Case> cases = {
      {"a problem", 409, R"({"code":"QUOTA","detail":"too many keys"})", true, "too many keys"},
      {"an undeclared success", 200, R"({"accessKeyId":"AK1","secretAccessKey":"wJalrXUtnFEMI"})", false,
       "http 200 (the answer's body is not shown"},
      {"no body", 500, "", false, "http 500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gen::CreateS3AccessKeyResponse answer;
    answer.Body = c.body;
    auto http = std::make_shared<base::http::Response>();
    http->status_code = c.status;
    answer.HTTPResponse = http;
    // The typed problem is left empty, so "too many keys" can only come from the raw body: the
    // record's presence is what allows its detail to be shown.
    if (c.problem) answer.ApplicationproblemJSON409 = gen::Problem{};
    const std::string text = accessKeyCreateFailure(answer);
    EXPECT_THAT(text, HasSubstr(c.want));
    EXPECT_THAT(text, Not(HasSubstr("wJalrXUtnFEMI")));
  }
}

TEST(AccessKeyValues, AListingFindsMissesOrCannotTell) {
  auto key = [](std::string id, std::optional<std::string> name) {
    gen::S3AccessKey k;
    k.AccessKeyId = std::move(id);
    k.DisplayName = std::move(name);
    k.ProjectId = "p-a";
    return k;
  };
  struct Case {
    std::string name;
    std::optional<std::vector<gen::S3AccessKey>> items;
    std::optional<bool> truncated;
    listed want;
    std::string display_name;
  };
  // An unset truncation flag counts as a complete listing, so an absent list means missing. Only a
  // listing marked as truncated makes absence uncertain.
  const std::vector<Case> cases = {
      {"listed with a name", std::vector{key("AK0", "x"), key("AK1", "ci")}, false, listed::kFound, "ci"},
      {"listed without a name keeps it", std::vector{key("AK1", std::nullopt)}, std::nullopt, listed::kFound, "old"},
      {"a complete listing without it", std::vector{key("AK0", "x")}, false, listed::kMissing, "old"},
      {"no items at all", std::nullopt, std::nullopt, listed::kMissing, "old"},
      {"a truncated listing without it", std::vector{key("AK0", "x")}, true, listed::kUnsure, "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row looks for "AK1" in a model named "old". The name changes only if the key is found
    // and its entry has a name, so "old" must survive in the other rows.
    s3AccessKeyModel m;
    m.AccessKeyId = StringValue::Known("AK1");
    m.DisplayName = StringValue::Known("old");
    gen::S3AccessKeyList list;
    if (c.items) list.Items = gen::List<gen::S3AccessKey>(*c.items);
    list.IsTruncated = c.truncated;
    EXPECT_EQ(findAccessKey(m, list), c.want);
    EXPECT_EQ(m.DisplayName, StringValue::Known(c.display_name));
  }
}

TEST(AccessKeyImport, AProjectAndAKeyOrTheKeyAloneInTheProvidersProject) {
  struct Case {
    std::string id;
    std::string default_project;
    std::optional<std::pair<std::string, std::string>> want;  // project, key
  };
  // The bare key is accepted only with a default project: " ak-1 " with "p-2" gives p-2 and ak-1,
  // while "ak-1" with none fails for lack of a project.
  const std::vector<Case> cases = {
      {"p-1/ak-1", "", std::pair{"p-1", "ak-1"}},
      {" ak-1 ", "p-2", std::pair{"p-2", "ak-1"}},
      {"ak-1", "", std::nullopt},
      {"a/b/c", "p-2", std::nullopt},
  };
  const base::Context ctx = base::Context::Background();
  auto r = resource_s3_access_key::NewResource();
  tf::resource::SchemaResponse schema;
  // The schema comes from the resource without a Configure, since the default project is passed to
  // importAccessKey as an argument.
  r->Schema(ctx, {}, schema);
  for (const Case& c : cases) {
    tf::resource::ImportStateResponse resp{
        .state = tf::tfsdk::State(&schema.schema, tf::tftypes::Value::Null(schema.schema.GetType()))};
    importAccessKey(ctx, {.id = c.id}, resp, c.default_project);
    if (!c.want) {
      ASSERT_TRUE(resp.diagnostics.HasError()) << c.id;
      EXPECT_EQ(resp.diagnostics[0].summary, "Import access key");
      EXPECT_EQ(resp.diagnostics[0].detail,
                "expected `<project_id>/<access_key_id>` (or `<access_key_id>` when the provider has a `project`), "
                "got \"" + c.id + "\"");
      continue;
    }
    ASSERT_FALSE(resp.diagnostics.HasError()) << c.id;
    s3AccessKeyModel m;
    ASSERT_FALSE(resp.state.Get(m).HasError()) << c.id;
    EXPECT_EQ(std::pair(m.ProjectId.ValueString(), m.AccessKeyId.ValueString()), *c.want) << c.id;
  }
}

}  // namespace
}  // namespace objectstorage
