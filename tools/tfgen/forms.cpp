#include "tools/tfgen/forms.h"

#include <array>

#include <fmt/format.h>

#include "tools/tfgen/import.h"
#include "tools/tfgen/keys.h"

namespace tfgen {
namespace {

// A reader of a step's own keys (the delete's, the create's), called only
// when the description has the step.
template <auto Of>
std::optional<std::string> Step(const char* step, const YAML::Node& n, const Resource& r, Api& a) {
  if (!n[step]) return std::nullopt;
  return Of(n[step], r, a);
}

// The one header `header` a form needs `when` it has something to write.
std::vector<std::string> HeaderIf(bool when, const char* header) {
  return when ? std::vector<std::string>{header} : std::vector<std::string>{};
}

// A refusal of what stands under `key` ("create"), placed there.
std::optional<std::string> Under(std::string_view key, const std::optional<std::string>& refused) {
  return refused ? std::optional<std::string>(fmt::format("{}: {}", key, *refused)) : std::nullopt;
}

// A reader of the create's own keys, called only when the description has
// the create, its refusal under the step.
template <auto Of>
std::optional<std::string> OfCreate(const YAML::Node& n, Resource&, Api& a) {
  if (!n["create"]) return std::nullopt;
  return Under("create", Of(n["create"], a, *a.create));
}

const std::array kTable = {
    // The four steps, each written where it stands here (steps.cpp), and the
    // import between the delete and the update.
    Form{.key = "read", .frame = ReadStepLines},
    // A read that walks a listing, in its own header (listing.cpp).
    Form{.read = [](const YAML::Node& n, Resource& r, Api&) -> std::optional<std::string> {
           if (!ListsRead(n["read"])) return std::nullopt;
           if (r.module.starts_with("data_source_")) return "read: a read that walks a listing is a resource's";
           return Under("read", ReadListing(n["read"], r));
         },
         .files = [](const Resource& r, const std::string& origin) {
           std::map<std::string, std::string> files;
           if (r.api->listing && !r.api->area.empty()) {
             files.emplace(r.module + "_listing.h", ListingHeader(r, origin));
           }
           return files;
         }},
    Form{.key = "delete",
         .frame = DeleteStepLines,
         .includes = [](const Resource& r) {
           return HeaderIf(r.api->del && !r.api->del->gone.empty(), "internal/resources/common/answers.h");
         }},
    Form{.key = "import",
         .read = [](const YAML::Node& n, Resource& r, Api& a) { return Step<ReadImport>("import", n, r, a); },
         .statics = [](const Api& a) { return a.import_lines; },
         .frame = ImportFrameLines},
    Form{.key = "update", .check = CheckUpdateStep, .frame = UpdateStepLines},
    Form{.key = "create",
         .check = CheckCreateStep,
         .frame = CreateStepLines,
         .includes = [](const Resource& r) {
           return HeaderIf(r.api->create.has_value(), "internal/resources/common/create.h");
         }},
    // The idempotency keys (keys.cpp): the members of each, read before the
    // steps, the key a step names, and the key functions; read before the
    // waits, which take a step's key.
    Form{.key = "keys",
         .read = [](const YAML::Node& n, Resource& r, Api& a) -> std::optional<std::string> {
           if (!n["keys"]) return std::nullopt;
           auto read = ReadKeys(n["keys"], r);
           if (!read) return read.error();
           a.keys = std::move(*read);
           return std::nullopt;
         },
         .check = [](const Resource& r, const Api&) { return CheckUpdateKey(r); },
         .first = true,
         .functions = [](const Resource& r) { return KeyFunctions(r, r.camel + "Model"); },
         .step = ReadStepKey,
         .includes = KeyIncludes},
    // A read's or a delete's query parameters from attributes (model_query.cpp).
    Form{.step = [](const YAML::Node& n, const std::string& step, const Resource& r, ApiCall& c) {
           if (!n["query"]) return std::optional<std::string>();
           return ReadModelQuery(n, step, c, [&](const std::string& name) {
             const Attribute* a = StringAttribute(r, name);
             return a == nullptr ? std::string() : a->field;
           });
         },
         .call = ModelQueryCall},
    // What a read's 404 is (missing_read.cpp).
    Form{.step = [](const YAML::Node& n, const std::string& step, const Resource&, ApiCall& c) {
           return ReadMissingRead(n, step, c);
         },
         .call = MissingReadCall},
    // The steps that wait (wait_steps.cpp).
    Form{.check = [](const Resource& r, const Api&) { return CheckWaits(r); },
         .step = [](const YAML::Node& n, const std::string& step, const Resource&, ApiCall& c) {
           return ReadWaits(n, step, c);
         },
         .call = WaitedCall,
         .includes = WaitIncludes},
    // A create accepted and waited out by the area's judge, one read back and
    // judged alive by the area, one followed by an update of the desired state.
    Form{.read = OfCreate<[](const YAML::Node& n, const Api&, ApiCall& c) { return ReadAcceptedCreate(n, c); }>,
         .call = [](const Resource& r, std::string_view step) {
           return step == "create" ? AcceptedCreateLines(r) : std::string();
         }},
    Form{"", OfCreate<ReadAliveCreate>},
    Form{.read = OfCreate<[](const YAML::Node& n, const Api&, ApiCall& c) { return ReadDesiredState(n, c); }>,
         .check = [](const Resource& r, const Api&) { return CheckDesiredState(r); },
         .frame = DesiredStateLines,
         .includes = [](const Resource& r) {
           return HeaderIf(r.api->create && !r.api->create->desired.empty(),
                           "internal/resources/common/desired_state.h");
         }},
    Form{.key = "write", .read = ReadWrite, .unit = EmitWrittenUnit},
    Form{"", [](const YAML::Node& n, Resource& r, Api& a) { return Step<ReadWarnings>("delete", n, r, a); }, nullptr,
         WarningLines},
    Form{.key = "association",
         .read = [](const YAML::Node& n, Resource& r, Api& a) { return ReadAssociation(n, r, a); },
         .check = [](const Resource&, const Api& a) { return CheckDeleteBody(a); },
         .statics = AssociationLines,
         .call = [](const Resource& r, std::string_view step) {
           return step == "delete" ? DeleteBodyLines(*r.api) : std::string();
         }},
    Form{"identifier_alias", [](const YAML::Node& n, Resource& r, Api& a) { return ReadIdentifierAlias(n, r, a); },
         nullptr, IdentifierAliasLines},
    Form{.key = "id_from",
         .read = [](const YAML::Node& n, Resource& r, Api& a) { return ReadIdFrom(n, r, a); },
         .sync = [](const Resource& r) {
           const std::string id = IdFromLine(r, *r.api);
           return id.empty() ? id : id + "\n";
         }},
    Form{"gone_states", [](const YAML::Node& n, Resource&, Api& a) { return ReadGoneStates(n, a); }, nullptr,
         GoneStatesLines},
    Form{.key = "sync_defaults",
         .read = [](const YAML::Node& n, Resource& r, Api& a) { return ReadSyncDefaults(n, r, a); },
         .sync = SyncDefaultLines},
    Form{"", [](const YAML::Node& n, Resource& r, Api&) { return ReadPlannedWrite(n, r); }},
    Form{.key = "plan_rules",
         .read = [](const YAML::Node& n, Resource& r, Api& a) { return ReadPlanRules(n, r, a); },
         .includes = PlanRuleIncludes},
    Form{"", [](const YAML::Node& n, Resource& r, Api& a) { return ReadCreatedCopy(n["create"], r, a); },
         nullptr, CreatedCopyLines},
    Form{.key = "waits",
         .read = [](const YAML::Node& n, Resource& r, Api&) { return ReadStateWaits(n, r); },
         .last = true,
         .functions = StateWaitFunctions},
    Form{"refuse_changes", [](const YAML::Node& n, Resource& r, Api& a) { return ReadRefusedChanges(n, r, a); }, nullptr,
         RefusedChangeLines, true},
    Form{"", nullptr, [](const Resource&, const Api& a) { return CheckAfterUpdate(a); }, nullptr, true},
    // A data source's read by a lookup, in its own header (datasource_lookup.cpp).
    Form{.key = "lookup",
         .read = [](const YAML::Node& n, Resource& r, Api&) -> std::optional<std::string> {
           if (!n["lookup"]) return std::nullopt;
           if (!r.module.starts_with("data_source_")) return "lookup is a data source's";
           return Under("lookup", ReadDataSourceLookup(n["lookup"], r));
         },
         .last = true,
         .files = [](const Resource& r, const std::string& origin) {
           std::map<std::string, std::string> files;
           if (r.api->lookup && !r.api->area.empty()) {
             files.emplace(r.module + "_lookup.h", DataSourceLookupHeader(r, origin));
           }
           return files;
         }},
};

}  // namespace

std::span<const Form> Forms() { return kTable; }

}  // namespace tfgen
