/*
 * Checks, without a server, how a planned instance is compared with its prior state, how a
 * platform record is copied into a model, and what the idempotency key of a create is made of. The
 * update tests copy one prior model, change a few fields and look at the request body, the flags
 * and the diagnostics. The copy tests fill both model and record, because what the model held
 * before decides part of the result. The engine version test goes through syncInstance, which adds
 * the version rule; the other calls the generated copy directly.
 */
#include "internal/resources/db/instance.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "codegen/generated/resource_db_instance_api.h"

namespace db {
namespace {

namespace types = tf::types;

// A null pointer gives a null value, so a table row can stand for an attribute that was not set.
types::StringValue S(const char* v) { return v == nullptr ? types::StringValue::Null() : types::StringValue::Known(v); }

// An empty vector gives a known, empty list and not a null one; the two are different values in a
// comparison.
types::ListValue Strings(const std::vector<std::string>& v) {
  std::vector<types::AnyValue> elements;
  for (const auto& s : v) elements.emplace_back(types::StringValue::Known(s));
  return types::ListValue::Must(types::StringType(), std::move(elements));
}

// A prior state of a running instance.
instanceModel Prior() {
  // The tests use copies of this as the plan too, so a field they leave alone compares equal and
  // cannot cause a change. The version pair is that of a configuration naming only a major: "16"
  // is held while 16.4 runs.
  instanceModel m;
  m.InstanceClass = S("db.m5.large");
  m.EngineVersion = S("16");
  m.EngineVersionActual = S("16.4");
  m.AllocatedStorage = types::Int64Value::Known(20);
  m.MaxAllocatedStorage = types::Int64Value::Null();
  m.MultiAz = types::BoolValue::Known(false);
  m.DbParameterGroupName = S("default.postgres16");
  m.VpcSecurityGroupIds = Strings({"sg-a"});
  m.Extensions = Strings({});
  m.BackupRetentionPeriod = types::Int64Value::Known(7);
  m.PreferredBackupWindow = S("03:00-04:00");
  m.PreferredMaintenanceWindow = S("sun:05:00-sun:06:00");
  m.AutoMinorVersionUpgrade = types::BoolValue::Known(true);
  m.DeletionProtection = types::BoolValue::Known(false);
  m.Tags = types::MapValue::Must(types::StringType(), {{"env", types::StringValue::Known("test")}});
  return m;
}

TEST(InstanceUpdate, EngineVersionRule) {
  const base::Context ctx = base::Context::Background();
  struct Case {
    const char* planned;
    const char* prior;
    const char* actual;
    std::optional<std::string> want_sent;
    bool want_changed;
    bool want_warning;
  };
  // Three values decide a row. For 16.6 over 16 with 16.4 running, the majors agree, the plan has
  // a dot and differs from what runs, so it is sent. For 16 over 16.4 the majors agree but there
  // is no minor to ask for, so nothing is sent. For 17 the major differs from the running 16,
  // which gives the warning and leaves the body empty.
  const std::vector<Case> cases = {
      {"16", "16", "16.4", std::nullopt, false, false},
      {"16", "16.4", "16.4", std::nullopt, false, false},    // a bare major the running version belongs to
      {"16.4", "16", "16.4", std::nullopt, false, false},    // what runs
      {"16.6", "16", "16.4", "16.6", true, false},          // a minor of the running major
      {"17", "16", "16.4", std::nullopt, false, true},       // another major
      {"17.2", "16.4", "16.4", std::nullopt, false, true},
  };
  for (const Case& c : cases) {
    instanceModel prior = Prior();
    prior.EngineVersion = S(c.prior);
    prior.EngineVersionActual = S(c.actual);
    // Copied after the versions are set, so the engine version is the only possible difference and
    // the changed flag can come from nothing else.
    instanceModel plan = prior;
    plan.EngineVersion = S(c.planned);
    tf::diag::Diagnostics diags;
    instanceUpdate u = buildInstanceUpdate(ctx, plan, prior, diags);
    EXPECT_EQ(u.body.EngineVersion, c.want_sent) << c.planned << " over " << c.prior;
    EXPECT_EQ(u.changed, c.want_changed) << c.planned << " over " << c.prior;
    EXPECT_EQ(u.major_change, c.want_warning) << c.planned;
    EXPECT_EQ(diags.size(), c.want_warning ? 1u : 0u) << c.planned;
    // It has to stay a warning: updateInstance returns on an error, which would also hold back the
    // other changes of the same plan.
    EXPECT_FALSE(diags.HasError());
    if (c.want_warning) {
      EXPECT_EQ(diags[0].summary, "A major version change needs a blue/green deployment");
      EXPECT_NE(diags[0].detail.find(std::string("the instance runs ") + c.actual + "; " + c.planned +
                                     " is not applied by this resource"),
                std::string::npos)
          << diags[0].detail;
      // Holds for both warning rows, since the advice names the major alone: 17.2 is cut down to
      // 17.
      EXPECT_NE(diags[0].detail.find("target.engine_version = \"17\""), std::string::npos) << diags[0].detail;
    }
  }
}

TEST(InstanceUpdate, UnknownsAreNeitherSentNorAChangeWhileKnownEmptiesClear) {
  const base::Context ctx = base::Context::Background();
  tf::diag::Diagnostics diags;
  instanceModel prior = Prior();

  // Unknown is what a plan holds for a value left to the platform, so none of these may count as a
  // difference from the prior state.
  instanceModel open = prior;
  open.Tags = types::MapValue::Unknown(types::StringType());
  open.VpcSecurityGroupIds = types::ListValue::Unknown(types::StringType());
  open.Extensions = types::ListValue::Unknown(types::StringType());
  open.DbParameterGroupName = types::StringValue::Unknown();
  open.MaxAllocatedStorage = types::Int64Value::Unknown();
  instanceUpdate u = buildInstanceUpdate(ctx, open, prior, diags);
  EXPECT_FALSE(u.changed);
  EXPECT_EQ(u.body, gen::DBInstanceUpdateRequest{});

  instanceModel cleared = prior;
  cleared.Tags = types::MapValue::Must(types::StringType(), {});
  cleared.Extensions = types::ListValue::Null(types::StringType());
  cleared.Extensions = Strings({"pg_cron"});
  u = buildInstanceUpdate(ctx, cleared, prior, diags);
  EXPECT_TRUE(u.changed);
  // The field must be present and empty. An absent one is how the body says that the tags did not
  // change, so clearing them would be lost.
  ASSERT_TRUE(u.body.Tags.has_value());
  EXPECT_TRUE(u.body.Tags->empty());
  ASSERT_TRUE(u.body.Extensions.has_value());
  EXPECT_EQ(*u.body.Extensions, (gen::List<std::string>{"pg_cron"}));

  // Scalars take the generated comparison, not the hand-written one for lists and tags. The
  // storage limit goes from null to 100, so a value set for the first time counts as a change too.
  instanceModel sized = prior;
  sized.InstanceClass = S("db.m5.xlarge");
  sized.MaxAllocatedStorage = types::Int64Value::Known(100);
  sized.DeletionProtection = types::BoolValue::Known(true);
  u = buildInstanceUpdate(ctx, sized, prior, diags);
  EXPECT_TRUE(u.changed);
  EXPECT_EQ(u.body.InstanceClass, std::optional<std::string>("db.m5.xlarge"));
  EXPECT_EQ(u.body.MaxAllocatedStorage, std::optional<std::int64_t>(100));
  EXPECT_EQ(u.body.DeletionProtection, std::optional<bool>(true));
  // Equal to the prior tags, so they stay out of the body although other fields are sent.
  EXPECT_FALSE(u.body.Tags.has_value());
  EXPECT_FALSE(diags.HasError());
}

TEST(InstanceSync, EngineVersionKeepsAMajorOrTheRunningVersion) {
  struct Case {
    const char* model;  // nullptr: null
    const char* running;
    const char* want;
  };
  // A held major stays while the running version belongs to it: "16" survives a move to 16.6.
  // Anything else gives way to what runs, so 16.2 becomes 16.4 and 17 becomes 16.4, and the next
  // plan can show the difference from the configuration.
  const std::vector<Case> cases = {
      {"16", "16.4", "16"},    {"16", "16.6", "16"},    {"16.4", "16.4", "16.4"}, {"16.2", "16.4", "16.4"},
      {"17", "16.4", "16.4"},  {nullptr, "16.4", "16.4"},
  };
  for (const Case& c : cases) {
    instanceModel m;
    m.EngineVersion = S(c.model);
    gen::DBInstance r;
    r.EngineVersion = c.running;
    tf::diag::Diagnostics diags;
    syncInstance(m, r, diags);
    EXPECT_EQ(m.EngineVersion.ValueString(), c.want) << (c.model ? c.model : "null") << " running " << c.running;
    EXPECT_EQ(m.EngineVersionActual.ValueString(), c.running);
  }
}

TEST(InstanceSync, KeepsOrderAndTheUnreadInputs) {
  instanceModel m;
  // The same ids as in the record, in another order. Lists are compared in order when an update is
  // built, so taking over the record's order would plan a change where there is none.
  m.VpcSecurityGroupIds = Strings({"sg-b", "sg-a"});
  m.MasterUserPassword = types::StringValue::Known("kept-password");
  m.ApplyImmediately = types::BoolValue::Null();
  m.SkipFinalSnapshot = types::BoolValue::Known(true);
  m.FinalSnapshotIdentifier = types::StringValue::Unknown();
  gen::DBInstance r;
  r.VpcSecurityGroupIds = gen::List<std::string>{"sg-a", "sg-b"};
  r.Endpoint = gen::DBEndpoint{.Address = "db-1.db.region-1.test"};
  tf::diag::Diagnostics diags;
  resource_db_instance::Sync(m, r, diags);
  EXPECT_FALSE(diags.HasError());
  std::vector<std::string> ids;
  EXPECT_FALSE(m.VpcSecurityGroupIds.ElementsAs(ids).HasError());
  EXPECT_EQ(ids, (std::vector<std::string>{"sg-b", "sg-a"}));
  EXPECT_EQ(m.MasterUserPassword.ValueString(), "kept-password");
  // Null on the way in, known false on the way out, unlike the snapshot identifier below, whose
  // unknown becomes null.
  EXPECT_FALSE(m.ApplyImmediately.ValueBool());
  EXPECT_FALSE(m.ApplyImmediately.IsNull());
  EXPECT_TRUE(m.SkipFinalSnapshot.ValueBool());
  EXPECT_TRUE(m.FinalSnapshotIdentifier.IsNull());
  ASSERT_FALSE(m.Endpoint.IsNull());
  // The record's endpoint has only an address. The object is still set, and its missing parts read
  // as empty and zero.
  EXPECT_EQ(m.Endpoint.Ip.ValueString(), "");
  EXPECT_EQ(m.Endpoint.Port.ValueInt64(), 0);
  EXPECT_TRUE(m.MasterUserSecret.IsNull());
  EXPECT_TRUE(m.Extensions.Elements().empty());
  // Neither side gave a list, and the result is a known empty one, not null.
  EXPECT_FALSE(m.Extensions.IsNull());
}

TEST(InstanceIdempotency, FingerprintsTheNameThenTheOtherReplacingInputs) {
  instanceModel m;
  m.ProjectId = S("p-1");
  m.Name = S("orders");
  m.Engine = S("postgres");
  m.MasterUsername = S("app");
  m.DbSubnetGroupName = S("db-subnets");
  // An unknown input keeps its place as an empty part, hence the two bars in a row in the
  // fingerprint. Dropping it would shift the parts after it.
  m.AvailabilityZone = types::StringValue::Unknown();
  m.StorageClass = S("standard");
  m.InstanceClass = S("db.m5.large");  // changes in place: not part of it
  common::IdempotencyInputs in = resource_db_instance::CreateKey(m);
  EXPECT_EQ(in.scope, "velmora_db_instance/p-1/orders");
  EXPECT_EQ(in.fingerprint, "orders|postgres|app|db-subnets||standard");
}

}  // namespace
}  // namespace db
