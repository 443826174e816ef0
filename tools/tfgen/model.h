// The generator's model of one resource or data source description: what the
// loader reads from codegen/<name>.yaml (codegen/data_sources/<name>.yaml)
// and the emitter turns into C++.
//
// Everything the emitter needs is resolved here already: names in C++
// spelling, validators and defaults as C++ expressions. The loader has
// checked that each of them fits its attribute.
#ifndef VELMORA_TOOLS_TFGEN_MODEL_H_
#define VELMORA_TOOLS_TFGEN_MODEL_H_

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

// Where an attribute lives in the API (its `api:` mapping): the generated
// state copy and request bodies move it; without one the resource does.
struct ApiField {
  std::string member;  // the C++ path in the record and bodies: "CidrBlock", "Spec.CidrBlock"
  std::string read;    // the common::fields::ReadRule constant ("kAsAnswered"); "" when no answer carries it
  // The bodies that send it, by name, each with its common::fields::SendRule
  // constant ("kAsPlanned").
  std::vector<std::pair<std::string, std::string>> sends;
  // `json: members`: a document the platform completes, kept while its
  // members agree (json_text.cpp).
  bool json_members = false;
  // A single nested block read and sent alone (alone_block.cpp): the record and
  // body of its own; "" for none.
  std::string alone_record;
  std::string alone_body;
  // `read: unanswered`: no answer carries it, and the copy keeps the held
  // value, an unknown one made null.
  bool unanswered = false;
  // `read: unanswered_or_false`: the same for a flag, a null or unknown one
  // made false.
  bool unanswered_false = false;
  // `kept_by:` (kept_by.cpp): the area's function that keeps the held value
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
  bool refuses_empty = false;               // one of them refuses a configured "" (path_parts.cpp)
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
  std::string inputs;             // deterministic: the function of the key's inputs ("CreateKey", "UpdateKey")
  bool inputs_sealed = false;     // `inputs` takes the client too (sealed_key.cpp)
  bool missing_error = false;     // read: a 404 is its error (tools/tfgen/missing_read.cpp)
  std::string what;               // the CreateCall's log name, or ""
  std::string gone_text;          // its gone error, or ""
  std::optional<std::string> settle_failed;  // its settle error's prefix, when given
  int status = 0;                 // the status whose answer holds the record
  std::string answer;             // "JSON201"
  bool read_back = false;         // the object read back by the read call, its id last, before it is written
  std::string project;            // the model's project field the frame fills, or ""
  // Steps that wait (tools/tfgen/wait_steps.cpp): `null_params`, a nullptr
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
  // and the area's step run before the update's body is made and sent
  // ("storage::growVolume", "" for none): (tools, ctx, plan, prior, diags).
  std::string before;
  // create: the settle step, the area's wait helper and its
  // velmoraclient::waits options ("network::createAwaited", "kVPC").
  std::string settle_helper;
  std::string settle_wait;
  // create: the new object found among the read's listing (listed_create.cpp).
  bool listed_settle = false;
  // create: an object the platform answered with that reads as gone once
  // settled is kept with the gone text as the error (GoneAnswer::kTracked).
  bool gone_tracked = false;
  // create: accepted and waited out (accepted_create.cpp): the area's helper,
  // its wait, that wait's time, its last argument ("" for none), the
  // template of the created sync ("" for the shape's own) and the area's
  // body ("" for the generated one).
  std::string accepted_helper, accepted_wait, accepted_timeout, accepted_sync;
  // delete: a wait in texts of its own (texted_delete.cpp): the summary of a
  // failed read (the others are the delete's), and the area's step giving
  // the call's parameters, "" for none.
  std::string wait_poll_summary, params_step;
  // create: settled by the area's own wait (settled_create.cpp), and the
  // summary of a create that made nothing ("" for the frame's kCreate).
  std::string settle_by;
  // create: settled by the description's wait on the record's state
  // (state_waits.cpp): the state awaited and its velmoraclient::waits options.
  std::string settle_await, settle_poll;
  // create settled by the area: the area's text of an answer without its
  // record, for an answer whose body may hold a secret ("" for the body's).
  std::string settle_failure;
  // create: the area's judge of the object read back alive, "" for none,
  // and a deterministic key whose inputs take the client (alive_create.cpp).
  std::string alive;
  bool sealed_key = false;
  // read, delete: the members of its parameters set from string
  // attributes, each with the attribute's model field (model_query.cpp).
  std::vector<std::pair<std::string, std::string>> query;
  // create: the attribute it does not take, which an update of it alone
  // follows with (desired_state.cpp), and that update's error summary.
  std::string desired, desired_summary;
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
  std::string sealed_when, sealed_field;  // the secret that seals the key (sealed_key.cpp), and its member
  std::string what;  // the log name of its request (keyed_request.cpp), or ""
  std::vector<std::string> inputs;  // the attributes the scope, the fingerprint and the extras name
  // `not_in_key:` an update's key leaves out on purpose, each with its reason.
  std::vector<std::pair<std::string, std::string>> not_in_key;
};

// A setting whose create and update are one write (`api: write:`,
// tools/tfgen/write_steps.cpp), as C++ operands of a model `m`.
struct ApiWrite {
  std::string create, update;     // the two steps' error summaries ("Create quota default")
  std::string call;               // "PutQuotaDefault"; "" when a Write hook writes
  std::vector<std::string> path;  // how the model fills the call's path, in order
  std::string body;               // the name of the body it sends
  std::string answer;             // the answer's field holding the record ("JSON202"); "" for JSON200
  std::string project;            // the model's project field the create fills, or ""
  // The call's parameters the model gives, as a frame's read's `query`
  // (model_query.cpp), sent by address before the body.
  std::vector<std::pair<std::string, std::string>> query;
  // The read of the whole setting, whose refusal is the read's error: its
  // call ("" for a Get hook), path and summary; no summary for none.
  std::string read_call;
  std::vector<std::string> read_path;
  std::string read_summary;
  // The read call's parameters the model gives, as a frame's read's `query`
  // (model_query.cpp).
  std::vector<std::pair<std::string, std::string>> read_query;
  // The setting is the first item of the read's answer whose fields equal
  // these attributes (found_setting.cpp): each field's C++ name and the
  // model's value ("Dimension", "Dimension.ValueString()").
  std::vector<std::pair<std::string, std::string>> read_find;
  // `find: first`: the setting is the answer's first item, whatever it names
  // (a resource's one policy, listed for its ARN).
  bool read_first = false;
  // Destroy sends the list empty (tools/tfgen/empty_reset.cpp): the call ("" for
  // none), its path, the body's record, the field of its list, the error's
  // summary.
  std::string reset_call;
  std::vector<std::string> reset_path;
  std::string reset_body, reset_list, reset_summary;
  std::string reset_answer = "JSON200";  // the answer's field that holds the record
  bool reset_missing_is_error = false;   // a 404 is the reset's error, not done
  // The answer's record is required and not copied (`settle: planned`,
  // tools/tfgen/planned_write.cpp); the write first refuses a value of the
  // int64 field below the bound (`refuse:`), "" for none, with the detail.
  bool settle_planned = false;
  std::string refuse_field, refuse_below, refuse_detail;
};

// A data source's lookup by filters (`lookup:`, tools/tfgen/datasource_lookup.cpp):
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
// ...}`, tools/tfgen/listing.cpp), for an object no call reads alone.
struct ApiListing {
  std::string call;               // "ListRoleBindings": the client's ListRoleBindingsWithResponse
  std::vector<std::string> path;  // how a model's fields fill its path, in order ("UserId.ValueString()")
  bool pages = false;             // paged: ListXParams' PageToken, the list's NextPageToken
  // The member's field and the model's value each must equal ("Id",
  // "Id.ValueString()"), in order.
  std::vector<std::pair<std::string, std::string>> match;
  std::string missing;            // a 404 of the listing: "kGone" or "kError"
  std::string summary;            // the read's error summary
};

// A wait on the record's state (tools/tfgen/state_waits.cpp).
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
  std::string import_lines;                    // or the Frame's Import (tools/tfgen/import.h), or Imported
  std::vector<std::string> includes;           // the area's headers that declare the hooks it names
  // The generated unit (tools/tfgen/unit_emitter.h, datasource_emitter.h):
  // the area whose library it is compiled into ("backup"), "" for none; the
  // frame's statics bound to the area's functions (Import ->
  // "backup::importVault"; a data source's read: Convert ->
  // "db::engineVersionsFromAPI", in name order), and the plan's constants.
  std::string area;
  std::vector<std::pair<std::string, std::string>> hooks;
  bool keep_prior = false;              // kKeepPriorWhenInputsUnchanged
  std::vector<ApiKey> keys;                    // the idempotency keys it gives
  // A data source generated whole: whether its Configure drops the client
  // first (kForgetsClientWithoutData).
  bool forgets_client = false;
  bool syncs_onto_config = false;  // a data source's copy starts from its configuration
  std::optional<ApiWrite> write;               // create and update as one write, or none
  std::optional<ApiListing> listing;  // the read among the parent's listing, in place of `read`
  std::optional<DataSourceLookup> lookup;  // a data source's list by filters, for its Read hook
  // The statuses a delete warns on (tools/tfgen/delete_warnings.cpp): its
  // summary and detail (a C++ expression of a text; none for the
  // platform's error text).
  struct DeleteWarning {
    int status = 0;
    std::string summary;
    std::optional<std::string> detail;
  };
  std::vector<DeleteWarning> delete_warnings;
  // An association held by its parent's record (tools/tfgen/association.cpp):
  // the fields its id joins, the record's member that holds it (a list of
  // strings, or a text) and the field of the value it holds.
  struct Association {
    std::vector<std::string> id;
    std::string id_text;  // "\"<vpc_id>/<cidr_block>\""
    std::string member;
    bool list = false;
    std::string value;
  };
  std::optional<Association> association;
  // The attributes whose planned change an update refuses with an error of
  // its own (tools/tfgen/refused_changes.cpp), in the description's order.
  struct ChangeRefusal {
    std::string attribute, summary, detail;
    bool unknown_unchanged = false;  // an unknown planned value is no change
  };
  std::vector<ChangeRefusal> refused_changes;
  // An identifier alias whose configured value the plan refuses unless it
  // is the id (tools/tfgen/identifier_alias.cpp): the attribute and the
  // object's kind in the texts; none for none.
  struct IdentifierAlias {
    std::string attribute, kind;
  };
  std::optional<IdentifierAlias> identifier_alias;
  // The field of the attribute the id repeats, which the generated Sync
  // copies into it (tools/tfgen/id_from.cpp); "" for none.
  std::string id_from;
  // `id_from: {join: [...]}`: the fields whose texts the id joins, in order,
  // with `id_separator` between them; none for none.
  std::vector<std::string> id_join;
  std::string id_separator;
  // The states in which the read's record says its object is gone
  // (tools/tfgen/gone_states.cpp); none for none.
  std::vector<std::string> gone_states;
  // The inputs the copy gives their defaults while the state holds none
  // (sync_defaults.cpp), in order.
  std::vector<std::string> sync_defaults;
  // The statements of the Frame's Schema that add the resource's own plan
  // rules to the generated schema (tools/tfgen/plan_rules.cpp); none for none.
  std::vector<std::string> plan_rules;
  // The lines of the copy of the attributes a create's answer sets
  // (tools/tfgen/created_copy.cpp), in order; none for a create that copies
  // its record whole.
  std::vector<std::string> created_copies;
  // The waits on the record's state or status (state_waits.cpp), in name
  // order (a wait by the area's loop named by its function).
  std::vector<StateWait> state_waits;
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
