/*
 * Serves a provider whose Configure turns store_dir into one shared Store and hands it to the
 * resources and data sources, which pick it up in their own Configure. For a thing, Create and
 * Update turn the plan into JSON, write that to the store and build the new state from the same
 * JSON laid over the plan; Read lays the stored JSON over the prior state. The lookup reads the
 * same files by id. Calls that touch objects first check that a store was handed out and report an
 * error otherwise.
 */
#include "tests/testprovider/testprovider.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "base/crypto.h"
#include "base/timefmt.h"
#include "base/uuid.h"
#include "framework/planmodifier/standard.h"
#include "tests/testprovider/gadget.h"
#include "tests/testprovider/store.h"

namespace testprovider {
namespace {

namespace fs = std::filesystem;
using tf::tftypes::AttributePath;
using tf::tftypes::Number;
using tf::tftypes::Type;
using tf::tftypes::Value;
namespace schema = tf::schema;
namespace planmodifier = tf::planmodifier;

// Null and unknown both become the empty string, so a caller can't tell them from a configured "".
std::string Str(const Value& v) { return v.IsKnown() && !v.IsNull() ? v.AsString() : ""; }

// Lays a stored object over base, which is the plan or the prior state. Inputs the store doesn't
// hold, such as create_delay_ms, note and parts, keep their value from base. The fields id, name,
// size and created are overwritten, zone and labels only when the object has them.
Value ThingValue(const schema::Schema& s, const nlohmann::json& obj, const Value& base) {
  std::map<std::string, Value> attrs = base.IsNull() ? std::map<std::string, Value>{}
                                                     : base.Attributes();
  attrs["id"] = Value::String(obj["id"].get<std::string>());
  attrs["name"] = Value::String(obj["name"].get<std::string>());
  attrs["size"] = Value::Number(Number::FromInt64(obj["size"].get<std::int64_t>()));
  attrs["created"] = Value::String(obj["created"].get<std::string>());
  if (obj.contains("zone")) {
    attrs["zone"] = Value::String(obj["zone"].get<std::string>());
  }
  if (obj.contains("labels")) {
    std::map<std::string, Value> labels;
    for (auto& [k, v] : obj["labels"].items()) labels[k] = Value::String(v.get<std::string>());
    attrs["labels"] = Value::Map(Type::String(), std::move(labels));
  }
  return Value::Object(s.GetType(), std::move(attrs));
}

// The caller supplies id and created, because Create makes them while Update carries them over
// from the state.
nlohmann::json ThingJSON(const Value& plan, const std::string& id, const std::string& created) {
  nlohmann::json obj;
  obj["id"] = id;
  obj["name"] = Str(plan.Attribute("name"));
  Value size = plan.Attribute("size");
  // A size that is null or unknown becomes the byte length of name: name "abcd" without a size
  // stores 4, with size 10 it stores 10.
  obj["size"] = size.IsKnown() && !size.IsNull() ? *size.AsNumber().ToInt64()
                                                 : static_cast<std::int64_t>(obj["name"].get<std::string>().size());
  obj["created"] = created;
  if (Value zone = plan.Attribute("zone"); !zone.IsNull()) obj["zone"] = zone.AsString();
  if (Value labels = plan.Attribute("labels"); !labels.IsNull()) {
    // Created before the loop so that an empty labels map is stored as {} and comes back as an
    // empty map. Null labels leave the key out altogether.
    obj["labels"] = nlohmann::json::object();
    for (const auto& [k, v] : labels.MapElements()) obj["labels"][k] = v.AsString();
  }
  return obj;
}

class ThingResource : public tf::resource::Resource, public tf::resource::ResourceWithImportState {
 public:
  void Metadata(const base::Context&, const tf::resource::MetadataRequest& req,
                tf::resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_thing";
  }
  void Schema(const base::Context&, const tf::resource::SchemaRequest&,
              tf::resource::SchemaResponse& resp) override {
    // UseStateForUnknown keeps id and created from turning unknown in the plan of an update. An
    // unset size has no such modifier, so it can reach ThingJSON as unknown and is then worked out
    // again from the name.
    resp.schema.attributes = {
        {"id", schema::StringAttribute({.computed = true,
                                        .description = "Identifier.",
                                        .plan_modifiers = {planmodifier::UseStateForUnknown()}})},
        {"name", schema::StringAttribute({.required = true, .description = "Name."})},
        {"size", schema::Int64Attribute({.optional = true, .computed = true})},
        {"labels", schema::MapAttribute(Type::String(), {.optional = true})},
        {"zone", schema::StringAttribute(
                     {.optional = true, .plan_modifiers = {planmodifier::RequiresReplace()}})},
        {"created", schema::StringAttribute(
                        {.computed = true, .plan_modifiers = {planmodifier::UseStateForUnknown()}})},
        {"create_delay_ms", schema::Int64Attribute({.optional = true})},
        // Retired inputs, kept as configured; they draw the deprecation warning.
        {"note", schema::StringAttribute(
                     {.optional = true, .deprecation_message = "Use labels: note is ignored and will be removed."})},
        {"parts", schema::ListNestedAttribute(
                      {{"name", schema::StringAttribute({.required = true})},
                       {"weight", schema::Int64Attribute(
                                      {.optional = true, .deprecation_message = "Parts have no weight any more."})}},
                      {.optional = true})},
    };
  }
  void Configure(const base::Context&, const tf::resource::ConfigureRequest& req,
                 tf::resource::ConfigureResponse& resp) override {
    // Before the provider is configured this leaves store_ empty without an error; the complaint
    // waits until a call needs the store and asks Ready.
    store_ = StoreFrom(req.provider_data, resp.diagnostics);
  }
  void Create(const base::Context& ctx, const tf::resource::CreateRequest& req,
              tf::resource::CreateResponse& resp) override {
    if (!Ready(resp.diagnostics)) return;
    const Value& plan = req.plan.Raw();
    if (Value delay = plan.Attribute("create_delay_ms"); !delay.IsNull() && delay.IsKnown()) {
      // Tells a watching test that the call is under way.
      std::ofstream(store_->dir / "create-started").put('1');
      // Waiting on ctx lets a cancelled call end here, before an id is made or an object is
      // written, so it leaves no object behind.
      auto slept = ctx.SleepFor(std::chrono::milliseconds(*delay.AsNumber().ToInt64()));
      if (!slept) {
        resp.diagnostics.AddError("Create thing", slept.error().Text());
        return;
      }
    }
    auto id = base::NewRandomUUID();
    if (!id) {
      resp.diagnostics.AddError("Create thing", id.error().Text());
      return;
    }
    auto now = std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
    // The creation time is taken once, here. Update copies it from the state and doesn't look at
    // the clock.
    auto obj = ThingJSON(plan, id->String(), base::FormatRFC3339(now));
    store_->Put(obj["id"], obj);
    // Built from the object just stored, so the computed values are those a later Read finds; the
    // plan adds the inputs that aren't stored.
    resp.state.SetRaw(ThingValue(req.plan.Schema(), obj, plan));
  }
  void Read(const base::Context&, const tf::resource::ReadRequest& req,
            tf::resource::ReadResponse& resp) override {
    if (!Ready(resp.diagnostics)) return;
    auto obj = store_->Get(Str(req.state.Raw().Attribute("id")));
    // An object that is gone or doesn't parse drops the resource from the state, and the next plan
    // then offers to create it again.
    if (!obj) {
      resp.state.RemoveResource();
      return;
    }
    resp.state.SetRaw(ThingValue(req.state.Schema(), *obj, req.state.Raw()));
  }
  void Update(const base::Context&, const tf::resource::UpdateRequest& req,
              tf::resource::UpdateResponse& resp) override {
    if (!Ready(resp.diagnostics)) return;
    // Both id and created come from the prior state, since an update changes neither. A changed
    // zone doesn't arrive here, as RequiresReplace turns it into a delete and a create.
    std::string id = Str(req.state.Raw().Attribute("id"));
    auto obj = ThingJSON(req.plan.Raw(), id, Str(req.state.Raw().Attribute("created")));
    store_->Put(id, obj);
    resp.state.SetRaw(ThingValue(req.plan.Schema(), obj, req.plan.Raw()));
  }
  void Delete(const base::Context&, const tf::resource::DeleteRequest& req,
              tf::resource::DeleteResponse& resp) override {
    if (!Ready(resp.diagnostics)) return;
    // An object that is already gone is no error, so a test may remove the file first and the
    // destroy still succeeds.
    store_->Delete(Str(req.state.Raw().Attribute("id")));
  }
  void ImportState(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                   tf::resource::ImportStateResponse& resp) override {
    // Only the id goes into the state. The Read that follows an import finds the object by it and
    // fills in the rest.
    tf::resource::ImportStatePassthroughID(ctx, AttributePath().WithAttributeName("id"), req, resp);
  }

 private:
  // Adds the error itself, so a caller just returns on false. After true, store_ holds a value and
  // may be dereferenced.
  bool Ready(tf::diag::Diagnostics& diags) {
    if (store_) return true;
    diags.AddError("Unconfigured provider", "the provider has no store_dir");
    return false;
  }
  std::optional<Store> store_;
};

class LookupDataSource : public tf::datasource::DataSource {
 public:
  void Metadata(const base::Context&, const tf::datasource::MetadataRequest& req,
                tf::datasource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_lookup";
  }
  void Schema(const base::Context&, const tf::datasource::SchemaRequest&,
              tf::datasource::SchemaResponse& resp) override {
    resp.schema.attributes = {
        {"id", schema::StringAttribute({.required = true})},
        {"name", schema::StringAttribute({.computed = true})},
        {"size", schema::Int64Attribute({.computed = true})},
        {"by_name", schema::StringAttribute(
                        {.optional = true, .deprecation_message = "Lookups go by id; by_name is ignored."})},
    };
  }
  void Configure(const base::Context&, const tf::datasource::ConfigureRequest& req,
                 tf::datasource::ConfigureResponse& resp) override {
    store_ = StoreFrom(req.provider_data, resp.diagnostics);
  }
  void Read(const base::Context&, const tf::datasource::ReadRequest& req,
            tf::datasource::ReadResponse& resp) override {
    if (!store_) {
      resp.diagnostics.AddError("Unconfigured provider", "the provider has no store_dir");
      return;
    }
    std::string id = Str(req.config.Raw().Attribute("id"));
    auto obj = store_->Get(id);
    // Unlike the resource's Read, which drops the resource, a missing object is an error here,
    // tied to the id attribute.
    if (!obj) {
      resp.diagnostics.AddAttributeError(AttributePath().WithAttributeName("id"), "Read lookup",
                                         "no thing with id " + id);
      return;
    }
    // SetAttribute hands back its own diagnostics; without Append a failed write would go
    // unreported.
    resp.diagnostics.Append(resp.state.SetAttribute(AttributePath().WithAttributeName("name"),
                                                    Value::String((*obj)["name"])));
    resp.diagnostics.Append(resp.state.SetAttribute(
        AttributePath().WithAttributeName("size"),
        Value::Number(Number::FromInt64((*obj)["size"].get<std::int64_t>()))));
  }

 private:
  std::optional<Store> store_;
};

class TestProvider : public tf::provider::Provider {
 public:
  void Metadata(const base::Context&, const tf::provider::MetadataRequest&,
                tf::provider::MetadataResponse& resp) override {
    resp.type_name = "vtest";
    resp.version = "0.0.1";
  }
  void Schema(const base::Context&, const tf::provider::SchemaRequest&,
              tf::provider::SchemaResponse& resp) override {
    resp.schema.attributes = {
        {"store_dir", schema::StringAttribute({.required = true})},
        {"compact", schema::BoolAttribute(
                        {.optional = true, .deprecation_message = "The store is always compact; compact is ignored."})},
    };
  }
  void Configure(const base::Context&, const tf::provider::ConfigureRequest& req,
                 tf::provider::ConfigureResponse& resp) override {
    Value dir = req.config.Raw().Attribute("store_dir");
    // An unknown value is refused just like null and "". On this return no store is handed out.
    if (!dir.IsKnown() || dir.IsNull() || dir.AsString().empty()) {
      resp.diagnostics.AddAttributeError(AttributePath().WithAttributeName("store_dir"),
                                         "Missing store_dir", "store_dir must be set");
      return;
    }
    std::error_code ec;
    // An existing directory is no error, which lets a new process find the objects of an earlier
    // one.
    fs::create_directories(dir.AsString(), ec);
    auto store = std::make_shared<Store>(Store{dir.AsString()});
    // StoreFrom's any_cast matches only std::shared_ptr<Store> exactly, so a change of this
    // pointer type has to be made there too.
    resp.resource_data = store;
    resp.data_source_data = store;
  }
  std::vector<tf::resource::Constructor> Resources(const base::Context&) override {
    return {[] { return std::make_unique<ThingResource>(); }, NewGadgetResource};
  }
  std::vector<tf::datasource::Constructor> DataSources(const base::Context&) override {
    return {[] { return std::make_unique<LookupDataSource>(); }};
  }
};

}  // namespace

std::unique_ptr<tf::provider::Provider> New() { return std::make_unique<TestProvider>(); }

}  // namespace testprovider
