// The resource frame: the steps a shape asks for, and what each makes of it.
#include "internal/resources/common/resource_frame.h"

#include <gtest/gtest.h>

#include <any>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/error.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/client_base.h"
#include "internal/resources/common/imported_id.h"

namespace common {
namespace {

using tf::tftypes::Value;
using tf::types::StringValue;

// The object the faked platform holds. Rows build it by position, as in thing{"b", "down"}, so
// swapping the two members would compile and silently exchange name and state in every row that
// does so.
struct thing {
  std::string name;
  std::string state;
};

// A typed answer as the generated client makes them.
struct thingAnswer {
  // Success by default, so a row that gives no more than a JSON200, such as {.JSON200 = thing{"a",
  // "down"}}, stands for a 200 answer.
  int status = 200;
  // The raw text HTTPError puts behind the status. Rows for failures fill it and leave JSON200
  // empty.
  std::string Body;
  // Holds the decoded object in the rows that succeed. It stays empty in the 404, 409 and 500
  // rows, so code must look at the status before it reads the object.
  std::optional<thing> JSON200;
  int StatusCode() const { return status; }
};

// What the shape's calls answer, and what they were asked.
struct thingCalls {
  thingAnswer get;
  // A Result where the other answers are plain, because the delete rows also cover a call that got
  // no answer at all, as with base::Fail("connection refused"). The default is a 200 answer, which
  // fullShape::Gone does not accept, so the tests that delete through the shape's call set this
  // first.
  base::Result<thingAnswer> del = thingAnswer{};
  // Can hold an object and an error together: the thing was made and a later step failed. The
  // create tests rely on that pair still being written to the state.
  CreatedObject<thing> made;
  thingAnswer updated;
  // Log of calls in the order they were made. Tests compare the whole vector, so an extra, missing
  // or reordered call fails them just as a wrong argument does. Assigning a new thingCalls for
  // each case also clears it.
  std::vector<std::string> asked;
};

// A client view over the test's calls.
class testClient final : public clientBase {
 public:
  // The calls are borrowed, not owned, so they have to outlive the view. A null pointer suits
  // tests that need no more than the default project, such as the imports. Nothing that reaches
  // Calls() may run on such a view, since Calls() dereferences the pointer unchecked.
  explicit testClient(std::string project, thingCalls* calls = nullptr) : project_(std::move(project)), calls_(calls) {}
  std::string DefaultProject() const override { return project_; }
  // Source of the "status 500: boom" part of the expected errors. What the tests finally see,
  // "Read thing: status 500: boom", has the shape's own summary in front, joined on by FirstError.
  base::Error HTTPError(int status, std::string_view body) const override {
    return base::Error("status " + std::to_string(status) + ": " + std::string(body));
  }
  // Hands the fingerprint back unchanged; no shape here asks for one.
  std::string SealedFingerprint(std::string_view fingerprint) const override { return std::string(fingerprint); }
  // What the shape's calls answer from.
  thingCalls& Calls() const { return *calls_; }

 private:
  // The project an import or a create falls back to when none is given, "p" or "dp" in the tests
  // that configure one.
  std::string project_;
  // Shared with the fixture: the shapes append to it through a const view, which works because the
  // constness covers the pointer and not what it points to.
  thingCalls* calls_;
};

// The view's own Configure: the frame finds it beside the view.
void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const testClient>& client) {
  // The view is made when the provider data yields a client. Otherwise the pointer is left as it
  // was and the steps that need a client refuse later. Unsuitable data also leaves an error in
  // resp.diagnostics, while absent data leaves none. The view made here has no calls behind it.
  if (velmoraclient::ClientFromProviderData(req.provider_data, resp.diagnostics)) {
    client = std::make_shared<testClient>("configured");
  }
}

// One record for configuration, plan and state. A StringValue is null, unknown or known, and the
// tests turn on the difference: unknown means left to the platform and must be resolved before the
// state is written, while null is a settled absence.
struct thingModel {
  StringValue ID;
  StringValue ProjectID;
  StringValue Name;
  StringValue Note;
  StringValue State;

  // Ties each attribute name to its member. The names have to agree with the keys in ThingSchema,
  // since StateOf and the shapes' own steps write whole models into states of that schema.
  static constexpr auto kFields = std::tuple{
      tf::types::Field{"id", &thingModel::ID}, tf::types::Field{"project_id", &thingModel::ProjectID},
      tf::types::Field{"name", &thingModel::Name}, tf::types::Field{"note", &thingModel::Note},
      tf::types::Field{"state", &thingModel::State}};
};

// One schema serves every shape, so shapes differ in their steps alone. id and state are computed
// and cannot be configured. project_id is optional and computed, which lets the frame fill in the
// default project when the configuration leaves it out. note is optional without being computed.
tf::schema::Schema ThingSchema(const base::Context&) {
  tf::schema::Schema s;
  s.attributes["id"] = tf::schema::StringAttribute({.computed = true});
  s.attributes["project_id"] = tf::schema::StringAttribute({.optional = true, .computed = true});
  s.attributes["name"] = tf::schema::StringAttribute({.required = true});
  s.attributes["note"] = tf::schema::StringAttribute({.optional = true});
  s.attributes["state"] = tf::schema::StringAttribute({.computed = true});
  return s;
}

// Every step the frame can take.
struct fullShape {
  using Model = thingModel;
  // Joined to the provider's type name: "velmora" and "_thing" give "velmora_thing".
  static constexpr const char* kTypeSuffix = "_thing";
  // Optional for a shape. bareShape has none, and its schema is then expected to carry an empty
  // description.
  static constexpr const char* kMarkdownDescription = "A thing.";
  static tf::schema::Schema Schema(const base::Context& ctx) { return ThingSchema(ctx); }

  // Summary of a failed read. The detail after it comes from the client's HTTPError, which gives
  // "Read thing: status 500: boom".
  static constexpr const char* kRead = "Read thing";
  // Logs the id exactly as the model holds it at the moment of the call. That is how the import
  // tests can tell that "p-x/t-1" was already split into its parts before the request went out.
  static base::Result<thingAnswer> Get(const frameToolsOf<testClient>& t, const base::Context&, const Model& m) {
    t.client.Calls().asked.push_back("get " + m.ID.ValueString());
    return t.client.Calls().get;
  }
  // Copies what the platform reports and nothing else. ID, ProjectID and Note keep the values the
  // model had, so a read cannot refresh the note; notedShape adds a step for that.
  static void Sync(Model& m, const thing& t) {
    m.Name = StringValue::Known(t.name);
    m.State = StringValue::Known(t.state);
  }

  // Summary for a delete that fails, whether the platform answered with an unwanted status or the
  // call got no answer.
  static constexpr const char* kDelete = "Delete thing";
  // Logs the view's default project beside the id, which shows that the tools passed in carry the
  // client the resource was built with: "delete t-1 in p".
  static base::Result<thingAnswer> Delete(const frameToolsOf<testClient>& t, const base::Context&, const Model& m) {
    t.client.Calls().asked.push_back("delete " + m.ID.ValueString() + " in " + t.client.DefaultProject());
    return t.client.Calls().del;
  }
  // Takes the place of the frame's default choice of statuses. A 404 counts as success because the
  // thing is gone either way. A 200 is not listed, so this shape reports it as "Delete thing:
  // status 200: still here".
  static bool Gone(int status) { return status == 204 || status == 404; }

  // One part is named, yet the import test accepts two forms: "p/t-1" gives project "p" and id
  // "t-1", while a bare "t-1" takes the client's default project. With neither a project in the id
  // nor a client, the import fails.
  static constexpr std::array kImportParts = {"id"};

  // The note is what the platform never reads back, so that a changed note
  // alone plans nothing.
  static constexpr bool kKeepPriorWhenInputsUnchanged = true;
  static constexpr std::array<std::string_view, 1> kNotInputs = {"note"};
  // Reads the name from the configuration and not from the plan. An error added here leaves the
  // proposed plan as it was, which the "refused by the rules" row of the plan test checks.
  static void PlanRules(const base::Context&, const tf::resource::ModifyPlanRequest& req,
                        tf::resource::ModifyPlanResponse& resp) {
    StringValue name;
    resp.diagnostics.Append(req.config.GetAttribute(tf::tftypes::AttributePath().WithAttributeName("name"), name));
    // The value is looked at once it is known: during planning a name may still depend on
    // something not yet created, and then there is nothing to compare.
    if (tf::types::Known(name) && name.ValueString() == "refused") resp.diagnostics.AddError("Refused", "by rule");
  }
};

// A shape that also creates and updates: the create answers `made` (or
// fails its read-back when `settle_error` is set), the update answers
// `updated`; a name "bad" is refused before anything is sent.
struct writingShape : fullShape {
  static constexpr const char* kTypeSuffix = "_writing";
  static constexpr const char* kCreate = "Create thing";
  // Points the frame at the member that takes the project. A plan with an unknown project_id
  // reaches Create with "dp" already filled in, as the logged "create a in dp" shows, and "dp" is
  // what the state then holds.
  static constexpr auto kProject = &thingModel::ProjectID;
  // Can fail in two ways. Before sending, it adds its own diagnostic and returns an empty
  // CreatedObject, which must yield neither a state nor a second, misleading first error. After
  // sending, the failure travels in the CreatedObject's error and is reported under kCreate.
  static CreatedObject<thing> Create(const frameToolsOf<testClient>& t, const base::Context&, Model& m,
                                     tf::diag::Diagnostics& diags) {
    if (m.Name.ValueString() == "bad") {
      diags.AddError("Bad name", "refused before sending");
      return {};
    }
    // Logged after the name check, so an empty log proves that the refusal of "bad" sent nothing.
    t.client.Calls().asked.push_back("create " + m.Name.ValueString() + " in " + m.ProjectID.ValueString());
    return t.client.Calls().made;
  }
  // Runs on the created object and settles the id, which the plan could not know: a thing named
  // "a" gets "t-a". The remaining fields go through the same Sync as a read, so create and read
  // cannot disagree on them.
  static void SyncCreated(Model& m, const thing& made) {
    m.ID = StringValue::Known("t-" + made.name);
    Sync(m, made);
  }
  static constexpr const char* kUpdate = "Update thing";
  // Gets plan and prior state side by side and logs both names, "update a to b", so a test would
  // notice if the two were passed in the wrong order.
  static base::Result<thingAnswer> Update(const frameToolsOf<testClient>& t, const base::Context&, const Model& plan,
                                          const Model& prior, tf::diag::Diagnostics&) {
    t.client.Calls().asked.push_back("update " + prior.Name.ValueString() + " to " + plan.Name.ValueString());
    return t.client.Calls().updated;
  }
};

// A shape that sets its note by a call of its own after the update, which
// fails for a thing the update answers "broken".
struct afterUpdatingShape : writingShape {
  // Runs on a plan that already holds the answer to the update. The id is taken from the prior
  // state, "t-1" in the test.
  static void AfterUpdate(const frameToolsOf<testClient>& t, const base::Context&, Model& plan, const Model& prior,
                          tf::diag::Diagnostics& diags) {
    t.client.Calls().asked.push_back("note of " + prior.ID.ValueString());
    // This tests the answered state, not the planned one, which UpdateAToB leaves unknown. It
    // would not match if the step ran before the answer was copied. Returning here leaves the note
    // unset, and the whole prior state is then expected to stay.
    if (plan.State.ValueString() == "broken") {
      diags.AddError("Set note", "no note");
      return;
    }
    plan.Note = StringValue::Known("noted");
  }
};

// A shape whose create takes no state: a planned one other than the
// created thing's follows as an update of it alone, answered by `updated`.
struct desiringShape : writingShape {
  static constexpr const char* kTypeSuffix = "_desiring";
  static constexpr const char* kDesired = "Set thing state";
  // Decides whether a second call is needed. With "up" created, an unknown or "up" plan needs
  // none, and a planned "down" does. Treating unknown as different would send an update for a
  // value nobody asked for.
  static bool Desires(const Model& plan, const thing& made) { return DesiredDiffers(plan.State, made.state); }
  // Takes the id from m, the model filled from the created thing, because the plan's id is still
  // unknown. The wanted state comes from the plan, which gives "set t-a down".
  static base::Result<thingAnswer> UpdateDesired(const frameToolsOf<testClient>& t, const base::Context&,
                                                 const Model& plan, const Model& m) {
    t.client.Calls().asked.push_back("set " + m.ID.ValueString() + " " + plan.State.ValueString());
    return t.client.Calls().updated;
  }
};

// A shape whose update sends nothing while the name stays.
struct sparseShape : writingShape {
  static constexpr const char* kTypeSuffix = "_sparse";
  // Declared with an optional around the result so that "nothing to send" differs from "sent and
  // failed". It hides the inherited Update and calls it by its qualified name once there is
  // something to send.
  static std::optional<base::Result<thingAnswer>> Update(const frameToolsOf<testClient>& t, const base::Context& ctx,
                                                         const Model& plan, const Model& prior,
                                                         tf::diag::Diagnostics& diags) {
    // An empty optional asks for the plan to be written without a call, with its unknown values
    // filled from the prior state.
    if (plan.Name.Equal(prior.Name)) return std::nullopt;
    return writingShape::Update(t, ctx, plan, prior, diags);
  }
};

// A shape whose create and update are steps of their own that write the
// state themselves, even after a later call failed (a note "fails" makes
// that call fail once the thing exists); a name "bad" is refused by its
// configuration rule.
struct ownStepsShape : fullShape {
  // A string_view here and a const char* in other shapes: the frame takes either form.
  static constexpr std::string_view kTypeSuffix = "_own_steps";
  static constexpr const char* kCreate = "Create thing";
  static constexpr auto kProject = &thingModel::ProjectID;
  // There is no Create in this shape or in fullShape, so this one step is the whole create. The
  // frame still fills in ProjectID beforehand, and the step has to give ID and State known values
  // before it writes the model.
  static void AfterCreateStep(const frameToolsOf<testClient>& t, const base::Context&, Model& m,
                              tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
    t.client.Calls().asked.push_back("create " + m.Name.ValueString() + " in " + m.ProjectID.ValueString());
    m.ID = StringValue::Known("t-" + m.Name.ValueString());
    m.State = StringValue::Known("made");
    // Adds the error without returning. The thing exists by now, so the state has to be written
    // all the same; returning early would leave a created thing that no state tracks.
    if (m.Note.ValueString() == "fails") diags.AddError("Act on thing", "refused");
    diags.Append(state.Set(m));
  }
  // The update counterpart of the create step: it writes the plan itself, after giving State a
  // known value, and does so even when the note "fails" has added an error. The new name "b" is
  // therefore stored along with the error.
  static void UpdateStep(const frameToolsOf<testClient>& t, const base::Context&, Model& plan, const Model& prior,
                         tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
    t.client.Calls().asked.push_back("update " + prior.Name.ValueString() + " to " + plan.Name.ValueString());
    plan.State = StringValue::Known("changed");
    if (plan.Note.ValueString() == "fails") diags.AddError("Act on thing", "refused");
    diags.Append(state.Set(plan));
  }
  // The short form of the configuration rule, which receives a decoded model and a place for
  // errors. checkingShape uses the longer form with the request and the response.
  static void ValidateConfig(const Model& m, tf::diag::Diagnostics& diags) {
    if (m.Name.ValueString() == "bad") diags.AddError("Bad name", "refused by the configuration's rule");
  }
};

// A shape whose delete is a step of its own too: the call, then a wait that
// reports under a summary of its own (a note "slow" never ends).
struct ownDeleteShape : ownStepsShape {
  static constexpr std::string_view kTypeSuffix = "_own_delete";
  // Replaces the shape's inherited call and its list of accepted statuses altogether. Errors added
  // here reach the user under the summary given here, without kDelete in front.
  static void DeleteStep(const frameToolsOf<testClient>& t, const base::Context&, const Model& m,
                         tf::diag::Diagnostics& diags) {
    t.client.Calls().asked.push_back("delete " + m.ID.ValueString() + ", then wait");
    if (m.Note.ValueString() == "slow") diags.AddError("Delete thing (wait)", "still there");
  }
};

// A shape whose update is a step of its own and whose create takes one
// after it; no call changes a thing's note.
struct steppingShape : writingShape {
  static constexpr const char* kTypeSuffix = "_stepping";
  // Names the attribute and the summary and detail of its refusal. The list is consulted when
  // planning and again when updating, and the two differ: the plan lets a changed note pass when
  // the name changes as well, while the update refuses it regardless.
  static constexpr std::array kRefusedChanges = {changeRefusal{"note", "Note is fixed", "a thing keeps its note"}};
  // The shape also inherits Update from writingShape, and this step wins: the log reads "own
  // update of a to b" and the inherited call is not made.
  static void UpdateStep(const frameToolsOf<testClient>& t, const base::Context&, Model& plan, const Model& prior,
                         tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
    t.client.Calls().asked.push_back("own update of " + prior.Name.ValueString() + " to " + plan.Name.ValueString());
    plan.State = StringValue::Known("stepped");
    diags.Append(state.Set(plan));
  }
  // Here Create exists, so this step comes after it and after the first write of the state. The
  // model already has the id "t-a". The step writes the state again, because otherwise the stored
  // value would stay at the "up" the create answered.
  static void AfterCreateStep(const frameToolsOf<testClient>& t, const base::Context&, Model& m,
                              tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
    t.client.Calls().asked.push_back("after create of " + m.ID.ValueString());
    m.State = StringValue::Known("switched");
    diags.Append(state.Set(m));
  }
};

// An imported id "<project>/<id>" split into the two.
void splitProjectFromID(thingModel& m) {
  // Acts when the id splits into two parts: "p-x/t-1" sets the project to "p-x" and the id to
  // "t-1". A plain "t-1" leaves the model untouched, so the split does no harm on later reads,
  // when the state already holds the separate parts.
  if (auto parts = splitImportID(m.ID.ValueString(), 2)) {
    m.ProjectID = StringValue::Known((*parts)[0]);
    m.ID = StringValue::Known((*parts)[1]);
  }
}

// A shape that reads its note from another call after the copy, refused
// for a thing named "unnoted"; its import leaves "<project>/<id>" in the id.
struct notedShape : fullShape {
  // Runs after Sync, which is why it can test the name just answered: in the failing row the
  // stored name is "a" and the answer brings "unnoted". A thing that is gone does not get this
  // far, so no second call is made for it.
  static void AfterRead(const frameToolsOf<testClient>& t, const base::Context&, Model& m,
                        tf::diag::Diagnostics& diags) {
    t.client.Calls().asked.push_back("note of " + m.ID.ValueString());
    // Leaves before the note is set. The caller is expected to keep the stored state as a whole,
    // note "kept" included, and not a half-refreshed one.
    if (m.Name.ValueString() == "unnoted") {
      diags.AddError("Read note", "no note");
      return;
    }
    m.Note = StringValue::Known("noted");
  }
};
struct notedImportedShape : notedShape {
  // Applied before the first call, so both the read and the later note call use "t-1" and not
  // "p-2/t-1".
  static void Imported(Model& m) { splitProjectFromID(m); }
};

// A shape whose object answers as "deleting" while it is torn down.
struct fadingShape : fullShape {
  // Lets a 200 answer count as removed. Without it, an object still being torn down would stay in
  // the state as if it were usable.
  static bool ReadsGone(const thing& t) { return t.state == "deleting"; }
};

// A shape whose import leaves "<project>/<id>" in the id.
struct importedShape : fullShape {
  // The same split as in notedImportedShape, on a shape with no further read, so that the stored
  // id and project can be checked by themselves.
  static void Imported(Model& m) { splitProjectFromID(m); }
};

// A shape whose delete warns on a thing in use (its own text) and on a
// request the platform refuses as nothing to do (the platform's text).
struct warningShape : fullShape {
  // Asked with the status of an answered delete. A value turns that status into a warning and lets
  // the delete succeed; an empty optional leaves the status to the ordinary rules, so 204 passes
  // silently and 500 stays an error.
  static std::optional<deleteWarning> Warns(const Model& m, int status) {
    if (status == 409) return deleteWarning{"Thing kept", "thing " + m.ID.ValueString() + " is in use"};
    // No detail of its own, so the platform's answer is shown instead: "Thing gone: status 400:
    // not there".
    if (status == 400) return deleteWarning{"Thing gone", std::nullopt};
    return std::nullopt;
  }
};

// A thing whose state says it has ended is forgotten with nothing sent.
struct forgettingShape : fullShape {
  // Judged from the stored state alone, before a client is required. That is what lets an ended
  // thing be dropped by a resource that was not configured.
  static bool Forgets(const Model& m) { return m.State.ValueString() == "ended"; }
};

// A delete of its own whole step: its errors under summaries of its own.
struct deleteStepShape : fullShape {
  // Uses fullShape's call, qualified because this shape replaces the step around it, and so keeps
  // the same log entry. It reports a call that got no answer under "Delete thing (poll)"; an
  // answer of any status ends the step without an error.
  static void DeleteStep(const frameToolsOf<testClient>& t, const base::Context& ctx, const Model& m,
                         tf::diag::Diagnostics& diags) {
    auto answer = fullShape::Delete(t, ctx, m);
    if (!answer) diags.AddError("Delete thing (poll)", answer.error().Text());
  }
};

// Only what every resource has: the resource writes the rest.
struct bareShape {
  using Model = thingModel;
  // The least a shape can have: a model, a suffix and a schema. The shapes derived from it each
  // switch on a single ability, so a test can trace what it sees to that one member.
  static constexpr std::string_view kTypeSuffix = "_bare";
  static tf::schema::Schema Schema(const base::Context& ctx) { return ThingSchema(ctx); }
};

struct immutableShape : bareShape {
  // Makes the frame answer an update with a standard refusal, "velmora_bare is immutable; all
  // changes force replacement", without needing a client.
  static constexpr bool kImmutable = true;
};

// Read as its parent lists it: the thing is there while its state is not
// "gone".
struct listedShape : bareShape {
  static constexpr const char* kRead = "Read listed thing";
  // Logs "list for" instead of "get", so the tests can tell that this shape's call was made.
  static base::Result<thingAnswer> Get(const frameToolsOf<testClient>& t, const base::Context&, const Model& m) {
    t.client.Calls().asked.push_back("list for " + m.ID.ValueString());
    return t.client.Calls().get;
  }
  // Stands where other shapes have Sync: it looks for the thing in the answer and copies it in one
  // go. False means the thing is no longer there and its state is removed, even though the parent
  // answered 200. The name is not copied, so the stored one remains.
  static bool Found(Model& m, const thing& t) {
    if (t.state == "gone") return false;
    m.State = StringValue::Known(t.state);
    return true;
  }
};

// Read as its parent lists it, a parent that cannot always tell: an
// "unsure" state keeps the thing with a warning.
struct warnedListedShape : listedShape {
  // This form has a place for diagnostics and hides the inherited one, which is therefore called
  // by its qualified name. The "unsure" branch returns true before anything is copied, so the
  // stored "up" survives; returning false would drop a thing that may well exist.
  static bool Found(Model& m, const thing& t, tf::diag::Diagnostics& diags) {
    if (t.state == "unsure") {
      diags.AddWarning("Thing not in a complete listing", "the listing may hold it on a later page");
      return true;
    }
    return listedShape::Found(m, t);
  }
};

// Refused in a text of its own.
struct unchangingShape : bareShape {
  static constexpr bool kImmutable = true;
  // Follows the type name in the message, so it has to read on from there: "velmora_bare has no
  // in-place updates; all changes force replacement".
  static constexpr const char* kImmutableText = "has no in-place updates; all changes force replacement";
};

// Nothing to send: the plan becomes the state.
struct planWritingShape : bareShape {
  // An unknown in the plan cannot be stored, so it is resolved from the prior state: name "b" is
  // taken over from the plan, and an unknown state becomes the stored "up".
  static constexpr bool kUpdateWritesPlan = true;
};

// Nothing to send, and a note that stays as created; a note left to the
// platform is no change.
struct keptNoteShape : bareShape {
  // Unlike kUpdateWritesPlan, this stores the prior state and not the plan.
  static constexpr bool kUpdateKeepsPrior = true;
  static constexpr std::array kRefusedChanges = {
      changeRefusal{"note", "Note is fixed", "a thing keeps its note", /*unknown_unchanged=*/true}};
};

struct byNameShape : bareShape {
  // The whole import string goes into this attribute with no splitting: "a/b" becomes the name,
  // and id stays null.
  static constexpr std::string_view kImportAttribute = "name";
};

struct ownImportShape : bareShape {
  // Replaces the frame's import forms. The default project arrives as an argument, so the shape
  // needs no client of its own: importing "x" under "dp" stores the note "x@dp".
  static void Import(const base::Context&, const tf::resource::ImportStateRequest& req,
                     tf::resource::ImportStateResponse& resp, std::string_view default_project) {
    resp.diagnostics.Append(resp.state.SetAttribute(tf::tftypes::AttributePath().WithAttributeName("note"),
                                                    StringValue::Known(req.id + "@" + std::string(default_project))));
  }
};

// The steps a resource writes itself, as a resource would.
template <class Base>
class written : public Base {
 public:
  using Base::Base;
  // Does nothing. The tests on resources built with this wrapper exercise the frame's other steps
  // and do not call Create or Update.
  void Create(const base::Context&, const tf::resource::CreateRequest&, tf::resource::CreateResponse&) override {}
  void Update(const base::Context&, const tf::resource::UpdateRequest&, tf::resource::UpdateResponse&) override {}
};
template <class Base>
class writtenWithReadDelete : public written<Base> {
 public:
  using written<Base>::written;
  // Empty as well: bareResource serves the tests of names, schemas, offered steps, imports and
  // validation, none of which reads or deletes.
  void Read(const base::Context&, const tf::resource::ReadRequest&, tf::resource::ReadResponse&) override {}
  void Delete(const base::Context&, const tf::resource::DeleteRequest&, tf::resource::DeleteResponse&) override {}
};

using fullResource = written<resourceFrame<fullShape, testClient>>;
using writingResource = resourceFrame<writingShape, testClient>;
using afterUpdatingResource = resourceFrame<afterUpdatingShape, testClient>;
using desiringResource = resourceFrame<desiringShape, testClient>;
using sparseResource = resourceFrame<sparseShape, testClient>;
using steppingResource = resourceFrame<steppingShape, testClient>;
using notedResource = written<resourceFrame<notedShape, testClient>>;
using notedImportedResource = written<resourceFrame<notedImportedShape, testClient>>;
using fadingResource = written<resourceFrame<fadingShape, testClient>>;
using importedResource = written<resourceFrame<importedShape, testClient>>;
using warningResource = written<resourceFrame<warningShape, testClient>>;
using forgettingResource = written<resourceFrame<forgettingShape, testClient>>;
using deleteStepResource = written<resourceFrame<deleteStepShape, testClient>>;
// Inherits no constructor that takes a client, so an instance starts out unconfigured. The refusal
// of its update thus has to come without one.
class immutableResource final : public resourceFrame<immutableShape, testClient> {
 public:
  void Create(const base::Context&, const tf::resource::CreateRequest&, tf::resource::CreateResponse&) override {}
  void Read(const base::Context&, const tf::resource::ReadRequest&, tf::resource::ReadResponse&) override {}
  void Delete(const base::Context&, const tf::resource::DeleteRequest&, tf::resource::DeleteResponse&) override {}
};
template <class Shape>
using bareResource = writtenWithReadDelete<resourceFrame<Shape, testClient>>;
// Only the frame's read: the resource writes every other step.
template <class Shape>
class readOnlyResource final : public resourceFrame<Shape, testClient> {
 public:
  using resourceFrame<Shape, testClient>::resourceFrame;
  // Empty, which leaves Read as the step under test. The inherited constructor above lets a test
  // pass in its own view.
  void Create(const base::Context&, const tf::resource::CreateRequest&, tf::resource::CreateResponse&) override {}
  void Update(const base::Context&, const tf::resource::UpdateRequest&, tf::resource::UpdateResponse&) override {}
  void Delete(const base::Context&, const tf::resource::DeleteRequest&, tf::resource::DeleteResponse&) override {}
};
using listedResource = readOnlyResource<listedShape>;
// The same, its Found warning of a listing that cannot tell.
using warnedListedResource = readOnlyResource<warnedListedShape>;
// Only the frame's update: the resource writes every other step.
template <class Shape>
class updateOnlyResource final : public resourceFrame<Shape, testClient> {
 public:
  // Empty, which leaves Update to the frame. With no constructor for a client, these resources
  // also show that the update under test needs none.
  void Create(const base::Context&, const tf::resource::CreateRequest&, tf::resource::CreateResponse&) override {}
  void Read(const base::Context&, const tf::resource::ReadRequest&, tf::resource::ReadResponse&) override {}
  void Delete(const base::Context&, const tf::resource::DeleteRequest&, tf::resource::DeleteResponse&) override {}
};

// Builds requests and responses over one schema and reads results back as text. GoogleTest makes a
// fresh fixture for each test but not for each row of a table, so tests that loop over cases
// assign calls_ anew inside the loop.
class ResourceFrame : public ::testing::Test {
 protected:
  // Starts from a null state of the schema and writes the model over it. The state is given a
  // pointer to the fixture's schema, so it should not be used beyond the test. A model that does
  // not fit the schema fails the test here.
  tf::tfsdk::State StateOf(const thingModel& m) const {
    tf::tfsdk::State state(&schema_, Value::Null(schema_.GetType()));
    EXPECT_FALSE(state.Set(m).HasError());
    return state;
  }
  static thingModel Stored(std::string id, std::string name, std::string note = "") {
    // An empty note becomes null, not an empty string. A test that wants a known "" has to set
    // Note itself, as the "emptied" row of the refusal test does. The state is "up" throughout,
    // the value later checks look for when nothing should have changed.
    return {.ID = StringValue::Known(std::move(id)),
            .ProjectID = StringValue::Known("p"),
            .Name = StringValue::Known(std::move(name)),
            .Note = note.empty() ? StringValue::Null() : StringValue::Known(std::move(note)),
            .State = StringValue::Known("up")};
  }
  // A thing to create: its name and state as planned, the rest left to the
  // create.
  static thingModel Planned(std::string name, StringValue state) {
    // Note is null and not unknown, since no note is configured and there is nothing to resolve.
    // The unknown id and project have to be settled by the create, or the later check that the
    // state is wholly known fails.
    return {.ID = StringValue::Unknown(),
            .ProjectID = StringValue::Unknown(),
            .Name = StringValue::Known(std::move(name)),
            .Note = StringValue::Null(),
            .State = std::move(state)};
  }
  // What `r` answers to the create of `plan`, the configuration the plan.
  tf::resource::CreateResponse CreateWith(tf::resource::Resource& r, const thingModel& plan) const {
    // One raw value serves as both configuration and plan, so unknown values appear in the
    // configuration as well.
    const Value planned = StateOf(plan).Raw();
    tf::resource::CreateRequest req{tf::tfsdk::Config(&schema_, planned), tf::tfsdk::Plan(&schema_, planned),
                                    nullptr};
    // The state begins as null, so a create that writes nothing leaves it null. The tests read
    // that as "no thing is tracked".
    tf::resource::CreateResponse resp{tf::tfsdk::State(&schema_, Value::Null(schema_.GetType())), nullptr, {}};
    r.Create(ctx_, req, resp);
    return resp;
  }
  // `r`'s update of the stored "t-1" named "a" to a plan naming it "b",
  // its state left to the platform.
  tf::resource::UpdateResponse UpdateAToB(tf::resource::Resource& r) const {
    thingModel plan = Stored("t-1", "b");
    plan.State = StringValue::Unknown();
    const Value planned = StateOf(plan).Raw();
    tf::resource::UpdateRequest req{tf::tfsdk::Config(&schema_, planned), tf::tfsdk::Plan(&schema_, planned),
                                    StateOf(Stored("t-1", "a")), nullptr};
    // The response starts out holding the prior state, so an update that fails must simply leave
    // it alone. Tests then find the old "up" and not a value from the plan.
    tf::resource::UpdateResponse resp{StateOf(Stored("t-1", "a")), nullptr, {}};
    r.Update(ctx_, req, resp);
    return resp;
  }
  // Gives "summary: detail" of the first error and skips warnings, so a test on a delete that
  // merely warns still sees "". Diagnostics without an error also give "".
  static std::string FirstError(const tf::diag::Diagnostics& diags) {
    for (const auto& d : diags) {
      if (d.severity == tf::diag::Severity::kError) return d.summary + ": " + d.detail;
    }
    return "";
  }
  tf::resource::ImportStateResponse Import(tf::resource::Resource& r, const std::string& id) const {
    tf::resource::ImportStateResponse resp{tf::tfsdk::State(&schema_, Value::Null(schema_.GetType())), nullptr, {}};
    // The cast is to a reference, so a resource that does not offer imports throws std::bad_cast
    // instead of quietly passing.
    dynamic_cast<tf::resource::ResourceWithImportState&>(r).ImportState(base::Context::Background(), {id}, resp);
    return resp;
  }
  std::string AttributeOf(const tf::tfsdk::State& state, const char* name) const {
    StringValue v;
    EXPECT_FALSE(state.GetAttribute(tf::tftypes::AttributePath().WithAttributeName(name), v).HasError());
    // Null gets a mark of its own, since an empty string is a legal known value and the two must
    // not be confused in a comparison.
    return v.IsNull() ? "<null>" : v.ValueString();
  }

  // Each view holds a pointer to this member. Tests reset it by assignment, which keeps its
  // address, and do so before the row's call, because assigning also clears the log.
  thingCalls calls_;
  // Initialised with a context of its own and not with ctx_, which is declared after it and does
  // not exist yet at this point. Members are built in the order of their declaration.
  const tf::schema::Schema schema_ = ThingSchema(base::Context::Background());
  const base::Context ctx_ = base::Context::Background();
};

TEST_F(ResourceFrame, NamesTheTypeAndDescribesTheSchema) {
  fullResource full;
  bareResource<bareShape> bare;
  tf::resource::MetadataResponse meta;
  full.Metadata(ctx_, {.provider_type_name = "velmora"}, meta);
  EXPECT_EQ(meta.type_name, "velmora_thing");
  // The response is reused on purpose or not, but the check holds either way: the second name has
  // to replace "velmora_thing" and not be appended to it.
  bare.Metadata(ctx_, {.provider_type_name = "velmora"}, meta);
  EXPECT_EQ(meta.type_name, "velmora_bare");

  tf::resource::SchemaResponse schema;
  full.Schema(ctx_, {}, schema);
  EXPECT_EQ(schema.schema.markdown_description, "A thing.");
  EXPECT_EQ(schema.schema.attributes.size(), 5U);
  // Reuses the response that still holds "A thing.", so a shape without a description has to
  // overwrite it with an empty one for the next check to pass.
  bare.Schema(ctx_, {}, schema);
  EXPECT_EQ(schema.schema.markdown_description, "");
}

// Whether `r` offers the step `I`, as the server asks.
template <class I>
bool Offers(tf::resource::Resource& r) {
  // A dynamic_cast through the base class gives null when the object's class does not derive from
  // the interface. The optional steps are thus decided by what a class inherits, not by a flag.
  return dynamic_cast<I*>(&r) != nullptr;
}

// fullShape names import parts and planning rules and so offers both steps. byNameShape names an
// import attribute alone, and its import must not bring a plan step along.
TEST_F(ResourceFrame, OffersOnlyTheStepsItsShapeAsksFor) {
  using tf::resource::ResourceWithImportState;
  using tf::resource::ResourceWithModifyPlan;
  fullResource full;
  bareResource<bareShape> bare;
  bareResource<byNameShape> by_name;
  EXPECT_TRUE(Offers<ResourceWithImportState>(full));
  EXPECT_TRUE(Offers<ResourceWithModifyPlan>(full));
  EXPECT_FALSE(Offers<ResourceWithImportState>(bare));
  EXPECT_FALSE(Offers<ResourceWithModifyPlan>(bare));
  EXPECT_TRUE(Offers<ResourceWithImportState>(by_name));
  EXPECT_FALSE(Offers<ResourceWithModifyPlan>(by_name));
}

TEST_F(ResourceFrame, ConfiguresTheViewFromTheProviderData) {
  fullResource r;
  tf::resource::ConfigureResponse none;
  // No provider data is not an error: Terraform may configure a resource before the provider
  // itself is configured. The missing client surfaces in the steps that need it.
  r.Configure(ctx_, {}, none);
  EXPECT_FALSE(none.diagnostics.HasError());
  // Not configured: the steps that call the platform refuse.
  tf::resource::DeleteResponse deleted{StateOf(Stored("t-1", "a")), {}};
  r.Delete(ctx_, {StateOf(Stored("t-1", "a")), nullptr}, deleted);
  EXPECT_EQ(FirstError(deleted.diagnostics), "Internal: the provider is not configured");

  tf::resource::ConfigureResponse wrong;
  // An int in the std::any stands for data of the wrong type. The check that follows compares the
  // beginning of the message, so the rest of its wording is free to change.
  r.Configure(ctx_, {.provider_data = std::any(42)}, wrong);
  EXPECT_EQ(FirstError(wrong.diagnostics).rfind("Internal: unexpected provider data type", 0), 0U)
      << FirstError(wrong.diagnostics);
  EXPECT_TRUE(calls_.asked.empty());
}

TEST_F(ResourceFrame, ReadsThroughTheShapesCallAndSync) {
  struct Case {
    const char* what;
    thingAnswer answer;
    std::string error;  // empty: none
    bool removed;
    std::string state;  // the stored state after the read
  };
  // Three outcomes of one call. A 200 replaces the stored "up" with "down", a 404 removes the
  // state without an error, and a 500 reports one and leaves "up" in place. Treating the 500 like
  // the 404 would make Terraform plan to create a thing that still exists.
  const std::vector<Case> cases = {
      {"found", {.status = 200, .JSON200 = thing{"b", "down"}}, "", false, "down"},
      {"gone", {.status = 404, .Body = "no such thing"}, "", true, ""},
      {"refused", {.status = 500, .Body = "boom"}, "Read thing: status 500: boom", false, "up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls_ = {.get = c.answer};
    fullResource r(std::make_shared<testClient>("p", &calls_));
    // The response begins with the stored state, so "removed" has to be an action of the read, and
    // "kept" is what remains when it does nothing.
    tf::resource::ReadResponse resp{StateOf(Stored("t-1", "a")), nullptr, {}};
    r.Read(ctx_, {StateOf(Stored("t-1", "a")), nullptr}, resp);
    EXPECT_EQ(FirstError(resp.diagnostics), c.error);
    EXPECT_EQ(calls_.asked, std::vector<std::string>{"get t-1"});
    EXPECT_EQ(resp.state.IsNull(), c.removed);
    // A removed state has no attributes to read.
    if (!c.removed) {
      EXPECT_EQ(AttributeOf(resp.state, "state"), c.state);
    }
  }
}

TEST_F(ResourceFrame, ReadsWhatTheAnswerStillHoldsThroughTheShapesFound) {
  // What the parent answers, and the state read from it ("<removed>": none).
  const std::vector<std::pair<thingAnswer, std::string>> cases = {
      {{.status = 200, .JSON200 = thing{"b", "down"}}, "down"},
      {{.status = 200, .JSON200 = thing{"b", "gone"}}, "<removed>"},
      {{.status = 404, .Body = "no such parent"}, "<removed>"},
  };
  for (const auto& [answer, want] : cases) {
    calls_ = {.get = answer};
    listedResource r(std::make_shared<testClient>("p", &calls_));
    tf::resource::ReadResponse resp{StateOf(Stored("t-1", "a")), nullptr, {}};
    r.Read(ctx_, {StateOf(Stored("t-1", "a")), nullptr}, resp);
    EXPECT_FALSE(resp.diagnostics.HasError()) << FirstError(resp.diagnostics);
    EXPECT_EQ(calls_.asked, std::vector<std::string>{"list for t-1"});
    EXPECT_EQ(resp.state.IsNull() ? "<removed>" : AttributeOf(resp.state, "state"), want);
  }
}

TEST_F(ResourceFrame, AFoundThatWarnsKeepsTheStateItCannotTellGone) {
  struct Case {
    thingAnswer answer;
    std::string state;  // "<removed>": none
    size_t warnings;
  };
  // "down" is copied and "gone" removes the state, as with listedShape. "unsure" gives the stored
  // "up" and one warning, so the answered word itself must not reach the state.
  const std::vector<Case> cases = {
      {{.status = 200, .JSON200 = thing{"b", "down"}}, "down", 0},
      {{.status = 200, .JSON200 = thing{"b", "gone"}}, "<removed>", 0},
      {{.status = 200, .JSON200 = thing{"b", "unsure"}}, "up", 1},
  };
  for (const Case& c : cases) {
    calls_ = {.get = c.answer};
    warnedListedResource r(std::make_shared<testClient>("p", &calls_));
    tf::resource::ReadResponse resp{StateOf(Stored("t-1", "a")), nullptr, {}};
    r.Read(ctx_, {StateOf(Stored("t-1", "a")), nullptr}, resp);
    EXPECT_FALSE(resp.diagnostics.HasError()) << FirstError(resp.diagnostics);
    // The count covers every diagnostic. As errors were ruled out just before, it is the number of
    // warnings, and a row that expects 0 also proves that no stray warning appears.
    EXPECT_EQ(resp.diagnostics.size(), c.warnings);
    if (c.warnings > 0) {
      EXPECT_EQ(resp.diagnostics[0].summary, "Thing not in a complete listing");
    }
    EXPECT_EQ(resp.state.IsNull() ? "<removed>" : AttributeOf(resp.state, "state"), c.state);
  }
}

TEST_F(ResourceFrame, ReadsARecordTheShapeCallsGoneAsRemoved) {
  struct Case {
    const char* what;
    thingAnswer answer;
    bool removed;
  };
  // The first and second rows have the same status and differ in the answered state alone, so the
  // shape's own check decides between them. The third shows that a 404 still counts beside it.
  const std::vector<Case> cases = {
      {"on its way out", {.status = 200, .JSON200 = thing{"b", "deleting"}}, true},
      {"still there", {.status = 200, .JSON200 = thing{"b", "down"}}, false},
      {"gone", {.status = 404, .Body = "no such thing"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls_ = {.get = c.answer};
    fadingResource r(std::make_shared<testClient>("p", &calls_));
    tf::resource::ReadResponse resp{StateOf(Stored("t-1", "a")), nullptr, {}};
    r.Read(ctx_, {StateOf(Stored("t-1", "a")), nullptr}, resp);
    EXPECT_FALSE(resp.diagnostics.HasError());
    EXPECT_EQ(resp.state.IsNull(), c.removed);
  }
}

TEST_F(ResourceFrame, DeletesThroughTheShapesCallAndStatuses) {
  struct Case {
    const char* what;
    base::Result<thingAnswer> answer;
    std::string error;
  };
  // The last row has no status to judge, so the text of the failure itself follows "Delete thing".
  const std::vector<Case> cases = {
      {"no content", thingAnswer{.status = 204}, ""},
      {"gone already", thingAnswer{.status = 404}, ""},
      // 200 is done by default, not by this shape's statuses.
      {"answered", thingAnswer{.status = 200, .Body = "still here"}, "Delete thing: status 200: still here"},
      {"not sent", base::Fail("connection refused"), "Delete thing: connection refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls_ = {.del = c.answer};
    fullResource r(std::make_shared<testClient>("p", &calls_));
    tf::resource::DeleteResponse resp{StateOf(Stored("t-1", "a")), {}};
    r.Delete(ctx_, {StateOf(Stored("t-1", "a")), nullptr}, resp);
    EXPECT_EQ(FirstError(resp.diagnostics), c.error);
    // Holds for every row, the failing ones included: the delete is sent once and is not tried
    // again.
    EXPECT_EQ(calls_.asked, std::vector<std::string>{"delete t-1 in p"});
  }
}

TEST_F(ResourceFrame, DeletesInTheShapesOwnStepOnceTheStateIsReadAndTheClientIsThere) {
  struct Case {
    const char* what;
    std::string note;
    std::string error;
  };
  // In both rows the call is made, as the same log entry shows. What differs is the wait, whose
  // error appears with the step's own "(wait)" summary.
  const std::vector<Case> cases = {
      {"the wait ended", "", ""},
      {"the wait did not end", "slow", "Delete thing (wait): still there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls_ = {};
    resourceFrame<ownDeleteShape, testClient> r(std::make_shared<testClient>("p", &calls_));
    tf::resource::DeleteResponse resp{StateOf(Stored("t-1", "a", c.note)), {}};
    r.Delete(ctx_, {StateOf(Stored("t-1", "a", c.note)), nullptr}, resp);
    EXPECT_EQ(FirstError(resp.diagnostics), c.error);
    EXPECT_EQ(calls_.asked, std::vector<std::string>{"delete t-1, then wait"});
  }

  // Built without a client. The refusal has to come before the shape's step, which would otherwise
  // reach for calls that are not there.
  resourceFrame<ownDeleteShape, testClient> unconfigured;
  tf::resource::DeleteResponse resp{StateOf(Stored("t-1", "a")), {}};
  unconfigured.Delete(ctx_, {StateOf(Stored("t-1", "a")), nullptr}, resp);
  EXPECT_EQ(FirstError(resp.diagnostics), "Internal: the provider is not configured");
}

TEST_F(ResourceFrame, ForgetsAStateTheShapeForgetsWithoutTheClient) {
  struct Case {
    const char* state;
    bool with_client;
    std::vector<std::string> asked;
    std::string error;
  };
  // The first and third rows both lack a client and differ in the stored state: "ended" is dropped
  // silently, while "up" needs the platform and so fails. The middle row shows that an ordinary
  // state is still deleted by the call.
  const std::vector<Case> cases = {
      {"ended", false, {}, ""},
      {"up", true, {"delete t-1 in p"}, ""},
      {"up", false, {}, "Internal: the provider is not configured"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + (c.with_client ? ", with a client" : ", without a client"));
    calls_ = {.del = thingAnswer{.status = 204}};
    // Both branches build the same type, one with a client and one without, which lets a row
    // choose between them at run time.
    auto r = c.with_client ? std::make_unique<forgettingResource>(std::make_shared<testClient>("p", &calls_))
                           : std::make_unique<forgettingResource>();
    thingModel stored = Stored("t-1", "a");
    stored.State = StringValue::Known(c.state);
    tf::resource::DeleteResponse resp{StateOf(stored), {}};
    r->Delete(ctx_, {StateOf(stored), nullptr}, resp);
    EXPECT_EQ(FirstError(resp.diagnostics), c.error);
    EXPECT_EQ(calls_.asked, c.asked);
  }
}

TEST_F(ResourceFrame, DeletesByTheShapesOwnStepOnceTheClientIsThere) {
  struct Case {
    const char* what;
    bool with_client;
    base::Result<thingAnswer> answer;
    std::vector<std::string> asked;
    std::string error;
  };
  // The answer in the last row goes unused: without a client the step does not run, so the log
  // stays empty and the error is the frame's and not the step's.
  const std::vector<Case> cases = {
      {"done", true, thingAnswer{.status = 204}, {"delete t-1 in p"}, ""},
      {"the step's own error", true, base::Fail("connection reset"), {"delete t-1 in p"},
       "Delete thing (poll): connection reset"},
      {"no client", false, thingAnswer{.status = 204}, {}, "Internal: the provider is not configured"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls_ = {.del = c.answer};
    auto r = c.with_client ? std::make_unique<deleteStepResource>(std::make_shared<testClient>("p", &calls_))
                           : std::make_unique<deleteStepResource>();
    tf::resource::DeleteResponse resp{StateOf(Stored("t-1", "a")), {}};
    r->Delete(ctx_, {StateOf(Stored("t-1", "a")), nullptr}, resp);
    EXPECT_EQ(FirstError(resp.diagnostics), c.error);
    EXPECT_EQ(calls_.asked, c.asked);
  }
}

TEST_F(ResourceFrame, ReadsAnImportedIdentifierByItsPartsAndKeepsThem) {
  struct Case {
    const char* id;
    std::string asked;
    std::string id_after, project_after;
  };
  // Both rows store the project "p" beforehand. "p-x/t-1" has to replace it with "p-x", and the
  // plain "t-1" has to leave it alone. The request asks for "t-1" in both, so the split happens
  // before the call and its result is also stored.
  const std::vector<Case> cases = {
      {"p-x/t-1", "get t-1", "t-1", "p-x"},
      {"t-1", "get t-1", "t-1", "p"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    calls_ = {.get = {.status = 200, .JSON200 = thing{"b", "down"}}};
    importedResource r(std::make_shared<testClient>("p", &calls_));
    const thingModel stored = Stored(c.id, "a");
    tf::resource::ReadResponse resp{StateOf(stored), nullptr, {}};
    r.Read(ctx_, {StateOf(stored), nullptr}, resp);
    EXPECT_FALSE(resp.diagnostics.HasError()) << FirstError(resp.diagnostics);
    EXPECT_EQ(calls_.asked, std::vector<std::string>{c.asked});
    EXPECT_EQ(AttributeOf(resp.state, "id"), c.id_after);
    EXPECT_EQ(AttributeOf(resp.state, "project_id"), c.project_after);
    EXPECT_EQ(AttributeOf(resp.state, "state"), "down");
  }
}

TEST_F(ResourceFrame, DeletesWithAWarningOnTheStatusesTheShapeWarnsOn) {
  struct Case {
    const char* what;
    base::Result<thingAnswer> answer;
    std::string warning;  // "summary: detail", empty: none
    std::string error;
  };
  // 409 and 400 become warnings, the first with the shape's text and the second with the
  // platform's. In the last row no status exists, so there is nothing to warn on and the failure
  // stays an error.
  const std::vector<Case> cases = {
      {"in use", thingAnswer{.status = 409, .Body = "in use"}, "Thing kept: thing t-1 is in use", ""},
      {"refused", thingAnswer{.status = 400, .Body = "not there"}, "Thing gone: status 400: not there", ""},
      {"no content", thingAnswer{.status = 204}, "", ""},
      {"failed", thingAnswer{.status = 500, .Body = "boom"}, "", "Delete thing: status 500: boom"},
      {"not sent", base::Fail("connection refused"), "", "Delete thing: connection refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls_ = {.del = c.answer};
    warningResource r(std::make_shared<testClient>("p", &calls_));
    tf::resource::DeleteResponse resp{StateOf(Stored("t-1", "a")), {}};
    r.Delete(ctx_, {StateOf(Stored("t-1", "a")), nullptr}, resp);
    EXPECT_EQ(FirstError(resp.diagnostics), c.error);
    std::string warning;
    for (const auto& d : resp.diagnostics) {
      // Keeps the last warning seen. The rows expect one at most, so this is enough to compare.
      if (d.severity == tf::diag::Severity::kWarning) warning = d.summary + ": " + d.detail;
    }
    EXPECT_EQ(warning, c.warning);
    EXPECT_EQ(calls_.asked, std::vector<std::string>{"delete t-1 in p"});
  }
}

TEST_F(ResourceFrame, ImportsInTheFormTheShapeNames) {
  struct Case {
    const char* what;
    std::unique_ptr<tf::resource::Resource> r;
    std::string id;
    std::string error;  // empty: none
    std::vector<std::pair<const char*, std::string>> attributes;
  };
  // Filled by push_back because a row owns its resource through a unique_ptr, which an initializer
  // list could not move from.
  std::vector<Case> cases;
  cases.push_back({"project and id", std::make_unique<fullResource>(std::make_shared<testClient>("dp")), "p/t-1", "",
                   {{"project_id", "p"}, {"id", "t-1"}}});
  cases.push_back({"id under the default project", std::make_unique<fullResource>(std::make_shared<testClient>("dp")),
                   "t-1", "", {{"project_id", "dp"}, {"id", "t-1"}}});
  // There is no client, hence no default project to complete "t-1" with. The expected "Import" is
  // compared as the beginning of the error.
  cases.push_back({"id without a project", std::make_unique<fullResource>(), "t-1", "Import", {}});
  // The slash shows that the string is not taken for "project/id": all of it becomes the name. No
  // client is needed, as no project has to be filled in.
  cases.push_back({"by name", std::make_unique<bareResource<byNameShape>>(), "a/b", "",
                   {{"name", "a/b"}, {"id", "<null>"}}});
  cases.push_back({"its own", std::make_unique<bareResource<ownImportShape>>(std::make_shared<testClient>("dp")), "x",
                   "", {{"note", "x@dp"}}});
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto resp = Import(*c.r, c.id);
    const std::string error = FirstError(resp.diagnostics);
    if (c.error.empty()) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_EQ(error.rfind(c.error, 0), 0U) << error;
    }
    for (const auto& [name, want] : c.attributes) EXPECT_EQ(AttributeOf(resp.state, name), want) << name;
  }
}

// With Terraform, a changed attribute tends to leave computed ones unknown in the proposed plan.
// Putting the prior state back is what makes an edit of the note alone show no change at all.
TEST_F(ResourceFrame, PlansThePriorStateWhileNoSettableInputChanges) {
  const thingModel prior = Stored("t-1", "a", "old");
  // State is set to unknown, as it would be in a proposed plan. That makes the keeping visible: a
  // kept plan holds the prior "up" again, and one that is not kept still holds the unknown.
  auto planned = [](thingModel m, std::string name, std::string note) {
    m.Name = StringValue::Known(std::move(name));
    m.Note = StringValue::Known(std::move(note));
    m.State = StringValue::Unknown();
    return m;
  };
  struct Case {
    const char* what;
    thingModel plan;
    bool kept;
    std::string error;
  };
  // In the second row the note goes from "old" to "new" and the prior state is planned
  // nonetheless, with "old" in it. A name going from "a" to "b" is a real input and leaves the
  // plan as proposed.
  const std::vector<Case> cases = {
      {"nothing changed", planned(prior, "a", "old"), true, ""},
      {"only what is no input", planned(prior, "a", "new"), true, ""},
      {"an input", planned(prior, "b", "old"), false, ""},
      {"refused by the rules", planned(prior, "refused", "old"), false, "Refused: by rule"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without a client: planning compares values and asks the platform nothing.
    fullResource r;
    tf::tfsdk::Plan plan(&schema_, StateOf(c.plan).Raw());
    tf::resource::ModifyPlanRequest req{tf::tfsdk::Config(&schema_, plan.Raw()), plan, StateOf(prior), nullptr};
    tf::resource::ModifyPlanResponse resp{plan, {}, nullptr, {}};
    r.ModifyPlan(ctx_, req, resp);
    EXPECT_EQ(FirstError(resp.diagnostics), c.error);
    EXPECT_EQ(resp.plan.Raw() == StateOf(prior).Raw(), c.kept);
    if (!c.kept) {
      // When not kept, the plan must come through untouched, and that includes the row whose rules
      // refused it.
      EXPECT_TRUE(resp.plan.Raw() == plan.Raw());
    }
  }
}

// A change the update would refuse is refused by the plan already, where
// nothing else configured changes (another change may replace the thing),
// and not while the planned value is unknown.
TEST_F(ResourceFrame, PlansTheRefusalOfAChangeNoCallMakes) {
  struct Case {
    const char* what;
    std::string name;  // configured; the state holds "a"
    StringValue note;  // planned; the state holds "kept"
    std::string error;
  };
  // "emptied" is a known empty string and not null, so it counts as a change from "kept". Beside a
  // new name "b" the change passes here, and with an unknown note there is nothing to compare yet.
  const std::vector<Case> cases = {
      {"unchanged", "a", StringValue::Known("kept"), ""},
      {"changed", "a", StringValue::Known("changed"), "Note is fixed: a thing keeps its note"},
      {"emptied", "a", StringValue::Known(""), "Note is fixed: a thing keeps its note"},
      {"changed beside another input", "b", StringValue::Known("changed"), ""},
      {"unknown", "a", StringValue::Unknown(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This shape inherits the rule that a note changed alone plans the prior state. The refusal
    // therefore has to be judged on the note that was asked for, or putting the prior state back
    // would hide the change.
    steppingResource r;
    thingModel planned = Stored("t-1", c.name, "kept");
    planned.Note = c.note;
    const tf::tfsdk::Plan plan(&schema_, StateOf(planned).Raw());
    tf::resource::ModifyPlanRequest req{tf::tfsdk::Config(&schema_, plan.Raw()), plan,
                                        StateOf(Stored("t-1", "a", "kept")), nullptr};
    tf::resource::ModifyPlanResponse resp{plan, {}, nullptr, {}};
    r.ModifyPlan(ctx_, req, resp);
    EXPECT_EQ(FirstError(resp.diagnostics), c.error);
  }
  // A create has nothing to refuse.
  steppingResource r;
  const tf::tfsdk::Plan plan(&schema_, StateOf(Stored("t-1", "a", "changed")).Raw());
  // The null state marks a create. The note "changed" has nothing to differ from, so the same
  // value that was refused above passes here.
  tf::resource::ModifyPlanRequest req{tf::tfsdk::Config(&schema_, plan.Raw()), plan,
                                      tf::tfsdk::State(&schema_, Value::Null(schema_.GetType())), nullptr};
  tf::resource::ModifyPlanResponse resp{plan, {}, nullptr, {}};
  r.ModifyPlan(ctx_, req, resp);
  EXPECT_EQ(FirstError(resp.diagnostics), "");
}

TEST_F(ResourceFrame, CreatesThroughTheShapesCallAndKeepsWhatWasMade) {
  struct Case {
    const char* what;
    std::string name;
    CreatedObject<thing> made;
    std::string error;      // empty: none
    std::string asked;      // empty: nothing sent
    std::string id, state;  // the state written; empty id: none
  };
  // The second row is the important one: object and error together give both an error and a state,
  // "t-a" and "pending", so Terraform keeps track of what exists. The last two rows make nothing
  // and must leave no state behind.
  const std::vector<Case> cases = {
      {"made", "a", {.object = thing{"a", "up"}}, "", "create a in dp", "t-a", "up"},
      {"a later step failed", "a", {.object = thing{"a", "pending"}, .error = "wait: timed out"},
       "Create thing: wait: timed out", "create a in dp", "t-a", "pending"},
      {"nothing made", "a", {.error = "status 409"}, "Create thing: status 409", "create a in dp", "", ""},
      {"refused before sending", "bad", {}, "Bad name: refused before sending", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls_ = {.made = c.made};
    writingResource r(std::make_shared<testClient>("dp", &calls_));
    const tf::resource::CreateResponse resp = CreateWith(r, Planned(c.name, StringValue::Unknown()));
    EXPECT_EQ(FirstError(resp.diagnostics), c.error);
    EXPECT_EQ(calls_.asked, c.asked.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.asked});
    EXPECT_EQ(resp.state.IsNull(), c.id.empty());
    if (!c.id.empty()) {
      // The plan left id, project and state unknown. Terraform refuses a state with unknown values
      // after an apply, so each of them must have been settled, and this holds for the row with an
      // error as well.
      EXPECT_TRUE(resp.state.Raw().IsWhollyKnown());
      EXPECT_EQ(AttributeOf(resp.state, "id"), c.id);
      EXPECT_EQ(AttributeOf(resp.state, "project_id"), "dp");
      EXPECT_EQ(AttributeOf(resp.state, "state"), c.state);
    }
  }
}

TEST_F(ResourceFrame, UpdatesThroughTheShapesCallAndSync) {
  struct Case {
    const char* what;
    thingAnswer answer;
    std::string error;
    std::string state;  // after the update
  };
  // The 409 leaves the state at the prior "up". Storing the plan there would record a change the
  // platform did not make.
  const std::vector<Case> cases = {
      {"updated", {.status = 200, .JSON200 = thing{"b", "changed"}}, "", "changed"},
      {"refused", {.status = 409, .Body = "busy"}, "Update thing: status 409: busy", "up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls_ = {.updated = c.answer};
    writingResource r(std::make_shared<testClient>("dp", &calls_));
    const tf::resource::UpdateResponse resp = UpdateAToB(r);
    EXPECT_EQ(FirstError(resp.diagnostics), c.error);
    EXPECT_EQ(calls_.asked, std::vector<std::string>{"update a to b"});
    EXPECT_EQ(AttributeOf(resp.state, "state"), c.state);
  }

  writingResource unconfigured;
  // The same request serves both refusals below: first the resource without a client, then the
  // immutable one.
  tf::resource::UpdateRequest req{tf::tfsdk::Config(&schema_, StateOf(Stored("t-1", "b")).Raw()),
                                  tf::tfsdk::Plan(&schema_, StateOf(Stored("t-1", "b")).Raw()),
                                  StateOf(Stored("t-1", "a")), nullptr};
  tf::resource::UpdateResponse resp{StateOf(Stored("t-1", "a")), nullptr, {}};
  unconfigured.Update(ctx_, req, resp);
  EXPECT_EQ(FirstError(resp.diagnostics), "Internal: the provider is not configured");

  immutableResource immutable;
  tf::resource::UpdateResponse refused{StateOf(Stored("t-1", "a")), nullptr, {}};
  immutable.Update(ctx_, req, refused);
  // The message names "velmora_bare" although Metadata was not called on this resource, so the
  // frame knows the provider's prefix by itself. The missing client goes unmentioned, because the
  // refusal does not depend on one.
  EXPECT_EQ(FirstError(refused.diagnostics),
            "Internal: velmora_bare is immutable; all changes force replacement");
}

TEST_F(ResourceFrame, AStepAfterTheUpdateRunsOnceTheAnswerIsCopiedAndItsErrorKeepsThePriorState) {
  struct Case {
    const char* what;
    thingAnswer answer;
    std::string error;
    std::vector<std::string> asked;
    std::string state, note;  // after the update
  };
  // The middle row is the delicate one. The platform took the update and answered "broken", yet
  // the failed step keeps the prior state, so "up" and a null note remain. In the last row the
  // step is not reached, and the log ends with the update.
  const std::vector<Case> cases = {
      {"noted", {.status = 200, .JSON200 = thing{"b", "changed"}}, "", {"update a to b", "note of t-1"}, "changed",
       "noted"},
      {"the step failed", {.status = 200, .JSON200 = thing{"b", "broken"}}, "Set note: no note",
       {"update a to b", "note of t-1"}, "up", "<null>"},
      {"the update failed", {.status = 409, .Body = "busy"}, "Update thing: status 409: busy", {"update a to b"}, "up",
       "<null>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls_ = {.updated = c.answer};
    afterUpdatingResource r(std::make_shared<testClient>("dp", &calls_));
    const tf::resource::UpdateResponse resp = UpdateAToB(r);
    EXPECT_EQ(FirstError(resp.diagnostics), c.error);
    EXPECT_EQ(calls_.asked, c.asked);
    EXPECT_EQ(AttributeOf(resp.state, "state"), c.state);
    EXPECT_EQ(AttributeOf(resp.state, "note"), c.note);
  }
}

TEST_F(ResourceFrame, StepsOfTheShapesOwnWriteTheStateEvenAfterALaterCallFailed) {
  struct Case {
    const char* what;
    std::string note;
    std::string error;
  };
  // Both rows expect the same states, and the second expects the error besides. That is the point:
  // an error must not cost the state its record of what was done.
  const std::vector<Case> cases = {
      {"every call succeeded", "", ""},
      {"a later call failed", "fails", "Act on thing: refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls_ = {};
    resourceFrame<ownStepsShape, testClient> r(std::make_shared<testClient>("dp", &calls_));
    thingModel plan{.ID = StringValue::Unknown(),
                    .ProjectID = StringValue::Unknown(),
                    .Name = StringValue::Known("a"),
                    .Note = c.note.empty() ? StringValue::Null() : StringValue::Known(c.note),
                    .State = StringValue::Unknown()};
    const Value planned = StateOf(plan).Raw();
    tf::resource::CreateRequest create{tf::tfsdk::Config(&schema_, planned), tf::tfsdk::Plan(&schema_, planned),
                                       nullptr};
    tf::resource::CreateResponse created{tf::tfsdk::State(&schema_, Value::Null(schema_.GetType())), nullptr, {}};
    // The state is checked after both outcomes. Here the shape wrote it, and the frame must not
    // clear it on seeing the error.
    r.Create(ctx_, create, created);
    EXPECT_EQ(FirstError(created.diagnostics), c.error);
    EXPECT_EQ(AttributeOf(created.state, "id"), "t-a");
    EXPECT_EQ(AttributeOf(created.state, "project_id"), "dp");
    EXPECT_EQ(AttributeOf(created.state, "state"), "made");

    thingModel changed = Stored("t-1", "b", c.note);
    changed.State = StringValue::Unknown();
    const Value wanted = StateOf(changed).Raw();
    tf::resource::UpdateRequest update{tf::tfsdk::Config(&schema_, wanted), tf::tfsdk::Plan(&schema_, wanted),
                                       StateOf(Stored("t-1", "a")), nullptr};
    tf::resource::UpdateResponse updated{StateOf(Stored("t-1", "a")), nullptr, {}};
    r.Update(ctx_, update, updated);
    EXPECT_EQ(FirstError(updated.diagnostics), c.error);
    EXPECT_EQ(AttributeOf(updated.state, "name"), "b");
    EXPECT_EQ(AttributeOf(updated.state, "state"), "changed");
    // The log was reset once for the row, so it holds the create and the update in sequence. Their
    // arguments show the default project filled in and the prior name passed along.
    EXPECT_EQ(calls_.asked, (std::vector<std::string>{"create a in dp", "update a to b"}));
  }

  resourceFrame<ownStepsShape, testClient> unconfigured;
  tf::resource::UpdateRequest req{tf::tfsdk::Config(&schema_, StateOf(Stored("t-1", "b")).Raw()),
                                  tf::tfsdk::Plan(&schema_, StateOf(Stored("t-1", "b")).Raw()),
                                  StateOf(Stored("t-1", "a")), nullptr};
  tf::resource::UpdateResponse resp{StateOf(Stored("t-1", "a")), nullptr, {}};
  unconfigured.Update(ctx_, req, resp);
  EXPECT_EQ(FirstError(resp.diagnostics), "Internal: the provider is not configured");
}

TEST_F(ResourceFrame, ValidatesTheConfigurationByTheShapesRule) {
  resourceFrame<ownStepsShape, testClient> r;
  fullResource unvalidated;
  // The question is put through the base pointer, as a caller that knows only the general type
  // would put it.
  tf::resource::Resource* plain = &unvalidated;
  EXPECT_EQ(dynamic_cast<tf::resource::ResourceWithValidateConfig*>(plain), nullptr);
  // The resource has no client, so the rule has to work from the configuration alone. Terraform
  // validates before any provider is configured.
  for (const auto& [name, error] : std::vector<std::pair<std::string, std::string>>{
           {"good", ""}, {"bad", "Bad name: refused by the configuration's rule"}}) {
    SCOPED_TRACE(name);
    tf::resource::ValidateConfigRequest req{tf::tfsdk::Config(&schema_, StateOf(Stored("t-1", name)).Raw())};
    tf::resource::ValidateConfigResponse resp;
    dynamic_cast<tf::resource::ResourceWithValidateConfig&>(r).ValidateConfig(ctx_, req, resp);
    EXPECT_EQ(FirstError(resp.diagnostics), error);
  }
}

TEST_F(ResourceFrame, RefusesAnUpdateInTheShapesTextOrWritesThePlanWithoutSending) {
  // The plan asks for the name "b" and leaves the state unknown. The first resource below refuses
  // it, and the second has to store it.
  thingModel plan = Stored("t-1", "b");
  plan.State = StringValue::Unknown();
  const Value planned = StateOf(plan).Raw();
  tf::resource::UpdateRequest req{tf::tfsdk::Config(&schema_, planned), tf::tfsdk::Plan(&schema_, planned),
                                  StateOf(Stored("t-1", "a")), nullptr};

  updateOnlyResource<unchangingShape> unchanging;
  tf::resource::UpdateResponse refused{StateOf(Stored("t-1", "a")), nullptr, {}};
  unchanging.Update(ctx_, req, refused);
  EXPECT_EQ(FirstError(refused.diagnostics),
            "Internal: velmora_bare has no in-place updates; all changes force replacement");
  // The refused update leaves the prior name "a" in place.
  EXPECT_EQ(AttributeOf(refused.state, "name"), "a");

  // Unconfigured too: nothing is sent, so no client is asked for.
  updateOnlyResource<planWritingShape> writing;
  tf::resource::UpdateResponse written{StateOf(Stored("t-1", "a")), nullptr, {}};
  writing.Update(ctx_, req, written);
  EXPECT_EQ(FirstError(written.diagnostics), "");
  EXPECT_EQ(AttributeOf(written.state, "name"), "b");
  // The plan's state was unknown and nothing was asked of the platform, so the prior "up" is the
  // one value available to fill it.
  EXPECT_EQ(AttributeOf(written.state, "state"), "up");
  EXPECT_TRUE(written.state.Raw().IsWhollyKnown());
}

// A shape's check of the configuration as a whole: a note that may not
// repeat the name.
struct checkingShape : bareShape {
  // The long form of the rule: it reads the raw configuration and writes to the response itself.
  // Both reads are made before the comparison, so trouble with either attribute is reported at
  // once.
  static void ValidateConfig(const base::Context&, const tf::resource::ValidateConfigRequest& req,
                             tf::resource::ValidateConfigResponse& resp) {
    StringValue name, note;
    resp.diagnostics.Append(req.config.GetAttribute(tf::tftypes::AttributePath().WithAttributeName("name"), name));
    resp.diagnostics.Append(req.config.GetAttribute(tf::tftypes::AttributePath().WithAttributeName("note"), note));
    // Compares after checking that both reads succeeded, since a failed read would leave a value
    // that says nothing about the configuration. The empty detail is why the test expects "Note
    // repeats the name: ", with the separator at its end.
    if (!resp.diagnostics.HasError() && name == note) resp.diagnostics.AddError("Note repeats the name", "");
  }
};

TEST_F(ResourceFrame, ValidatesTheConfigurationThroughTheShapesCheckAlone) {
  bareResource<checkingShape> checking;
  bareResource<bareShape> bare;
  EXPECT_FALSE(Offers<tf::resource::ResourceWithValidateConfig>(bare));
  // An ASSERT and not an EXPECT: the cast to a reference further down would throw if the step were
  // not offered.
  ASSERT_TRUE(Offers<tf::resource::ResourceWithValidateConfig>(checking));
  const struct {
    std::string note;
    std::string error;
  } cases[] = {{"a", "Note repeats the name: "}, {"b", ""}};
  for (const auto& c : cases) {
    tf::resource::ValidateConfigResponse resp;
    dynamic_cast<tf::resource::ResourceWithValidateConfig&>(checking).ValidateConfig(
        ctx_, {tf::tfsdk::Config(&schema_, StateOf(Stored("t-1", "a", c.note)).Raw())}, resp);
    EXPECT_EQ(FirstError(resp.diagnostics), c.error) << c.note;
  }
}

TEST_F(ResourceFrame, FollowsACreateWithAnUpdateOfADesiredStateItDidNotTake) {
  struct Case {
    const char* what;
    StringValue state;  // planned
    CreatedObject<thing> made;
    thingAnswer updated;
    std::vector<std::string> asked;
    std::string error;  // empty: none
    std::string written;  // the state's state
  };
  const thing up{"a", "up"};
  // The first two rows need no second call. The third sends "set t-a down" and stores the answer.
  // In the fourth the second call fails, and the state keeps the created "up" and not the wanted
  // "down", so the next plan shows the difference again. In the fifth the create itself failed, so
  // its error is reported and no further call follows.
  const std::vector<Case> cases = {
      {"left to the platform", StringValue::Unknown(), {.object = up}, {}, {"create a in dp"}, "", "up"},
      {"as created", StringValue::Known("up"), {.object = up}, {}, {"create a in dp"}, "", "up"},
      {"set after the create", StringValue::Known("down"), {.object = up}, {.JSON200 = thing{"a", "down"}},
       {"create a in dp", "set t-a down"}, "", "down"},
      {"refused, tracked as created", StringValue::Known("down"), {.object = up}, {.status = 409, .Body = "busy"},
       {"create a in dp", "set t-a down"}, "Set thing state: status 409: busy", "up"},
      {"not after a failed create", StringValue::Known("down"), {.object = up, .error = "wait: timed out"}, {},
       {"create a in dp"}, "Create thing: wait: timed out", "up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls_ = {.made = c.made, .updated = c.updated};
    desiringResource r(std::make_shared<testClient>("dp", &calls_));
    const tf::resource::CreateResponse resp = CreateWith(r, Planned("a", c.state));
    EXPECT_EQ(FirstError(resp.diagnostics), c.error);
    EXPECT_EQ(calls_.asked, c.asked);
    // Applies to the failing rows too: the thing exists in each of them, and its state must be
    // complete.
    EXPECT_TRUE(resp.state.Raw().IsWhollyKnown());
    EXPECT_EQ(AttributeOf(resp.state, "id"), "t-a");
    EXPECT_EQ(AttributeOf(resp.state, "state"), c.written);
  }
}

TEST_F(ResourceFrame, AnUpdateWithNothingToSendWritesThePlanOverThePriorState) {
  struct Case {
    const char* what;
    std::string name;  // planned
    StringValue note;  // planned
    std::vector<std::string> asked;
    std::string state;  // the state's
  };
  // In the first row the planned note is unknown and the stored one is null, so filling it from
  // the prior state gives "<null>". In the second the call is made, and its answer sets the state
  // to "changed".
  const std::vector<Case> cases = {
      {"nothing to send", "a", StringValue::Unknown(), {}, "up"},
      {"a changed name", "b", StringValue::Null(), {"update a to b"}, "changed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The answer is there in both rows, but the first must not use it: its state stays "up" and
    // not "changed", which would betray a call or a copy that should not have happened.
    calls_ = {.updated = {.JSON200 = thing{"b", "changed"}}};
    sparseResource r(std::make_shared<testClient>("dp", &calls_));
    thingModel plan = Stored("t-1", c.name);
    plan.State = StringValue::Unknown();
    plan.Note = c.note;
    const Value planned = StateOf(plan).Raw();
    tf::resource::UpdateRequest req{tf::tfsdk::Config(&schema_, planned), tf::tfsdk::Plan(&schema_, planned),
                                    StateOf(Stored("t-1", "a")), nullptr};
    tf::resource::UpdateResponse resp{StateOf(Stored("t-1", "a")), nullptr, {}};
    r.Update(ctx_, req, resp);
    EXPECT_EQ(FirstError(resp.diagnostics), "");
    EXPECT_EQ(calls_.asked, c.asked);
    EXPECT_EQ(AttributeOf(resp.state, "state"), c.state);
    EXPECT_EQ(AttributeOf(resp.state, "note"), "<null>");
    EXPECT_TRUE(resp.state.Raw().IsWhollyKnown());
  }
}

TEST_F(ResourceFrame, TakesTheShapesStepAfterAWrittenCreateOnly) {
  struct Case {
    const char* what;
    CreatedObject<thing> made;
    std::vector<std::string> asked;
    std::string state;  // the state written; empty: none
  };
  // The first row goes on to the shape's step, whose "switched" replaces the "up" first written.
  // With an error beside the object, "pending" is stored and the step is skipped. With no object
  // there is nothing to act on.
  const std::vector<Case> cases = {
      {"written", {.object = thing{"a", "up"}}, {"create a in dp", "after create of t-a"}, "switched"},
      {"a later step failed", {.object = thing{"a", "pending"}, .error = "wait: timed out"}, {"create a in dp"},
       "pending"},
      {"nothing made", {.error = "status 409"}, {"create a in dp"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls_ = {.made = c.made};
    steppingResource r(std::make_shared<testClient>("dp", &calls_));
    thingModel plan{.ID = StringValue::Unknown(),
                    .ProjectID = StringValue::Unknown(),
                    .Name = StringValue::Known("a"),
                    .Note = StringValue::Null(),
                    .State = StringValue::Unknown()};
    const Value planned = StateOf(plan).Raw();
    tf::resource::CreateRequest req{tf::tfsdk::Config(&schema_, planned), tf::tfsdk::Plan(&schema_, planned),
                                    nullptr};
    tf::resource::CreateResponse resp{tf::tfsdk::State(&schema_, Value::Null(schema_.GetType())), nullptr, {}};
    r.Create(ctx_, req, resp);
    EXPECT_EQ(calls_.asked, c.asked);
    // A null state is expected exactly where the row names none, so a stray write after a failed
    // create would be noticed.
    EXPECT_EQ(resp.state.IsNull(), c.state.empty());
    if (!c.state.empty()) {
      EXPECT_EQ(AttributeOf(resp.state, "state"), c.state);
    }
  }
}

TEST_F(ResourceFrame, UpdatesInTheShapesOwnStepOnceNoRefusedAttributeChanges) {
  struct Case {
    const char* what;
    std::string note;   // planned; the state holds "kept"
    std::string error;  // empty: none
    std::string state;  // after the update
  };
  // Both rows also rename "a" to "b". When planning, that would let the changed note pass; the
  // update refuses it all the same, sends nothing and leaves the state at "up".
  const std::vector<Case> cases = {
      {"own step", "kept", "", "stepped"},
      {"refused", "changed", "Note is fixed: a thing keeps its note", "up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls_ = {};
    steppingResource r(std::make_shared<testClient>("dp", &calls_));
    const Value planned = StateOf(Stored("t-1", "b", c.note)).Raw();
    tf::resource::UpdateRequest req{tf::tfsdk::Config(&schema_, planned), tf::tfsdk::Plan(&schema_, planned),
                                    StateOf(Stored("t-1", "a", "kept")), nullptr};
    tf::resource::UpdateResponse resp{StateOf(Stored("t-1", "a", "kept")), nullptr, {}};
    r.Update(ctx_, req, resp);
    EXPECT_EQ(FirstError(resp.diagnostics), c.error);
    EXPECT_EQ(calls_.asked, c.error.empty() ? std::vector<std::string>{"own update of a to b"}
                                            : std::vector<std::string>{});
    EXPECT_EQ(AttributeOf(resp.state, "state"), c.state);
  }

  // The client is required before anything is compared.
  steppingResource unconfigured;
  // The plan holds a note that would be refused, so two errors are possible. Getting the one about
  // the missing client shows which check comes first.
  const Value planned = StateOf(Stored("t-1", "b", "changed")).Raw();
  tf::resource::UpdateRequest req{tf::tfsdk::Config(&schema_, planned), tf::tfsdk::Plan(&schema_, planned),
                                  StateOf(Stored("t-1", "a", "kept")), nullptr};
  tf::resource::UpdateResponse resp{StateOf(Stored("t-1", "a", "kept")), nullptr, {}};
  unconfigured.Update(ctx_, req, resp);
  EXPECT_EQ(FirstError(resp.diagnostics), "Internal: the provider is not configured");
}

TEST_F(ResourceFrame, KeepsThePriorStateButRefusesAChangeOfTheShapesAttributes) {
  struct Case {
    const char* what;
    StringValue note;   // planned; the state holds "kept"
    std::string error;  // empty: none
  };
  // The middle row sets this shape apart: it declares an unknown note to be no change, so the
  // update goes through and the stored "kept" remains. A known different value is still refused.
  const std::vector<Case> cases = {
      {"unchanged", StringValue::Known("kept"), ""},
      {"left to the platform", StringValue::Unknown(), ""},
      {"changed", StringValue::Known("changed"), "Note is fixed: a thing keeps its note"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    thingModel plan = Stored("t-1", "a", "kept");
    plan.Note = c.note;
    const Value planned = StateOf(plan).Raw();
    tf::resource::UpdateRequest req{tf::tfsdk::Config(&schema_, planned), tf::tfsdk::Plan(&schema_, planned),
                                    StateOf(Stored("t-1", "a", "kept")), nullptr};
    // Unconfigured: nothing is sent, so no client is asked for.
    updateOnlyResource<keptNoteShape> kept;
    tf::resource::UpdateResponse resp{StateOf(Stored("t-1", "a", "kept")), nullptr, {}};
    kept.Update(ctx_, req, resp);
    EXPECT_EQ(FirstError(resp.diagnostics), c.error);
    if (!c.error.empty()) {
      // Stops here if there are no diagnostics, since the next line reads the first one by index.
      ASSERT_FALSE(resp.diagnostics.empty());
      // The refusal is attached to the attribute itself, so that Terraform can point at the note
      // in the configuration and not at the resource as a whole.
      EXPECT_EQ(resp.diagnostics[0].path, tf::tftypes::AttributePath().WithAttributeName("note"));
    }
    // Expected in every row: whether the update passed or was refused, the note is the one it was
    // created with.
    EXPECT_EQ(AttributeOf(resp.state, "note"), "kept");
  }
}

TEST_F(ResourceFrame, ReadsWhatTheShapeReadsItselfOnceTheAnswerIsCopied) {
  struct Case {
    const char* what;
    thingAnswer answer;
    std::string id;     // the stored id
    std::string error;  // empty: none
    std::vector<std::string> asked;
    std::string note;   // the stored note after the read; empty: removed
  };
  // In the last row the main read succeeded, but the note's own call failed. The stored "kept"
  // must survive then, with the error reported. In "gone" the log stops after the first call, as
  // there is no thing left to ask about.
  const std::vector<Case> cases = {
      {"found", {.status = 200, .JSON200 = thing{"b", "down"}}, "t-1", "", {"get t-1", "note of t-1"}, "noted"},
      {"imported", {.status = 200, .JSON200 = thing{"b", "down"}}, "p-2/t-1", "", {"get t-1", "note of t-1"},
       "noted"},
      {"gone", {.status = 404, .Body = "no such thing"}, "t-1", "", {"get t-1"}, ""},
      {"its own read refused", {.status = 200, .JSON200 = thing{"unnoted", "down"}}, "t-1", "Read note: no note",
       {"get t-1", "note of t-1"}, "kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls_ = {.get = c.answer};
    // The note is "kept" beforehand, so "noted" after the read can come only from the shape's own
    // step, and "kept" shows that the stored state was left alone.
    const tf::tfsdk::State stored = StateOf(Stored(c.id, "a", "kept"));
    tf::resource::ReadResponse resp{stored, nullptr, {}};
    // A slash in the stored id picks the resource whose shape splits it; the other shape would
    // send "p-2/t-1" to the platform as it stands.
    if (c.id.find('/') != std::string::npos) {
      notedImportedResource(std::make_shared<testClient>("p", &calls_)).Read(ctx_, {stored, nullptr}, resp);
    } else {
      notedResource(std::make_shared<testClient>("p", &calls_)).Read(ctx_, {stored, nullptr}, resp);
    }
    EXPECT_EQ(FirstError(resp.diagnostics), c.error);
    EXPECT_EQ(calls_.asked, c.asked);
    EXPECT_EQ(resp.state.IsNull(), c.note.empty());
    if (!c.note.empty()) {
      EXPECT_EQ(AttributeOf(resp.state, "note"), c.note);
    }
  }
}

}  // namespace
}  // namespace common
