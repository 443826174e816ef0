// The states in which a record says its object is gone.
#include "internal/resources/common/gone_states.h"

#include <gtest/gtest.h>

#include <string>

namespace common {
namespace {

// Its State converts to a string_view directly, which picks the first branch of StateIsOneOf.
struct textState {
  std::string State;
};

// Its State has no such conversion, only Value(), so it takes the other branch.
struct enumState {
  struct state {
    std::string value;
    std::string_view Value() const { return value; }
  } State;
};

TEST(GoneStates, AStateOfTextOrOfAnEnumerationIsOneOfTheNamedStates) {
  const struct {
    std::string state;
    bool gone;
  } cases[] = {{"disassociated", true}, {"deleted", true}, {"associated", false}, {"Disassociated", false},
               {"", false}};
  // Each state runs through both records with the same expectation. Disassociated with a capital
  // is not gone, as the comparison is byte for byte.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    EXPECT_EQ(StateIsOneOf(textState{c.state}, {"disassociated", "deleted"}), c.gone);
    EXPECT_EQ(StateIsOneOf(enumState{{c.state}}, {"disassociated", "deleted"}), c.gone);
  }
}

}  // namespace
}  // namespace common
