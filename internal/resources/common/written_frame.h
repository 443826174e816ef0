// The frame of a resource that is one setting of a scope (the install, an
// organization, a service, a dimension): its create and its update are the
// same write of the whole setting, so that an apply after an import or a
// lost state takes the setting over as it stands. It is
// common::resourceFrame (resource_frame.h) with those two steps, and, as the
// shape asks, a read of the whole setting and a delete that resets it.
//
// What a shape holds beyond resourceFrame's:
//
// - `kWriteCreate`, `kWriteUpdate`: the error summaries of the two steps;
//   `Write(tools, ctx, model, summary, diags)`: the write, which copies its
//   answer into `model`; false after an error it added to `diags` (headed
//   `summary`). Create and Update: the plan read into the model and the
//   client required; then the write; the model, once written, is the state,
//   after `AfterWrite(model)` when the shape has it (a value of the type's
//   own that no answer holds).
// - Read, when the shape has `kReadSetting`: the state read into the model
//   and the client required; the record of `Get(tools, ctx, model)`
//   (common::Record: a call error or any answer without the record, a 404
//   too, adds `kReadSetting` with its text, since the setting always
//   exists), then `Holds(model, record[, diags])`, true when the record holds
//   the model's setting (and copied it into the model), false removing the
//   resource; or, without `Holds`, `Sync` (SyncModel's forms). The model is
//   then the state.
// - With `ReadStep(ctx, req, resp)` instead, the whole read, the shape's own
//   (a setting the platform never answers with, a password, leaves the state
//   as it stands).
// - Delete, when the shape has `Reset(tools, ctx, model, diags)`: the state
//   read into the model; `Kept(model)`, when the shape has it, true for a
//   setting destroy leaves as it is (nothing is sent, and no client is
//   needed); else the client required and `Reset`, what destroy sends.
//   A shape with `Kept` and no `Reset` is a setting destroy always leaves:
//   the delete sends nothing and reads nothing, the state only goes.
//
// Header only; nothing is kept between calls but what Configure stores.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_WRITTEN_FRAME_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_WRITTEN_FRAME_H_

#include <memory>
#include <string>
#include <utility>

#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/common/sync_model.h"
#include "internal/velmoraclient/provider_data.h"

namespace common {

namespace written_detail {

template <class Base>
class withWrite : public Base {
 public:
  using Base::Base;
  using Shape = typename Base::Shape;
  using Model = typename Base::Model;

  void Create(const base::Context& ctx, const tf::resource::CreateRequest& req,
              tf::resource::CreateResponse& resp) override {
    write(ctx, req.plan, Shape::kWriteCreate, true, resp.state, resp.diagnostics);
  }

  void Update(const base::Context& ctx, const tf::resource::UpdateRequest& req,
              tf::resource::UpdateResponse& resp) override {
    write(ctx, req.plan, Shape::kWriteUpdate, false, resp.state, resp.diagnostics);
  }

 private:
  void write(const base::Context& ctx, const tf::tfsdk::Plan& plan, const std::string& summary, bool create,
             tf::tfsdk::State& state, tf::diag::Diagnostics& diags) const {
    Model model;
    diags.Append(plan.Get(model));
    if (diags.HasError() || !velmoraclient::RequireClient(this->client, diags)) return;
    if constexpr (requires { Shape::kProject; }) {
      if (create) projectscope::Fill(&(model.*Shape::kProject), this->client->DefaultProject(), diags);
      if (diags.HasError()) return;
    } else {
      (void)create;
    }
    if (!Shape::Write(this->tools(), ctx, model, summary, diags)) return;
    if constexpr (requires { &Shape::AfterWrite; }) Shape::AfterWrite(model);
    diags.Append(state.Set(model));
  }
};

template <class Base>
class withSettingRead : public Base {
 public:
  using Base::Base;
  using Shape = typename Base::Shape;
  using Model = typename Base::Model;

  void Read(const base::Context& ctx, const tf::resource::ReadRequest& req,
            tf::resource::ReadResponse& resp) override {
    Model model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(this->client, resp.diagnostics)) return;
    const auto answer = Shape::Get(this->tools(), ctx, static_cast<const Model&>(model));
    const auto* got = Record(*this->client, answer, Shape::kReadSetting, resp.diagnostics);
    if (got == nullptr) return;
    if constexpr (requires { Shape::Holds(model, *got, resp.diagnostics); }) {
      if (!Shape::Holds(model, *got, resp.diagnostics)) {
        resp.state.RemoveResource();
        return;
      }
    } else if constexpr (requires { &Shape::Holds; }) {
      if (!Shape::Holds(model, *got)) {
        resp.state.RemoveResource();
        return;
      }
    } else {
      SyncModel(ctx, Shape::Sync, model, *got, resp.diagnostics);
    }
    resp.diagnostics.Append(resp.state.Set(model));
  }
};

template <class Base>
class withReadStep : public Base {
 public:
  using Base::Base;
  using Shape = typename Base::Shape;

  void Read(const base::Context& ctx, const tf::resource::ReadRequest& req,
            tf::resource::ReadResponse& resp) override {
    Shape::ReadStep(ctx, req, resp);
  }
};

template <class Base>
class withReset : public Base {
 public:
  using Base::Base;
  using Shape = typename Base::Shape;
  using Model = typename Base::Model;

  void Delete(const base::Context& ctx, const tf::resource::DeleteRequest& req,
              tf::resource::DeleteResponse& resp) override {
    Model model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError()) return;
    if constexpr (requires { &Shape::Kept; }) {
      if (Shape::Kept(static_cast<const Model&>(model))) return;
    }
    if (!velmoraclient::RequireClient(this->client, resp.diagnostics)) return;
    Shape::Reset(this->tools(), ctx, model, resp.diagnostics);
  }
};

template <class Base>
class withKeptOnly : public Base {
 public:
  using Base::Base;

  // Nothing to hand back: the framework drops the state.
  void Delete(const base::Context&, const tf::resource::DeleteRequest&, tf::resource::DeleteResponse&) override {}
};

template <class S, class C>
using readLayers = frame_detail::layerIf<
    frame_detail::layerIf<withWrite<resourceFrame<S, C>>, requires { S::kReadSetting; }, withSettingRead>,
    requires { &S::ReadStep; }, withReadStep>;

template <class S, class C>
using layers = frame_detail::layerIf<readLayers<S, C>, requires { &S::Reset; }, withReset>;

template <class S, class C>
using keptLayers =
    frame_detail::layerIf<layers<S, C>, requires { &S::Kept; } && !requires { &S::Reset; }, withKeptOnly>;

}  // namespace written_detail

template <class Shape, class Client = clientAPI>
class writtenFrame : public written_detail::keptLayers<Shape, Client> {
  using layers = written_detail::keptLayers<Shape, Client>;

 public:
  using layers::layers;
};

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_WRITTEN_FRAME_H_
