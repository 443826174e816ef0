/*
 * Checks the generated group and membership units and the password fingerprint by calling them
 * directly, with no client behind them. The group tests go from the model to the request bodies
 * and from an answer back to the model through Sync. The membership test runs the resource's own
 * import into a null state and reads the model from it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "codegen/generated/resource_iam_group_api.h"
#include "codegen/generated/resource_iam_group_membership.h"
#include "codegen/generated/resource_iam_group_membership_resource.h"
#include "internal/resources/iam/user_password.h"

namespace iam {
namespace {

namespace types = tf::types;
using groupModel = resource_iam_group::IamGroupModel;
using groupMembershipModel = resource_iam_group_membership::IamGroupMembershipModel;

TEST(GroupCreate, KeyNamesTheNameAndTheBodyLeavesOutAnUnsetDescription) {
  groupModel m;
  m.Name = types::StringValue::Known("ops-team");
  m.Description = types::StringValue::Null();
  common::IdempotencyInputs key = resource_iam_group::CreateKey(m);
  EXPECT_EQ(key.scope, "velmora_iam_group/ops-team");
  EXPECT_EQ(key.fingerprint, "ops-team");
  tf::diag::Diagnostics diags;
  // Null and an empty text differ on create: null leaves the field out of the body, while "" is
  // sent as "".
  EXPECT_FALSE(resource_iam_group::CreateBody(m, diags).Description.has_value());
  m.Description = types::StringValue::Known("");
  EXPECT_EQ(resource_iam_group::CreateBody(m, diags).Description, "");
}

TEST(GroupUpdate, AlwaysSendsTheDescriptionAndClearsAnUnsetOne) {
  groupModel m;
  m.Description = types::StringValue::Null();
  tf::diag::Diagnostics diags;
  // Unlike in the create, null turns into "" here, so a description taken out of the configuration
  // is cleared on the platform instead of staying as it was.
  EXPECT_EQ(resource_iam_group::UpdateBody(m, diags).Description, "");
  m.Description = types::StringValue::Known("on call");
  EXPECT_EQ(resource_iam_group::UpdateBody(m, diags).Description, "on call");
}

TEST(GroupApply, DescriptionAndTimes) {
  struct Case {
    types::StringValue model;
    std::optional<std::string> platform;
    types::StringValue want;
  };
  // An absent and an empty answer count as the same, and the model decides between null and "". So
  // null with "" stays null and "" with an absent one stays "", but "old" with an absent one
  // becomes null, since that text is gone. A text set elsewhere replaces the model's.
  const std::vector<Case> cases = {
      {types::StringValue::Null(), std::nullopt, types::StringValue::Null()},
      {types::StringValue::Null(), "", types::StringValue::Null()},
      {types::StringValue::Known(""), std::nullopt, types::StringValue::Known("")},
      {types::StringValue::Known(""), "", types::StringValue::Known("")},
      {types::StringValue::Known("old"), std::nullopt, types::StringValue::Null()},
      {types::StringValue::Known(""), "set elsewhere", types::StringValue::Known("set elsewhere")},
  };
  for (const Case& c : cases) {
    groupModel m;
    m.Description = c.model;
    gen::IamGroup g;
    g.Id = "g-1";
    g.Name = "ops-team";
    g.Description = c.platform;
    g.MemberCount = 3;
    g.CreatedAt = *gen::ParseTime("2026-01-02T03:04:05.678Z");
    // A time keeps its own offset and loses its fraction: .678 is dropped above, and +02:00 here
    // is not turned into UTC.
    g.UpdatedAt = *gen::ParseTime("2026-01-02T04:04:05+02:00");
    tf::diag::Diagnostics diags;
    resource_iam_group::Sync(m, g, diags);
    EXPECT_TRUE(m.Description == c.want) << c.platform.value_or("(absent)");
    EXPECT_EQ(m.MemberCount.ValueInt64(), 3);
    EXPECT_EQ(m.CreatedAt.ValueString(), "2026-01-02T03:04:05Z");
    EXPECT_EQ(m.UpdatedAt.ValueString(), "2026-01-02T04:04:05+02:00");
  }
}

TEST(GroupMembershipImport, AcceptsExactlyTwoNonEmptyParts) {
  auto r = resource_iam_group_membership::NewResource();
  tf::resource::SchemaResponse schema;
  r->Schema(base::Context::Background(), {}, schema);
  const auto import = [&](const std::string& id, tf::diag::Diagnostics& diags) {
    tf::resource::ImportStateResponse resp{
        .state = tf::tfsdk::State(&schema.schema, tf::tftypes::Value::Null(schema.schema.GetType()))};
    dynamic_cast<tf::resource::ResourceWithImportState&>(*r).ImportState(base::Context::Background(), {.id = id},
                                                                        resp);
    groupMembershipModel m;
    diags.Append(std::move(resp.diagnostics));
    // The state is read only after an import without errors; otherwise the model comes back as it
    // was constructed.
    if (!diags.HasError()) diags.Append(resp.state.Get(m));
    return m;
  };
  // In turn: no colon, an empty group, an empty user, nothing at all, and a colon alone.
  for (const std::string bad : {"g-abc", ":u-xyz", "g-abc:", "", ":"}) {
    tf::diag::Diagnostics diags;
    import(bad, diags);
    ASSERT_TRUE(diags.HasError()) << bad;
    EXPECT_EQ(diags[0].summary, "Invalid import ID");
    EXPECT_EQ(diags[0].detail, "Expected `<group_id>:<user_id>` (e.g. `g-abc:u-xyz`), got " + bad);
  }
  tf::diag::Diagnostics diags;
  // Only the first colon cuts, so the user id keeps the second one: "g-abc" and "u-x:y".
  groupMembershipModel m = import("g-abc:u-x:y", diags);
  EXPECT_FALSE(diags.HasError());
  EXPECT_EQ(m.Id.ValueString(), "g-abc:u-x:y");
  EXPECT_EQ(m.GroupId.ValueString(), "g-abc");
  EXPECT_EQ(m.UserId.ValueString(), "u-x:y");
}

TEST(UserPassword, FingerprintIsLowerCaseHexSha256AndSensitive) {
  EXPECT_EQ(fingerprintPassword("password"), "5e8d4429dcf0d91fefd5339ec971b1781d339b12122d5eebe1fdfa6b2e1a61e7");
  const tf::schema::Schema s = resource_iam_user_password::IamUserPasswordResourceSchema(base::Context::Background());
  EXPECT_TRUE(s.attributes.at("password").IsSensitive());
  // The fingerprint is derived from the password, so it is marked like it; the user id stays
  // visible.
  EXPECT_TRUE(s.attributes.at("password_fingerprint").IsSensitive());
  EXPECT_FALSE(s.attributes.at("user_id").IsSensitive());
}

}  // namespace
}  // namespace iam
