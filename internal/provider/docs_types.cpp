/*
 * Asks a provider for its type name, then makes one instance of each resource and data source,
 * asks it for its metadata and schema, and gathers the answers in one list. The provider's name
 * has to be read first, because it is passed to each type and then cut from the front of the
 * type's full name.
 */
#include "internal/provider/docs_types.h"

#include "base/context.h"
#include "framework/datasource/datasource.h"
#include "framework/resource/resource.h"

namespace docs {
namespace {

// The metadata and schema of each made type (a resource or a data source).
template <typename Metadata, typename Schema, typename Makers>
void Append(const Makers& makers, const std::string& kind, const std::string& provider_type_name,
            std::vector<TypeSchema>& out) {
  const auto ctx = base::Context::Background();
  for (const auto& make : makers) {
    auto made = make();
    Metadata type;
    made->Metadata(ctx, {.provider_type_name = provider_type_name}, type);
    Schema schema;
    made->Schema(ctx, {}, schema);
    // The cut goes by length: with `velmora` (7 characters) the short name of
    // `velmora_load_balancer` starts at position 8. A type name shorter than that makes substr
    // throw.
    out.push_back({kind, type.type_name, type.type_name.substr(provider_type_name.size() + 1),
                   std::move(schema.schema)});
  }
}

}  // namespace

std::vector<TypeSchema> TypeSchemas(tf::provider::Provider& provider) {
  const auto ctx = base::Context::Background();
  tf::provider::MetadataResponse meta;
  provider.Metadata(ctx, {}, meta);
  std::vector<TypeSchema> out;
  Append<tf::resource::MetadataResponse, tf::resource::SchemaResponse>(provider.Resources(ctx), "resources",
                                                                       meta.type_name, out);
  Append<tf::datasource::MetadataResponse, tf::datasource::SchemaResponse>(provider.DataSources(ctx),
                                                                           "data-sources", meta.type_name, out);
  return out;
}

}  // namespace docs
