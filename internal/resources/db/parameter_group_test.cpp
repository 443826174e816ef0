/*
 * Checks the generated parts of the parameter group resource without any platform: the idempotency
 * inputs of a create, the schema and the update body. Each test builds a model or schema in memory
 * and looks at what the generated function returns.
 */
#include "internal/resources/db/parameter_group.h"

#include <gtest/gtest.h>

#include "codegen/generated/resource_db_parameter_group_api.h"

namespace db {
namespace {

namespace types = tf::types;

// The description is set but must not show in the fingerprint, so two creates that differ only
// there give the same one.
TEST(ParameterGroupIdempotency, FingerprintsTheNameAndTheFamily) {
  parameterGroupModel m;
  m.ProjectId = types::StringValue::Known("p-1");
  m.Name = types::StringValue::Known("main-pg");
  m.Family = types::StringValue::Known("postgres16");
  m.Description = types::StringValue::Known("ignored");
  common::IdempotencyInputs in = resource_db_parameter_group::CreateKey(m);
  EXPECT_EQ(in.scope, "velmora_db_parameter_group/p-1/main-pg");
  EXPECT_EQ(in.fingerprint, "main-pg|postgres16");
}

TEST(ParameterGroupSchema, AddsParametersAsAnOptionalComputedMap) {
  tf::schema::Schema s = resource_db_parameter_group::DbParameterGroupResourceSchema(base::Context::Background());
  EXPECT_TRUE(s.Validate().has_value());
  auto it = s.attributes.find("parameters");
  ASSERT_NE(it, s.attributes.end());
  // The model's table covers every attribute of the schema.
  EXPECT_EQ(std::tuple_size_v<decltype(parameterGroupModel::kFields)>, s.attributes.size());
}

// Unknown values stay out of the request, whereas clearing is sent explicitly: a null description
// becomes an empty string, and an empty tag map is present but has no entries.
TEST(ParameterGroupUpdateBody, LeavesUnknownsToThePlatform) {
  parameterGroupModel plan;
  plan.Description = types::StringValue::Unknown();
  plan.Tags = types::MapValue::Unknown(types::StringType());
  tf::diag::Diagnostics diags;
  gen::DBParameterGroupUpdateRequest open = resource_db_parameter_group::UpdateBody(plan, diags);
  EXPECT_FALSE(open.Description.has_value());
  EXPECT_FALSE(open.Tags.has_value());
  plan.Description = types::StringValue::Null();
  plan.Tags = types::MapValue::Must(types::StringType(), {});
  gen::DBParameterGroupUpdateRequest cleared = resource_db_parameter_group::UpdateBody(plan, diags);
  EXPECT_EQ(cleared.Description, std::optional<std::string>(""));
  ASSERT_TRUE(cleared.Tags.has_value());
  EXPECT_TRUE(cleared.Tags->empty());
  EXPECT_FALSE(diags.HasError());
}

}  // namespace
}  // namespace db
