#include "tools/tfgen/forms.h"

#include <array>

#include "tools/tfgen/after_update.h"
#include "tools/tfgen/association.h"
#include "tools/tfgen/created_copy.h"
#include "tools/tfgen/delete_refusals.h"
#include "tools/tfgen/delete_warnings.h"
#include "tools/tfgen/gone_states.h"
#include "tools/tfgen/id_from.h"
#include "tools/tfgen/identifier_alias.h"
#include "tools/tfgen/import.h"
#include "tools/tfgen/plan_rules.h"
#include "tools/tfgen/planned_write.h"
#include "tools/tfgen/refused_changes.h"
#include "tools/tfgen/sync_defaults.h"

namespace tfgen {
namespace {

template <std::size_t N>
using Keys = std::array<std::string_view, N>;

constexpr Keys<1> kImport = {"import"};
constexpr Keys<1> kAssociation = {"association"};
constexpr Keys<1> kIdentifierAlias = {"identifier_alias"};
constexpr Keys<1> kIdFrom = {"id_from"};
constexpr Keys<1> kGoneStates = {"gone_states"};
constexpr Keys<1> kSyncDefaults = {"sync_defaults"};
constexpr Keys<1> kEmptyTexts = {"empty_texts"};
constexpr Keys<1> kPlanRules = {"plan_rules"};
constexpr Keys<1> kRefuseChanges = {"refuse_changes"};

// A reader of a step's own keys (the delete's, the create's), called only
// when the description has the step.
template <auto Of>
std::optional<std::string> Step(const char* step, const YAML::Node& n, const Resource& r, Api& a) {
  if (!n[step]) return std::nullopt;
  return Of(n[step], r, a);
}

const std::array kTable = {
    Form{kImport, [](const YAML::Node& n, Resource& r, Api& a) { return Step<ReadImport>("import", n, r, a); },
         nullptr, [](const Api& a) { return a.import_lines; }},
    Form{{}, [](const YAML::Node& n, Resource& r, Api& a) { return Step<ReadWarnings>("delete", n, r, a); }, nullptr,
         WarningLines},
    Form{{}, [](const YAML::Node& n, Resource& r, Api& a) { return Step<ReadRefusals>("delete", n, r, a); }, nullptr,
         RefusalLines},
    Form{kAssociation, [](const YAML::Node& n, Resource& r, Api& a) { return ReadAssociation(n, r, a); },
         [](const Resource&, const Api& a) { return CheckDeleteBody(a); }, AssociationLines},
    Form{kIdentifierAlias, [](const YAML::Node& n, Resource& r, Api& a) { return ReadIdentifierAlias(n, r, a); },
         nullptr, IdentifierAliasLines},
    Form{kIdFrom, [](const YAML::Node& n, Resource& r, Api& a) { return ReadIdFrom(n, r, a); }},
    Form{kGoneStates, [](const YAML::Node& n, Resource&, Api& a) { return ReadGoneStates(n, a); }, nullptr,
         GoneStatesLines},
    Form{kSyncDefaults, [](const YAML::Node& n, Resource& r, Api& a) { return ReadSyncDefaults(n, r, a); }},
    Form{kEmptyTexts, [](const YAML::Node& n, Resource& r, Api&) { return ReadPlannedWrite(n, r); }},
    Form{kPlanRules, [](const YAML::Node& n, Resource& r, Api& a) { return ReadPlanRules(n, r, a); }},
    Form{{}, [](const YAML::Node& n, Resource& r, Api& a) { return ReadCreatedCopy(n["create"], r, a); },
         nullptr, CreatedCopyLines},
    Form{kRefuseChanges, [](const YAML::Node& n, Resource& r, Api& a) { return ReadRefusedChanges(n, r, a); }, nullptr,
         RefusedChangeLines, true},
    Form{{}, nullptr, [](const Resource&, const Api& a) { return CheckAfterUpdate(a); }, nullptr, true},
};

}  // namespace

std::span<const Form> Forms() { return kTable; }

}  // namespace tfgen
