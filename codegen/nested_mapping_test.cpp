// The nested mapping's runtime over an object nested in another: the
// sample's endpoints hold their health check as a plain object, which the
// copy reads and writes through the health pair, as generated code does.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "internal/resources/common/api_fields.h"
#include "codegen/generated/resource_sample.h"

namespace {

namespace types = tf::types;
namespace fields = common::fields;
using resource_sample::EndpointsValue;
using resource_sample::HealthValue;
using types::StringValue;

// The API's side of the health object. Its members are optional, so one left out of an answer can
// be told from an empty path or an interval of 0.
struct healthRecord {
  std::optional<std::string> Path;
  std::optional<std::int64_t> IntervalMs;
};
// An empty Health means that the answer has no such object, which is not the same as a record
// whose members are all empty.
struct endpointRecord {
  std::string Address;
  std::optional<healthRecord> Health;
};

// Builds the new list from the answer, with the held list as the other source. The callback gets a
// held endpoint and an answered one, and the inner ReadObjects does the same for the health object
// one level down.
types::ListValue Read(const types::ListValue& held, const std::vector<endpointRecord>& got,
                      tf::diag::Diagnostics& diags) {
  return fields::ReadObjects<fields::ReadRule::kAsAnswered, EndpointsValue>(
      held, got,
      [&](const EndpointsValue& h, const auto& e) {
        // The record has only an address and a health object. The five other attributes are passed
        // on from the held endpoint, so that the new value still names all seven.
        return resource_sample::NewEndpointsValue(
            EndpointsValue::AttributeTypes(),
            {{"address", fields::Read<fields::ReadRule::kAsAnswered>(h.Address, e.Address, diags)},
             {"enabled", h.Enabled},
             {"health", fields::ReadObjects<fields::ReadRule::kAsAnswered, HealthValue>(
                            h.Health, e.Health,
                            [&](const HealthValue& h1, const auto& e1) {
                              // The path alone is read without regard to case: held /Up and
                              // answered /up give /Up. The type has no member in the record and is
                              // carried over from the held value.
                              return resource_sample::NewHealthValue(
                                  HealthValue::AttributeTypes(),
                                  {{"interval_ms",
                                    fields::Read<fields::ReadRule::kAsAnswered>(h1.IntervalMs, e1.IntervalMs, diags)},
                                   {"path", fields::Read<fields::ReadRule::kIgnoreCase>(h1.Path, e1.Path, diags)},
                                   {"type", h1.HealthType}},
                                  diags);
                            },
                            diags)},
             {"labels", h.Labels},
             {"ports", h.Ports},
             {"weight", h.Weight},
             {"zones", h.Zones}},
            diags);
      },
      diags);
}

// The way back: fills one record for each planned endpoint, with only the members that the records
// have.
std::vector<endpointRecord> Sent(const types::ListValue& plan, tf::diag::Diagnostics& diags) {
  std::vector<endpointRecord> out;
  fields::SendObjects<fields::SendRule::kAsPlanned, EndpointsValue>(
      plan, out,
      [&](const EndpointsValue& p, auto& o) {
        fields::Send<fields::SendRule::kAsPlanned>(p.Address, p.Address, o.Address, diags);
        // The target is optional. A planned object with a value fills it, and a null one leaves it
        // empty.
        fields::SendObjects<fields::SendRule::kAsPlanned, HealthValue>(
            p.Health, o.Health,
            [&](const HealthValue& p1, auto& o1) {
              fields::Send<fields::SendRule::kAsPlanned>(p1.Path, p1.Path, o1.Path, diags);
              fields::Send<fields::SendRule::kAsPlanned>(p1.IntervalMs, p1.IntervalMs, o1.IntervalMs, diags);
            },
            diags);
      },
      diags);
  return out;
}

// The endpoint holds its health as a plain object, so it is wrapped as an AnyValue and turned into
// a HealthValue to reach the typed members.
const HealthValue HealthOf(const types::ListValue& list, std::size_t i) {
  const auto* endpoint = list.Elements().at(i).As<EndpointsValue>();
  EXPECT_NE(endpoint, nullptr);
  return fields::detail::AsValue<HealthValue>(types::AnyValue(endpoint->Health));
}

// Runs in three steps, each using the result of the one before: a read with nothing held, a second
// read against the first result, and a send of the second.
TEST(NestedMapping, AnObjectNestedDeeperIsReadAgainstTheHeldOneAndSentBack) {
  tf::diag::Diagnostics diags;
  // Nothing is held yet, so the first read has to take the path just as it was answered.
  const types::ListValue empty = types::ListValue::Null(resource_sample::EndpointsType());
  // The held endpoint's path, in a letter case the platform folds.
  const types::ListValue first =
      Read(empty, {{.Address = "a", .Health = healthRecord{.Path = "/Up", .IntervalMs = 500}}}, diags);
  ASSERT_FALSE(diags.HasError()) << diags[0].detail;
  ASSERT_EQ(first.Elements().size(), 1u);
  EXPECT_EQ(HealthOf(first, 0).Path, StringValue::Known("/Up"));
  // Two changes at once: the first path differs from the held one only in case, and a second
  // endpoint appears that has no held counterpart and no health.
  const types::ListValue again =
      Read(first, {{.Address = "a", .Health = healthRecord{.Path = "/up", .IntervalMs = 500}},
                   {.Address = "b"}},
           diags);
  ASSERT_FALSE(diags.HasError()) << diags[0].detail;
  ASSERT_EQ(again.Elements().size(), 2u);
  EXPECT_EQ(HealthOf(again, 0).Path, StringValue::Known("/Up"));  // the held text, the same but for case
  EXPECT_EQ(HealthOf(again, 0).IntervalMs, types::Int64Value::Known(500));
  EXPECT_TRUE(again.Elements()[1].As<EndpointsValue>()->Health.IsNull());  // absent: null

  // Sends the result of the second read, so /Up here shows that the held spelling, not the
  // answered /up, is what goes out.
  const std::vector<endpointRecord> sent = Sent(again, diags);
  ASSERT_FALSE(diags.HasError()) << diags[0].detail;
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].Address, "a");
  ASSERT_TRUE(sent[0].Health.has_value());
  EXPECT_EQ(sent[0].Health->Path, std::optional<std::string>("/Up"));
  EXPECT_EQ(sent[0].Health->IntervalMs, std::optional<std::int64_t>(500));
  EXPECT_FALSE(sent[1].Health.has_value());  // a null object is left out
}

// A single object read zero_if_absent is known though the answer leaves it
// out, each member read from an empty record; an answered one as answered.
TEST(NestedMapping, AnObjectLeftOutIsReadFromAnEmptyRecordWhenZeroIfAbsent) {
  tf::diag::Diagnostics diags;
  // The held value is a fresh HealthValue, so it has no earlier path or interval to offer. Only
  // the object is read with kZeroIfAbsent; its members are read as answered, so an empty member
  // becomes null.
  const auto read = [&](const std::optional<healthRecord>& got) {
    return fields::ReadObjects<fields::ReadRule::kZeroIfAbsent, HealthValue>(
        HealthValue{}, got,
        [&](const HealthValue& h, const auto& e) {
          return resource_sample::NewHealthValue(
              HealthValue::AttributeTypes(),
              {{"interval_ms", fields::Read<fields::ReadRule::kAsAnswered>(h.IntervalMs, e.IntervalMs, diags)},
               {"path", fields::Read<fields::ReadRule::kAsAnswered>(h.Path, e.Path, diags)},
               {"type", h.HealthType}},
              diags);
        },
        diags);
  };
  // No record at all: the object is known while its path and interval are null. In the test above,
  // where the rule is kAsAnswered, an absent object came back null itself.
  const HealthValue absent = read(std::nullopt);
  ASSERT_FALSE(diags.HasError()) << diags[0].detail;
  EXPECT_FALSE(absent.IsNull());
  EXPECT_FALSE(absent.IsUnknown());
  EXPECT_TRUE(absent.IntervalMs.IsNull());
  EXPECT_TRUE(absent.Path.IsNull());
  // With a record present, the same rule passes its values through unchanged.
  const HealthValue answered = read(healthRecord{.Path = "/up", .IntervalMs = 500});
  ASSERT_FALSE(diags.HasError()) << diags[0].detail;
  EXPECT_EQ(answered.Path, StringValue::Known("/up"));
  EXPECT_EQ(answered.IntervalMs, types::Int64Value::Known(500));
}

}  // namespace
