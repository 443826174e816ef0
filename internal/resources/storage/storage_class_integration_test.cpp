// velmora_storage_class against the fake platform over loopback HTTP.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "codegen/generated/resource_storage_class_resource.h"
#include "internal/resources/storage/storage_class.h"
#include "internal/resources/storage/test_support.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/replay.h"

namespace storage {
namespace {

namespace types = tf::types;
using fakeapi::Json;
using resource_storage_class::StorageClassModel;
using types::StringValue;

// Each test gets a fixture object of its own, so the resource and schema below are never shared
// between tests. The request helpers take both, because plans and states are built and read
// against that schema.
class StorageClassAgainstFake : public testing::AgainstFake {
 protected:
  // The base set-up comes first because the inherited members used below belong to it. The schema
  // is kept for Plan, which cannot run before this is done. A failed ASSERT here keeps the test
  // body from running.
  void SetUp() override {
    AgainstFake::SetUp();
    resource_ = resource_storage_class::NewResource();
    tf::resource::ConfigureResponse configured;
    resource_->Configure(base::Context::Background(), {.provider_data = inner_}, configured);
    ASSERT_FALSE(configured.diagnostics.HasError());
    tf::resource::SchemaResponse schema;
    resource_->Schema(base::Context::Background(), {}, schema);
    schema_ = schema.schema;
  }

  // Sets just the three inputs that make up the create key, name, driver and pool; what else the
  // model holds is left as NewPlan fills it from the schema.
  StorageClassModel Plan(std::string name) {
    StorageClassModel m = NewPlan<StorageClassModel>(schema_);
    m.Name = StringValue::Known(std::move(name));
    m.Driver = StringValue::Known("ceph-rbd");
    m.Pool = StringValue::Known("rbd-fast");
    return m;
  }

  // The body of the last request of `method`.
  Json LastBody(const std::string& method) {
    // Each match overwrites the one before, so the latest wins. With no request of that method the
    // body stays default-constructed and the caller's comparison fails.
    Json body;
    for (const auto& r : fake_.Requests()) {
      if (r.method == method) body = *r.JsonBody();
    }
    return body;
  }

  std::unique_ptr<tf::resource::Resource> resource_;
  tf::schema::Schema schema_;
};

TEST_F(StorageClassAgainstFake, CreateWithoutQosThenAnUpdateSendsAnEmptyOne) {
  StorageClassModel plan = Plan("fast");
  // An empty text and an empty map are known values, not null: they have to reach the request body
  // and come back from the state unchanged.
  plan.Description = StringValue::Known("");
  plan.Options = types::MapValue::Must(types::StringType(), {});
  auto created = Create(*resource_, schema_, plan);
  ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
  // The exact comparison also proves absence: there is no "qos" member, since the plan set no
  // limits.
  EXPECT_EQ(LastBody("POST"),
            Json::parse(R"({"description":"","driver":"ceph-rbd","name":"fast","options":{},"pool":"rbd-fast"})"));
  StorageClassModel got;
  ASSERT_FALSE(created.state.Get(got).HasError());
  EXPECT_EQ(got.Description, StringValue::Known(""));
  EXPECT_EQ(got.Options, types::MapValue::Must(types::StringType(), {}));
  // Even without planned limits the state holds a known object whose limits are null.
  EXPECT_TRUE(types::Known(got.Qos));
  EXPECT_TRUE(got.Qos.MaxIopsLimit.IsNull());
  EXPECT_TRUE(created.state.Raw().IsWhollyKnown());

  StorageClassModel changed = got;
  changed.DisplayName = StringValue::Known("Fast tier");
  // A default QosValue is null, for which qosFromPlan yields no record. The update still has to
  // send "qos" as {}, unlike the create, which leaves it out.
  changed.Qos = resource_storage_class::QosValue();
  // Has to be read before the update, which may move the class's update time; the expected key is
  // built from the earlier one.
  const std::string revision = (*fake_.Get("/v1/storage-classes/fast"))["updatedAt"].get<std::string>();
  auto updated = Update(*resource_, schema_, got, changed);
  ASSERT_FALSE(updated.diagnostics.HasError()) << updated.diagnostics[0].detail;
  EXPECT_EQ(LastBody("PATCH")["qos"], Json::object());
  // The fingerprint is built from the empty record, the same limits the body carries, so its
  // limits part reads "-,-,-,-" between two bars.
  const IdempotencyInputs key = storageClassUpdateIdempotency(changed, gen::StorageClassQoS{});
  EXPECT_NE(key.fingerprint.find("|-,-,-,-|"), std::string::npos);
  for (const auto& r : fake_.Requests()) {
    if (r.method == "PATCH") {
      // The key covers the class's update time as read before the change.
      EXPECT_EQ(r.Header("Idempotency-Key"),
                velmoraclient::FirstKeyOf({.what = "", .scope = key.scope, .fingerprint = key.fingerprint,
                                           .revision = gen::FormatTime(*gen::ParseTime(revision))}));
    }
  }
}

TEST_F(StorageClassAgainstFake, DeleteRefusedWhileInUseAndDoneWhenGone) {
  auto created = Create(*resource_, schema_, Plan("busy"));
  ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
  // Placed straight into the fake's store. It names the class by its name, which is what makes the
  // fake refuse the delete.
  fake_.Put("/v1/projects/p-one/compute/volumes/vol-1", {{"id", "vol-1"}, {"storageClass", "busy"}});
  auto refused = Delete(*resource_, created.state);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Delete storage class");
  EXPECT_NE(refused.diagnostics[0].detail.find("STORAGE_CLASS_IN_USE"), std::string::npos)
      << refused.diagnostics[0].detail;
  fake_.Delete("/v1/projects/p-one/compute/volumes/vol-1");
  // The state from the create is reused for these calls, so the second delete and the read ask for
  // a class that no longer exists. The read reports that as a null state, not as an error.
  EXPECT_FALSE(Delete(*resource_, created.state).diagnostics.HasError());
  EXPECT_FALSE(Delete(*resource_, created.state).diagnostics.HasError());  // 404: already gone
  auto read = Read(*resource_, created.state);
  EXPECT_FALSE(read.diagnostics.HasError());
  EXPECT_TRUE(read.state.IsNull());

  // A name taken already: the platform's 409 text.
  ASSERT_FALSE(Create(*resource_, schema_, Plan("taken")).diagnostics.HasError());
  // The same plan again would have the fingerprint "taken|ceph-rbd|rbd-fast" and could be answered
  // with the first create's replay. With the pool changed it is "taken|ceph-rbd|other", so the
  // platform handles it as a new request and finds the name in use.
  StorageClassModel again = Plan("taken");
  again.Pool = StringValue::Known("other");  // another key than the first create
  auto conflict = Create(*resource_, schema_, again);
  ASSERT_TRUE(conflict.diagnostics.HasError());
  EXPECT_EQ(conflict.diagnostics[0].summary, "Create storage class");
  EXPECT_NE(conflict.diagnostics[0].detail.find("ALREADY_EXISTS"), std::string::npos);
}

// The lambda changes the description, which is not part of the create key: the fingerprint stays
// "again|ceph-rbd|rbd-fast" whatever the text, so the changed plan goes out under the same first
// key.
TEST_F(StorageClassAgainstFake, StaleReplaysAreSentAgainUnderAFreshKey) {
  ExpectStaleReplaysResent(*resource_, schema_, Plan("again"), "/v1/storage-classes", "description",
                           [](StorageClassModel& m, const char* text) { m.Description = StringValue::Known(text); },
                           "name");
}

}  // namespace
}  // namespace storage
