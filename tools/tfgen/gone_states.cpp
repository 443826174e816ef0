/*
 * Lets a record's state say that its object is gone. ReadGoneStates checks the list and collects
 * the states on the api; GoneStatesLines turns them into one generated ReadsGone, or into nothing
 * while the list is empty.
 */
#include "tools/tfgen/forms.h"

#include <algorithm>

#include <fmt/format.h>

#include "tools/tfgen/naming.h"
#include "tools/tfgen/unit_emitter.h"

namespace tfgen {

std::optional<std::string> ReadGoneStates(const YAML::Node& n, Api& api) {
  const YAML::Node states = n["gone_states"];
  if (!states) return std::nullopt;
  if (!states.IsSequence() || states.size() == 0) return "gone_states: a list of the record's states";
  if (api.record.empty() || !api.read || api.listing) {
    return "gone_states: the record of the frame's read says it: name the record and the read";
  }
  if (Hooked(api, "Find") || Hooked(api, "Found") || Hooked(api, "ReadsGone")) {
    return "gone_states: ReadsGone is the states'; hooks name no Find, Found or ReadsGone";
  }
  for (const auto& s : states) {
    if (!s.IsScalar() || s.Scalar().empty()) return "gone_states: each state is a text";
    // The search covers the states accepted so far, so [deleted, deleted] is refused at its second
    // entry.
    if (std::ranges::find(api.gone_states, s.Scalar()) != api.gone_states.end()) {
      return fmt::format("gone_states: {:?} is named twice", s.Scalar());
    }
    api.gone_states.push_back(s.Scalar());
  }
  // The header is added just for types that name states, since the ReadsGone generated for them
  // calls common::StateIsOneOf.
  api.includes.push_back("internal/resources/common/gone_states.h");
  return std::nullopt;
}

std::string GoneStatesLines(const Api& api) {
  if (api.gone_states.empty()) return "";
  std::string states;
  for (const auto& s : api.gone_states) states += (states.empty() ? "" : ", ") + CppString(s);
  // Doubled braces are fmt's escape for one: with the states deleted and lost the list comes out
  // as {"deleted", "lost"}.
  return fmt::format("  static bool ReadsGone(const ::gen::{}& r) {{\n    return common::StateIsOneOf(r, {{{}}});\n  }}\n",
                     api.record, states);
}

}  // namespace tfgen
