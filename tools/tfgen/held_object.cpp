/*
 * Deals with the read rule by which one missing member makes its whole object null.
 * CheckHeldObjects goes through the attribute tree and refuses the rule outside a single nested
 * object that maps. HeldObjectGuards then writes an early return for each member that carries it,
 * and relies on that check for where such members stand.
 */
#include "tools/tfgen/forms.h"

#include <fmt/format.h>

namespace tfgen {
namespace {

constexpr const char* kHolds = "kHoldsObject";

bool HoldsObject(const Attribute& a) { return a.api && a.api->read == kHolds; }

// The members of `attributes`' objects, however deep, each checked against
// the attribute that holds it.
std::optional<std::string> CheckMembers(const Resource& r, const std::vector<Attribute>& attributes,
                                        const std::string& where) {
  for (const auto& a : attributes) {
    // A negative pair marks an attribute without members of its own; otherwise it is an index into
    // r.pairs.
    if (a.pair < 0) continue;
    const std::string path = where.empty() ? a.name : where + "." + a.name;
    for (const auto& m : r.pairs[static_cast<std::size_t>(a.pair)].members) {
      if (!HoldsObject(m)) continue;
      // The attribute around the holder needs a read rule too, because the guard is part of the
      // code that copies that attribute from the answer.
      if (a.kind != Kind::kSingleNested || !a.api || a.api->read.empty()) {
        return fmt::format("attribute {}.{}: api: holds_object is a member's of a single nested attribute that maps",
                           path, m.name);
      }
      if (m.pair >= 0) {
        return fmt::format("attribute {}.{}: api: holds_object is a member's of a primitive kind", path, m.name);
      }
    }
    // The path grows on the way down, so a member c of b within a is reported as a.b.c.
    if (auto refused = CheckMembers(r, r.pairs[static_cast<std::size_t>(a.pair)].members, path)) return refused;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckHeldObjects(const Resource& r) {
  // Top-level attributes are tested here, as CheckMembers looks at members alone and would pass
  // them by.
  for (const auto& a : r.attributes) {
    if (HoldsObject(a)) {
      return fmt::format("attribute {}: api: holds_object is a member's of a single nested attribute", a.name);
    }
  }
  return CheckMembers(r, r.attributes, "");
}

std::vector<std::string> HeldObjectGuards(const Pair& pair, const std::string& value, const std::string& e,
                                          const std::string& indent) {
  std::vector<std::string> out;
  for (const auto& m : pair.members) {
    if (!HoldsObject(m)) continue;
    out.push_back(fmt::format("{}      // Without its {} the answer holds no such object yet.", indent, m.name));
    // With two holders there are two guards, so either one missing is enough for null. HoldsObject
    // has already shown that m.api is set.
    out.push_back(fmt::format("{}      if (!{}.{}) return {}();", indent, e, m.api->member, value));
  }
  return out;
}

}  // namespace tfgen
