// The forms of the description language (codegen/README.md, "Forms"): each
// one's reader, its checks and the lines it writes, pure functions over the
// model, defined in <form>.cpp and declared here, below the table of those
// the loader reads from `api:` after its steps. A new form adds its
// declarations here, its entry to the table of forms.cpp and nothing else
// of the loader's.
#ifndef VELMORA_TOOLS_TFGEN_FORMS_H_
#define VELMORA_TOOLS_TFGEN_FORMS_H_

#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
  // Read last, once every other step and hook is known.
  bool last = false;
  // Read first, before the steps, which it shapes.
  bool first = false;
  // The functions the form writes into the type's `_api.h` header, before
  // its Frame. Null for a form that writes none there.
  std::string (*functions)(const Resource& r) = nullptr;
  // The resource's whole unit (`<module>_resource.cpp`), after its first
  // line `first`, for a form that writes it in place of common::resourceFrame's;
  // "" for a type without the form. Null for a form that writes none.
  std::string (*unit)(const Resource& r, const std::string& first) = nullptr;
  // Reads the form's keys of the step `step` ("create", "read", "update",
  // "delete"), its mapping `n`, into its call `c`, once the loader has read
  // the step's own keys and the attributes; the error's text under the
  // step. Null for a form of no step's keys.
  std::optional<std::string> (*step)(const YAML::Node& n, const std::string& step, const Resource& r,
                                     ApiCall& c) = nullptr;
  // The lines the form writes into the type's Frame, in the table's order;
  // "" for a type without the form. Null for a form that writes none there.
  std::string (*frame)(const Resource& r) = nullptr;
  // The call of the step `step` ("read", "delete", "update", "create") that
  // the form writes into the Frame in place of the step's plain call, after
  // the step's summary; "" where the form does not write that step. The
  // first form of the table that writes a step's call writes it.
  std::string (*call)(const Resource& r, std::string_view step) = nullptr;
  // The files of its own the form writes beside the type's, by name, after
  // the first line `origin`; none for a type without the form.
  std::map<std::string, std::string> (*files)(const Resource& r, const std::string& origin) = nullptr;
  // The headers the type's `_api.h` header includes for the form; none for
  // a type without it.
  std::vector<std::string> (*includes)(const Resource& r) = nullptr;
  // The lines the form adds at the end of the copy of the record, each
  // ending in its newline, the first using the answer and the diagnostics;
  // "" for a type without the form.
  std::string (*sync)(const Resource& r) = nullptr;
};

// The forms, in the order the loader reads them and the unit writes their
// statics; the loader reads those not `last`, then checks them, and later
// does the same for the `last` ones.
std::span<const Form> Forms();

// ---- accepted_create.cpp
// A create that the platform accepts (202) and then carries out, waited out
// by the area's judge in its own time (`create: {..., accepted: {helper: H,
// wait: W, timeout: T, sync: S}}`), as codegen/README.md ("A
// create accepted and waited out") describes it: the Frame's `Create`
// gives the create call and the wait of the new object to the area's
// helper `H`, and `SyncCreated` (with `sync`) is `S<Sync>`.

// Reads `accepted` of the create `n` into `c`: `helper` (called as
// `H(t, call, post, &Response::answer, wait)`), `wait` (the area's wait,
// called as `W(ctx, t.client, t.clock, <the create's path>, id, T)`),
// `timeout` (the area's constant), and optionally `sync` (the area's
// template of the created sync). The
// error's text when it does not fit: qualified names only, a create under a
// deterministic key that names what and noun and settles nothing else.
std::optional<std::string> ReadAcceptedCreate(const YAML::Node& n, ApiCall& c);

// The Frame's `Create` and `SyncCreated`, or "".
std::string AcceptedCreateLines(const Resource& r);

// ---- after_update.cpp
// The resource's own steps around the copy of the frame's update (`hooks:
// {SettleUpdated: area::function, AfterUpdate: area::function}`), as
// codegen/README.md ("A step after the frame's update") describes them:
// common::resourceFrame runs SettleUpdated on the answered record before it
// is copied (a wait for the state the update asks for), and AfterUpdate once
// the update's answer is copied into the plan without an error, before the
// plan is written as the state, for a call of the resource's own that the
// change asks for too.

// The error's text when a `SettleUpdated` or `AfterUpdate` hook does not fit: it follows the
// frame's update of a record (its call, with an answer that holds the
// record), which no `Update` or `UpdateStep` hook replaces.
std::optional<std::string> CheckAfterUpdate(const Api& api);

// True when the frame's own update runs: the description's call, not read
// again, answered with the record, and no `Update` or `UpdateStep` hook.
bool FrameUpdates(const Api& api);

// ---- alive_create.cpp
// A create whose new object is read back and judged still alive by the
// area (`create: {..., settle: read_back, alive: J}`), as codegen/README.md
// ("A create read back alive") describes it: the read call of the
// description reads the object the answer names, and the area's judge `J`
// (a function of the record, or of the model and the record, giving a
// bool) tells a live one from the replay of an earlier create's, gone since
// (a secret scheduled for deletion, a version that lost its stage).

// Reads `alive` of the create `n` of the section `api` into `c`. The
// error's text when it does not fit: a qualified name of the area's, on a
// frame create that reads back by the read's named call, under no Create
// hook, helper or listing.
std::optional<std::string> ReadAliveCreate(const YAML::Node& n, const Api& api, ApiCall& c);

// The lines of the section's create from its answer's field to the end of
// its settle step, `read_args` the read's path arguments with the new id
// last (", m.X, id").
std::string AliveSettleLines(const Resource& r, const std::string& read_args);

// ---- alone_block.cpp
// A single nested block read and sent on its own
// (`api: {field: F, ..., alone: {record: R, body: B}}`), as codegen/README.md
// ("A block read and sent alone") describes it: besides its part of the
// type's own copy and bodies, the block's module gives
// `<Field>Value Read<Field>(held, const gen::R&, diags)`, the block from a
// record of its own, and `gen::B <Field>Body(plan, diags)`, the block as a
// body of its own, each member by its own mapping, for a block that another
// call answers or takes whole (a template's current version).

// The error's text when `alone` (the `api:` mapping `n` of `a`, a top-level
// attribute of `resource` when `top`) does not fit: it is a top-level single
// nested attribute's, of a type with a body (whose rules the members take:
// the first that sends the block, else the type's first), and names its
// record and its body. Sets a.api's alone_record and alone_body; nothing
// without the key.
std::optional<std::string> ReadAloneBlock(const YAML::Node& n, const Resource& resource, Attribute& a, bool top);

// The Read<Field> and <Field>Body functions of the blocks, or "".
std::string AloneBlockFunctions(const Resource& r);

// ---- answer_sync.cpp
// One copy of the answer after a read and after a write
// (`hooks: {SyncAnswer: area::function}`), as codegen/README.md ("One copy
// after a read and a write") describes it: the area's function
// `function(model, record, common::AnswerTo, diags)` stands for the Frame's
// `Sync` (common::AnswerTo::kRead) and its `SyncCreated` and `SyncUpdated`
// (kWrite), for a type whose optional inputs the answer leaves out are kept
// after a write and null after a read.

// The error's text when the hook does not fit: it copies the section's
// record, and is the Sync, SyncCreated and SyncUpdated, none of which
// another hook names.
std::optional<std::string> ReadAnswerSync(const Api& api);

// The Frame's Sync, SyncCreated and SyncUpdated through the hook, or "".
std::string AnswerSyncLines(const Api& api);

// ---- association.cpp
// An association held by its parent's record (`association: {id: [parent,
// value], holds: {list: F, value: V}}`, or `holds: {field: F, value: V}`),
// a delete that takes chosen statuses as done (`gone: [200, 404]`) and a
// delete that sends a body of the state (`delete: {..., body: B}`), as
// codegen/README.md ("An association of its parent's record") describes
// them: the Frame's `SyncCreated`, which sets the id "<parent>/<value>", its
// `Found`, true while the record holds the value byte for byte (common::
// listHolds of a list member, common::fieldHolds of a text one), its `Gone`
// and its `Delete`.

// Reads `association` of the `api:` section `n` into `api`: `id` two string
// attributes, `holds` the record's JSON member (`list` of strings, or a
// text `field`) and the string attribute `value` it must hold. The type
// has a string `id`, names its record and read, and no SyncCreated or
// Found hook.
std::optional<std::string> ReadAssociation(const YAML::Node& n, const Resource& r, Api& api);

// The predicate of a delete's `gone` given as statuses (each from 200 to
// 599, none twice): a C++ lambda of the status.
std::expected<std::string, std::string> ReadGoneStatuses(const YAML::Node& gone);

// The error's text when a delete's body does not fit: the delete waits for
// nothing, and its body is sent against no prior state.
std::optional<std::string> CheckDeleteBody(const Api& api);

// The Frame's SyncCreated and Found, or "".
std::string AssociationLines(const Api& api);

// The Frame's Delete of a delete that names its body, or "": the body of
// the state, not sent when it does not convert.
std::string DeleteBodyLines(const Api& api);

// ---- created_copy.cpp
// A create whose answer sets only some attributes of the state (`create:
// {..., copies: {attribute: field, ...}}`), as codegen/README.md ("A create
// that copies a few attributes") describes it: the Frame's `SyncCreated`,
// each named text attribute the plain copy of the created record's field,
// every other attribute left as planned for the next read to take from the
// platform.

// Reads `copies` of the create `n` into `api`: a mapping of top-level string
// attributes to the JSON names of the record's fields, of a type that names
// its record, no SyncCreated or SyncAnswer hook, and no attribute kept after
// a write.
std::optional<std::string> ReadCreatedCopy(const YAML::Node& n, const Resource& r, Api& api);

// The Frame's SyncCreated, or "".
std::string CreatedCopyLines(const Api& api);

// ---- datasource_lookup.cpp
// A data source's lookup by filters, as a description's `api:` section names
// it (`lookup:`, codegen/README.md, "A data source's lookup by filters"):
// the list of a project's records the configuration's filters narrow, every
// page of it, and the choice of the one record whose texts equal the
// configured ones, with the texts of none and of several.

// Reads the `lookup:` mapping `n` of the data source `r` (its attributes and
// its `api:` section so far) into `r.api->lookup`; the refusal's text (after
// "<file>: api: lookup: ") when it does not fit.
std::optional<std::string> ReadDataSourceLookup(const YAML::Node& n, Resource& r);

// codegen/generated/<module>_lookup.h, `origin` as for Emit: `List` and
// `Choose`, for the area's Read hook or for the read the lookup makes
// without one (DataSourceLookupReadLines).
std::string DataSourceLookupHeader(const Resource& r, const std::string& origin);

// The shape's `Read` of a lookup without a Read hook (each line with its
// newline): the project filled, then either every record listed, sorted,
// each given to the `Listed` hook, and their list copied onto the
// configuration as the state; or, with a choice, the one record read by
// its id (`by_id`) or chosen, given to the hook, and copied into an empty
// model as the state.
std::string DataSourceLookupReadLines(const Resource& r);

// ---- delete_warnings.cpp
// A delete that, on the statuses it names, warns instead of failing
// (`delete: {..., warn: {409: {summary: S, detail: D}}}`), as
// codegen/README.md ("A delete that warns") describes it: the Frame's
// `Warns(model, status)`, which common::resourceFrame's delete
// (common::DeleteOrWarn) asks about an answer its `Gone` does not take.

// Reads `warn` of the delete `n` (its statuses 400 to 599, each a mapping
// of its `summary` and an optional `detail`, whose "{attribute}" parts are
// the texts of top-level string attributes; no detail: the platform's error
// text) into `api`; the error's text when it does not fit: a delete that
// warns names its `gone`, takes no wait, and warns on no status it takes.
std::optional<std::string> ReadWarnings(const YAML::Node& n, const Resource& r, Api& api);

// `text` as a C++ expression of its text, its "{attribute}" parts the model
// `m`'s texts; none when a part names no string attribute.
std::optional<std::string> DetailExpression(const std::string& text, const Resource& r);

// The Frame's `Warns`, or "".
std::string WarningLines(const Api& api);

// ---- desired_state.cpp
// A create that takes no state of its own, followed by an update of the
// desired one (`create: {..., desired: {attribute: A, summary: S}}`), as
// codegen/README.md ("A create accepted, read back alive, or followed by its
// desired state") describes it: the Frame's `kDesired`, `Desires` and
// `UpdateDesired`, which common::resourceFrame's create calls once the
// created object is written (its answer copied as the create's, or by a
// `SyncDesired` hook).

// Reads `desired` of the create `n` into `c`: `attribute` (the planned
// attribute the create does not take) and optionally `summary` (the
// update's error summary; the create's when left out). The error's text
// when it does not fit.
std::optional<std::string> ReadDesiredState(const YAML::Node& n, ApiCall& c);

// The error's text when the desired attribute is not an optional, computed
// text that the update's body sends and the create's does not, or when the
// update is not a call of the frame's form.
std::optional<std::string> CheckDesiredState(const Resource& r);

// The top-level attribute named `name`, or null.
const Attribute* TopAttribute(const Resource& r, const std::string& name);

// The Frame's lines of the update that follows the create, or "".
std::string DesiredStateLines(const Resource& r);

// ---- empty_reset.cpp
// The reset of a setting written whole that is a list: its write sent with
// the list empty (`write: {..., reset: {call: C, path: [...], body: B, empty:
// items, summary: S}}`), as codegen/README.md ("A setting written whole")
// describes it: the Frame's `Reset`, which sends the body `B`'s record with
// its list `empty` and nothing else, a 404 (the scope is gone) or the
// record being done and any other answer the error `S`; `answer: JSON202`
// names the field of the record, and with `missing: error` a 404 is the
// error too.

// Reads `reset` of the write `n` into `w`: its call, the attributes of its
// path (`path_value` gives each one's C++ from a model), a body the section
// names and the JSON name of that body's list, and the error's summary; the
// error's text when it does not fit (a Reset or Kept hook beside it, or a
// setting destroy keeps).
std::optional<std::string> ReadEmptyReset(const YAML::Node& n, const Api& api, ApiWrite& w,
                                          const std::function<std::string(const std::string&)>& path_value);

// The Shape's `Reset`, or nothing.
std::vector<std::string> EmptyResetLines(const Api& api, const ApiWrite& w);

// ---- found_setting.cpp
// A setting read as one item of the list its read answers (`write: read:
// {..., find: [dimension]}`), as codegen/README.md ("A setting found in its
// read's list") describes it: the written frame's `Holds` is the first item
// of the answer's `items` whose fields equal the model's attributes named,
// copied into the model by `Sync`; none removes the resource. With `find:
// first` it is the answer's first item (a list the read's query narrowed to
// the model's one setting).

// Reads `find` of the write's read `read` into `r`'s write: `first`, or each
// a top-level string attribute, matched by its API field (by its field name when it maps
// onto none). The error's text when the type names no record, a Holds hook
// judges the read, the read has no call of its own, or an entry is wrong;
// nothing for a read without it.
std::optional<std::string> ReadFoundSetting(const YAML::Node& read, Resource& r);

// The Shape's `Holds` of a write whose read finds the setting; none without
// the form.
std::vector<std::string> FoundSettingLines(const ApiWrite& w);

// ---- gone_states.cpp
// A record that says its object is gone by its state (`gone_states: [S,
// ...]` in the `api:` section), as codegen/README.md ("A read whose record
// says it is gone") describes it: the Frame's `ReadsGone`,
// common::StateIsOneOf of the record and those states, so that a read of
// such a record removes the resource as a 404 does.

// Reads `gone_states` of the `api:` section `n` into `api`: a list of
// states, none empty or twice, of a type whose read is the frame's call and
// copies the record by Sync (no Find, Found or ReadsGone hook, no listing).
std::optional<std::string> ReadGoneStates(const YAML::Node& n, Api& api);

// The Frame's ReadsGone, or "".
std::string GoneStatesLines(const Api& api);

// ---- held_object.cpp
// A nested object that is there only while the answer holds one of its
// members (`api: {field: address, read: holds_object}` on a member of a
// single nested attribute), as codegen/README.md ("An object held by one of
// its members") describes it: the copy makes the whole object null when the
// answer leaves that member's field out, even though the record it lives in
// is present (an endpoint whose address is not assigned yet).

// The error's text (after "<file>: ") when `holds_object` is the rule of
// anything but a member of a single nested attribute that maps.
std::optional<std::string> CheckHeldObjects(const Resource& r);

// For the object of `pair`, read from the record `e`: a line (with
// `indent`) per member that holds it, returning the null `value` while the
// record leaves that member out; none without such a member.
std::vector<std::string> HeldObjectGuards(const Pair& pair, const std::string& value, const std::string& e,
                                          const std::string& indent);

// ---- id_from.cpp
// An id that repeats another attribute of the state (`id_from: A` in the
// `api:` section), as codegen/README.md ("An id that repeats another
// attribute") describes it: the generated Sync ends by setting `id` to the
// value of `A`, for a type that is one setting of its parent and takes its
// parent's identifier for its own; or, `id_from: {join: [A, B], separator:
// ":"}`, to the texts of A and B joined ("/" by default), for an object that
// joins two others and has no identifier of its own.

// Reads `id_from` of the `api:` section `n` into `api`: a string attribute
// other than `id` (or two or more, joined), of a type that names its record
// and whose `id` is a computed string no answer's field fills, which no Sync
// hook copies.
std::optional<std::string> ReadIdFrom(const YAML::Node& n, const Resource& r, Api& api);

// "  m.Id = m.<Field>;", the joined texts' line, or "".
std::string IdFromLine(const Resource& r, const Api& api);

// ---- identifier_alias.cpp
// An identifier alias (`identifier_alias: {attribute: A, kind: K}` in the
// `api:` section), as codegen/README.md ("An identifier alias") describes
// it: an optional, computed text that repeats the object's own `id` under
// the API's name, whose configured value the plan refuses unless it is that
// identifier. The Frame's `PlanRules` is common::refuseForeignAlias of the
// attribute, its texts naming the object `K`.

// Reads `identifier_alias` of the `api:` section `n` into `api`: a mapping
// of `attribute`, an optional and computed string attribute that the answer's
// `id` fills and no body sends, and `kind`, the object's name in the texts.
// The type has a string `id`, is a unit of its area and names no PlanRules
// hook.
std::optional<std::string> ReadIdentifierAlias(const YAML::Node& n, const Resource& r, Api& api);

// The Frame's PlanRules, or "".
std::string IdentifierAliasLines(const Api& api);

// ---- json_text.cpp
// A text attribute that holds a JSON document the platform completes
// (`json: members` in an attribute's `api:` mapping, codegen/README.md, "A
// text that holds JSON"): the copy, told what the answer is to, keeps the
// planned text after a write and the held one after a read while its
// members agree (common::ReadJSONMembers), and the bodies send it in place
// (common::SendJSONMembers).

// Reads `json` of the `api:` mapping `n` of the attribute `a` (a member of
// a nested object when `member`) into `f`. The error's text when it is not
// `members`, the attribute is no top-level string input, or a read or send
// rule stands beside it.
std::optional<std::string> ReadJSONText(const YAML::Node& n, const Attribute& a, bool member, ApiField& f);

// The copy's line of a JSON text attribute, without its newline; none for
// any other attribute.
std::optional<std::string> JSONReadLine(const Attribute& a);

// A body's lines of a JSON text attribute, each without its newline; none
// for any other attribute.
std::vector<std::string> JSONSendLines(const Attribute& a);

// ---- kept_by.cpp
// A value the area keeps while it says what the answer says (`kept_by:` in a
// top-level attribute's `api:` mapping, codegen/README.md, "A value the
// area keeps while it means the same"): the copy reads the attribute by its
// rule as it would, then hands the held value and that copy to the area's
// function, whose result is the state (the policy statements, which the
// platform echoes in a form of its own).

// Reads `kept_by` of an attribute's `api:` mapping `n` (a top-level
// attribute's when `top`) into `f`: a namespace-qualified function of the
// area, `Value (const Value& held, Value answered)`. The error's text when
// it is no such name, when the attribute is a member of a nested one, or
// when the copy does not read it by a rule (read: none, unanswered, a JSON
// text).
std::optional<std::string> ReadKeptBy(const YAML::Node& n, bool top, ApiField& f);

// "::area::function(m.<Field>, " and ")" around the copy of `a`; two empty
// texts without the form.
std::pair<std::string, std::string> KeptByCall(const Attribute& a);

// ---- keyed_request.cpp
// The idempotent request of a key (`what:` in a key of `api: keys:`), as
// codegen/README.md ("A key's request") describes it: beside CreateKey (or
// UpdateKey, or <Body>Key) the generated `_api.h` gives CreateRequest(m)
// (UpdateRequest(m, revision)), the velmoraclient::IdempotentRequest of the
// key's inputs under that log name, which a step of the area's own sends
// and its tests take the key from.

// Reads `what` of the key's mapping `n` into `key.what`: a text (the log
// name, such as "velmora_instance create"). `where` names the key.
std::optional<std::string> ReadKeyedRequest(const YAML::Node& n, const std::string& where, ApiKey& key);

// The request function of `key` for a model named `model`, or "".
std::string KeyedRequestFunction(const ApiKey& key, const std::string& model);

// ---- listed_create.cpp
// A create whose new object is read back from its parent's listing
// (`create: {..., settle: listed}`), as codegen/README.md ("A create read
// back from the listing") describes it: the object no call reads alone (a
// role binding, a policy attachment) is found among the members the read's
// listing holds, by the fields the listing matches, as the new object's
// record gives them.

// The common::CreateCall of a create of the frame's form, as C++ (its log
// name, key, noun, choice of key, status and texts), for the model `m`;
// the Frame's create and the ListedFrame's share it.
std::string CreateCallOptions(const ApiCall& c);

// The lines of the create of the frame's form up to its settle step (each
// without its newline): the signature, the body, and common::CreateUnderKey
// with the call `send` makes ("t.client.x->CreateXWithResponse(ctx, ...,
// body, {editor})").
std::vector<std::string> CreateHeadLines(const Api& api, const std::string& send);

// True when the section's create reads its new object back from the listing.
bool CreatesListed(const Api& api);

// The ListedFrame's `Create`, or "".
std::string ListedCreateLines(const Resource& r);

// ---- listing.cpp
// The read that walks a listing, as a description's `api:` section names it
// (codegen/README.md, "A read that walks a listing"): for an object that no
// call reads alone, the list of its parent's members (every page of it, for
// a call that pages), and the member whose fields match the state.

// True when the step mapping `read` is a read that walks a listing (it
// names `list:`).
bool ListsRead(const YAML::Node& read);

// Reads the listing read `read` of the resource `r` (its attributes and its
// `api:` section so far: record, area and hooks) into `r.api->listing`; the
// refusal's text (after "<file>: api: read: ") when it does not fit.
std::optional<std::string> ReadListing(const YAML::Node& read, Resource& r);

// codegen/generated/<module>_listing.h, `origin` as for Emit: the find
// (`FindListedMember`) and the Frame with the read (`ListedFrame`), which
// the resource's unit builds on.
std::string ListingHeader(const Resource& r, const std::string& origin);

// ---- missing_read.cpp
// A read whose 404 is its error (`read: {..., missing: error}` in a
// description's `api:` section, codegen/README.md, "A read whose 404 is an
// error"), for a read that answers for more than the object (its project's
// listing, whose 404 says nothing of the object): the Frame's `Get` gives
// such an answer as the HTTP error, which the frame's read reports, and the
// object is never taken as gone for it.

// Reads `missing` of the step `step`'s mapping `n` into `c`; the error's
// text (after "<file>: api: <step>: ") for another step than the read, a
// value other than `error`, or a read without a call of its own.
std::optional<std::string> ReadMissingRead(const YAML::Node& n, const std::string& step, ApiCall& c);

// The Frame's `Get` of a read whose 404 is its error, or "".
std::string MissingReadCall(const Resource& r, std::string_view step);

// ---- model_query.cpp
// A read or a delete whose call takes parameters the model gives
// (`read: {..., query: {VpcId: vpc_id}}`), as codegen/README.md ("A read and
// a delete that name the model's values as parameters") describes it: the
// Frame's `Get` or `Delete` sends the call's `<Call>Params` with each member
// set to the string attribute's value, by address.

// Reads `query` of the step `n` (each member of the call's parameters, in
// upper camel case, to a top-level string attribute) into `c`, `field`
// giving the attribute's model field (or "" when it names no string
// attribute); the error's text when the step is neither a read nor a
// delete, takes other parameters or waits, or an entry is wrong.
std::optional<std::string> ReadModelQuery(const YAML::Node& n, const std::string& step, ApiCall& c,
                                          const std::function<std::string(const std::string&)>& field);

// The Frame's `Get` or `Delete` of a read or a delete that names a query, or "".
std::string ModelQueryCall(const Resource& r, std::string_view step);

// Reads `query` of `n`, the write of a setting (write_steps.cpp) or its read,
// whose call is `call`, into `query`, as ReadModelQuery does a frame's
// read's, `path_value` giving an attribute's operand
// ("VpcId.ValueString()"); the error's text when a hook is the call or an
// entry is wrong. Nothing for a step without it.
std::optional<std::string> ReadWrittenQuery(const YAML::Node& n, const std::string& call,
                                            std::vector<std::pair<std::string, std::string>>& query,
                                            const std::function<std::string(const std::string&)>& path_value);

// The written frame's Get of a read with `query`, each line with its
// newline; "" for one without it.
std::string WrittenQueryLines(const ApiWrite& w, const std::string& view, const std::string& path);

// The Write's lines that fill the call's parameters of the write's `query`
// (without their newlines), before the call that sends them by address;
// none for a write without it.
std::vector<std::string> WriteParamsLines(const ApiWrite& w);

// ---- path_parts.cpp
// An input that fills a part of a request's path (any attribute named in a
// `path:` list of the description's `api:` section, a step's, a wait's or a
// lookup's) names an object: a configured "" would send a path with an empty
// part, such as "/v1/organizations//projects". Every such top-level string
// input that none of its validators already refuses "" for gets
// validators::PathPart() after its own validators, so that "" is refused at
// validation, at the attribute (codegen/README.md, "Inputs of a request
// path"). An optional input left out (null) stays allowed: a project then
// comes from the provider's default.

// The names in every `path:` sequence of scalars at any depth of `api`.
std::set<std::string> PathAttributeNames(const YAML::Node& api);

// Adds validators::PathPart() to each top-level string attribute of `r`
// named by PathAttributeNames(api) that is required or optional and has no
// validator refusing "" (Attribute::refuses_empty).
void RefuseEmptyPathParts(const YAML::Node& api, Resource& r);

// ---- plan_rules.cpp
// The resource's own plan rules (`plan_rules:` in the `api:` section), as
// codegen/README.md ("The resource's own plan rules") describes them: the
// Frame's `Schema` is the generated schema with modifiers added behind an
// attribute's own (`add:`, or in front of them, `add_first:`). Besides the
// modifiers an attribute's `plan_modifiers` takes, `add:` takes one of the
// resources' runtime (internal/resources/common), which the generated
// schema module cannot call, and the area's own (`area:`):
//
//   {alias_replace: {current: A, alias: B, description: D}}    a string, either spelling

// Reads `plan_rules` of the `api:` section `n` into `api`: `add:`, a
// mapping of top-level attributes of `r` to sequences of modifiers, and
// `add_first:`, at least one of them; not beside a `Schema` hook.
std::optional<std::string> ReadPlanRules(const YAML::Node& n, const Resource& r, Api& api);

// The lines of the Frame's `Schema` function, none without the form.
std::vector<std::string> PlanRulesSchema(const Resource& r);

// The headers of the runtime the Frame's `Schema` calls.
std::vector<std::string> PlanRuleIncludes(const Resource& r);

// ---- planned_write.cpp
// A setting's write whose answer is only checked (`write: {settle: planned}`),
// a bound the write refuses before anything is sent (`write: {refuse:
// {attribute: A, below: N, detail: TEXT}}`), as codegen/README.md ("A write
// that keeps its plan") describes them:
//
// - settled so, the Shape's Write requires the record of its call's answer
//   and copies none of it: the model stays as planned, its `id_from:` id
//   set;
// - refused so, the Write first adds the error (headed by the step's
//   summary) and sends nothing while the int64 A is known and below N, a
//   value the schema's validator could not see before the apply.

// Reads `settle` and `refuse` of the `write:` of the `api:` section `n`
// into `r`'s api. `settle: planned` goes with the write's
// `call:` and no SyncWritten hook; `refuse` names a
// top-level int64 attribute, an integer bound and the error's detail, with
// the write's `call:`. The error's text when one does not fit.
std::optional<std::string> ReadPlannedWrite(const YAML::Node& n, Resource& r);

// The Write's lines before its body: the refusal of a value below the bound.
std::vector<std::string> RefusedWriteLines(const Resource& r);

// The Write's lines once its answer is in `answer`, when it keeps the plan:
// the record required and the id set.
std::vector<std::string> PlannedSettleLines(const Resource& r);

// ---- refused_changes.cpp
// An update that refuses a planned change of attributes no call changes
// (`refuse_changes: {tags: {summary: S, detail: D}}` in the `api:` section),
// as codegen/README.md ("An update that refuses a change") describes it: the
// Frame's `kRefusedChanges`, which common::resourceFrame's update checks
// before an update that keeps the prior state or the resource's own
// `UpdateStep`. And the hooks of the resource's own steps, `UpdateStep`,
// `AfterCreateStep` and `AfterRead`, each with the step of the frame it belongs
// to.

// Reads `refuse_changes` of the `api:` mapping `n` (read after its steps and
// hooks) into `api`: by attribute, a top-level one the configuration sets, a
// mapping of its error's `summary` and `detail` and, optionally, `unknown:
// unchanged` (an unknown planned value is no change). The error's text when
// it does not fit: the update keeps the prior state (`update: keeps_prior`)
// or is an `UpdateStep` hook. Also refuses an `UpdateStep` hook beside an
// `update:`, an `AfterCreateStep` hook without a `create:` (or beside a
// create of no call, which it is the whole of, that names more than its
// `summary` and `project`), and an `AfterRead` hook without a `read:` copied
// by `Sync`.
std::optional<std::string> ReadRefusedChanges(const YAML::Node& n, const Resource& r, Api& api);

// The Frame's `kRefusedChanges`, or "".
std::string RefusedChangeLines(const Api& api);

// ---- sealed_key.cpp
// A description's key that holds a secret (`sealed_when:` of a key under
// `api: keys:`, codegen/README.md, "Idempotency keys"): the key's inputs may
// then take that one sensitive text, and the generated `_api.h` gives beside
// the plain key function (CreateKey, UpdateKey) its sealed form
// (SealedCreateKey, SealedUpdateKey), of the client and the model, whose
// fingerprint the provider's key seals while the secret is set, so that
// whoever sees the key cannot test a guess of it.

// Reads `sealed_when` of the key mapping `n` into `key`: the name of a
// top-level sensitive text attribute among `attributes`. The error's text
// (after `where`, "keys: <step>") when it is not a name, names no
// attribute, or one that is no secret text.
std::expected<void, std::string> ReadSealedWhen(const YAML::Node& n, const std::vector<Attribute>& attributes,
                                                const std::string& where, ApiKey& key);

// Reads `key: sealed` of the step `n` into `c`: a create under the
// description's deterministic key, whose inputs `SealedCreateKey(t.client,
// m)` seal the secret's fingerprint under the provider's key; the error's
// text when the step is no create of the frame's.
std::optional<std::string> ReadSealedKey(const YAML::Node& n, const std::string& step, ApiCall& c);

// The sealed form of `key` for a model named `model` (a blank line, its
// comment and body); "" for a key without `sealed_when`.
std::string SealedKeyFunction(const ApiKey& key, const std::string& model);

// ---- settled_create.cpp
// A create settled by the area's own wait (`create: {..., settle: {by:
// S}}`), as codegen/README.md ("A create settled by the area's wait")
// describes it: the Frame's `Create` sends the call with its body under its
// key by common::CreateUnderKey, and settles the answered object by the
// area's `S(t, ctx, m, made)` (a common::Settled or common::SettledSeen of
// the record). With `failure: F`, an answer without its record is named by
// the area's `F(answer)` in place of its body.

// True when the step `n` is of this form (its settle names `by`).
bool IsSettledCreate(const YAML::Node& n);

// Reads `settle` of the create `n` into `c`; the error's text when it does
// not fit: a create's with its body, the area's wait by a qualified name, a
// qualified name for `failure`, and the CreateCall's noun, key and answer
// named.
std::optional<std::string> ReadSettledCreate(const YAML::Node& n, const std::string& step, ApiCall& c);

// The Frame's `kCreate`, `kProject` and `Create`.
std::vector<std::string> SettledCreateLines(const Resource& r);

// ---- state_waits.cpp
// The waits on a record's state (`waits:` in the `api:` section), as
// codegen/README.md ("A wait on the record's state") describes them. Each is
// named by the state waited for, the header's `Await<State>(t, ctx, <path>,
// options)`, which reads the object by the read call (or a call of its own)
// with velmoraclient::Poll until the record's state is that one, fails at
// once in the states the description names (its text, the state read and
// the record's reason), and, with `gone`, ends with nothing settled once the
// object reads 404 or one of those states. An area's step calls it; a
// create settles by it with `settle: {await: S, poll: W}` (settled_create.cpp).

// Reads `waits` of the `api:` section `n` into `r`'s api: a map of the
// states waited for to their waits, each of a known field and reason, a
// call named (its own, with its record and path, or the read's), a list of
// states that fail with a text, `gone` and `unanswered` of their forms. It checks that a create's `settle: {await: S}`
// names one that tells a gone object, on the read's call, whose last path
// part is `id`.
std::optional<std::string> ReadStateWaits(const YAML::Node& n, Resource& r);

// The header's Await functions, or "".
std::string StateWaitFunctions(const Resource& r);

// The line of a create's settle that awaits `c.settle_await` with the
// options `c.settle_poll`, the object the create answered as `made`.
std::string AwaitSettleLine(const Resource& r, const ApiCall& c);

// ---- sync_defaults.cpp
// The inputs no answer carries that the copy gives their default while the
// state holds none (`sync_defaults: [a, ...]` in the `api:` section), as
// codegen/README.md ("The defaults the copy gives") describes it: the
// generated Sync (or SyncAnswer) ends by setting each named attribute to its
// schema `default:` while it is null or unknown, as after an import or a
// state written before the attribute was.

// Reads `sync_defaults` of the `api:` section `n` into `api`: a list of
// top-level bool, string or int64 attributes, each once, each with a
// `default:` and read from no field of the answer, of a type that names its
// record (whose copy the lines end).
std::optional<std::string> ReadSyncDefaults(const YAML::Node& n, const Resource& r, Api& api);

// The copy's lines that give the defaults, or "".
std::string SyncDefaultLines(const Resource& r);

// ---- texted_delete.cpp
// A delete waited out in texts of its own (`delete: {..., wait: {accepted:
// A, timeout: T, interval: I, texts: {poll: P, late: L}, judge: J}, params:
// S}`), as codegen/README.md ("A delete waited out in texts of its own")
// describes it: the Frame's `DeleteStep` sends the call (with the
// parameters the area's step `S(t, ctx, m, diags)` gives, when it names
// one; none ends the delete before anything is sent) and, once the
// platform took it, pauses `I` and reads the object by the read call until
// it answers 404, for at most `T` (common::DeleteBegun and
// common::AwaitGoneInTexts, internal/resources/common/gone_wait.h): a read
// that fails is the error `P`, the time-out the error `L`, the judge's
// text of a record in a state the object never leaves, a failed pause and
// any other answer to the delete the delete's error under its summary.

// True when the step `n` is of this form (its wait names `texts`).
bool IsTextedDelete(const YAML::Node& n);

// Reads `wait` and `params` of the delete `n` into `c`; the error's text
// when they do not fit: a delete's, an accepted answer typed or a 202, the
// area's constants and functions by qualified names, both texts given, and
// no `gone` of its own.
std::optional<std::string> ReadTextedDelete(const YAML::Node& n, const std::string& step, ApiCall& c);

// The Frame's `kDelete` and `DeleteStep`.
std::vector<std::string> TextedDeleteLines(const Resource& r);

// ---- wait_steps.cpp
// The steps that wait, as a description's `api:` section names them
// (codegen/README.md, "Steps that wait"): a delete that waits until the
// object reads 404 (`wait:`), an update sent at the object's update time
// (`at: update_time`), and a create whose settle step is the area's wait
// until the object is ready (`settle: {wait: ..., helper: ...}`).

// Reads `wait`, `at`, `settle` (its mapping form) and `params` of the step
// `step` ("delete", "update", "create") in `n` into `c` (`params` also of a
// delete that does not wait). The error's text,
// without the file, when they do not fit the step.
std::optional<std::string> ReadWaits(const YAML::Node& n, const std::string& step, ApiCall& c);

// The checks that need the whole section: the read call a wait reads by,
// the model's `id` a delete waits on. The error's text, or none.
std::optional<std::string> CheckWaits(const Resource& r);

// True when the step is one of these forms.
bool Waits(const ApiCall& c);

// The Delete, Update or Create of the Frame, for a step that Waits, or "".
std::string WaitedCall(const Resource& r, std::string_view step);

// The headers the steps that wait need.
std::vector<std::string> WaitIncludes(const Resource& r);

// ---- write_steps.cpp
// The form of a setting whose create and update are one write (`write:` in
// a description's `api:` section, codegen/README.md, "A setting written
// whole"): the two steps' summaries, the write's call, path, body and
// answer, and the read of the whole setting; the resource is then
// common::writtenFrame (internal/resources/common/written_frame.h), and its
// generated unit holds the steps the form gives.

// Reads `write` of the `api:` section `n` into `api.write`, once the
// section's hooks and other steps are read, each path's attribute a
// top-level string or int64. The error's text, without the file and
// "api: ", when it does not fit, or when a hook of the form is named
// without it.
std::optional<std::string> ReadWrite(const YAML::Node& n, Resource& r, Api& api);

// The unit's source (codegen/generated/<module>_resource.cpp), after its
// first line `first`: the Frame with the form's steps as `Shape`, and the
// factories on common::writtenFrame<Shape>; "" for a type without the form.
std::string EmitWrittenUnit(const Resource& r, const std::string& first);

// ---- steps.cpp
// The four steps of the Frame, each a form of the table. The loader reads
// each step's mapping as a call (its path, body, answer, key, and the keys
// of the forms' `step` readers); the step's form checks it once the forms
// are read, and writes the step: its summary, then the call of the first
// form that writes the step (`call`), or else its plain call.

// The error's text when an update names no body, or a create misses its
// body, answer, noun or key, reads back without a read or settles among a
// listing the read does not walk.
std::optional<std::string> CheckUpdateStep(const Resource& r, const Api& api);
std::optional<std::string> CheckCreateStep(const Resource& r, const Api& api);

// The Frame's lines of each step, "" for a type without the step.
std::string ReadStepLines(const Resource& r);
std::string DeleteStepLines(const Resource& r);
std::string UpdateStepLines(const Resource& r);
std::string CreateStepLines(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_FORMS_H_
