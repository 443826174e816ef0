// The resources that own the whole of a list their parent holds (a security
// group's rules, a route table's routes), on the resource frame. The
// platform replaces such a list only whole: Create (the project filled from
// the client's default first) and Update PUT the planned set, Delete PUTs an
// empty one. Besides what the frame takes, the shape gives:
//   kProject: the model's project member;
//   Put(tools, ctx, model, diags) -> Model: the PUT of the planned set and
//     the model to store; an error added to `diags` stores nothing;
//   kClear, Clear(tools, ctx, model): the Delete's error summary and the PUT
//     of the empty list, done on 404 or on an answer with its record.
// Nothing is kept between calls but what Configure set.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_WHOLE_SET_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_WHOLE_SET_H_

#include <utility>

#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/velmoraclient/provider_data.h"

namespace network {

template <class Shape>
class wholeSetResource : public common::resourceFrame<Shape> {
 public:
  using common::resourceFrame<Shape>::resourceFrame;
  using Model = typename Shape::Model;

  void Create(const base::Context& ctx, const tf::resource::CreateRequest& req,
              tf::resource::CreateResponse& resp) override {
    Model model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(this->client, resp.diagnostics)) return;
    projectscope::Fill(&(model.*Shape::kProject), this->client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    put(ctx, std::move(model), resp);
  }

  void Update(const base::Context& ctx, const tf::resource::UpdateRequest& req,
              tf::resource::UpdateResponse& resp) override {
    Model model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(this->client, resp.diagnostics)) return;
    put(ctx, std::move(model), resp);
  }

  void Delete(const base::Context& ctx, const tf::resource::DeleteRequest& req,
              tf::resource::DeleteResponse& resp) override {
    Model model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(this->client, resp.diagnostics)) return;
    auto answer = Shape::Clear(this->tools(), ctx, model);
    if (!answer) {
      resp.diagnostics.AddError(Shape::kClear, answer.error().Text());
      return;
    }
    if (answer->StatusCode() == 404 || answer->JSON200) return;
    resp.diagnostics.AddError(Shape::kClear, this->client->HTTPError(answer->StatusCode(), answer->Body).Text());
  }

 private:
  template <class Response>
  void put(const base::Context& ctx, Model model, Response& resp) const {
    model = Shape::Put(this->tools(), ctx, std::move(model), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }
};

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_WHOLE_SET_H_
