// The frame of a data source: what every data source does the same way (its
// type name, schema and Configure, and the read of the configuration with
// the client required), filled from a "shape", a struct of what is the data
// source's own: its model, schema and read. tools/tfgen writes the shape of
// each data source (datasource_emitter.cpp).
//
// What a shape holds, and what the frame makes of it:
//
// - Always: `Model` (with `Read`, the model it takes); `kTypeSuffix`,
//   appended to the provider's type name;
//   the schema, from `Schema(ctx)` (the whole schema: the generated one of
//   codegen/data_sources, `static constexpr auto Schema =
//   data_source_<name>::<Camel>DataSourceSchema;`), `Schema()` or
//   `Attributes()` (its attributes), whose markdown description becomes `kMarkdownDescription`
//   when the shape has one, and both its descriptions `kDescription`.
// - Read, one of: `kRead`, `Get(client, ctx, config)` (a generated Get
//   answer) and `Convert` (a function of the record, the configuration
//   and the diagnostics, giving the model) or `Sync(model, record, diags)`
//   (the generated state copy, into an empty model, or onto the
//   configuration with `kSyncsOntoConfig` (true), for an input the answer
//   does not carry), which the read makes the state; a call error, or an
//   answer without the record (the HTTP error of its status and body), is
//   `kRead` with the error text, and no state;
//   or `Read(client, ctx, config, resp)`, the data source's own read, given
//   the configuration once it was read and the client is there.
// - Configure: common::ConfigureClient; with `kForgetsClientWithoutData`
//   (true) the client is dropped first, so that a Configure without
//   provider data leaves none.
//
// Nothing is kept between calls but what Configure set.
#ifndef VELMORA_INTERNAL_DATASOURCES_COMMON_DATASOURCE_FRAME_H_
#define VELMORA_INTERNAL_DATASOURCES_COMMON_DATASOURCE_FRAME_H_

#include <memory>
#include <type_traits>

#include "base/context.h"
#include "framework/datasource/datasource.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/provider_data.h"

namespace common {

namespace datasource_detail {

// The model of a shape: its `Model`, or the one its own Read takes.
template <class Read>
struct readModel;
template <class M>
struct readModel<void (*)(const clientAPI&, const base::Context&, M&, tf::datasource::ReadResponse&)> {
  using type = std::remove_const_t<M>;
};
template <class Shape>
struct modelOf {
  using type = typename readModel<std::remove_cv_t<decltype(Shape::Read)>>::type;
};
template <class Shape>
  requires requires { typename Shape::Model; }
struct modelOf<Shape> {
  using type = typename Shape::Model;
};

}  // namespace datasource_detail

template <class Shape>
class dataSourceFrame final : public tf::datasource::DataSource {
 public:
  using Model = typename datasource_detail::modelOf<Shape>::type;

  void Metadata(const base::Context&, const tf::datasource::MetadataRequest& req,
                tf::datasource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + Shape::kTypeSuffix;
  }

  void Schema(const base::Context& ctx, const tf::datasource::SchemaRequest&,
              tf::datasource::SchemaResponse& resp) override {
    if constexpr (requires { Shape::Schema(ctx); }) {
      resp.schema = Shape::Schema(ctx);
    } else if constexpr (requires { Shape::Schema(); }) {
      resp.schema = Shape::Schema();
    } else {
      resp.schema.attributes = Shape::Attributes();
    }
    if constexpr (requires { Shape::kMarkdownDescription; }) {
      resp.schema.markdown_description = Shape::kMarkdownDescription;
    }
    if constexpr (requires { Shape::kDescription; }) {
      resp.schema.description = Shape::kDescription;
      resp.schema.markdown_description = Shape::kDescription;
    }
  }

  void Configure(const base::Context&, const tf::datasource::ConfigureRequest& req,
                 tf::datasource::ConfigureResponse& resp) override {
    if constexpr (requires { Shape::kForgetsClientWithoutData; }) {
      static_assert(Shape::kForgetsClientWithoutData);
      client_ = nullptr;
    }
    ConfigureClient(req, resp, client_);
  }

  void Read(const base::Context& ctx, const tf::datasource::ReadRequest& req,
            tf::datasource::ReadResponse& resp) override {
    Model config;
    resp.diagnostics.Append(req.config.Get(config));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client_, resp.diagnostics)) return;
    if constexpr (requires { Shape::kRead; }) {
      const auto answer = Shape::Get(*client_, ctx, config);
      if (!answer) {
        resp.diagnostics.AddError(Shape::kRead, answer.error().Text());
        return;
      }
      if (!answer->JSON200) {
        resp.diagnostics.AddError(Shape::kRead, client_->HTTPError(answer->StatusCode(), answer->Body).Text());
        return;
      }
      Model m = Convert()(*answer->JSON200, config, resp.diagnostics);
      if (resp.diagnostics.HasError()) return;
      resp.diagnostics.Append(resp.state.Set(m));
    } else {
      Shape::Read(*client_, ctx, config, resp);
    }
  }

 private:
  // The shape's Convert, or the model its Sync makes of the record.
  static constexpr auto Convert() {
    if constexpr (requires { Shape::Convert; }) {
      return Shape::Convert;
    } else if constexpr (requires { Shape::kSyncsOntoConfig; }) {
      static_assert(Shape::kSyncsOntoConfig);
      return [](const auto& record, const Model& config, tf::diag::Diagnostics& diags) {
        Model m = config;
        Shape::Sync(m, record, diags);
        return m;
      };
    } else {
      return [](const auto& record, const Model&, tf::diag::Diagnostics& diags) {
        Model m;
        Shape::Sync(m, record, diags);
        return m;
      };
    }
  }

  std::shared_ptr<const clientAPI> client_;
};

}  // namespace common

#endif  // VELMORA_INTERNAL_DATASOURCES_COMMON_DATASOURCE_FRAME_H_
