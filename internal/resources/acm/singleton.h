// The resource of an object there is one of per install, known by a fixed
// id, that every apply writes whole (the ACME settings, the front door's
// aliases). Create and Update are the same write, so an apply after an
// import or a lost state takes the object over as it stands; Read is one
// GET whose refusal is an error, never a removal (the object always
// exists); Delete hands the object back to what the platform holds without
// it. Included by the singletons' units only.
#ifndef VELMORA_INTERNAL_RESOURCES_ACM_SINGLETON_H_
#define VELMORA_INTERNAL_RESOURCES_ACM_SINGLETON_H_

#include <string>
#include <string_view>

#include "internal/resources/acm/values.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/common/sync_model.h"
#include "internal/velmoraclient/provider_data.h"

namespace acm {

// Shape: the frame's Model, kTypeSuffix and Schema, and
//   kID, kImport, kImportWhat   the fixed id and importSingleton's texts;
//   kGet, Get(tools, ctx)       the error summary and the GET of a Read;
//   Sync                        the copy of its record (SyncModel's forms);
//   Write(tools, ctx, model, diags)
//                               the write of an apply, which copies its
//                               answer into `model`; false after an error
//                               it added to `diags`;
//   Reset(tools, ctx, diags)    what destroy sends.
template <class Shape>
class singletonResource final : public common::resourceFrame<Shape>,
                                public tf::resource::ResourceWithImportState {
 public:
  using Model = typename Shape::Model;

  void Create(const base::Context& ctx, const tf::resource::CreateRequest& req,
              tf::resource::CreateResponse& resp) override {
    write(ctx, req.plan, resp.state, resp.diagnostics);
  }

  void Update(const base::Context& ctx, const tf::resource::UpdateRequest& req,
              tf::resource::UpdateResponse& resp) override {
    write(ctx, req.plan, resp.state, resp.diagnostics);
  }

  void Read(const base::Context& ctx, const tf::resource::ReadRequest& req,
            tf::resource::ReadResponse& resp) override {
    Model model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(this->client, resp.diagnostics)) return;
    const auto answer = Shape::Get(this->tools(), ctx);
    const auto* got = common::Record(*this->client, answer, Shape::kGet, resp.diagnostics);
    if (got == nullptr) return;
    common::SyncModel(ctx, Shape::Sync, model, *got, resp.diagnostics);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Delete(const base::Context& ctx, const tf::resource::DeleteRequest&,
              tf::resource::DeleteResponse& resp) override {
    if (!velmoraclient::RequireClient(this->client, resp.diagnostics)) return;
    Shape::Reset(this->tools(), ctx, resp.diagnostics);
  }

  void ImportState(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                   tf::resource::ImportStateResponse& resp) override {
    importSingleton(ctx, req, resp, Shape::kID, Shape::kImport, Shape::kImportWhat);
  }

 private:
  void write(const base::Context& ctx, const tf::tfsdk::Plan& plan, tf::tfsdk::State& state,
             tf::diag::Diagnostics& diags) const {
    Model model;
    diags.Append(plan.Get(model));
    if (diags.HasError() || !velmoraclient::RequireClient(this->client, diags)) return;
    if (!Shape::Write(this->tools(), ctx, model, diags)) return;
    diags.Append(state.Set(model));
  }
};

}  // namespace acm

#endif  // VELMORA_INTERNAL_RESOURCES_ACM_SINGLETON_H_
