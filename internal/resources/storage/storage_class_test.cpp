// velmora_storage_class's QoS record and idempotency inputs.
#include "internal/resources/storage/storage_class.h"

#include <gtest/gtest.h>

#include "codegen/generated/resource_storage_class_api.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"

namespace storage {
namespace {

namespace types = tf::types;
using resource_storage_class::QosValue;
using types::Int64Value;
using types::StringValue;

// The arguments come in the order qosKey prints them. A default Int64Value() is null, which is how
// a case leaves a limit out.
QosValue Qos(Int64Value default_iops, Int64Value max_iops, Int64Value default_mbps, Int64Value max_mbps) {
  return resource_storage_class::NewQosValueMust(QosValue::AttributeTypes(),
                                                 {{"default_iops_limit", default_iops},
                                                  {"max_iops_limit", max_iops},
                                                  {"default_throughput_limit_mbps", default_mbps},
                                                  {"max_throughput_limit_mbps", max_mbps}});
}

// Checks qosFromPlan and qosKey together, as the update uses the key of the record it sends.
TEST(StorageClassQos, KeyAndRecordFromThePlan) {
  struct Case {
    const char* name;
    QosValue planned;
    bool sent;
    const char* key;  // of what is sent, or of the empty record when nothing is
  };
  // The first two cases differ from the others in the object itself: null or unknown as a whole
  // gives no record. In a known object each limit counts alone, so 100, unknown, 50, 200 becomes
  // "100,-,50,200".
  const Case cases[] = {
      {"null", QosValue(), false, "-,-,-,-"},
      {"unknown", resource_storage_class::NewQosValueUnknown(), false, "-,-,-,-"},
      {"only a maximum IOPS limit", Qos(Int64Value(), Int64Value::Known(5000), Int64Value(), Int64Value()), true,
       "-,5000,-,-"},
      {"unknown limits are left out",
       Qos(Int64Value::Known(100), Int64Value::Unknown(), Int64Value::Known(50), Int64Value::Known(200)), true,
       "100,-,50,200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto record = qosFromPlan(c.planned);
    EXPECT_EQ(record.has_value(), c.sent);
    // The empty record stands in when there is none, so the key is checked in every case.
    EXPECT_EQ(qosKey(record.value_or(gen::StorageClassQoS{})), c.key);
  }
}

// One model feeds both keys, to show which inputs each takes.
TEST(StorageClassIdempotency, OptionsFollowTheFourInputsOfTheUpdate) {
  resource_storage_class::StorageClassModel m;
  m.Name = StringValue::Known("fast");
  m.Driver = StringValue::Known("ceph-rbd");
  m.Pool = StringValue::Known("rbd-fast");
  m.DisplayName = StringValue::Known("Fast");
  m.IsDefault = types::BoolValue::Known(false);
  m.Options = types::MapValue::Must(types::StringType(), {{"replicas", StringValue::Known("3")}});
  const IdempotencyInputs create = resource_storage_class::CreateKey(m);
  EXPECT_EQ(create.scope, "velmora_storage_class/fast");
  // Display name, default flag and options are set on the model but missing here: changing them
  // does not make it another create.
  EXPECT_EQ(create.fingerprint, "fast|ceph-rbd|rbd-fast");
  const IdempotencyInputs update = storageClassUpdateIdempotency(m, gen::StorageClassQoS{});
  EXPECT_EQ(update.scope, "velmora_storage_class/update/fast");
  // Read between the bars: display name "Fast", an unset description as empty text, the flag
  // "false", four absent limits, then the options as JSON. The limits come from the record passed
  // in, not from the model.
  EXPECT_EQ(update.fingerprint, R"(Fast||false|-,-,-,-|{"replicas":"3"})");
}

}  // namespace
}  // namespace storage
