// The rules by which the backup descriptions copy and send their maps and
// lists, and the vault's import identifiers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/tfsdk/data.h"
#include "framework/types/primitive.h"
#include "codegen/generated/resource_backup_vault.h"
#include "codegen/generated/resource_backup_vault_api.h"
#include "internal/resources/common/api_fields.h"

namespace backup {
namespace {

namespace types = tf::types;
namespace fields = common::fields;

using backupVaultModel = resource_backup_vault::BackupVaultModel;

// A tag map as its description reads it (`keep_empty`).
types::MapValue mapToState(const base::Context&, const gen::Map<std::string>& returned, const types::MapValue& prior,
                           tf::diag::Diagnostics& diags) {
  // The rule takes the prior value first and the returned one second, the reverse of this helper's
  // own parameters.
  return fields::Read<fields::ReadRule::kKeepEmpty>(prior, returned, diags);
}

// A tag map as a body field sends it when no rule leaves an empty one out.
std::optional<gen::Map<std::string>> mapValue(const base::Context&, const types::MapValue& value,
                                              tf::diag::Diagnostics& diags) {
  std::optional<gen::Map<std::string>> out;
  // The one value fills both value arguments. For null or unknown, out is left without a value,
  // which the caller sees as nothing to send.
  fields::Send<fields::SendRule::kAsPlanned>(value, value, out, diags);
  return out;
}

// The plan's volumes as its description reads them (`same_members_or_empty`).
types::ListValue listToState(const base::Context&, const std::vector<std::string>& returned,
                             tf::diag::Diagnostics& diags, const types::ListValue& prior) {
  return fields::Read<fields::ReadRule::kSameMembersOrEmpty>(prior, returned, diags);
}

// A list of strings as a body sends its known elements (`known_elements`).
std::optional<gen::List<std::string>> stringListValue(const types::ListValue& value) {
  std::optional<gen::List<std::string>> out;
  // These diagnostics are local and dropped, so a test sees only the list that comes out.
  tf::diag::Diagnostics diags;
  fields::Send<fields::SendRule::kKnownElements>(value, value, out, diags);
  return out;
}

// An empty vector gives a known empty list, not a null one; the cases below depend on that
// difference.
types::ListValue Strings(std::vector<std::string> items) {
  std::vector<types::AnyValue> values;
  for (auto& s : items) values.push_back(types::StringValue::Known(std::move(s)));
  return types::ListValue::Must(types::StringType(), std::move(values));
}

TEST(BackupValues, MapToState) {
  const base::Context ctx = base::Context::Background();
  const auto null = types::MapValue::Null(types::StringType());
  const auto unknown = types::MapValue::Unknown(types::StringType());
  const auto empty = types::MapValue::Must(types::StringType(), {});
  const auto one = types::MapValue::Must(types::StringType(), {{"k", types::StringValue::Known("v")}});
  struct Case {
    gen::Map<std::string> returned;
    types::MapValue prior;
    types::MapValue want;
  };
  // An empty answer gives null unless the prior is known. With a known prior it gives a known
  // empty map, even where the prior held k = v, so entries gone from the platform do not linger in
  // the state. A non-empty answer is taken as returned, whichever of the two priors it meets.
  const std::vector<Case> cases = {
      {{}, null, null},   {{}, unknown, null},   {{}, empty, empty},         {{}, one, empty},
      {{{"k", "v"}}, null, one}, {{{"k", "v"}}, empty, one},
  };
  for (const Case& tc : cases) {
    tf::diag::Diagnostics diags;
    EXPECT_EQ(mapToState(ctx, tc.returned, tc.prior, diags), tc.want) << tc.prior.String();
    EXPECT_FALSE(diags.HasError());
  }
  tf::diag::Diagnostics diags;
  // Sending keeps unset apart from empty: null and unknown give no value, while a known empty map
  // gives a present map without entries.
  EXPECT_FALSE(mapValue(ctx, null, diags));
  EXPECT_FALSE(mapValue(ctx, unknown, diags));
  auto sent = mapValue(ctx, empty, diags);
  ASSERT_TRUE(sent);
  EXPECT_TRUE(sent->empty());
}

TEST(BackupValues, ListToStateAndBack) {
  const base::Context ctx = base::Context::Background();
  const auto null = types::ListValue::Null(types::StringType());
  struct Case {
    std::vector<std::string> returned;
    types::ListValue prior;
    types::ListValue want;
  };
  // In the fifth row both lists hold vol-a and vol-b, so the prior's order, vol-b then vol-a, is
  // kept and no difference shows. In the last row vol-c stands where the prior had vol-b, so the
  // members differ and the answer is taken in its own order.
  const std::vector<Case> cases = {
      {{}, null, null},
      {{}, types::ListValue::Unknown(types::StringType()), null},
      {{}, Strings({}), Strings({})},
      {{"vol-a", "vol-b"}, null, Strings({"vol-a", "vol-b"})},
      // The platform keeps its own order; the same members keep the prior's.
      {{"vol-a", "vol-b"}, Strings({"vol-b", "vol-a"}), Strings({"vol-b", "vol-a"})},
      {{"vol-a", "vol-c"}, Strings({"vol-b", "vol-a"}), Strings({"vol-a", "vol-c"})},
  };
  for (const Case& tc : cases) {
    tf::diag::Diagnostics diags;
    EXPECT_EQ(listToState(ctx, tc.returned, diags, tc.prior), tc.want) << tc.prior.String();
  }
  EXPECT_FALSE(stringListValue(null));
  auto empty = stringListValue(Strings({}));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  // A null element is skipped rather than sent as an empty string, so two elements become a list
  // of one.
  auto with_null = stringListValue(types::ListValue::Must(
      types::StringType(), {types::StringValue::Known("vol-a"), types::StringValue::Null()}));
  ASSERT_TRUE(with_null);
  EXPECT_EQ(*with_null, (gen::List<std::string>{"vol-a"}));
}

TEST(BackupValues, ImportIdentifiers) {
  const tf::schema::Schema schema = resource_backup_vault::BackupVaultResourceSchema(base::Context::Background());
  struct Case {
    std::string id;
    std::string project;  // "" when refused
    std::string object;
  };
  // The project ends at the first slash, so p-1/bv-abc/x gives the project p-1 and the object
  // bv-abc/x. Refused are an ID without a slash, an empty project, an empty object, and an object
  // that lacks the bv- prefix, such as bp-abc or a bare bv.
  const std::vector<Case> cases = {
      {"p-1/bv-abc", "p-1", "bv-abc"}, {"p-1/bv-abc/x", "p-1", "bv-abc/x"}, {"bv-abc", "", ""},
      {"/bv-abc", "", ""},             {"p-1/bp-abc", "", ""},              {"p-1/", "", ""},
      {"p-1/bv", "", ""},
  };
  for (const Case& tc : cases) {
    // Each case starts from a null state of the vault's schema, so the identifiers read back below
    // can only have been put there by Import.
    tf::resource::ImportStateResponse resp{.state = tf::tfsdk::State(&schema, tf::tftypes::Value::Null(schema.GetType()))};
    resource_backup_vault::Frame::Import(base::Context::Background(), {.id = tc.id}, resp, "");
    if (tc.project.empty()) {
      ASSERT_TRUE(resp.diagnostics.HasError()) << tc.id;
      EXPECT_EQ(resp.diagnostics[0].summary, "Import velmora_backup_vault");
      EXPECT_EQ(resp.diagnostics[0].detail, "import ID must be <project-id>/<bv-id>, got \"" + tc.id + "\"");
      // A refused ID has no identifiers to compare, so its case ends with the error text.
      continue;
    }
    ASSERT_FALSE(resp.diagnostics.HasError()) << tc.id;
    backupVaultModel m;
    ASSERT_FALSE(resp.state.Get(m).HasError()) << tc.id;
    EXPECT_EQ(m.ProjectId.ValueString(), tc.project);
    EXPECT_EQ(m.Id.ValueString(), tc.object);
    // The import sets the two identifiers and leaves the name null, since the ID does not carry
    // it.
    EXPECT_TRUE(m.Name.IsNull());
  }
}

TEST(BackupVault, CreateBodyLeavesEmptyTagsOut) {
  const base::Context ctx = base::Context::Background();
  backupVaultModel m;
  m.Name = types::StringValue::Known("weekly");
  m.DisplayName = types::StringValue::Known("");
  m.Tags = types::MapValue::Must(types::StringType(), {});
  tf::diag::Diagnostics diags;
  auto body = resource_backup_vault::CreateBody(m, diags);
  // A known empty display name is still sent, whereas a known empty tag map is left out of the
  // body.
  EXPECT_EQ(body.DisplayName, "");
  EXPECT_FALSE(body.Tags);
  // Now the reverse: an unknown display name is left out, and a tag map with one entry is sent.
  m.DisplayName = types::StringValue::Unknown();
  m.Tags = types::MapValue::Must(types::StringType(), {{"env", types::StringValue::Known("prod")}});
  body = resource_backup_vault::CreateBody(m, diags);
  EXPECT_FALSE(body.DisplayName);
  ASSERT_TRUE(body.Tags);
  EXPECT_EQ(body.Tags->at("env"), "prod");
  EXPECT_TRUE(resource_backup_vault::BackupVaultResourceSchema(base::Context::Background()).Validate());
}

}  // namespace
}  // namespace backup
