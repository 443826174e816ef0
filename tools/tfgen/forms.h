// The forms of a resource's `api:` section that the loader reads after its
// steps: each one's key, its reader, its check and the statics it writes,
// in the order the loader and the unit's emitter call them. A new form adds
// its entry to the table of forms.cpp and nothing else of the loader's.
#ifndef VELMORA_TOOLS_TFGEN_FORMS_H_
#define VELMORA_TOOLS_TFGEN_FORMS_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

struct Form {
  // The key of `api:` the form owns, which the loader accepts for it; empty
  // for a form of a step's keys.
  std::string_view key;
  // Reads the form from the `api:` mapping into the model; the error's text
  // when the description does not fit. Null for a form with only a check.
  std::optional<std::string> (*read)(const YAML::Node& api, Resource& r, Api& a);
  // Checks the form against the whole model once every form is read. Null
  // for a form with nothing to check then.
  std::optional<std::string> (*check)(const Resource& r, const Api& a);
  // The statics the form writes into the resource's unit, beside its hooks.
  // Null for a form that writes none there.
  std::string (*statics)(const Api& a) = nullptr;
  // Read last, after the waits, once every other step and hook is known.
  bool last = false;
};

// The forms, in the order the loader reads them and the unit writes their
// statics; the loader reads those not `last`, then checks them, and later
// does the same for the `last` ones.
std::span<const Form> Forms();

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_FORMS_H_
