/*
 * Serves the Terraform plugin protocol for one provider: a call decodes its wire values with the
 * schema's type, runs the provider's code on them and encodes the result. The catalogue of types
 * is built once, on first need, and a type's own schema once more lazily, so calls reach schemas
 * through FindResource or FindDataSource. ConfigureProvider stores the data that NewResource and
 * NewDataSource hand to the fresh object made for a call. Problems travel as diagnostics in a
 * response whose status is OK, except when the kept schema answer fails to parse. StopProvider
 * cancels the contexts that CallContext gave out.
 */
#include "framework/server/provider_server.h"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "base/text.h"
#include "framework/schema/same_value.h"
#include "framework/server/convert.h"
#include "framework/server/plan_engine.h"
#include "framework/tftypes/json.h"

namespace tf::server {
namespace {

using tftypes::Value;

grpc::Status Ok() { return grpc::Status::OK; }

// Turns a failed decode into one error. `what` goes into both texts as it stands, so "resource
// state" gives the summary "Unable to Read resource state".
void DecodeError(diag::Diagnostics& diags, std::string_view what, const base::Error& err) {
  diags.AddError("Unable to Read " + std::string(what),
                 "The provider could not decode the " + std::string(what) +
                     " sent by Terraform. This is a bug in the provider or in Terraform:\n\n" +
                     err.Text());
}

// Null writes, unknowns of a failed call: what the CLI may store.
void SortAndDeduplicate(std::vector<tftypes::AttributePath>& paths) {
  // std::unique drops only neighbouring repeats, so the sort must come first: b, a, b becomes a,
  // b, b and then a, b. It also gives the paths a stable order in the response.
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
}

// Tells whether the configuration sets a write-only attribute at some depth. The configuration is
// passed as the plan too, because the walk follows the plan's value into nested attributes; the
// prior is a null object, as there is none here.
bool HasConfiguredWriteOnly(const schema::Schema& s, const Value& config) {
  bool found = false;
  WalkAttributes(s.attributes, config, config, Value::Null(s.GetType()), {},
                 [&](const AttributeVisit& v, bool& descend) {
                   // An unknown value is not null and so counts as configured.
                   if (v.attribute.IsWriteOnly() && !v.config.IsNull()) {
                     found = true;
                     // Skips just this attribute's children. The walk goes on to its siblings,
                     // which can no longer change the answer.
                     descend = false;
                   }
                   // The visitor has to return the attribute's new plan value. Handing back the
                   // old one keeps the walk a pure read, and its result is dropped.
                   return v.plan;
                 });
  return found;
}

// Adds an error at each attribute, at any depth, that is computed alone and
// yet has a configured (non-null) value: the provider alone sets it.
void RefuseConfiguredReadOnly(const schema::Schema& s, const Value& config, diag::Diagnostics& diags) {
  // The configuration stands in for the plan here as well, so the walk reaches the nested
  // attributes that are configured.
  WalkAttributes(s.attributes, config, config, Value::Null(s.GetType()), {},
                 [&](const AttributeVisit& v, bool& descend) {
                   const auto& a = v.attribute;
                   // An attribute both optional and computed may be configured, with the provider
                   // filling it in when it is not, so it has to pass this test.
                   if (a.IsComputed() && !a.IsOptional() && !a.IsRequired() && !v.config.IsNull()) {
                     diags.AddAttributeError(
                         v.path, "Invalid Configuration for Read-Only Attribute",
                         "Cannot set value for this attribute as the provider has marked it as read-only. Remove "
                         "the configuration line setting the value.\n\nRefer to the provider documentation or "
                         "contact the provider developers for additional information about configurable and "
                         "read-only attributes that are supported.");
                     // One error at the outermost read-only attribute is enough; descending would
                     // add another for its configured read-only children.
                     descend = false;
                   }
                   return v.plan;
                 });
}

// The three values of a planned or applied change, decoded with the
// resource's type; decoding errors become one diagnostic.
struct Change {
  // Null when the object does not exist yet, which ApplyResourceChange takes as a create.
  Value prior;
  // Null when the object is to be destroyed; both the plan and the apply test for this.
  Value next;  // the proposed or planned state
  Value config;
};

// Decodes the three values of a change with the same type. A result means that all three decoded;
// otherwise `diags` has gained exactly one error.
std::optional<Change> DecodeChange(const tfplugin6::DynamicValue& prior,
                                   const tfplugin6::DynamicValue& next,
                                   const tfplugin6::DynamicValue& config,
                                   const tftypes::Type& type, std::string_view what,
                                   diag::Diagnostics& diags) {
  auto p = DecodeDynamicValue(prior, type);
  auto n = DecodeDynamicValue(next, type);
  auto c = DecodeDynamicValue(config, type);
  // Looks at the results in the order prior, next, config and stops at the first failure, so a
  // request with two bad values reports the earlier one. The loop goes over pointers because the
  // values are moved out afterwards.
  for (const auto* r : {&p, &n, &c}) {
    if (!r->has_value()) {
      DecodeError(diags, what, r->error());
      return std::nullopt;
    }
  }
  return Change{std::move(*p), std::move(*n), std::move(*c)};
}

}  // namespace

// provider_ is made by calling the member factory_, since the parameter has been moved from by
// then. Members are initialised in the order the class declares them, so factory_ must stay
// declared before provider_.
ProviderServer::ProviderServer(provider::Factory factory, const log::Logger* logger,
                               std::string_view schema_answer)
    : factory_(std::move(factory)),
      logger_(logger),
      provider_(factory_()),
      schema_answer_(schema_answer),
      stop_ctx_(base::Context::Background().WithCancel()) {}

// Cancels the calls now running and leaves the server usable: the cancelled context is swapped for
// a fresh one, so a call that starts afterwards is not born cancelled.
void ProviderServer::CancelAll() {
  base::Context old = [&] {
    std::lock_guard lock(mu_);
    base::Context previous = stop_ctx_;
    stop_ctx_ = base::Context::Background().WithCancel();
    return previous;
  }();
  // Done after the lock is released, so mu_ covers just the swap and code that runs on
  // cancellation does not run under it.
  old.Cancel();
}

// Makes the context for one call: a child of stop_ctx_, so that CancelAll reaches it, with the
// RPC's deadline if it has one. A null `rpc` gives a context without a deadline.
base::Context ProviderServer::CallContext(const grpc::ServerContext* rpc) {
  base::Context ctx = [&] {
    std::lock_guard lock(mu_);
    return stop_ctx_.WithCancel();
  }();
  if (rpc != nullptr) {
    // gRPC gives a point on the system clock while contexts use base::Clock, so the time left is
    // carried over rather than the time point. A deadline 30 seconds ahead becomes
    // base::Clock::now() plus 30 seconds, and one already past stays in the past.
    auto deadline = rpc->deadline();
    auto now = std::chrono::system_clock::now();
    // gRPC reports "no deadline" as a time far in the future.
    if (deadline < now + std::chrono::hours(24 * 365)) {
      ctx = ctx.WithDeadline(base::Clock::now() +
                             std::chrono::duration_cast<base::Clock::duration>(deadline - now));
    }
  }
  return ctx;
}

namespace {

// Registers each constructor under the type name its object gives.
template <class MetadataResponse, class Entry, class Constructor>
void Register(const std::vector<Constructor>& makers, const std::string& provider_type_name,
              std::vector<std::unique_ptr<Entry>>& list, std::map<std::string, Entry*>& by_name) {
  // `list` owns the entries and `by_name` points at them. The pointers survive the growth of
  // `list`, because that moves the unique_ptrs and not the entries.
  for (const auto& make : makers) {
    auto entry = std::make_unique<Entry>();
    entry->make = make;
    MetadataResponse meta;
    // The type name is known only to the object, so a short-lived one is made to ask it. It gets
    // the provider's type name, from which it can form its own.
    make()->Metadata(base::Context::Background(), {provider_type_name}, meta);
    entry->type_name = std::move(meta.type_name);
    // emplace leaves an existing key alone, so the first registration of a name is the one that
    // lookups find. A later one is marked and kept in `list`, where AppendTypeDiagnostics reports
    // it.
    entry->duplicate = !by_name.emplace(entry->type_name, entry.get()).second;
    list.push_back(std::move(entry));
  }
}

constexpr std::string_view kResourceKind = "Resource";
constexpr std::string_view kDataSourceKind = "Data Source";

// Builds and checks the schema of `entry` (a `kind` of type) on the first call.
template <class SchemaResponse, class Entry>
Entry& WithSchema(Entry& entry, std::string_view kind) {
  // Callers that arrive during the first build wait for it, and later ones read the finished
  // schema without a lock. That holds only as long as nothing changes the entry's schema or
  // diagnostics after this block.
  std::call_once(entry.schema_once, [&] {
    SchemaResponse resp;
    entry.make()->Schema(base::Context::Background(), {}, resp);
    entry.schema_diagnostics.Append(resp.diagnostics);
    // Validate must run before the schema is moved into the entry. A schema that fails is stored
    // all the same, with its error kept beside it for CatalogueDiagnostics.
    if (auto st = resp.schema.Validate(); !st) {
      entry.schema_diagnostics.AddError(fmt::format("Invalid {} Schema", kind), entry.type_name + ": " + st.error().Text());
    }
    entry.schema = std::move(resp.schema);
  });
  return entry;
}

// Every registration's schema problems, and an error for each repeated name.
template <class SchemaResponse, class Entry>
void AppendTypeDiagnostics(const std::vector<std::unique_ptr<Entry>>& list, std::string_view kind,
                           diag::Diagnostics& diags) {
  const std::string lower = base::ToLower(kind);
  // Goes over the list and not the map, as the map lacks the repeated registrations. A name
  // registered three times gives two errors, since the first registration is not marked.
  for (const auto& entry : list) {
    diags.Append(WithSchema<SchemaResponse>(*entry, kind).schema_diagnostics);
    if (entry->duplicate) {
      diags.AddError(fmt::format("Duplicate {} Type Defined", kind),
                     fmt::format("The {} {} type name was returned for multiple {}s.", entry->type_name, lower,
                                 lower));
    }
  }
}

}  // namespace

// Builds the catalogue on the first call and returns the same object from then on. It holds the
// provider's schema and the registered types, but not the types' schemas, which WithSchema fills
// in when they are needed.
const ProviderServer::Catalogue& ProviderServer::GetCatalogue() {
  std::call_once(catalogue_once_, [&] {
    auto cat = std::make_unique<Catalogue>();
    // The background context is used, and not the caller's, because the result outlives the call
    // that happens to build it and must not depend on that call being cancelled.
    base::Context ctx = base::Context::Background();
    provider::MetadataResponse meta;
    provider_->Metadata(ctx, {}, meta);
    // Must be set before the two Register calls below, which pass it to each type's Metadata.
    cat->type_name = meta.type_name;
    cat->version = meta.version;

    provider::SchemaResponse ps;
    provider_->Schema(ctx, {}, ps);
    cat->provider_diagnostics.Append(ps.diagnostics);
    if (auto st = ps.schema.Validate(); !st) {
      cat->provider_diagnostics.AddError("Invalid Provider Schema", st.error().Text());
    }
    cat->provider_schema = std::move(ps.schema);

    Register<resource::MetadataResponse>(provider_->Resources(ctx), cat->type_name, cat->resource_list,
                                         cat->resources);
    Register<datasource::MetadataResponse>(provider_->DataSources(ctx), cat->type_name, cat->data_source_list,
                                           cat->data_sources);
    // Stored as the last step, so catalogue_ goes from empty to complete with nothing in between.
    catalogue_ = std::move(cat);
  });
  return *catalogue_;
}

// Gathers the problems of the provider's schema and of every registered type. This builds every
// type's schema as a side effect, and GetProviderSchema relies on it.
const diag::Diagnostics& ProviderServer::CatalogueDiagnostics() {
  // Has a once flag of its own because GetCatalogue is called inside the block: a call_once that
  // enters its own flag again deadlocks. For the same reason GetCatalogue must not come to call
  // this method.
  std::call_once(diagnostics_once_, [&] {
    const Catalogue& cat = GetCatalogue();
    catalogue_diagnostics_.Append(cat.provider_diagnostics);
    AppendTypeDiagnostics<resource::SchemaResponse>(cat.resource_list, kResourceKind, catalogue_diagnostics_);
    AppendTypeDiagnostics<datasource::SchemaResponse>(cat.data_source_list, kDataSourceKind, catalogue_diagnostics_);
  });
  return catalogue_diagnostics_;
}

// Returns a copy taken under the lock, so a caller can go on using it while ConfigureProvider
// stores a new one. It is empty until a configuration has succeeded.
std::optional<ProviderServer::Configured> ProviderServer::GetConfigured() {
  std::lock_guard lock(mu_);
  return configured_;
}

// Looks a type up by name and makes sure its schema is built, so the callers may read `schema`
// straight away. An unknown name adds an error and gives null.
const ProviderServer::ResourceType* ProviderServer::FindResource(const std::string& type_name,
                                                                 diag::Diagnostics& diags) {
  const auto& cat = GetCatalogue();
  auto it = cat.resources.find(type_name);
  if (it == cat.resources.end()) {
    diags.AddError("Resource Type Not Found",
                   "No resource type named " + base::Quote(type_name) +
                       " was found in the provider.");
    return nullptr;
  }
  // The catalogue is const, but its map holds plain pointers to entries that are not, which is
  // what lets the schema be filled in here on first use.
  return &WithSchema<resource::SchemaResponse>(*it->second, kResourceKind);
}

const ProviderServer::DataSourceType* ProviderServer::FindDataSource(const std::string& type_name,
                                                                     diag::Diagnostics& diags) {
  const auto& cat = GetCatalogue();
  auto it = cat.data_sources.find(type_name);
  if (it == cat.data_sources.end()) {
    diags.AddError("Data Source Type Not Found",
                   "No data source type named " + base::Quote(type_name) +
                       " was found in the provider.");
    return nullptr;
  }
  return &WithSchema<datasource::SchemaResponse>(*it->second, kDataSourceKind);
}

// Makes a new object for one call and configures it, so calls share no resource object. Its
// diagnostics are passed on even on success, which keeps warnings; an error gives null, and the
// caller then must not go on.
std::unique_ptr<resource::Resource> ProviderServer::NewResource(const base::Context& ctx,
                                                                const ResourceType& rt,
                                                                diag::Diagnostics& diags) {
  auto r = rt.make();
  resource::ConfigureRequest req;
  // Without a stored configuration, as when a configuration is validated before ConfigureProvider
  // has run, provider_data keeps its default and the resource's Configure has to cope with that.
  if (auto c = GetConfigured()) req.provider_data = c->resource_data;
  req.logger = logger_;
  resource::ConfigureResponse resp;
  r->Configure(ctx, req, resp);
  diags.Append(resp.diagnostics);
  if (resp.diagnostics.HasError()) return nullptr;
  return r;
}

// The counterpart of NewResource for data sources. It differs in the data it hands over:
// ConfigureProvider stores a separate value for each of the two kinds.
std::unique_ptr<datasource::DataSource> ProviderServer::NewDataSource(const base::Context& ctx,
                                                                      const DataSourceType& dt,
                                                                      diag::Diagnostics& diags) {
  auto d = dt.make();
  datasource::ConfigureRequest req;
  if (auto c = GetConfigured()) req.provider_data = c->data_source_data;
  req.logger = logger_;
  datasource::ConfigureResponse resp;
  d->Configure(ctx, req, resp);
  diags.Append(resp.diagnostics);
  if (resp.diagnostics.HasError()) return nullptr;
  return d;
}

grpc::Status ProviderServer::GetMetadata(grpc::ServerContext*,
                                         const tfplugin6::GetMetadataRpc::Request*,
                                         tfplugin6::GetMetadataRpc::Response* resp) {
  const auto& cat = GetCatalogue();
  // Tells the CLI that it may use the other calls without asking for the provider schema first.
  // That works because FindResource and FindDataSource build what they need themselves.
  resp->mutable_server_capabilities()->set_get_provider_schema_optional(true);
  // Names come from the map, so they are sorted and a repeated one is sent once; the repetition
  // shows up in the diagnostics instead.
  for (const auto& [name, _] : cat.resources) resp->add_resources()->set_type_name(name);
  for (const auto& [name, _] : cat.data_sources) resp->add_data_sources()->set_type_name(name);
  DiagnosticsToProto(CatalogueDiagnostics(), resp->mutable_diagnostics());
  return Ok();
}

grpc::Status ProviderServer::GetProviderSchema(grpc::ServerContext*,
                                               const tfplugin6::GetProviderSchema::Request*,
                                               tfplugin6::GetProviderSchema::Response* resp) {
  // Without an answer given ahead of time, the first call builds it in
  // place and keeps it serialized: one buffer, cheaper to keep than a copy
  // of the message tree. Later calls (rare: the CLI asks once per process)
  // read the kept one back, as every call reads one given ahead of time.
  std::string_view answer = schema_answer_;
  // An empty view means that no answer was given ahead of time.
  if (answer.empty()) {
    bool built_here = false;
    std::call_once(schema_answer_once_, [&] {
      const auto& cat = GetCatalogue();
      resp->mutable_server_capabilities()->set_get_provider_schema_optional(true);
      SchemaToProto(cat.provider_schema, resp->mutable_provider());
      // Has to run before the two loops below: it builds the types' schemas, and the loops read
      // `schema` directly without going through WithSchema.
      const diag::Diagnostics& diags = CatalogueDiagnostics();
      auto& resources = *resp->mutable_resource_schemas();
      for (const auto& [name, rt] : cat.resources) SchemaToProto(rt->schema, &resources[name]);
      auto& data_sources = *resp->mutable_data_source_schemas();
      for (const auto& [name, dt] : cat.data_sources) SchemaToProto(dt->schema, &data_sources[name]);
      DiagnosticsToProto(diags, resp->mutable_diagnostics());
      // Serialized after the diagnostics are in, so later calls get them along with the schemas.
      built_answer_ = resp->SerializeAsString();
      built_here = true;
    });
    // This call has filled `resp` itself. A call that waited for the build, or came later, goes on
    // to parse the kept bytes.
    if (built_here) return Ok();
    answer = built_answer_;
  }
  if (!resp->ParseFromArray(answer.data(), static_cast<int>(answer.size()))) {
    return grpc::Status(grpc::StatusCode::INTERNAL, "the kept provider schema does not parse");
  }
  return Ok();
}

grpc::Status ProviderServer::GetResourceIdentitySchemas(
    grpc::ServerContext*, const tfplugin6::GetResourceIdentitySchemas::Request*,
    tfplugin6::GetResourceIdentitySchemas::Response*) {
  // An empty answer with an OK status says that no resource has an identity schema, where an error
  // status would make the call look failed.
  return Ok();
}

grpc::Status ProviderServer::GetFunctions(grpc::ServerContext*,
                                          const tfplugin6::GetFunctions::Request*,
                                          tfplugin6::GetFunctions::Response*) {
  // Likewise empty: no functions are offered.
  return Ok();
}

// Checks the provider's configuration in three layers: deprecation warnings, then the attributes'
// validators, then the provider's own check if it has one. An error in one layer does not stop the
// next, so the user sees them together.
grpc::Status ProviderServer::ValidateProviderConfig(
    grpc::ServerContext* rpc, const tfplugin6::ValidateProviderConfig::Request* req,
    tfplugin6::ValidateProviderConfig::Response* resp) {
  base::Context ctx = CallContext(rpc);
  diag::Diagnostics diags;
  const auto& cat = GetCatalogue();
  auto config = DecodeDynamicValue(req->config(), cat.provider_schema.GetType());
  if (!config) {
    DecodeError(diags, "provider configuration", config.error());
  } else {
    tfsdk::Config c(&cat.provider_schema, *config);
    WarnDeprecated(cat.provider_schema, *config, diags);
    RunValidators(ctx, cat.provider_schema, c, diags);
    // The check is optional and found by its interface. It runs on the long-lived provider object,
    // unlike those of resources and data sources, which get a new one.
    if (auto* v = dynamic_cast<provider::ProviderWithValidateConfig*>(provider_.get())) {
      provider::ValidateConfigResponse vr;
      v->ValidateConfig(ctx, {c}, vr);
      diags.Append(vr.diagnostics);
    }
  }
  DiagnosticsToProto(diags, resp->mutable_diagnostics());
  return Ok();
}

// Runs the checks that need just the schema first, then makes the resource for its own ones. The
// findings add up; only an unknown type, a failed decode or a failed Configure cuts the rest
// short.
grpc::Status ProviderServer::ValidateResourceConfig(
    grpc::ServerContext* rpc, const tfplugin6::ValidateResourceConfig::Request* req,
    tfplugin6::ValidateResourceConfig::Response* resp) {
  base::Context ctx = CallContext(rpc);
  diag::Diagnostics diags;
  if (const auto* rt = FindResource(req->type_name(), diags)) {
    auto config = DecodeDynamicValue(req->config(), rt->schema.GetType());
    if (!config) {
      DecodeError(diags, "resource configuration", config.error());
    } else {
      tfsdk::Config c(&rt->schema, *config);
      // The client states whether it can handle write-only attributes. If it does not, a single
      // error without a path covers the whole resource, however many such attributes are set.
      if (!req->client_capabilities().write_only_attributes_allowed() &&
          HasConfiguredWriteOnly(rt->schema, *config)) {
        diags.AddError("WriteOnly Attribute Not Allowed",
                       "The resource contains a non-null value for a write-only attribute. "
                       "Write-only attributes are only supported in Terraform 1.11 and later.");
      }
      RefuseConfiguredReadOnly(rt->schema, *config, diags);
      WarnDeprecated(rt->schema, *config, diags);
      RunValidators(ctx, rt->schema, c, diags);
      if (auto r = NewResource(ctx, *rt, diags)) {
        // The two interfaces are independent: a resource may have either, both or neither, and the
        // separate validators run before its own ValidateConfig.
        if (auto* cv = dynamic_cast<resource::ResourceWithConfigValidators*>(r.get())) {
          for (const auto& v : cv->ConfigValidators(ctx)) {
            resource::ValidateConfigResponse vr;
            v->ValidateResource(ctx, {c}, vr);
            diags.Append(vr.diagnostics);
          }
        }
        if (auto* v = dynamic_cast<resource::ResourceWithValidateConfig*>(r.get())) {
          resource::ValidateConfigResponse vr;
          v->ValidateConfig(ctx, {c}, vr);
          diags.Append(vr.diagnostics);
        }
      }
    }
  }
  DiagnosticsToProto(diags, resp->mutable_diagnostics());
  return Ok();
}

// Follows ValidateResourceConfig with fewer steps: there is no write-only or read-only check, and
// no list of separate validators.
grpc::Status ProviderServer::ValidateDataResourceConfig(
    grpc::ServerContext* rpc, const tfplugin6::ValidateDataResourceConfig::Request* req,
    tfplugin6::ValidateDataResourceConfig::Response* resp) {
  base::Context ctx = CallContext(rpc);
  diag::Diagnostics diags;
  if (const auto* dt = FindDataSource(req->type_name(), diags)) {
    auto config = DecodeDynamicValue(req->config(), dt->schema.GetType());
    if (!config) {
      DecodeError(diags, "data source configuration", config.error());
    } else {
      tfsdk::Config c(&dt->schema, *config);
      WarnDeprecated(dt->schema, *config, diags);
      RunValidators(ctx, dt->schema, c, diags);
      if (auto d = NewDataSource(ctx, *dt, diags)) {
        if (auto* v = dynamic_cast<datasource::DataSourceWithValidateConfig*>(d.get())) {
          datasource::ValidateConfigResponse vr;
          v->ValidateConfig(ctx, {c}, vr);
          diags.Append(vr.diagnostics);
        }
      }
    }
  }
  DiagnosticsToProto(diags, resp->mutable_diagnostics());
  return Ok();
}

// Brings a stored state to the present schema. At the same version the JSON is merely decoded
// again; at another one the resource's upgrader converts it. A request that holds neither form of
// state gets no upgraded state and no error of its own.
grpc::Status ProviderServer::UpgradeResourceState(
    grpc::ServerContext* rpc, const tfplugin6::UpgradeResourceState::Request* req,
    tfplugin6::UpgradeResourceState::Response* resp) {
  base::Context ctx = CallContext(rpc);
  diag::Diagnostics diags;
  const auto* rt = FindResource(req->type_name(), diags);
  const auto& raw = req->raw_state();
  // The flatmap form is refused outright. It is tested first, so a request that carries it does
  // not reach the JSON branch.
  if (rt != nullptr && !raw.flatmap().empty()) {
    diags.AddError("Unable to Upgrade Resource State",
                   "This resource was stored in a state format older than this provider can "
                   "read. Upgrade it with an older release of the provider first.");
  } else if (rt != nullptr && !raw.json().empty()) {
    const auto type = rt->schema.GetType();
    if (req->version() == rt->schema.version) {
      tftypes::JSONDecodeOptions opts;
      // A schema can gain or lose attributes without a new version number, so the decode is
      // lenient: a stored attribute the schema no longer has is dropped, and one the state lacks
      // becomes null.
      opts.ignore_unknown_attributes = true;
      opts.missing_as_null = true;
      auto v = tftypes::DecodeJSON(raw.json(), type, opts);
      if (!v) {
        DecodeError(diags, "stored resource state", v.error());
      } else {
        EncodeDynamicValue(NullWriteOnly(rt->schema, *v), type, resp->mutable_upgraded_state());
      }
    } else if (auto r = NewResource(ctx, *rt, diags)) {
      auto* up = dynamic_cast<resource::ResourceWithUpgradeState*>(r.get());
      std::map<std::int64_t, resource::ResourceWithUpgradeState::Upgrader> upgraders;
      if (up != nullptr) upgraders = up->UpgradeState(ctx);
      // Upgraders are keyed by the version they start from, and exactly one runs: a state stored
      // at version 1 under a schema at version 3 needs an entry for 1 that gives version 3
      // directly. A state newer than the schema takes the same path.
      auto it = upgraders.find(req->version());
      if (it == upgraders.end()) {
        diags.AddError("Unable to Upgrade Resource State",
                       fmt::format("This resource was stored with schema version {}, which this "
                                   "provider cannot upgrade to version {}.",
                                   req->version(), rt->schema.version));
      } else {
        // The upgrader gets the raw JSON because the old shape need not fit the present type. Its
        // response starts as a null state of the new type, which it has to fill.
        resource::UpgradeStateRequest ureq{raw.json()};
        resource::UpgradeStateResponse uresp{tfsdk::State(&rt->schema, Value::Null(type)), {}};
        it->second(ctx, ureq, uresp);
        diags.Append(uresp.diagnostics);
        // Tests the upgrader's own diagnostics, so a warning does not hold back the state.
        if (!uresp.diagnostics.HasError()) {
          EncodeResult(NullWriteOnly(rt->schema, uresp.state.Raw()), type, "upgraded state",
                       resp->mutable_upgraded_state(), diags);
        }
      }
    }
  }
  DiagnosticsToProto(diags, resp->mutable_diagnostics());
  return Ok();
}

// Passes the configuration to the provider and stores the data it returns for later resources and
// data sources. After an error the data stored earlier stays in use.
grpc::Status ProviderServer::ConfigureProvider(grpc::ServerContext* rpc,
                                               const tfplugin6::ConfigureProvider::Request* req,
                                               tfplugin6::ConfigureProvider::Response* resp) {
  base::Context ctx = CallContext(rpc);
  diag::Diagnostics diags;
  const auto& cat = GetCatalogue();
  auto config = DecodeDynamicValue(req->config(), cat.provider_schema.GetType());
  if (!config) {
    DecodeError(diags, "provider configuration", config.error());
  } else {
    provider::ConfigureRequest creq{req->terraform_version(),
                                    tfsdk::Config(&cat.provider_schema, *config), logger_};
    provider::ConfigureResponse cresp;
    {
      // One provider object serves all calls, so this lock keeps two Configure runs from
      // overlapping. It is released before mu_ is taken, so CallContext and GetConfigured in other
      // calls do not wait for a slow Configure.
      std::lock_guard lock(provider_mu_);
      provider_->Configure(ctx, creq, cresp);
    }
    diags.Append(cresp.diagnostics);
    if (!cresp.diagnostics.HasError()) {
      // A later configuration replaces an earlier one whole.
      std::lock_guard lock(mu_);
      // Calls under way keep the copy they took through GetConfigured; the new data reaches
      // objects made from here on.
      configured_ = Configured{std::move(cresp.resource_data), std::move(cresp.data_source_data)};
    }
  }
  DiagnosticsToProto(diags, resp->mutable_diagnostics());
  return Ok();
}

// Refreshes one resource. The response is given the current state and private data before the
// provider's code runs, so the stored object comes back unchanged if the resource cannot be
// configured.
grpc::Status ProviderServer::ReadResource(grpc::ServerContext* rpc,
                                          const tfplugin6::ReadResource::Request* req,
                                          tfplugin6::ReadResource::Response* resp) {
  base::Context ctx = CallContext(rpc);
  diag::Diagnostics diags;
  // Set ahead of the early returns, which would otherwise answer with empty private data.
  resp->set_private_(req->private_());
  const auto* rt = FindResource(req->type_name(), diags);
  if (rt == nullptr) {
    DiagnosticsToProto(diags, resp->mutable_diagnostics());
    return Ok();
  }
  const auto type = rt->schema.GetType();
  auto current = DecodeDynamicValue(req->current_state(), type);
  if (!current) {
    DecodeError(diags, "resource state", current.error());
    DiagnosticsToProto(diags, resp->mutable_diagnostics());
    return Ok();
  }
  *resp->mutable_new_state() = req->current_state();
  // With no object there is nothing to read; the null state just copied is the answer.
  if (current->IsNull()) {
    DiagnosticsToProto(diags, resp->mutable_diagnostics());
    return Ok();
  }
  auto priv = tfsdk::PrivateState::FromBytes(req->private_(), diags);
  if (auto r = NewResource(ctx, *rt, diags)) {
    resource::ReadRequest rreq{tfsdk::State(&rt->schema, *current), &priv};
    // The response starts from the current state, so a Read that sets nothing leaves the object as
    // it is, and one that sets a null state reports it gone. Request and response share `priv`, so
    // changes to it land in the bytes written below.
    resource::ReadResponse rresp{tfsdk::State(&rt->schema, *current), &priv, {}};
    r->Read(ctx, rreq, rresp);
    diags.Append(rresp.diagnostics);
    // Runs even if Read reported errors, so what it managed to learn is passed on together with
    // them.
    EncodeResult(NullWriteOnly(rt->schema, rresp.state.Raw()), type, "resource state",
                 resp->mutable_new_state(), diags);
    resp->set_private_(priv.ToBytes());
  }
  DiagnosticsToProto(diags, resp->mutable_diagnostics());
  return Ok();
}

// Works out the planned state in a fixed order: defaults, write-only nulling, marking computed
// attributes unknown, attribute modifiers, then the resource's ModifyPlan. Each step takes the
// plan the one before it left, so moving one changes what the later ones see.
grpc::Status ProviderServer::PlanResourceChange(grpc::ServerContext* rpc,
                                                const tfplugin6::PlanResourceChange::Request* req,
                                                tfplugin6::PlanResourceChange::Response* resp) {
  base::Context ctx = CallContext(rpc);
  diag::Diagnostics diags;
  auto finish = [&] {
    DiagnosticsToProto(diags, resp->mutable_diagnostics());
    return Ok();
  };
  const auto* rt = FindResource(req->type_name(), diags);
  if (rt == nullptr) return finish();
  const auto& s = rt->schema;
  const auto type = s.GetType();
  auto change = DecodeChange(req->prior_state(), req->proposed_new_state(), req->config(), type,
                             "planned change", diags);
  if (!change) return finish();
  const Value* prior = &change->prior;
  const Value* proposed = &change->next;
  const Value* config = &change->config;
  // A fallback for the early returns below; a finished plan overwrites it at the end.
  resp->set_planned_private(req->prior_private());
  Value plan = *proposed;
  if (plan.IsNull()) {
    // A destroy: nothing to plan.
    EncodeDynamicValue(plan, type, resp->mutable_planned_state());
    return finish();
  }
  auto priv = tfsdk::PrivateState::FromBytes(req->prior_private(), diags);
  // Defaults come before the comparison with the prior state. Otherwise an attribute left to its
  // default would be null in the plan but set in the state, and would look like a change each
  // time.
  plan = ApplyDefaults(s, plan, *config);
  // States are sent back with write-only values nulled, so they must be nulled here too before the
  // comparison. That comparison decides about computed values: with a prior name "a" and id "7",
  // an unchanged name keeps the id "7", while a new name "b" turns an unconfigured computed id
  // without a default unknown.
  plan = NullWriteOnly(s, plan);
  // Compared as the attributes' values: a float64 default planned as a
  // double is the stored decimal text of the same float64.
  if (!schema::SameObject(s.attributes, plan, *prior)) plan = MarkComputedUnknown(s, plan, *config);

  std::vector<tftypes::AttributePath> requires_replace;
  tfsdk::Config c(&s, *config);
  tfsdk::State st(&s, *prior);
  plan = RunPlanModifiers(ctx, s, c, st, tfsdk::Plan(&s, plan), requires_replace, diags);
  // ModifyPlan sees only a plan that earlier steps accepted; errors from reading the private data
  // count here too.
  if (!diags.HasError()) {
    if (auto r = NewResource(ctx, *rt, diags)) {
      if (auto* m = dynamic_cast<resource::ResourceWithModifyPlan*>(r.get())) {
        resource::ModifyPlanRequest mreq{c, tfsdk::Plan(&s, plan), st, &priv};
        // Starts from the current plan, so a ModifyPlan that changes nothing gives the same plan
        // back.
        resource::ModifyPlanResponse mresp{tfsdk::Plan(&s, plan), {}, &priv, {}};
        m->ModifyPlan(ctx, mreq, mresp);
        diags.Append(mresp.diagnostics);
        plan = mresp.plan.Raw();
        // Added to the paths from the attribute modifiers. Both may name the same attribute, which
        // is why the list is deduplicated before it is sent.
        for (auto& p : mresp.requires_replace) requires_replace.push_back(std::move(p));
      }
    }
  }
  // A real destroy returned near the top, so a null plan at this point came from the provider's
  // code.
  if (plan.IsNull()) {
    diags.AddError("Unexpected Planned Resource State",
                   "The provider planned to destroy a resource that the configuration asks to "
                   "keep. This is a bug in the provider.");
    return finish();
  }
  SortAndDeduplicate(requires_replace);
  // A plan that cannot be encoded ends the call before replacement paths are added, and
  // planned_private keeps the prior bytes.
  if (!EncodeResult(plan, type, "planned state", resp->mutable_planned_state(), diags)) {
    return finish();
  }
  for (const auto& p : requires_replace) PathToProto(p, resp->add_requires_replace());
  // Carries what ModifyPlan stored in `priv`; the apply reads it back as planned_private.
  resp->set_planned_private(priv.ToBytes());
  return finish();
}

// Carries out a planned change. Which of the two states is null picks the operation: no prior
// means create, no planned state means delete, and two objects mean update. The returned state
// matters even on failure, since it is what Terraform will go on tracking.
grpc::Status ProviderServer::ApplyResourceChange(grpc::ServerContext* rpc,
                                                 const tfplugin6::ApplyResourceChange::Request* req,
                                                 tfplugin6::ApplyResourceChange::Response* resp) {
  base::Context ctx = CallContext(rpc);
  diag::Diagnostics diags;
  auto finish = [&] {
    DiagnosticsToProto(diags, resp->mutable_diagnostics());
    return Ok();
  };
  const auto* rt = FindResource(req->type_name(), diags);
  if (rt == nullptr) return finish();
  const auto& s = rt->schema;
  const auto type = s.GetType();
  auto change = DecodeChange(req->prior_state(), req->planned_state(), req->config(), type,
                             "applied change", diags);
  if (!change) {
    // Keep the object as it was.
    *resp->mutable_new_state() = req->prior_state();
    return finish();
  }
  const Value* prior = &change->prior;
  const Value* planned = &change->next;
  const Value* config = &change->config;
  auto priv = tfsdk::PrivateState::FromBytes(req->planned_private(), diags);
  auto r = NewResource(ctx, *rt, diags);
  // Nothing has been changed yet, so the prior state is still the truth and goes back as it came.
  if (!r) {
    *resp->mutable_new_state() = req->prior_state();
    return finish();
  }
  tfsdk::Config c(&s, *config);
  if (prior->IsNull()) {
    resource::CreateRequest creq{c, tfsdk::Plan(&s, *planned), &priv};
    // Starts as null because nothing exists yet: a Create that stores no state is then noticed
    // just below.
    resource::CreateResponse cresp{tfsdk::State(&s, Value::Null(type)), &priv, {}};
    r->Create(ctx, creq, cresp);
    diags.Append(cresp.diagnostics);
    if (!cresp.diagnostics.HasError() && cresp.state.IsNull()) {
      diags.AddError("Missing Resource State After Create",
                     "The provider returned no resource state after a create that reported no "
                     "errors. This is a bug in the provider.\n\nThe resource may have been "
                     "created, but Terraform is not tracking it. Applying the configuration "
                     "again may result in duplicate resource errors.");
    }
    // Encoded whether or not Create failed. If it stored a state before reporting an error, the
    // object it did create stays tracked.
    EncodeResult(NullWriteOnly(s, cresp.state.Raw()), type, "resource state",
                 resp->mutable_new_state(), diags);
  } else if (planned->IsNull()) {
    resource::DeleteRequest dreq{tfsdk::State(&s, *prior), &priv};
    // Starts from the prior state, so a Delete that fails without touching it leaves the object
    // tracked.
    resource::DeleteResponse dresp{tfsdk::State(&s, *prior), {}};
    r->Delete(ctx, dreq, dresp);
    diags.Append(dresp.diagnostics);
    // Success alone removes the object: the null state is written here, whatever the response's
    // state holds, and the call returns without private data.
    if (!dresp.diagnostics.HasError()) {
      EncodeDynamicValue(Value::Null(type), type, resp->mutable_new_state());
      return finish();
    }
    EncodeResult(dresp.state.Raw(), type, "resource state", resp->mutable_new_state(), diags);
  } else {
    resource::UpdateRequest ureq{c, tfsdk::Plan(&s, *planned), tfsdk::State(&s, *prior), &priv};
    // Starts from the prior state, so an Update that fails before setting anything reports the old
    // object and not an empty one.
    resource::UpdateResponse uresp{tfsdk::State(&s, *prior), &priv, {}};
    r->Update(ctx, ureq, uresp);
    diags.Append(uresp.diagnostics);
    if (!uresp.diagnostics.HasError() && uresp.state.IsNull()) {
      diags.AddError("Missing Resource State After Update",
                     "The provider returned no resource state after an update that reported no "
                     "errors. This is a bug in the provider.");
    }
    // EncodeResult gives false when the state cannot be sent. An update has an earlier object to
    // fall back on, which a create does not.
    if (!EncodeResult(NullWriteOnly(s, uresp.state.Raw()), type, "resource state",
                      resp->mutable_new_state(), diags)) {
      // Keep the object as it was rather than losing it.
      EncodeDynamicValue(*prior, type, resp->mutable_new_state());
    }
  }
  resp->set_private_(priv.ToBytes());
  return finish();
}

// Imports one object by its id. The entry is added to the response after the checks have passed,
// so a failed import lists no resource.
grpc::Status ProviderServer::ImportResourceState(grpc::ServerContext* rpc,
                                                 const tfplugin6::ImportResourceState::Request* req,
                                                 tfplugin6::ImportResourceState::Response* resp) {
  base::Context ctx = CallContext(rpc);
  diag::Diagnostics diags;
  auto finish = [&] {
    DiagnosticsToProto(diags, resp->mutable_diagnostics());
    return Ok();
  };
  const auto* rt = FindResource(req->type_name(), diags);
  if (rt == nullptr) return finish();
  auto r = NewResource(ctx, *rt, diags);
  if (!r) return finish();
  // Import is optional for a resource and is found by its interface, like the other extras.
  auto* importer = dynamic_cast<resource::ResourceWithImportState*>(r.get());
  if (importer == nullptr) {
    diags.AddError("Resource Import Not Implemented",
                   "This resource does not support import. Please contact the provider "
                   "developer for additional information.");
    return finish();
  }
  const auto type = rt->schema.GetType();
  tfsdk::PrivateState priv;
  // Starts as null, so an importer that sets nothing is caught by the test below instead of
  // importing an empty object.
  resource::ImportStateResponse iresp{tfsdk::State(&rt->schema, Value::Null(type)), &priv, {}};
  importer->ImportState(ctx, {req->id()}, iresp);
  diags.Append(iresp.diagnostics);
  if (diags.HasError()) return finish();
  if (iresp.state.IsNull()) {
    diags.AddError("Missing Resource Import State",
                   "The provider's import returned no state. This is a bug in the provider.");
    return finish();
  }
  auto* imported = resp->add_imported_resources();
  imported->set_type_name(req->type_name());
  EncodeResult(NullWriteOnly(rt->schema, iresp.state.Raw()), type, "imported state",
               imported->mutable_state(), diags);
  imported->set_private_(priv.ToBytes());
  return finish();
}

// Reads a data source from its configuration alone: there is no prior state and no private data to
// carry along.
grpc::Status ProviderServer::ReadDataSource(grpc::ServerContext* rpc,
                                            const tfplugin6::ReadDataSource::Request* req,
                                            tfplugin6::ReadDataSource::Response* resp) {
  base::Context ctx = CallContext(rpc);
  diag::Diagnostics diags;
  if (const auto* dt = FindDataSource(req->type_name(), diags)) {
    const auto type = dt->schema.GetType();
    auto config = DecodeDynamicValue(req->config(), type);
    if (!config) {
      DecodeError(diags, "data source configuration", config.error());
    } else if (auto d = NewDataSource(ctx, *dt, diags)) {
      datasource::ReadRequest dreq{tfsdk::Config(&dt->schema, *config)};
      // The state starts as a copy of the configuration, so Read has to add just the values it
      // looks up, and the configured ones come back as they were.
      datasource::ReadResponse dresp{tfsdk::State(&dt->schema, *config), {}};
      d->Read(ctx, dreq, dresp);
      diags.Append(dresp.diagnostics);
      // Also runs after a Read that reported errors; the state is then sent along with them.
      EncodeResult(dresp.state.Raw(), type, "data source state", resp->mutable_state(), diags);
    }
  }
  DiagnosticsToProto(diags, resp->mutable_diagnostics());
  return Ok();
}

// Asks running calls to stop and returns without waiting for them. How soon they end depends on
// the provider's code watching its context.
grpc::Status ProviderServer::StopProvider(grpc::ServerContext*,
                                          const tfplugin6::StopProvider::Request*,
                                          tfplugin6::StopProvider::Response*) {
  CancelAll();
  return Ok();
}

}  // namespace tf::server
