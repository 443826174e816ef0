// The states in which a record says its object is gone though the platform
// still answers for it (a disassociated association), as codegen's
// `gone_states:` names them: the Frame's `ReadsGone`, which removes the
// resource on a read as a 404 does. Header only; pure.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_GONE_STATES_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_GONE_STATES_H_

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace common {

// True when `record`'s `State` (a text or an enumeration over text) is one
// of `states`, byte for byte.
template <typename T>
bool StateIsOneOf(const T& record, std::initializer_list<std::string_view> states) {
  std::string_view state;
  if constexpr (requires { std::string_view(record.State); }) {
    state = record.State;
  } else {
    static_assert(requires { std::string_view(record.State.Value()); }, "the record has a State of text");
    state = record.State.Value();
  }
  return std::ranges::find(states, state) != states.end();
}

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_GONE_STATES_H_
