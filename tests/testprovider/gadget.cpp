/*
 * Implements the gadget resource of a test provider on top of a store that plays the platform.
 * Create and Update turn the plan into a JSON object with PlatformObject, write it with Put, and
 * set the state from that same object with ModelOf; Read takes the stored object through ModelOf
 * as well. Values the plan leaves unknown are thus decided in one place. Configure must have
 * supplied the store before these run. The password takes a path of its own: from the
 * configuration into a hash, and not into the state.
 */
#include "tests/testprovider/gadget.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/crypto.h"
#include "base/uuid.h"
#include "framework/defaults/static.h"
#include "framework/planmodifier/standard.h"
#include "framework/types/primitive.h"
#include "framework/validator/number_validators.h"
#include "tests/testprovider/store.h"

namespace testprovider {
namespace {

namespace planmodifier = tf::planmodifier;
namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;
using nlohmann::json;
using tf::tftypes::AttributePath;
using tf::tftypes::Number;

struct DiskModel {
  types::Int64Value Size;
  types::StringValue Serial;
  static constexpr auto kFields =
      std::tuple{types::Field{"size", &DiskModel::Size}, types::Field{"serial", &DiskModel::Serial}};
};

struct MountModel {
  types::StringValue Path;
  types::StringValue Mode;
  static constexpr auto kFields =
      std::tuple{types::Field{"path", &MountModel::Path}, types::Field{"mode", &MountModel::Mode}};
};

struct NetworkModel {
  types::StringValue Vpc;
  types::Int64Value Mtu;
  types::StringValue Address;
  static constexpr auto kFields =
      std::tuple{types::Field{"vpc", &NetworkModel::Vpc}, types::Field{"mtu", &NetworkModel::Mtu},
                 types::Field{"address", &NetworkModel::Address}};
};

// Null and unknown are states of the value types themselves, so plain members are enough for them.
// The nested parts use optional, where nullopt is an absent attribute and an empty vector is an
// empty list.
struct GadgetModel {
  types::StringValue Id;
  types::StringValue Name;
  types::StringValue Serial;
  types::StringValue Status;
  types::StringValue Label;
  types::StringValue Tier;
  types::StringValue Zone;
  types::NumberValue Ratio;
  types::Float64Value Weight;
  types::Int64Value Big;
  types::StringValue Secret;
  types::StringValue Password;
  types::StringValue PasswordHash;
  std::optional<std::vector<DiskModel>> Disks;
  std::optional<std::vector<MountModel>> Mounts;
  std::optional<NetworkModel> Network;
  static constexpr auto kFields = std::tuple{
      types::Field{"id", &GadgetModel::Id},
      types::Field{"name", &GadgetModel::Name},
      types::Field{"serial", &GadgetModel::Serial},
      types::Field{"status", &GadgetModel::Status},
      types::Field{"label", &GadgetModel::Label},
      types::Field{"tier", &GadgetModel::Tier},
      types::Field{"zone", &GadgetModel::Zone},
      types::Field{"ratio", &GadgetModel::Ratio},
      types::Field{"weight", &GadgetModel::Weight},
      types::Field{"big", &GadgetModel::Big},
      types::Field{"secret", &GadgetModel::Secret},
      types::Field{"password", &GadgetModel::Password},
      types::Field{"password_hash", &GadgetModel::PasswordHash},
      types::Field{"disks", &GadgetModel::Disks},
      types::Field{"mounts", &GadgetModel::Mounts},
      types::Field{"network", &GadgetModel::Network},
  };
};

AttributePath Attr(std::string name) { return AttributePath().WithAttributeName(std::move(name)); }

// A planned value the platform decides when the plan leaves it open.
types::StringValue Decided(const types::StringValue& planned, std::string chosen) {
  return planned.IsUnknown() ? types::StringValue::Known(std::move(chosen)) : planned;
}

// The object the platform keeps for a plan: every value the plan leaves
// unknown decided. `serial` is the object's (new on create).
json PlatformObject(const GadgetModel& plan, const std::string& id, const std::string& serial,
                    const types::StringValue& password) {
  // Builds the object from nothing on each call, so an attribute that is gone from the plan is
  // gone from the object. Optional values that are null become missing keys, which ModelOf turns
  // back into null.
  json obj;
  obj["id"] = id;
  obj["name"] = plan.Name.ValueString();
  obj["serial"] = serial;
  obj["status"] = Decided(plan.Status, "active").ValueString();
  obj["label"] = Decided(plan.Label, plan.Name.ValueString()).ValueString();
  obj["tier"] = plan.Tier.ValueString();
  if (!plan.Zone.IsNull()) obj["zone"] = plan.Zone.ValueString();
  // Numbers as the platform keeps them: the decimal exactly, the float as a
  // double, the integer as a 64-bit integer.
  if (!plan.Ratio.IsNull()) obj["ratio"] = plan.Ratio.ValueNumber().ToString();
  if (!plan.Weight.IsNull()) obj["weight"] = plan.Weight.ValueFloat64();
  if (!plan.Big.IsNull()) obj["big"] = plan.Big.ValueInt64();
  if (!plan.Secret.IsNull()) obj["secret"] = plan.Secret.ValueString();
  // Hashed anew from the password in the configuration, so an update without a password also drops
  // the stored hash.
  if (!password.IsNull()) obj["password_hash"] = base::Sha256Hex(password.ValueString());
  if (plan.Disks) {
    obj["disks"] = json::array();
    for (size_t i = 0; i < plan.Disks->size(); ++i) {
      // Serials follow the position: with the gadget's serial sn-1a2b3c4d the disks get
      // sn-1a2b3c4d-d0 and sn-1a2b3c4d-d1. Once the first is removed from the plan, the other
      // becomes sn-1a2b3c4d-d0.
      obj["disks"].push_back({{"size", (*plan.Disks)[i].Size.ValueInt64()},
                              {"serial", fmt::format("{}-d{}", serial, i)}});
    }
  }
  if (plan.Mounts) {
    std::vector<MountModel> mounts = *plan.Mounts;
    // Stored in descending path order, so /a, /b in the plan come back as /b, /a. The attribute is
    // a set, where order does not count; a list in its place would differ from its plan.
    std::sort(mounts.begin(), mounts.end(), [](const MountModel& a, const MountModel& b) {
      return a.Path.ValueString() > b.Path.ValueString();
    });
    obj["mounts"] = json::array();
    for (const auto& m : mounts) {
      obj["mounts"].push_back({{"path", m.Path.ValueString()}, {"mode", Decided(m.Mode, "rw").ValueString()}});
    }
  }
  if (plan.Network) {
    obj["network"] = {{"vpc", plan.Network->Vpc.ValueString()},
                      {"mtu", plan.Network->Mtu.ValueInt64()},
                      {"address", fmt::format("10.0.0.{}", 1 + std::stoi(id.substr(0, 2), nullptr, 16))}};
  }
  return obj;
}

types::StringValue OptionalString(const json& obj, const char* key) {
  return obj.contains(key) ? types::StringValue::Known(obj[key].get<std::string>()) : types::StringValue();
}

// The model of a platform object. `known` is what the caller already holds
// (the plan after a change, the state on a read): a float the platform
// echoes as the same double keeps that exact number.
GadgetModel ModelOf(const json& obj, const GadgetModel& known) {
  // The keys read without a contains() check must be there, since operator[] on a const object
  // neither adds nor checks them. PlatformObject writes all of these: id, name, serial, status,
  // label and tier.
  GadgetModel m;
  m.Id = types::StringValue::Known(obj["id"].get<std::string>());
  m.Name = types::StringValue::Known(obj["name"].get<std::string>());
  m.Serial = types::StringValue::Known(obj["serial"].get<std::string>());
  m.Status = types::StringValue::Known(obj["status"].get<std::string>());
  m.Label = types::StringValue::Known(obj["label"].get<std::string>());
  m.Tier = types::StringValue::Known(obj["tier"].get<std::string>());
  m.Zone = OptionalString(obj, "zone");
  if (obj.contains("ratio")) {
    if (auto n = Number::Parse(obj["ratio"].get<std::string>())) m.Ratio = types::NumberValue::Known(*n);
  }
  if (obj.contains("weight")) {
    auto echoed = Number::FromDouble(obj["weight"].get<double>());
    // A null or unknown weight has no number to compare. Otherwise a planned decimal with more
    // digits than a double can hold is kept as planned when both are the same double; taking the
    // echoed number could make the state differ from the plan.
    bool same = !known.Weight.IsNull() && !known.Weight.IsUnknown() &&
                known.Weight.ValueNumber().EqualAsFloat64(echoed);
    m.Weight = same ? known.Weight : types::Float64Value::KnownNumber(echoed);
  }
  if (obj.contains("big")) m.Big = types::Int64Value::Known(obj["big"].get<std::int64_t>());
  m.Secret = OptionalString(obj, "secret");
  m.PasswordHash = OptionalString(obj, "password_hash");
  if (obj.contains("disks")) {
    // Made before the loop so that an empty array gives an empty list and not an absent one.
    m.Disks.emplace();
    for (const auto& d : obj["disks"]) {
      m.Disks->push_back({types::Int64Value::Known(d["size"].get<std::int64_t>()),
                          types::StringValue::Known(d["serial"].get<std::string>())});
    }
  }
  if (obj.contains("mounts")) {
    m.Mounts.emplace();
    for (const auto& p : obj["mounts"]) {
      m.Mounts->push_back({types::StringValue::Known(p["path"].get<std::string>()),
                           types::StringValue::Known(p["mode"].get<std::string>())});
    }
  }
  if (obj.contains("network")) {
    const auto& n = obj["network"];
    m.Network = NetworkModel{types::StringValue::Known(n["vpc"].get<std::string>()),
                             types::Int64Value::Known(n["mtu"].get<std::int64_t>()),
                             types::StringValue::Known(n["address"].get<std::string>())};
  }
  return m;
}

// Holds no gadget data itself: apart from the store handle, what a call needs is passed in or read
// from the store. Methods that use store_ go through Ready first.
class GadgetResource : public resource::Resource, public resource::ResourceWithImportState {
 public:
  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_gadget";
  }

  void Schema(const base::Context&, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    using tf::defaults::StaticInt64;
    using tf::defaults::StaticString;
    // id and label carry their state value into the plan, while serial and password_hash can be
    // unknown again on an update, which is why Update takes the serial from the state. The
    // defaults for tier and mtu stand in when the configuration leaves them out, so PlatformObject
    // reads them without Decided. A changed zone replaces the gadget instead of updating it.
    resp.schema.attributes = {
        {"id", schema::StringAttribute({.computed = true, .plan_modifiers = {planmodifier::UseStateForUnknown()}})},
        {"name", schema::StringAttribute({.required = true})},
        {"serial", schema::StringAttribute({.computed = true})},
        {"status", schema::StringAttribute({.optional = true, .computed = true})},
        {"label", schema::StringAttribute(
                      {.optional = true, .computed = true, .plan_modifiers = {planmodifier::UseStateForUnknown()}})},
        {"tier", schema::StringAttribute(
                     {.optional = true, .computed = true, .default_value = StaticString("standard")})},
        {"zone", schema::StringAttribute({.optional = true, .plan_modifiers = {planmodifier::RequiresReplace()}})},
        {"ratio", schema::NumberAttribute({.optional = true})},
        {"weight", schema::Float64Attribute({.optional = true})},
        {"big", schema::Int64Attribute({.optional = true})},
        {"secret", schema::StringAttribute({.optional = true, .sensitive = true})},
        {"password", schema::StringAttribute({.optional = true, .sensitive = true, .write_only = true})},
        {"password_hash", schema::StringAttribute({.computed = true})},
        {"disks", schema::ListNestedAttribute(
                      {
                          {"size", schema::Int64Attribute(
                                       {.required = true, .validators = {tf::validator::Int64AtLeast(1)}})},
                          {"serial", schema::StringAttribute({.computed = true})},
                      },
                      {.optional = true})},
        {"mounts", schema::SetNestedAttribute(
                       {
                           {"path", schema::StringAttribute({.required = true})},
                           {"mode", schema::StringAttribute({.optional = true, .computed = true})},
                       },
                       {.optional = true})},
        {"network", schema::SingleNestedAttribute(
                        {
                            {"vpc", schema::StringAttribute({.required = true})},
                            {"mtu", schema::Int64Attribute(
                                        {.optional = true, .computed = true, .default_value = StaticInt64(1500)})},
                            {"address", schema::StringAttribute({.computed = true})},
                        },
                        {.optional = true})},
    };
  }

  void Configure(const base::Context&, const resource::ConfigureRequest& req,
                 resource::ConfigureResponse& resp) override {
    store_ = StoreFrom(req.provider_data, resp.diagnostics);
  }

  void Create(const base::Context&, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    GadgetModel plan;
    types::StringValue password;
    if (!Ready(resp.diagnostics) || !Load(req.plan, plan, resp.diagnostics)) return;
    // A write-only value is null in the plan, so the password has to be read from the
    // configuration.
    resp.diagnostics.Append(req.config.GetAttribute(Attr("password"), password));
    if (resp.diagnostics.HasError()) return;
    auto uuid = base::NewRandomUUID();
    if (!uuid) {
      resp.diagnostics.AddError("Create gadget", uuid.error().Text());
      return;
    }
    const std::string id = uuid->String();
    // An id that begins with 1a2b3c4d gives the serial sn-1a2b3c4d.
    json obj = PlatformObject(plan, id, "sn-" + id.substr(0, 8), password);
    if (!store_->Put(id, obj)) {
      resp.diagnostics.AddError("Create gadget", "could not write " + store_->PathOf(id).string());
      return;
    }
    // Has to come before the marker check: the error below then goes out together with a state
    // that names the gadget already in the store. Without it the gadget would be left behind with
    // nothing referring to it.
    resp.diagnostics.Append(resp.state.Set(ModelOf(obj, plan)));
    if (store_->TakeMarker("fail-next-create")) {
      resp.diagnostics.AddError("Create gadget", "gadget " + id + " was created but never became ready");
    }
  }

  void Read(const base::Context&, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    GadgetModel state;
    if (!Ready(resp.diagnostics) || !Load(req.state, state, resp.diagnostics)) return;
    auto obj = store_->Get(state.Id.ValueString());
    if (!obj) {
      // A missing gadget is not an error on a read: dropping it from the state lets the next plan
      // create it again.
      resp.state.RemoveResource();
      return;
    }
    // Passing the old state keeps its exact weight while the stored double is the same, so a read
    // alone shows no change there.
    resp.diagnostics.Append(resp.state.Set(ModelOf(*obj, state)));
  }

  void Update(const base::Context&, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    GadgetModel plan;
    GadgetModel state;
    types::StringValue password;
    if (!Ready(resp.diagnostics) || !Load(req.plan, plan, resp.diagnostics) ||
        !Load(req.state, state, resp.diagnostics)) {
      return;
    }
    resp.diagnostics.Append(req.config.GetAttribute(Attr("password"), password));
    if (resp.diagnostics.HasError()) return;
    const std::string id = state.Id.ValueString();
    // Put also writes ids that are new to the store, as Create relies on, so without this check an
    // update would bring a deleted gadget back.
    if (!store_->Get(id)) {
      resp.diagnostics.AddError("Update gadget", "gadget " + id + " no longer exists");
      return;
    }
    // id and serial come from the state: they stay with the object through its updates, and the
    // planned serial may be unknown.
    json obj = PlatformObject(plan, id, state.Serial.ValueString(), password);
    if (!store_->Put(id, obj)) {
      resp.diagnostics.AddError("Update gadget", "could not write " + store_->PathOf(id).string());
      return;
    }
    resp.diagnostics.Append(resp.state.Set(ModelOf(obj, plan)));
  }

  void Delete(const base::Context&, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    types::StringValue id;
    if (!Ready(resp.diagnostics)) return;
    resp.diagnostics.Append(req.state.GetAttribute(Attr("id"), id));
    if (!resp.diagnostics.HasError()) store_->Delete(id.ValueString());
  }

  void ImportState(const base::Context& ctx, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    // Takes a bare id or zone/id: eu/1a2b3c4d is zone eu and id 1a2b3c4d, split at the first
    // slash. A bare id is passed on without a look in the store, so that branch does not need
    // Ready.
    auto slash = req.id.find('/');
    if (slash == std::string::npos) {
      resource::ImportStatePassthroughID(ctx, Attr("id"), req, resp);
      return;
    }
    if (!Ready(resp.diagnostics)) return;
    const std::string zone = req.id.substr(0, slash);
    const std::string id = req.id.substr(slash + 1);
    auto obj = store_->Get(id);
    // A gadget stored without a zone counts as having an empty one, so it does not match a named
    // zone.
    if (!obj || obj->value("zone", "") != zone) {
      resp.diagnostics.AddError("Import gadget", "no gadget " + id + " in zone " + zone);
      return;
    }
    // Only id and zone are set here; the read that follows an import fills in the rest from the
    // store.
    resp.diagnostics.Append(resp.state.SetAttribute(Attr("id"), types::StringValue::Known(id)));
    resp.diagnostics.Append(resp.state.SetAttribute(Attr("zone"), types::StringValue::Known(zone)));
  }

 private:
  bool Ready(tf::diag::Diagnostics& diags) const {
    if (store_) return true;
    diags.AddError("Unconfigured provider", "the provider has no store_dir");
    return false;
  }
  // Tests the shared diagnostics, so an error already in diags also makes this false, even when
  // data itself was read well.
  static bool Load(const tf::tfsdk::Data& data, GadgetModel& out, tf::diag::Diagnostics& diags) {
    diags.Append(data.Get(out));
    return !diags.HasError();
  }

  std::optional<Store> store_;
};

}  // namespace

// The class is local to this unit, so callers hold it through the base interface alone.
std::unique_ptr<resource::Resource> NewGadgetResource() { return std::make_unique<GadgetResource>(); }

}  // namespace testprovider
