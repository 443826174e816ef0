#include "tools/tfgen/forms.h"

#include <array>

#include "tools/tfgen/import.h"

namespace tfgen {
namespace {

// A reader of a step's own keys (the delete's, the create's), called only
// when the description has the step.
template <auto Of>
std::optional<std::string> Step(const char* step, const YAML::Node& n, const Resource& r, Api& a) {
  if (!n[step]) return std::nullopt;
  return Of(n[step], r, a);
}

const std::array kTable = {
    Form{"import", [](const YAML::Node& n, Resource& r, Api& a) { return Step<ReadImport>("import", n, r, a); },
         nullptr, [](const Api& a) { return a.import_lines; }},
    Form{"", [](const YAML::Node& n, Resource& r, Api& a) { return Step<ReadWarnings>("delete", n, r, a); }, nullptr,
         WarningLines},
    Form{"association", [](const YAML::Node& n, Resource& r, Api& a) { return ReadAssociation(n, r, a); },
         [](const Resource&, const Api& a) { return CheckDeleteBody(a); }, AssociationLines},
    Form{"identifier_alias", [](const YAML::Node& n, Resource& r, Api& a) { return ReadIdentifierAlias(n, r, a); },
         nullptr, IdentifierAliasLines},
    Form{"id_from", [](const YAML::Node& n, Resource& r, Api& a) { return ReadIdFrom(n, r, a); }},
    Form{"gone_states", [](const YAML::Node& n, Resource&, Api& a) { return ReadGoneStates(n, a); }, nullptr,
         GoneStatesLines},
    Form{"sync_defaults", [](const YAML::Node& n, Resource& r, Api& a) { return ReadSyncDefaults(n, r, a); }},
    Form{"", [](const YAML::Node& n, Resource& r, Api&) { return ReadPlannedWrite(n, r); }},
    Form{"plan_rules", [](const YAML::Node& n, Resource& r, Api& a) { return ReadPlanRules(n, r, a); }},
    Form{"", [](const YAML::Node& n, Resource& r, Api& a) { return ReadCreatedCopy(n["create"], r, a); },
         nullptr, CreatedCopyLines},
    Form{"refuse_changes", [](const YAML::Node& n, Resource& r, Api& a) { return ReadRefusedChanges(n, r, a); }, nullptr,
         RefusedChangeLines, true},
    Form{"", nullptr, [](const Resource&, const Api& a) { return CheckAfterUpdate(a); }, nullptr, true},
};

}  // namespace

std::span<const Form> Forms() { return kTable; }

}  // namespace tfgen
