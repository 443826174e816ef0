// The frame of a resource: what every resource does the same way (its type
// name and schema, Configure, Read, Delete, ImportState, and the plan step
// that keeps the prior state while no input changes), filled from a
// "shape", a struct of what is the resource's own: its model, schema, calls
// and plan rules. A resource derives from the frame and writes only Create,
// Update and whatever else is its own.
//
//   struct vpcShape {
//     using Model = VpcModel;
//     static constexpr const char* kTypeSuffix = "_vpc";
//     static constexpr const char* kMarkdownDescription = "Manages a Velmora VPC.";
//     static tf::schema::Schema Schema(const base::Context& ctx) { return resource_vpc::VpcResourceSchema(ctx); }
//     static constexpr const char* kRead = "Read VPC";
//     static constexpr auto Sync = syncVPCState;
//     static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
//       return t.client.network->GetVPCWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
//     }
//     static constexpr const char* kDelete = "Delete VPC";
//     static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {...}
//     static constexpr std::array kImportParts = {"id"};
//   };
//
//   class vpcResource final : public common::resourceFrame<vpcShape> {
//    public:
//     using resourceFrame::resourceFrame;
//     void Create(...) override;
//     void Update(...) override;
//   };
//
// What a shape holds, and what the frame makes of it:
//
// - Always: `Model`; `kTypeSuffix`, appended to the provider's type name;
//   `Schema(ctx)`, the resource's schema, whose markdown description becomes
//   `kMarkdownDescription` when the shape has one.
// - Read, when the shape has `kRead`: common::ReadResource with `kRead` as
//   its error summary, the answer of `Get(tools, ctx, model)` and `Sync`,
//   which copies the answer's record into the model (in any form
//   ReadResource takes; a function, not an overload set). With
//   `ReadsGone(record)`, a record for which it holds removes the resource,
//   as a 404 does. With `Found` instead of `Sync`, common::ReadListed:
//   `Found(model, record)` true when the answer's record still holds the
//   object (and copied it into the model), false when it holds it no more
//   (the resource is removed), for an object its parent lists or one whose
//   state can say it is gone. With `Find(tools, ctx, model)` instead of
//   `Get`, common::ReadFound (listed.h): the object among its parent's
//   listing, `Sync` copying the member found. With `AfterRead(tools, ctx,
//   model, diags)` beside `Sync`, the shape's own read (another call's
//   values) once the answer copied without an error, before the state is
//   written. Without `kRead` the resource writes Read.
// - Delete, when the shape has `kDelete`: common::DeleteResource with
//   `kDelete` as its error summary and the answer of
//   `Delete(tools, ctx, model)`, done when `Gone(status)` holds (the
//   shape's, or GoneOrSucceeded). A delete that waits until the object is
//   gone does so inside `Delete` and answers the wait's error as the call's.
//   With `Warns(model, status)` (a std::optional<deleteWarning>, and `Gone`),
//   common::DeleteOrWarn: a status it gives a warning for ends the delete
//   with that warning instead of the error. With `Refuses(model, status)`
//   (a std::optional<deleteRefusal>), common::DeleteOrRefuse: a status it
//   gives a refusal for ends the delete with that error of its own. With
//   `RefusedBy(tools, ctx, model, status, body, diags)`, a status for which
//   it adds an error (its text the area's, which may read the platform)
//   ends the delete with it (common::DeleteJudged). With
//   `Forgets(model)`, a state for which it holds leaves with nothing sent,
//   before the client is looked at (a build that has ended). With
//   `DeleteStep(tools, ctx, model, diags)` instead of `Delete`, the whole
//   delete once the state is read and the client required, which adds its
//   own errors (a terminate and the wait after it, gone_wait.h). Without
//   `kDelete` the resource writes Delete.
// - ImportState, from one of: `kImportParts`, the names after `project_id`
//   of an identifier "<project>/<part>/..." (projectscope::ImportComposite,
//   the client's default project standing in for a left-out project);
//   `kImportAttribute`, the one attribute the identifier is the value of;
//   `Import(ctx, req, resp, default_project)`, an import of its own. With
//   none, the resource offers no import. With `Imported(model)`, which
//   sets the attributes an imported composite identifier names, Read calls
//   `Get` with a copy of the state so set, and the state keeps them (before
//   `Sync` or `Found`).
// - ModifyPlan, when the shape has `PlanRules(ctx, req, resp)`,
//   `kKeepPriorWhenInputsUnchanged` (true) or `kRefusedChanges`: the rules
//   first, an error ending the step; then the refused changes
//   (RefusesChangeInPlan: a change the update would refuse is refused in the
//   plan, where nothing else is configured to change); then
//   keepPriorWhenInputsUnchanged over the attributes a configuration sets
//   (SettableAttributes), but `kNotInputs` when the shape names such. With
//   none, the resource offers no ModifyPlan (or writes its own).
//
// - Create, when the shape has `kCreate`: the plan read into the model and
//   the client required; with `kProject` (a pointer to the model's project
//   member) the project filled from the client's default; then
//   `Create(tools, ctx, model, diags)`, the common::CreatedObject of one
//   CreateUnderKey (an error it adds to `diags` before sending ends the
//   step, with no state), written by common::WriteCreated with `kCreate` as
//   its error summary and `SyncCreated` (the shape's, or `Sync`). With
//   `AfterCreate(tools, ctx, planned, model, diags)` (`planned` the model as
//   the create sent it, `model` as it was written), a step of the new
//   object's own once it is written (its acceptance, a setting the create
//   takes none of): nullopt with no error when there is nothing to do, else
//   the record it answered, which `Sync` copies into the state; nullopt with
//   the error it added keeps the object as written, its unknowns made null.
//   With `kDesired` (the summary of its error), a
//   create that takes no state of its own: once the object is written with no error, when
//   `Desires(plan, record)` holds, common::UpdateToDesired sends
//   `UpdateDesired(tools, ctx, plan, model)` and copies its answer by
//   `SyncDesired` (the shape's, or the create's copy). With
//   `AfterCreateStep(tools, ctx, model, state, diags)`, the resource's own step
//   once the created object is written without an error (a switchover the
//   plan asks for, settings of another call), writing the state again itself.
//   With `AfterCreateStep` and no `Create`, the step is the whole create once
//   the plan is read, the client required and the project filled: several
//   calls that write the state themselves, since what stays after a later
//   call failed is the resource's own.
// - Update, when the shape has `kUpdate`: the plan and the prior state read
//   and the client required; then the answer of
//   `Update(tools, ctx, plan, prior, diags)` (an error it adds to `diags`
//   ends the step), whose record (common::Record, `kUpdate` as the error
//   summary) `SyncUpdated` (the shape's, or `Sync`) copies into the plan,
//   which becomes the state (with `SettleUpdated(tools, ctx, plan, record,
//   diags)` first, which replaces the record with the one the change
//   settles in, a wait for a state the plan asks for, or adds its error,
//   which leaves the state as it was); with `AfterUpdate(tools, ctx, plan, prior,
//   diags)`, the shape's own call the change asks for too once the answer
//   copied without an error, its error leaving the state as it was. An
//   `Update` that answers a std::optional of
//   the call's answer sends nothing with std::nullopt: the plan, what it
//   left unknown taken from the prior state and the rest made null, becomes
//   the state. With `kImmutable` (true) instead, every update
//   is refused as an internal error: the schema replaces on any change; the
//   error reads "<type> " and `kImmutableText` when the shape has one
//   (else "is immutable; all changes force replacement"). With
//   `kUpdateWritesPlan` (true) instead, nothing is sent: the plan, what it
//   left unknown taken from the prior state (UnknownsFromPrior), becomes
//   the state, for a resource whose every change of what the platform
//   holds replaces it. With `kUpdateKeepsPrior` (true) instead, nothing is
//   sent and the prior state stands as it is, for a resource whose every
//   input replaces it, so that no plan with a change reaches the step.
//   With `UpdateStep(tools, ctx, plan, prior, state, diags)` instead, the
//   plan and the prior state read and the client required, the step is the
//   resource's own and writes the state itself (an update of several calls
//   and waits). `kRefusedChanges` (common::changeRefusal, refused_change.h)
//   beside `kUpdateKeepsPrior` or `UpdateStep` refuses a planned change of
//   those attributes first, with the resource's own error.
// Without any of these the resource writes the step.
// - ValidateConfig, when the shape has `ValidateConfig(ctx, req, resp)`: a
//   check of the configuration as a whole (one attribute against another)
//   that no attribute's validator can make; the shape's function is the step.
//   A `ValidateConfig(model, diags)` takes the configuration read as the
//   model.
//
// `Client` is the client view the resource calls through, common::clientAPI
// unless a test gives another; Configure fills it with the view's own
// ConfigureClient. Tests make a configured resource with the view and a
// WaitClock of their own. Nothing is kept between calls but what Configure
// set. A unit whose shape calls the platform includes the interface of the
// API file it calls (api/gen/<file>.api.gen.h), as any unit does.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_RESOURCE_FRAME_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_RESOURCE_FRAME_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/context.h"
#include "framework/resource/resource.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/delete_refusal.h"
#include "internal/resources/common/desired_state.h"
#include "internal/resources/common/sync_model.h"
#include "internal/resources/common/keep_prior_plan.h"
#include "internal/resources/common/listed.h"
#include "internal/resources/common/prior_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/refused_change.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/wait_clock.h"

namespace common {

// What a shape's calls are given: the client view, the clock a wait runs on
// and the plugin's logger (null when the framework gave none); valid for
// the one call.
template <class Client>
struct frameToolsOf {
  const Client& client;
  const velmoraclient::WaitClock& clock;
  const tf::log::Logger* logger;
};
using frameTools = frameToolsOf<clientAPI>;

namespace frame_detail {

// What every resource holds and does alike.
template <class S, class C>
class core : public tf::resource::Resource {
 public:
  using Shape = S;
  using Client = C;
  using Model = typename Shape::Model;

  core() = default;
  // Configured already, waiting on `clock` (which must outlive it); for tests.
  explicit core(std::shared_ptr<const Client> client,
                const velmoraclient::WaitClock& clock = velmoraclient::SystemWaitClock())
      : client(std::move(client)), clock_(&clock) {}

  void Metadata(const base::Context&, const tf::resource::MetadataRequest& req,
                tf::resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name;
    resp.type_name += Shape::kTypeSuffix;
  }

  // The type's name as the provider serves it.
  static std::string typeName() { return std::string("velmora").append(Shape::kTypeSuffix); }

  void Schema(const base::Context& ctx, const tf::resource::SchemaRequest&,
              tf::resource::SchemaResponse& resp) override {
    resp.schema = Shape::Schema(ctx);
    if constexpr (requires { Shape::kMarkdownDescription; }) {
      resp.schema.markdown_description = Shape::kMarkdownDescription;
    }
  }

  void Configure(const base::Context&, const tf::resource::ConfigureRequest& req,
                 tf::resource::ConfigureResponse& resp) override {
    ConfigureClient(req, resp, client);
    if (req.logger != nullptr) logger_ = req.logger;
  }

 protected:
  // Only once the client is known to be there.
  frameToolsOf<Client> tools() const { return {*client, *clock_, logger_}; }

  std::shared_ptr<const Client> client;
  const velmoraclient::WaitClock* clock_ = &velmoraclient::SystemWaitClock();
  const tf::log::Logger* logger_ = nullptr;
};

template <class Base>
class withRead : public Base {
 public:
  using Base::Base;

 private:
  void afterRead(const base::Context& ctx, typename Base::Model& m, tf::diag::Diagnostics& diags) const {
    using Shape = typename Base::Shape;
    if constexpr (requires { &Shape::AfterRead; }) {
      if (!diags.HasError()) Shape::AfterRead(this->tools(), ctx, m, diags);
    }
  }

 public:
  void Read(const base::Context& ctx, const tf::resource::ReadRequest& req,
            tf::resource::ReadResponse& resp) override {
    using Shape = typename Base::Shape;
    using Model = typename Base::Model;
    if constexpr (requires { &Shape::Find; }) {
      const auto find = [&](const Model& m) { return Shape::Find(this->tools(), ctx, m); };
      ReadFound<Model>(ctx, req, resp, this->client, Shape::kRead, Shape::Sync, find);
    } else {
      const auto get = [&](const Model& m) {
        if constexpr (requires(Model& at) { Shape::Imported(at); }) {
          Model at = m;
          Shape::Imported(at);
          return Shape::Get(this->tools(), ctx, static_cast<const Model&>(at));
        } else {
          return Shape::Get(this->tools(), ctx, m);
        }
      };
      if constexpr (requires { &Shape::Found; }) {
        if constexpr (requires(Model& at) { Shape::Imported(at); }) {
          // The parts of an imported identifier stay in the state.
          const auto found = [](Model& m, const auto& record) {
            Shape::Imported(m);
            return Shape::Found(m, record);
          };
          ReadListed<Model>(req, resp, this->client, Shape::kRead, found, get);
        } else {
          ReadListed<Model>(req, resp, this->client, Shape::kRead, Shape::Found, get);
        }
      } else {
        const auto sync = [&](Model& m, const auto& record, tf::diag::Diagnostics& diags) {
          // The parts of an imported identifier stay in the state.
          if constexpr (requires(Model& at) { Shape::Imported(at); }) Shape::Imported(m);
          SyncModel(ctx, Shape::Sync, m, record, diags);
          afterRead(ctx, m, diags);
        };
        if constexpr (requires { &Shape::ReadsGone; }) {
          ReadResource<Model>(ctx, req, resp, this->client, Shape::kRead, sync, get, Shape::ReadsGone);
        } else {
          ReadResource<Model>(ctx, req, resp, this->client, Shape::kRead, sync, get);
        }
      }
    }
  }
};

template <class Base>
class withDelete : public Base {
 public:
  using Base::Base;
  void Delete(const base::Context& ctx, const tf::resource::DeleteRequest& req,
              tf::resource::DeleteResponse& resp) override {
    using Shape = typename Base::Shape;
    using Model = typename Base::Model;
    if constexpr (requires(const Model& m, tf::diag::Diagnostics& d) {
                    Shape::DeleteStep(std::declval<const frameToolsOf<typename Base::Client>&>(), ctx, m, d);
                  }) {
      Model model;
      resp.diagnostics.Append(req.state.Get(model));
      if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(this->client, resp.diagnostics)) return;
      Shape::DeleteStep(this->tools(), ctx, static_cast<const Model&>(model), resp.diagnostics);
    } else {
      deleteAnswered(ctx, req, resp);
    }
  }

 private:
  void deleteAnswered(const base::Context& ctx, const tf::resource::DeleteRequest& req,
                      tf::resource::DeleteResponse& resp) {
    using Shape = typename Base::Shape;
    using Model = typename Base::Model;
    if constexpr (requires(const Model& m) { Shape::Forgets(m); }) {
      Model model;
      resp.diagnostics.Append(req.state.Get(model));
      if (resp.diagnostics.HasError()) return;
      // Nothing is left on the platform to undo: no client is needed.
      if (Shape::Forgets(static_cast<const Model&>(model))) return;
    }
    auto del = [&](const auto& m) { return Shape::Delete(this->tools(), ctx, m); };
    if constexpr (requires(const Model& m) { Shape::Warns(m, 0); }) {
      DeleteOrWarn<Model>(req, resp, this->client, Shape::kDelete, del, Shape::Gone, Shape::Warns);
    } else if constexpr (requires(const Model& m) { Shape::Refuses(m, 0); }) {
      if constexpr (requires { Shape::Gone(0); }) {
        DeleteOrRefuse<Model>(req, resp, this->client, Shape::kDelete, del, Shape::Gone, Shape::Refuses);
      } else {
        DeleteOrRefuse<Model>(req, resp, this->client, Shape::kDelete, del, GoneOrSucceeded, Shape::Refuses);
      }
    } else if constexpr (requires(const Model& m, tf::diag::Diagnostics& diags) {
                           Shape::RefusedBy(this->tools(), ctx, m, 0, std::string(), diags);
                         }) {
      DeleteJudged<Model>(req, resp, this->client, Shape::kDelete, del, GoneOrSucceeded,
                          [&](const Model& m, int status, const std::string& body, tf::diag::Diagnostics& diags) {
                            return Shape::RefusedBy(this->tools(), ctx, m, status, body, diags);
                          });
    } else if constexpr (requires { Shape::Gone(0); }) {
      DeleteResource<Model>(req, resp, this->client, Shape::kDelete, del, Shape::Gone);
    } else {
      DeleteResource<Model>(req, resp, this->client, Shape::kDelete, del);
    }
  }
};

template <class Base>
class withImport : public Base, public tf::resource::ResourceWithImportState {
 public:
  using Base::Base;
  void ImportState(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                   tf::resource::ImportStateResponse& resp) override {
    using Shape = typename Base::Shape;
    const std::string project = this->client ? this->client->DefaultProject() : std::string();
    if constexpr (requires { Shape::kImportParts; }) {
      projectscope::ImportComposite(ctx, req, resp, project,
                                    std::vector<std::string>(Shape::kImportParts.begin(), Shape::kImportParts.end()));
    } else if constexpr (requires { Shape::kImportAttribute; }) {
      tf::resource::ImportStatePassthroughID(
          ctx, tf::tftypes::AttributePath().WithAttributeName(std::string(Shape::kImportAttribute)), req, resp);
    } else {
      Shape::Import(ctx, req, resp, std::string_view(project));
    }
  }
};

template <class Base>
class withModifyPlan : public Base, public tf::resource::ResourceWithModifyPlan {
 public:
  using Base::Base;
  void ModifyPlan(const base::Context& ctx, const tf::resource::ModifyPlanRequest& req,
                  tf::resource::ModifyPlanResponse& resp) override {
    using Shape = typename Base::Shape;
    if constexpr (requires { &Shape::PlanRules; }) {
      Shape::PlanRules(ctx, req, resp);
      if (resp.diagnostics.HasError()) return;
    }
    if constexpr (requires { Shape::kRefusedChanges; }) {
      if (RefusesChangeInPlan(req, resp.plan, Shape::kRefusedChanges, resp.diagnostics)) return;
    }
    if constexpr (requires { Shape::kKeepPriorWhenInputsUnchanged; }) {
      if (!Shape::kKeepPriorWhenInputsUnchanged) return;
      if constexpr (requires { Shape::kNotInputs; }) {
        keepPriorWhenInputsUnchanged(req, resp, SettableAttributes(req.state.Schema(), Shape::kNotInputs));
      } else {
        keepPriorWhenInputsUnchanged(req, resp, SettableAttributes(req.state.Schema()));
      }
    }
  }
};

template <class Base>
class withValidateConfig : public Base, public tf::resource::ResourceWithValidateConfig {
 public:
  using Base::Base;
  void ValidateConfig(const base::Context& ctx, const tf::resource::ValidateConfigRequest& req,
                      tf::resource::ValidateConfigResponse& resp) override {
    using Shape = typename Base::Shape;
    if constexpr (requires { Shape::ValidateConfig(ctx, req, resp); }) {
      Shape::ValidateConfig(ctx, req, resp);
    } else {
      typename Base::Model model;
      resp.diagnostics.Append(req.config.Get(model));
      if (resp.diagnostics.HasError()) return;
      Shape::ValidateConfig(model, resp.diagnostics);
    }
  }
};

template <class Shape>
constexpr auto createdSync() {
  if constexpr (requires { Shape::SyncCreated; }) {
    return Shape::SyncCreated;
  } else {
    return Shape::Sync;
  }
}
template <class Shape>
constexpr auto updatedSync() {
  if constexpr (requires { Shape::SyncUpdated; }) {
    return Shape::SyncUpdated;
  } else {
    return Shape::Sync;
  }
}

template <class Shape>
constexpr auto desiredSync() {
  if constexpr (requires { Shape::SyncDesired; }) {
    return Shape::SyncDesired;
  } else {
    return createdSync<Shape>();
  }
}

// How the shape's import names an object (ImportForm), for the import
// command of a create that was answered with another configuration's.
template <class Shape>
std::vector<std::string> importParts() {
  if constexpr (requires { Shape::kImportParts; }) {
    std::vector<std::string> parts{"project_id"};
    parts.insert(parts.end(), Shape::kImportParts.begin(), Shape::kImportParts.end());
    return parts;
  } else if constexpr (requires { Shape::kImportAttribute; }) {
    return {std::string(Shape::kImportAttribute)};
  } else {
    return {};
  }
}

template <class Base>
class withCreate : public Base {
 public:
  using Base::Base;
  void Create(const base::Context& ctx, const tf::resource::CreateRequest& req,
              tf::resource::CreateResponse& resp) override {
    using Shape = typename Base::Shape;
    typename Base::Model model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(this->client, resp.diagnostics)) return;
    if constexpr (requires { Shape::kProject; }) {
      projectscope::Fill(&(model.*Shape::kProject), this->client->DefaultProject(), resp.diagnostics);
      if (resp.diagnostics.HasError()) return;
    }
    if constexpr (!requires { Shape::Create(this->tools(), ctx, model, resp.diagnostics); }) {
      // A create of several calls names no call of the frame's: the shape's
      // step is the whole create and writes its own state, since what it
      // keeps after a later call failed is its own.
      Shape::AfterCreateStep(this->tools(), ctx, model, resp.state, resp.diagnostics);
    } else {
      // A step after the create starts from the plan as sent.
      [[maybe_unused]] const typename Base::Model planned = model;
      auto got = Shape::Create(this->tools(), ctx, model, resp.diagnostics);
      if (resp.diagnostics.HasError()) return;
      if (!WriteCreated(ctx, resp, Shape::kCreate, model, got, createdSync<Shape>(),
                        {.type = this->typeName(), .parts = importParts<Shape>()})) {
        return;
      }
      if constexpr (requires { &Shape::AfterCreate; }) {
        const auto after = Shape::AfterCreate(this->tools(), ctx, planned,
                                              static_cast<const typename Base::Model&>(model), resp.diagnostics);
        if (!after && !resp.diagnostics.HasError()) return;
        // The object exists whatever the step answered: it stays tracked
        // (Terraform taints it).
        if (!after) {
          NullUnknowns(model);
        } else {
          SyncModel(ctx, Shape::Sync, model, *after, resp.diagnostics);
        }
        resp.diagnostics.Append(resp.state.Set(model));
      } else if constexpr (requires { Shape::kDesired; }) {
        if (!Shape::Desires(planned, *got.object)) return;
        const auto send = [&] {
          return Shape::UpdateDesired(this->tools(), ctx, planned, static_cast<const typename Base::Model&>(model));
        };
        UpdateToDesired(ctx, resp, *this->client, Shape::kDesired, model, send, desiredSync<Shape>());
      } else if constexpr (requires { &Shape::AfterCreateStep; }) {
        Shape::AfterCreateStep(this->tools(), ctx, model, resp.state, resp.diagnostics);
      }
    }
  }
};

// An update's answer that may be none (std::nullopt: nothing to send), and
// the answer it holds.
template <class A>
inline constexpr bool kSendsNothing = false;
template <class A>
inline constexpr bool kSendsNothing<std::optional<A>> = true;
template <class A>
const A& sentAnswer(const A& answer) {
  return answer;
}
template <class A>
const A& sentAnswer(const std::optional<A>& answer) {
  return *answer;
}

// The plan and the prior state of an update read, both before either's
// error ends the step; false when one did not read.
template <class Model>
bool readPlanAndPrior(const tf::resource::UpdateRequest& req, tf::resource::UpdateResponse& resp, Model& plan,
                      Model& prior) {
  resp.diagnostics.Append(req.plan.Get(plan));
  resp.diagnostics.Append(req.state.Get(prior));
  return !resp.diagnostics.HasError();
}

template <class Base>
class withUpdate : public Base {
 public:
  using Base::Base;
  void Update(const base::Context& ctx, const tf::resource::UpdateRequest& req,
              tf::resource::UpdateResponse& resp) override {
    using Shape = typename Base::Shape;
    if constexpr (requires { Shape::kImmutable; }) {
      static_assert(Shape::kImmutable);
      if constexpr (requires { Shape::kImmutableText; }) {
        resp.diagnostics.AddError("Internal", this->typeName() + " " + std::string(Shape::kImmutableText));
      } else {
        resp.diagnostics.AddError("Internal", this->typeName() + " is immutable; all changes force replacement");
      }
    } else if constexpr (requires { Shape::kUpdateWritesPlan; }) {
      static_assert(Shape::kUpdateWritesPlan);
      typename Base::Model plan, prior;
      if (!readPlanAndPrior(req, resp, plan, prior)) return;
      UnknownsFromPrior(plan, prior);
      resp.diagnostics.Append(resp.state.Set(plan));
    } else if constexpr (requires { Shape::kUpdateKeepsPrior; }) {
      // The response starts as the prior state: leaving it keeps that.
      static_assert(Shape::kUpdateKeepsPrior);
      if constexpr (requires { Shape::kRefusedChanges; }) {
        typename Base::Model plan, prior;
        if (!readPlanAndPrior(req, resp, plan, prior)) return;
        RefusesChange(req.plan, req.state, Shape::kRefusedChanges, resp.diagnostics);
      }
    } else if constexpr (requires { &Shape::UpdateStep; }) {
      typename Base::Model plan, prior;
      if (!readPlanAndPrior(req, resp, plan, prior) || !velmoraclient::RequireClient(this->client, resp.diagnostics)) {
        return;
      }
      if constexpr (requires { Shape::kRefusedChanges; }) {
        if (RefusesChange(req.plan, req.state, Shape::kRefusedChanges, resp.diagnostics)) return;
      }
      Shape::UpdateStep(this->tools(), ctx, plan, prior, resp.state, resp.diagnostics);
    } else {
      typename Base::Model plan, prior;
      resp.diagnostics.Append(req.plan.Get(plan));
      if (resp.diagnostics.HasError()) return;
      resp.diagnostics.Append(req.state.Get(prior));
      if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(this->client, resp.diagnostics)) return;
      const auto answer = Shape::Update(this->tools(), ctx, plan, prior, resp.diagnostics);
      if (resp.diagnostics.HasError()) return;
      if constexpr (kSendsNothing<std::remove_cvref_t<decltype(answer)>>) {
        if (!answer) {
          // Nothing was sent: what the platform last reported stands.
          UnknownsFromPrior(plan, prior);
          NullUnknowns(plan);
          resp.diagnostics.Append(resp.state.Set(plan));
          return;
        }
      }
      const auto* got = Record(*this->client, sentAnswer(answer), Shape::kUpdate, resp.diagnostics);
      if (got == nullptr) return;
      if constexpr (requires { &Shape::SettleUpdated; }) {
        auto settled = *got;
        Shape::SettleUpdated(this->tools(), ctx, plan, settled, resp.diagnostics);
        if (resp.diagnostics.HasError()) return;
        SyncModel(ctx, updatedSync<Shape>(), plan, settled, resp.diagnostics);
      } else {
        SyncModel(ctx, updatedSync<Shape>(), plan, *got, resp.diagnostics);
      }
      if (resp.diagnostics.HasError()) return;
      if constexpr (requires { &Shape::AfterUpdate; }) {
        Shape::AfterUpdate(this->tools(), ctx, plan, static_cast<const typename Base::Model&>(prior),
                           resp.diagnostics);
        if (resp.diagnostics.HasError()) return;
      }
      resp.diagnostics.Append(resp.state.Set(plan));
    }
  }
};

// A shape takes the create or update step when it has the step's summary and
// its call in the frame's form.
template <class S, class C>
inline constexpr bool kCreates = requires(const frameToolsOf<C>& t, const base::Context& ctx, typename S::Model& m,
                                          tf::diag::Diagnostics& diags) {
  S::kCreate;
  S::Create(t, ctx, m, diags);
} || requires {
  S::kCreate;
  &S::AfterCreateStep;
};
template <class S, class C>
inline constexpr bool kUpdates =
    requires(const frameToolsOf<C>& t, const base::Context& ctx, const typename S::Model& m,
             tf::diag::Diagnostics& diags) {
      S::kUpdate;
      S::Update(t, ctx, m, m, diags);
    } || requires { S::kImmutable; } || requires { S::kUpdateWritesPlan; } || requires { S::kUpdateKeepsPrior; } ||
    requires { &S::UpdateStep; };
template <class S>
inline constexpr bool kReads = requires { S::kRead; };
template <class S>
inline constexpr bool kDeletes = requires { S::kDelete; };
template <class S>
inline constexpr bool kImports =
    requires { S::kImportParts; } || requires { S::kImportAttribute; } || requires { &S::Import; };
template <class S>
inline constexpr bool kValidates = requires { &S::ValidateConfig; };
template <class S>
inline constexpr bool kPlans = requires { &S::PlanRules; } || requires { S::kKeepPriorWhenInputsUnchanged; } ||
                               requires { S::kRefusedChanges; };

// Each layer only where the shape asks for it: a step the shape leaves out
// stays the resource's to write (Read, Delete) or is not offered at all.
template <class B, bool kOn, template <class> class Layer>
using layerIf = std::conditional_t<kOn, Layer<B>, B>;

template <class S, class C>
using layers = layerIf<
    layerIf<layerIf<layerIf<layerIf<layerIf<core<S, C>, kCreates<S, C>, withCreate>, kUpdates<S, C>, withUpdate>,
                            kReads<S>, withRead>,
                    kDeletes<S>, withDelete>,
            kImports<S>, withImport>,
    kPlans<S>, withModifyPlan>;
template <class S, class C>
using validatedLayers = layerIf<layers<S, C>, kValidates<S>, withValidateConfig>;

}  // namespace frame_detail

template <class Shape, class Client = clientAPI>
class resourceFrame : public frame_detail::validatedLayers<Shape, Client> {
  using layers = frame_detail::validatedLayers<Shape, Client>;

 public:
  using layers::layers;
};

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_RESOURCE_FRAME_H_
