// The generator's model of one resource or data source description: what the
// loader reads from codegen/<name>.yaml (codegen/data_sources/<name>.yaml)
// and the emitter turns into C++.
//
// Everything the emitter needs is resolved here already: names in C++
// spelling, validators and defaults as C++ expressions. The loader has
// checked that each of them fits its attribute.
#ifndef VELMORA_TOOLS_TFGEN_MODEL_H_
#define VELMORA_TOOLS_TFGEN_MODEL_H_

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tfgen {

enum class Kind {
  kString,
  kInt64,
  kBool,
  kFloat64,
  kNumber,
  kList,
  kSet,
  kMap,
  kSingleNested,
  kListNested,
  kSetNested,
  kMapNested,
};

struct Pair;
struct StoredBlock;  // stored_block.h

// Where an attribute lives in the API (its `api:` mapping): the generated
// state copy and request bodies move it; without one the resource does.
struct ApiField {
  std::string member;  // the C++ path in the record and bodies: "CidrBlock", "Spec.CidrBlock"
  std::string read;    // the common::fields::ReadRule constant ("kAsAnswered"); "" when no answer carries it
  // The bodies that send it, by name, each with its common::fields::SendRule
  // constant ("kAsPlanned").
  std::vector<std::pair<std::string, std::string>> sends;
  // A text holding a JSON object (tools/tfgen/json_text.h): "" for a plain
  // one, else the member that holds its HTTP headers.
  std::optional<std::string> json;
  // `json: members`: a document the platform completes, kept while its
  // members agree (json_text.h).
  bool json_members = false;
  // A single nested block read and sent alone (alone_block.h): the record and
  // body of its own; "" for none.
  std::string alone_record;
  std::string alone_body;
  // Such a block that calls of its own keep (stored_block.h); null for none.
  std::shared_ptr<StoredBlock> stored;
  // `read: unanswered`: no answer carries it, and the copy keeps the held
  // value, an unknown one made null.
  bool unanswered = false;
  // `read: unanswered_or_false`: the same for a flag, a null or unknown one
  // made false.
  bool unanswered_false = false;
  // `kept_by:` (kept_by.h): the area's function that keeps the held value
  // against the copy; "" for none.
  std::string kept_by;
};

struct Attribute {
  std::string name;   // "http_put_response_hop_limit"
  std::string field;  // "HttpPutResponseHopLimit"
  Kind kind = Kind::kString;
  Kind element = Kind::kString;  // list, set and map only: a primitive kind
  bool required = false;
  bool optional = false;
  bool computed = false;
  bool sensitive = false;
  bool write_only = false;
  std::string description;           // the plain description, and the markdown one unless given
  std::optional<std::string> markdown_description;  // a markdown description of its own
  std::string deprecation;
  std::vector<std::string> validators;      // C++ expressions, in order
  bool refuses_empty = false;               // one of them refuses a configured "" (path_parts.h)
  std::vector<std::string> plan_modifiers;  // C++ expressions, in order
  std::optional<std::string> default_value;  // a C++ expression of a tftypes::Value
  // Nested kinds: index into Resource::pairs of the nested object's pair.
  int pair = -1;
  std::optional<ApiField> api;  // top-level attributes, and the members of a nested one that maps
};

// The type and value classes of one nested object.
struct Pair {
  std::string name;       // "MetadataOptions": classes MetadataOptionsType and MetadataOptionsValue
  std::string attribute;  // the attribute it is the object of, as a path ("version.metadata_options")
  std::vector<Attribute> members;  // sorted by name
};

// A request body of the type's calls: its name in the description
// ("create" gives CreateBody) and its record in the client.
struct ApiBody {
  std::string name;      // "create"
  std::string function;  // "CreateBody"
  std::string type;      // "CreateBackupVaultRequest"
  bool with_prior = false;  // an attribute of it is sent against the prior state
  // Fields it always sends the same text in (body_constants.h): the member
  // path and the text.
  std::vector<std::pair<std::string, std::string>> constants;
};

// One call of the resource's steps (the `read:`, `delete:`, `update:`,
// `create:` of an `api:` section).
struct ApiCall {
  std::string call;               // "GetBackupVault": the client's GetBackupVaultWithResponse
  std::vector<std::string> path;  // how a model's fields fill its path, in order ("Id.ValueString()")
  std::string summary;            // the step's error summary ("Read backup vault")
  std::string body;               // create and update: the name of the body it sends
  std::string gone;               // delete: the predicate of a status that means gone; "" the frame's
  // create only: the CreateCall and its answer.
  std::string noun;               // "backup vault"
  std::string keyed;              // "kDeterministic", "kOwnRandom" or "kClientRandom"
  std::string inputs;             // deterministic: the hook giving the key's inputs ("obs::logGroupKey")
  bool inputs_sealed = false;     // `inputs` takes the client too (tools/tfgen/sealed_inputs.h)
  bool rereads = false;           // update: sends nothing, reads again (tools/tfgen/reread_update.h)
  std::string refused;            // update: refused with this detail (tools/tfgen/refused_update.h)
  bool missing_error = false;     // read: a 404 is its error (tools/tfgen/missing_read.h)
  std::string what;               // the CreateCall's log name, or ""
  std::string gone_text;          // its gone error, or ""
  std::optional<std::string> settle_failed;  // its settle error's prefix, when given
  int status = 0;                 // the status whose answer holds the record
  std::string answer;             // "JSON201"
  bool read_back = false;         // the object read back by the read call, its id last, before it is written
  bool keep_answer = false;       // read_back only judges: the answer, not the read, is what is written
  std::string project;            // the model's project field the frame fills, or ""
  // Steps that wait (tools/tfgen/wait_emitter.h): `null_params`, a nullptr
  // after the path for the call's optional parameters;
  bool null_params = false;
  // delete: the wait until the object reads 404, its noun ("" for none) and
  // the common predicate of an answer that began the delete;
  std::string wait_noun;
  std::string wait_accepted;      // "common::kAcceptedTyped"
  // A wait in its own time (common::WaitNotFound): the C++ constants of its
  // time and interval ("db::kDeleteTimeout"), a pause before each read, the
  // late text ("{timeout}" its time as a duration), the area's judge of a
  // state the object never leaves ("" for none), and the statuses a 404
  // joins as done;
  std::string wait_timeout, wait_interval;
  bool wait_pause_first = false;
  std::string wait_late;
  std::string wait_judge;
  std::string wait_gone;          // "common::GoneAcceptedOrNoContent"
  // update: sent keyed also to the object's update time as the read call
  // reads it ("update_time"), or "" for none;
  std::string at;
  // or "revision": the area's function giving the revision of the read's
  // record ("dns::zoneRevision") and its judge of a stale answer ("" for
  // every answer fresh);
  std::string at_revision, at_stale;
  // and the area's step run before the update's body is made and sent
  // ("storage::growVolume", "" for none): (tools, ctx, plan, prior, diags).
  std::string before;
  // update: the area's step that settles the answered record before the
  // frame copies it (settled_update.h), "" for none.
  std::string settled_by;
  // create: the settle step, the area's wait helper and its
  // velmoraclient::waits options ("network::createAwaited", "kVPC").
  std::string settle_helper;
  std::string settle_wait;
  // create: the new object found among the read's listing (listed_create.h).
  bool listed_settle = false;
  // create: an object the platform answered with that reads as gone once
  // settled is kept with the gone text as the error (GoneAnswer::kTracked).
  bool gone_tracked = false;
  // create: an answer without its record named by its status alone
  // (withheld_answer.h).
  bool answer_withheld = false;
  // create: `answer: none`, the call answers no record
  // (recordless_create.h).
  bool recordless = false;
  // create: accepted and waited out (accepted_create.h): the area's helper,
  // its wait, that wait's time, its last argument ("" for none), the
  // template of the created sync ("" for the shape's own) and the area's
  // body ("" for the generated one).
  std::string accepted_helper, accepted_wait, accepted_timeout, accepted_until, accepted_sync, accepted_body;
  // delete: a wait in texts of its own (texted_delete.h): the summary of a
  // failed read (the others are the delete's), and the area's step giving
  // the call's parameters, "" for none.
  std::string wait_poll_summary, params_step;
  // update: sent only when one of these attributes changed, else the object
  // is read again (changed_update.h).
  std::vector<std::string> sent_when_changed;
  // create: settled by the area's own wait (settled_create.h), and the
  // summary of a create that made nothing ("" for the frame's kCreate).
  std::string settle_by, settle_unmade;
  // create: settled by the description's wait on the record's state
  // (state_waits.h): the state awaited and its velmoraclient::waits options.
  std::string settle_await, settle_poll;
  // create settled by the area: the area's text of an answer without its
  // record, for an answer whose body may hold a secret ("" for the body's).
  std::string settle_failure;
  // create: the area's judge of the object read back alive, "" for none,
  // and a deterministic key whose inputs take the client (alive_create.h).
  std::string alive;
  bool sealed_key = false;
  // create: `inputs` names the area's velmoraclient::IdempotentRequest (its
  // log name, scope and fingerprint) rather than the key's inputs alone.
  bool key_request = false;
  // read, delete: the members of its parameters set from string
  // attributes, each with the attribute's model field (model_query.h).
  std::vector<std::pair<std::string, std::string>> query;
  // A data source's read of `query: none`: its parameters sent, none set.
  bool query_none = false;
  // create: the attribute it does not take, which an update of it alone
  // follows with (desired_state.h), that update's error summary, and
  // whether its answer copies that attribute alone.
  std::string desired, desired_summary;
  bool desired_copies_attribute = false;
  // update: a body that holds nothing is not sent, and the warning of a
  // change of each attribute no update sends (sparse_update.h).
  bool unchanged_not_sent = false;
  struct UnsentWarning {
    std::string attribute, summary, detail;
  };
  std::vector<UnsentWarning> unsent;
  // create: asked again while the platform answers this status (0 for
  // never), every `repeat_every` until `repeat_within`, the area's
  // constants (repeated_create.h).
  int repeat_status = 0;
  std::string repeat_every, repeat_within;
};

// A deterministic idempotency key the description gives (`api: keys:`),
// as C++ expressions of a model `m`.
struct ApiKey {
  std::string step;                      // "create" or "update"
  std::string function;                  // "CreateKey"
  std::string text;                      // the scope as the description writes it
  std::vector<std::string> scope;        // its operands, joined by "+"
  std::vector<std::string> fingerprint;  // the positional inputs' texts, in order
  std::vector<std::string> extras;       // the labelled extras: velmoraclient::Extra calls
  std::string sealed_when, sealed_field;  // the secret that seals the key (sealed_key.h), and its member
  bool always_sealed = false;             // sealed whether or not the secret is set (sealed_key.h)
  std::string what;  // the log name of its request (keyed_request.h), or ""
};

// A setting whose create and update are one write (`api: write:`,
// tools/tfgen/write_steps.h), as C++ operands of a model `m`.
struct ApiWrite {
  std::string create, update;     // the two steps' error summaries ("Create quota default")
  std::string call;               // "PutQuotaDefault"; "" when a Write hook writes
  std::vector<std::string> path;  // how the model fills the call's path, in order
  std::string body;               // the name of the body it sends
  std::string answer;             // the answer's field holding the record ("JSON202"); "" for JSON200
  std::string project;            // the model's project field the create fills, or ""
  // The call's parameters the model gives, as a frame's read's `query`
  // (model_query.h), sent by address before the body.
  std::vector<std::pair<std::string, std::string>> query;
  // The read of the whole setting, whose refusal is the read's error: its
  // call ("" for a Get hook), path and summary; no summary for none.
  std::string read_call;
  std::vector<std::string> read_path;
  std::string read_summary;
  // The read call's parameters the model gives, as a frame's read's `query`
  // (model_query.h).
  std::vector<std::pair<std::string, std::string>> read_query;
  // The setting is the first item of the read's answer whose fields equal
  // these attributes (found_setting.h): each field's C++ name and the
  // model's value ("Dimension", "Dimension.ValueString()").
  std::vector<std::pair<std::string, std::string>> read_find;
  // `find: first`: the setting is the answer's first item, whatever it names
  // (a resource's one policy, listed for its ARN).
  bool read_first = false;
  // Destroy leaves the setting as it is (`destroy: keeps`): no reset is sent.
  bool kept = false;
  // Destroy sends the list empty (tools/tfgen/empty_reset.h): the call ("" for
  // none), its path, the body's record, the field of its list, the error's
  // summary.
  std::string reset_call;
  std::vector<std::string> reset_path;
  std::string reset_body, reset_list, reset_summary;
  std::string reset_answer = "JSON200";  // the answer's field that holds the record
  bool reset_missing_is_error = false;   // a 404 is the reset's error, not done
  // The platform never answers with the setting (`read: none`): the read
  // leaves the state as it stands.
  bool unread = false;
  // The answer's record is required and not copied (`settle: planned`,
  // tools/tfgen/planned_write.h); the write first refuses a value of the
  // int64 field below the bound (`refuse:`), "" for none, with the detail.
  bool settle_planned = false;
  std::string refuse_field, refuse_below, refuse_detail;
};

// A data source's lookup by filters (`lookup:`, tools/tfgen/datasource_lookup.h):
// a project's records the filters list, and the choice of one of them.
struct DataSourceLookup {
  std::string list;     // "ListAcmCertificates", answered with the records as `Items`
  std::string summary;  // a failed walk's error summary
  // The call's parameter members and the attributes that give them, in order.
  std::vector<std::pair<std::string, std::string>> query;
  // `query: given`: the Read hook gives the call's parameters whole.
  bool query_given = false;
  // The choice (none without `choose:`): the record's members and the
  // attributes they must equal, the id member, and the errors' texts.
  std::vector<std::pair<std::string, std::string>> match;
  std::string id_member;
  std::string none_summary, none_detail, several_summary, several_detail;
  // The read of the listed records, without a Read hook: their record (the
  // section's is their list, `Items`) and the member they are sorted by.
  std::string records, sort;
  // The read of the one chosen record, without a Read hook: the call that
  // reads it by a configured id in place of the choice, and its summary.
  std::string by_id_call, by_id_summary;
};

// A read that finds the object among its parent's listing (`read: {list:
// ...}`, tools/tfgen/listing.h), for an object no call reads alone.
struct ApiListing {
  std::string call;               // "ListRoleBindings": the client's ListRoleBindingsWithResponse
  std::vector<std::string> path;  // how a model's fields fill its path, in order ("UserId.ValueString()")
  bool pages = false;             // paged: ListXParams' PageToken, the list's NextPageToken
  // The member's field and the model's value each must equal ("Id",
  // "Id.ValueString()"), in order.
  std::vector<std::pair<std::string, std::string>> match;
  std::string missing;            // a 404 of the listing: "kGone" or "kError"
  std::string summary;            // the read's error summary
  // The listing's query parameters ("Region") and the model's string
  // members that fill them while they hold a text, in order.
  std::vector<std::pair<std::string, std::string>> query;
  // A delete waited out until the listing no longer lists the object: the
  // wait's kind and the model's value of its id; "" for none.
  std::string unlisted_kind, unlisted_id;
};

// A wait on the record's state (tools/tfgen/state_waits.h).
struct StateWait {
  std::string until;                  // the state waited for: Await<UpperCamel(until)>
  std::string call, record;           // the call that reads it and its record
  std::vector<std::string> path;      // the call's parameters, named; the last is the wait's id
  std::string field;                  // the record's member of the state ("State")
  std::vector<std::string> failed;    // the states that fail the wait at once
  std::string failure;                // their text; "{state}" the state read
  std::string reason;                 // the record's member joined after ": ", "" for none
  std::optional<std::string> no_reason;  // the reason's stand-in, which joins it always
  std::vector<std::string> gone;      // with a 404, the states that end it settled as gone
  bool unanswered_pending = false;    // an answer without the record goes on (else the error)
  // A wait the area's loop runs (`by`, until empty): its function's name,
  // the statuses it waits for and fails on, and its texts ({status},
  // {reason}, {timeout} in them).
  std::string function, by, not_found, gone_text, late;
  std::vector<std::string> done;
  std::vector<std::pair<std::string, std::string>> failed_texts;
  // The area's test of a record still holding changes, which keeps a status
  // of `done` from ending the wait ("" for none), and an empty reason
  // standing for none (loop_wait_options.h).
  std::string pending;
  bool empty_reason_none = false;
};

// A switch the copy turns on (true_when.h): its member, the text's member
// and the values.
struct TrueWhen {
  std::string flag, text;
  std::vector<std::string> values;
};

// What the type's `api:` section says: the client's models it maps onto.
struct Api {
  std::string file;    // "backup": api/gen/backup.models.gen.h, the client view's member `backup`
  std::string record;  // "BackupVault": the answer the state is copied from; "" for none
  std::vector<ApiBody> bodies;
  // The steps the frame takes from the generated Frame (none: the resource's own).
  std::optional<ApiCall> read, del, update, create;
  std::optional<std::string> immutable;        // update refused: the text after the type, "" the frame's
  bool update_writes_plan = false;             // update sends nothing: the plan becomes the state
  bool update_keeps_prior = false;             // update sends nothing: the prior state stands
  std::vector<std::string> import_parts;       // names after project_id in an import identifier
  std::string import_attribute;                // or the one attribute an identifier is
  std::vector<std::string> includes;           // the area's headers that declare the hooks it names
  // The generated unit (tools/tfgen/unit_emitter.h, datasource_emitter.h):
  // the area whose library it is compiled into ("backup"), "" for none; the
  // frame's statics bound to the area's functions (Import ->
  // "backup::importVault"; a data source's read: Convert ->
  // "db::engineVersionsFromAPI", in name order), and the plan's constants.
  std::string area;
  std::vector<std::pair<std::string, std::string>> hooks;
  bool keep_prior = false;              // kKeepPriorWhenInputsUnchanged
  std::vector<std::string> not_inputs;  // kNotInputs: attributes that are not inputs
  std::vector<ApiKey> keys;                    // the idempotency keys it gives
  // A data source generated whole: the area's own model type its read gives
  // ("platform::projectQuotasModel"), "" for the generated one; and whether
  // its Configure drops the client first (kForgetsClientWithoutData).
  std::string model;
  bool forgets_client = false;
  bool syncs_onto_config = false;  // a data source's copy starts from its configuration
  std::optional<ApiWrite> write;               // create and update as one write, or none
  std::optional<ApiListing> listing;  // the read among the parent's listing, in place of `read`
  std::optional<DataSourceLookup> lookup;  // a data source's list by filters, for its Read hook
  // An imported composite identifier (tools/tfgen/composite_import.h): its
  // form as written ("{project_id}/{name}"), the field of the attribute that
  // holds it ("Id") and the fields its parts name, in order. And the
  // statuses a delete warns on (tools/tfgen/delete_warnings.h): its
  // summary and detail (a C++ expression of a text; none for the
  // platform's error text).
  std::string import_as;
  std::string import_as_source;
  std::vector<std::string> import_as_fields;
  struct DeleteWarning {
    int status = 0;
    std::string summary;
    std::optional<std::string> detail;
  };
  std::vector<DeleteWarning> delete_warnings;
  // The statuses a delete answers with an error of its own
  // (tools/tfgen/delete_refusals.h): its summary, and C++ expressions of
  // the texts before and after the platform's error text.
  struct DeleteRefusal {
    int status = 0;
    std::string summary;
    bool with_error = false;
    std::string before;
    std::string after;
    std::string when;  // the field of a bool attribute that must be true, "" for always
  };
  std::vector<DeleteRefusal> delete_refusals;
  // An import of "<project>/<id>" (tools/tfgen/scoped_import.h): the
  // summary and detail of its refusal, "" for none.
  std::string import_scoped_summary;
  std::string import_scoped_detail;
  // The prefix its id starts with before a "-" ("bv"), "" for any id.
  std::string import_scoped_prefix;
  // An import of "<project>/<integer id>" (tools/tfgen/integer_import.h):
  // the summary of its refusals, "" for none; the identifier's form its
  // refusal names ("" for the runtime's), and the string attributes the
  // parts between the project and the id set.
  std::string import_integer_summary;
  std::string import_integer_form;
  std::vector<std::string> import_integer_between;
  // An import whose identifier, whole, is the value of each of these
  // attributes (tools/tfgen/whole_import.h); none for another import.
  std::vector<std::string> import_whole;
  // Of such an import by a key (tools/tfgen/key_import.h), the summary and
  // detail of the empty identifier's refusal; "" for none.
  std::string import_key_summary, import_key_detail;
  // The one key that sets only the first attribute of `whole:`; "" for none.
  std::string import_key_alone;
  // The import of a singleton (tools/tfgen/singleton_import.h): its one
  // id, and the summary and detail of its refusal; none for another import.
  struct SingletonImport {
    std::string id, summary, detail;
  };
  std::optional<SingletonImport> import_singleton;
  // An association held by its parent's record (tools/tfgen/association.h):
  // the fields its id joins, the record's member that holds it (a list of
  // strings, or a text) and the field of the value it holds.
  struct Association {
    std::vector<std::string> id;
    std::string id_text;  // "\"<vpc_id>/<cidr_block>\""
    std::string member;
    bool list = false;
    std::string value;
    bool reset = false;  // the delete empties the held field while it holds the value
  };
  std::optional<Association> association;
  // The summary of a step after the create (tools/tfgen/after_create.h),
  // "" for none, and the Frame's lines of a step that names its call.
  std::string after_create_summary;
  std::string after_create_call;
  // An import of "<a>:<b>" (tools/tfgen/pair_import.h): the two attributes
  // its parts set, and the expected form that its refusal's detail starts
  // with; none for none.
  std::vector<std::string> import_pair;
  std::string import_pair_expected;
  // The pair's own separator ("/"; ':' for none), refusal summary ("" for
  // "Invalid import ID"), quoting of the identifier in the detail, and the
  // whole identifier set as `id` too.
  char import_pair_separator = ':';
  std::string import_pair_summary;
  bool import_pair_quoted = false;
  bool import_pair_sets_id = false;
  // The refusal's detail without the identifier, and the attribute set to
  // the provider's default project with the refusal's detail without one
  // ("" for none).
  bool import_pair_bare = false;
  std::string import_pair_project, import_pair_no_project;
  // An import refused in texts of its own (refused_import.h); "" for none.
  std::string import_refused_summary;
  std::string import_refused_detail;
  // What the import then sets, in the description's order: an attribute's
  // name and the C++ expression of its known value.
  std::vector<std::pair<std::string, std::string>> import_scoped_sets;
  // The attributes whose planned change an update refuses with an error of
  // its own (tools/tfgen/refused_changes.h), in the description's order.
  struct ChangeRefusal {
    std::string attribute, summary, detail;
    bool unknown_unchanged = false;  // an unknown planned value is no change
  };
  std::vector<ChangeRefusal> refused_changes;
  // An import of named parts (tools/tfgen/split_import.h): the attributes
  // the parts set, in order, and the refusal's summary; empty for none.
  std::vector<std::string> import_split;
  std::string import_split_summary;
  // An import of "<project>/<id>" or "<id>" in the provider's project
  // (tools/tfgen/default_project_import.h): the attribute its id sets, the
  // summary and detail of its refusal, and the provider-only bools it sets
  // false; none for another import.
  struct DefaultProjectImport {
    std::string id, summary, detail;
    std::vector<std::string> provider_only;
  };
  std::optional<DefaultProjectImport> import_default_project;
  // An identifier alias whose configured value the plan refuses unless it
  // is the id (tools/tfgen/identifier_alias.h): the attribute and the
  // object's kind in the texts; none for none.
  struct IdentifierAlias {
    std::string attribute, kind;
  };
  std::optional<IdentifierAlias> identifier_alias;
  // An import of the parts between the identifier's slashes, as given
  // (tools/tfgen/slashed_import.h): the attributes they set, in order, and
  // the refusal's texts; none for another import.
  struct SlashedImport {
    std::vector<std::string> parts;
    std::string summary, detail;
  };
  std::optional<SlashedImport> import_slashed;
  // The field of the attribute the id repeats, which the generated Sync
  // copies into it (tools/tfgen/id_from.h); "" for none.
  std::string id_from;
  // `id_from: {join: [...]}`: the fields whose texts the id joins, in order,
  // with `id_separator` between them; none for none.
  std::vector<std::string> id_join;
  std::string id_separator;
  // The Frame's SyncWritten of a collection kept while the write's answer
  // holds as many (tools/tfgen/kept_count.h); "" for none.
  std::string written_copy;
  // The planned values an update leaves pending: the module's KeepPlanned
  // (tools/tfgen/kept_pending.h); "" for none.
  std::string kept_pending;
  // The states in which the read's record says its object is gone
  // (tools/tfgen/gone_states.h); none for none.
  std::vector<std::string> gone_states;
  // The inputs the copy gives their defaults while the state holds none
  // (sync_defaults.h), in order.
  std::vector<std::string> sync_defaults;
  // The switches the copy turns on once a text it copied is one of the
  // values (true_when.h), in order.
  std::vector<TrueWhen> true_when;
  // The computed texts the copy makes of other attributes
  // (composed_texts.h): the member, and its parts, literals and the members
  // of the attributes it names (`second` true), in order.
  struct ComposedText {
    std::string field;
    std::vector<std::pair<std::string, bool>> parts;
  };
  std::vector<ComposedText> composed_texts;
  // The fields of the computed texts the copy always leaves "" (`empty_texts:`,
  // tools/tfgen/planned_write.h), in order.
  std::vector<std::string> empty_texts;
  // The values of other objects read after the copy (read_back.h): the
  // function ReadBack's text, "" for none.
  std::string read_back;
  // The calls of the object with one of its bodies (object_calls.h): their
  // functions' text, "" for none.
  std::string object_calls;
  // The copy of objects whose left-out members are the platform's defaults
  // (defaults_held.h): its lines, "" for none.
  std::string defaults_held, defaults_held_functions;
  // The state's unknowns made null, some objects' known members kept
  // (null_unknowns.h): the function's text, "" for none.
  std::string null_unknowns;
  // The computed maps the copy makes of an answered list (keyed_maps.h):
  // the map's member, the list's member of the record, the element's key
  // and value members and the value's common::fields::ReadRule constant.
  struct KeyedMap {
    std::string field, list, key, value, rule;
  };
  std::vector<KeyedMap> keyed_maps;
  // The one put of the create and the update (put_steps.h): its call, the
  // members of its path, and its body's record and function.
  struct PutSteps {
    std::string call;
    std::vector<std::string> path;
    std::string body_type, body_function;
  };
  std::optional<PutSteps> put;
  // The settings whose record holds each one's source (sourced_settings.h):
  // their JSON names and members in order, the record's member of the
  // sources, the map's member, the source of a setting set and the body's
  // record.
  struct SourcedSettings {
    std::vector<std::pair<std::string, std::string>> names;
    std::string field, map, set, body_type;
  };
  std::optional<SourcedSettings> sourced_settings;
  // The statements of the Frame's Schema that add the resource's own plan
  // rules to the generated schema (tools/tfgen/plan_rules.h); none for none.
  std::vector<std::string> plan_rules;
  // The lines of the Frame's ValidateConfig that refuses inputs beside a
  // set text input (tools/tfgen/refused_beside.h); none for none.
  std::vector<std::string> refused_beside;
  // The lines of the copy of the attributes a create's answer sets
  // (tools/tfgen/created_copy.h), in order; none for a create that copies
  // its record whole.
  std::vector<std::string> created_copies;
  // The waits on the record's state or status (state_waits.h), in name
  // order (a wait by the area's loop named by its function).
  std::vector<StateWait> state_waits;
  // A set of members added and removed by calls of their own
  // (tools/tfgen/managed_members.h): the set's field, the record's member
  // that lists every member, the calls' path (fields of string attributes),
  // their body, and each call with its summary; none for none.
  struct ManagedMembers {
    std::string field, listed, body;
    std::vector<std::string> path;
    std::string add_call, add_summary, remove_call, remove_summary;
  };
  std::optional<ManagedMembers> members;
};

struct Resource {
  std::string file;       // "instance.yaml"
  std::string type_name;  // "velmora_instance"
  std::string name;       // "instance": module resource_instance
  std::string camel;      // "Instance": InstanceResourceSchema, InstanceModel
  // "resource_instance", or "data_source_instance" for a data source's
  // description: the module's namespace and file names.
  std::string module;
  // "InstanceResourceSchema", or "InstanceDataSourceSchema".
  std::string schema_function;
  std::vector<Attribute> attributes;  // sorted by name
  std::vector<Pair> pairs;            // inner objects before the objects that hold them
  std::string description;                          // the type's own (schema) description
  std::optional<std::string> markdown_description;  // its markdown one, where it differs
  std::optional<Api> api;
  bool uses_shared_validators = false;
  bool uses_shared_plan_modifiers = false;  // internal/resources/common
};

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_MODEL_H_
