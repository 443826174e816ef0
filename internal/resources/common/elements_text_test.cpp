// The fingerprint text of a list of nested objects.
#include "internal/resources/common/elements_text.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "framework/types/object.h"
#include "internal/resources/common/list_text.h"

namespace common {
namespace {

namespace types = tf::types;

// The struct each list element is read into; ElementsText is then given pointers to its members.
struct mapping {
  types::Int64Value Index;
  types::StringValue Volume;
  types::BoolValue Drop;

  // The names here are the same three as in kMappingTypes and Element, which ties each attribute
  // of an element to its member.
  static constexpr auto kFields =
      std::tuple{types::Field{"index", &mapping::Index}, types::Field{"volume", &mapping::Volume},
                 types::Field{"drop", &mapping::Drop}};
};

const types::AttrTypes kMappingTypes = {
    {"index", types::Int64Type()}, {"volume", types::StringType()}, {"drop", types::BoolType()}};

// Takes typed values and not plain ones, so that a case can pass null or unknown for a single
// member.
types::AnyValue Element(types::Int64Value index, types::StringValue volume, types::BoolValue drop) {
  return types::ObjectValue::Must(kMappingTypes, {{"index", index}, {"volume", volume}, {"drop", drop}});
}

// The first three lists give an empty text, so null, unknown and empty look the same in the
// fingerprint. The last two show set and unset members.
TEST(ElementsText, JoinsEachElementsMembersInTheirOrderAndMarksAnUnsetSwitch) {
  const types::ObjectType element(kMappingTypes);
  const struct {
    const char* what;
    types::ListValue list;
    std::string want;
  } cases[] = {
      {"null", types::ListValue::Null(element), ""},
      {"unknown", types::ListValue::Unknown(element), ""},
      {"empty", types::ListValue::Must(element, {}), ""},
      {"set members",
       types::ListValue::Must(element, {Element(types::Int64Value::Known(1), types::StringValue::Known("vol-a"),
                                                types::BoolValue::Known(true)),
                                        Element(types::Int64Value::Known(2), types::StringValue::Known("vol-b"),
                                                types::BoolValue::Known(false))}),
       "1:vol-a:true,2:vol-b:false"},
      {"unset members",
       types::ListValue::Must(element, {Element(types::Int64Value::Null(), types::StringValue::Null(),
                                                types::BoolValue::Null()),
                                        Element(types::Int64Value::Known(3), types::StringValue::Unknown(),
                                                types::BoolValue::Unknown())}),
       "0::?,3::?"},
  };
  for (const auto& c : cases) {
    // In the unset case a null number gives 0, a null text gives nothing and a null bool gives a
    // question mark, so the first element is 0::? with the empty text between the two colons.
    // Unknown members read the same way, hence 3::? for the second.
    EXPECT_EQ(ElementsText(c.list, &mapping::Index, &mapping::Volume, &mapping::Drop), c.want) << c.what;
  }
  // Members follow the order of the arguments, not of the struct, and one left out adds no
  // separator. The index picks the "set members" case, so a case added before it must move the
  // index too.
  EXPECT_EQ(ElementsText(cases[3].list, &mapping::Drop, &mapping::Index), "true:1,false:2");
}

// A list of strings as a JSON array: escaped as JSON escapes a text, and
// nothing for a list that is not all known strings.
TEST(JSONListText, IsTheJSONArrayOfAListOfKnownStrings) {
  // Takes any values, so that null and unknown elements can be put in a list of strings.
  auto list = [](std::vector<types::AnyValue> elements) {
    return types::ListValue::Must(types::StringType(), std::move(elements));
  };
  const struct {
    const char* name;
    types::ListValue list;
    // An empty known list gives [] while a null one gives an empty text, so here the two can be
    // told apart.
    std::string want;
  } cases[] = {
      {"null", types::ListValue::Null(types::StringType()), ""},
      {"unknown", types::ListValue::Unknown(types::StringType()), ""},
      {"empty", list({}), "[]"},
      {"in order", list({types::StringValue::Known("sg-b"), types::StringValue::Known("sg-a")}), R"(["sg-b","sg-a"])"},
      {"escaped as JSON", list({types::StringValue::Known("a\"b\x01")}), R"(["a\"b\u0001"])"},
      {"an unknown element", list({types::StringValue::Known("a"), types::StringValue::Unknown()}), ""},
      {"a null element", list({types::StringValue::Null()}), ""},
  };
  // The order is kept, sg-b before sg-a, and not sorted. One unknown element empties the whole
  // text: a known "a" beside it does not give a shorter array.
  for (const auto& c : cases) EXPECT_EQ(JSONListText(c.list), c.want) << c.name;
}

}  // namespace
}  // namespace common
