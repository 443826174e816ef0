// Instances, with the root volumes and primary network interfaces they
// bring, and the volume and network-interface operations the instance's
// owner uses on those.
#include <algorithm>
#include <expected>
#include <string>
#include <utility>
#include <vector>

#include "base/crypto.h"
#include "base/text.h"
#include "tests/fakeapi/compute_context.h"

namespace fakeapi::compute {
namespace {

// The platform keeps an interface's security groups sorted, whatever order
// they were sent in.
std::vector<std::string> SortedComputeInstances(std::vector<std::string> groups) {
  // The list arrives by value, so sorting works on a copy and the caller's own list keeps its
  // order.
  std::sort(groups.begin(), groups.end());
  return groups;
}

// One mebibyte, 1048576 bytes, the smallest memory size a create without an instance type accepts.
constexpr long long kMiB = 1024LL * 1024;

// Has to give the same key CreateInstance stores under, which is the collection's path plus "/"
// and the id, or later requests would not find the instance.
std::string InstancePath(const Request& r) {
  return ProjectPath(r.vars.at("projectId"), "instances/") + r.vars.at("instanceId");
}

// The one place that spells a volume's store key. Create, Terminate and the volume handlers all go
// through it, so they agree on where a volume lives.
std::string VolumePath(const std::string& project, const std::string& id) {
  return ProjectPath(project, "volumes/") + id;
}

// The health roll-up as the platform works it out on a read.
Json WithHealth(Json instance) {
  // Something with no state has no health to work out, so it goes back as it came.
  if (!instance.is_object() || !instance.contains("state")) return instance;
  const std::string state = instance.value("state", "");
  // A missing agentEnabled counts as enabled, the same default EnableAgent and DisableAgent use.
  const bool agent = instance.value("agentEnabled", true);
  std::string health = "unknown";
  if (state == "error") {
    // Error wins over the agent setting: a failed instance with its agent off is "unhealthy", not
    // "agent_disabled".
    health = "unhealthy";
  } else if (state == "running") {
    // A running instance is "healthy" only with the agent on and no enrollment pending. With
    // enrollment pending it stays "unknown".
    health = !agent                                            ? "agent_disabled"
             : instance.value("agentEnrollmentPending", false) ? "unknown"
                                                               : "healthy";
  } else if (!agent) {
    // Covers the states other than running and error. With the agent on they keep "unknown", so a
    // stopped instance reads "unknown" or, with the agent off, "agent_disabled".
    health = "agent_disabled";
  }
  instance["health"] = health;
  return instance;
}

// The states an instance shows on its way from `current` to `desired`
// ("running" or "stopped"), and the patch that ends the way.
Walk PowerWalk(const std::string& current, const std::string& desired) {
  // From "creating" to "running" the steps are creating, starting, and the end patch sets running.
  // From "running" to "stopped" the only step is stopping. When both states are equal there are no
  // steps, just the end patch.
  Walk w;
  std::string s = current;
  const bool transitional = s == "creating" || s == "starting" || s == "stopping";
  // An instance already in motion shows its present state as the first step. A resting state such
  // as "stopped" is left out, so the walk opens with the state that follows it.
  if (transitional) w.steps.push_back({{"state", s}});
  // The longest way, creating to stopped, takes four turns (starting, running, stopping, stopped),
  // so the limit of six does not cut a walk short. It keeps the loop finite should a new state be
  // added that never leads to the desired one.
  for (int guard = 0; guard < 6 && s != desired; ++guard) {
    if (s == "creating" || s == "stopped") {
      s = "starting";
    } else if (s == "starting") {
      s = "running";
    } else if (s == "running") {
      s = "stopping";
    } else if (s == "stopping") {
      // An instance asked to run while it is stopping turns straight to "starting" and does not
      // show "stopped" in between.
      s = desired == "stopped" ? "stopped" : "starting";
    } else {
      s = desired;  // error, rebooting, ...: straight on
    }
    // The desired state is kept out of the steps because the end patch below sets it.
    if (s != desired) w.steps.push_back({{"state", s}});
  }
  // The null stateReason goes along with the final state so that a reason from earlier does not
  // stand beside it.
  w.end = {{"state", desired}, {"stateReason", nullptr}};
  // Health depends on state, so the walk carries the function that derives one from the other.
  w.settle = WithHealth;
  return w;
}

// --- Create.

struct Shape {
  // The size an instance gets, taken either from the request or from its instance type, never a
  // mix of the two.
  long long vcpus = 0;
  long long memory = 0;
  long long root_bytes = 0;  // the type's default root volume size; 0 when none
};

// Every check comes before the first write, so a refused create leaves no volume, interface or
// instance behind. After the checks the root volume and interface are stored, then the instance
// that refers to them, and last the walk that takes it out of "creating".
Reply CreateInstance(const Shared& ctx, const Request& r) {
  // This is the collection's path. It serves both to look for a taken name and, with the new id
  // added, as the instance's own key.
  const std::string path = NormalizePath(r.path);
  const std::string project = r.vars.at("projectId");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string name = f.Required("name");
  const std::string image_id = f.Required("imageId");
  const std::string type_name = f.String("instanceType").value_or("");
  auto vcpus = f.Int("vcpus");
  auto memory = f.Int("memoryBytes");
  auto subnets = f.Strings("subnetIds");
  auto groups = f.Strings("securityGroupIds");
  auto pool = f.String("floatingIPPool");
  const bool no_network = f.Bool("noNetwork").value_or(false);
  auto desired = f.String("desiredState");
  auto metadata = f.Object("metadataOptions");
  auto tags = f.Tags("tags");
  auto root_volume_id = f.String("rootVolumeId");
  auto root_size = f.Int("rootVolumeSizeBytes");
  auto user_data = f.String("userData");
  auto key_pair = f.String("keyPairName");
  auto zone = f.String("availabilityZone");
  struct Copied {
    const char* key;
    std::optional<std::string> value;
  };
  // Optional strings that need no check of their own. Keeping the optional beside its key lets the
  // loops below tell a string that was not sent from one that was.
  std::vector<Copied> strings;
  for (const char* key :
       {"displayName", "description", "iamInstanceProfileId", "placementGroupName",
        "rootStorageClass", "rootPoolId", "rootVolumeName"}) {
    strings.push_back({key, f.String(key)});
  }
  auto stop_protection = f.Bool("stopProtection");
  auto termination_protection = f.Bool("terminationProtection");
  auto autostart = f.Bool("autostart");
  auto agent = f.Bool("agentEnabled");
  // Without an instance type the request must give the size itself. With a type, whatever vcpus
  // and memoryBytes were sent are overwritten by the type's figures further down.
  if (type_name.empty() && (!vcpus || !memory)) {
    if (!vcpus) f.Fail("vcpus", "is required when instanceType is empty");
    if (!memory) f.Fail("memoryBytes", "is required when instanceType is empty");
  }
  // The range checks are limited to requests without a type for the same reason: with one, the
  // sent numbers are not used.
  if (type_name.empty() && vcpus && *vcpus < 1) f.Fail("vcpus", "must be at least 1");
  if (type_name.empty() && memory && *memory < kMiB)
    f.Fail("memoryBytes", "must be at least 1 MiB");
  if (desired && *desired != "running" && *desired != "stopped")
    f.Fail("desiredState", "must be \"running\" or \"stopped\"");
  // The fields above are all read before this one test, so a bad field does not stop the later
  // ones from being looked at.
  if (!f.ok()) return f.Problem(path);

  // Empty lists count as not sent, so noNetwork with "subnetIds": [] passes, while noNetwork with
  // one subnet is refused.
  if (no_network && ((subnets && !subnets->empty()) || (groups && !groups->empty()) || pool)) {
    return ProblemReply(400, "INVALID_INPUT",
                        "noNetwork cannot be combined with subnetIds, securityGroupIds or "
                        "floatingIPPool",
                        path);
  }
  // Sizes from the request, with no default root volume size, as there is no type to supply one.
  Shape shape{vcpus.value_or(0), memory.value_or(0), 0};
  if (!type_name.empty()) {
    auto type = ctx->store.Get(std::string(kInstanceTypes) + "/" + type_name);
    // A type that is missing and one that is not active both fail the same field, with different
    // messages.
    if (!type || type->value("state", "") != "active") {
      f.Fail("instanceType", type ? "names an instance type that is not active"
                                  : "names no instance type: " + base::Quote(type_name));
      return f.Problem(path);
    }
    shape = {type->value("vcpus", 0LL), type->value("memoryBytes", 0LL),
             type->value("defaultRootVolumeBytes", 0LL)};
  }
  std::optional<Json> image;
  // The project's own images come first, then the system project's. The first hit is kept, so a
  // project image hides a system image with the same id.
  for (const auto& p : {ProjectPath(project, "images/") + image_id,
                        ProjectPath(kSystemProject, "images/") + image_id}) {
    if (!image) image = ctx->store.Get(p);
  }
  if (!image) {
    f.Fail("imageId", "names no image the project can see: " + base::Quote(image_id));
    return f.Problem(path);
  }
  // Only "default" or the platform's own region is taken as a pool name.
  if (pool && *pool != "default" && *pool != kRegion) {
    return ProblemReply(422, "REGION_UNKNOWN",
                        "floatingIPPool names no region: " + base::Quote(*pool), path);
  }
  if (key_pair) {
    bool found = false;
    // Key pairs are stored under their ids while the request gives a name, so the project's list
    // is searched for it.
    for (const auto& kp : ctx->store.List(ProjectPath(project, "key-pairs"))) {
      found = found || kp.value("name", "") == *key_pair;
    }
    if (!found) {
      f.Fail("keyPairName", "names no key pair of the project: " + base::Quote(*key_pair));
      return f.Problem(path);
    }
  }
  // A terminated instance gives up its name. One still in "terminating" holds on to it, so a
  // create with that name is answered 409 until the state has moved on.
  for (const auto& other : ctx->store.FindBy(path, "name", name)) {
    if (other.value("state", "") != "terminated") {
      return ProblemReply(409, "ALREADY_EXISTS",
                          "an instance named " + base::Quote(name) + " exists in the project",
                          path);
    }
  }

  const std::string id = NewID("i-");
  const std::string now = Now();
  // An empty availabilityZone is treated like a missing one. The volume and the interface get the
  // same zone as the instance.
  const std::string az = zone && !zone->empty() ? *zone : kZone;
  // The state starts as "creating" whatever desiredState says; the walk begun at the end does the
  // moving. Fields the caller may leave out are filled in here, so a read shows them in any case.
  Json instance = {{"agentActivation", "install-command"},
                   {"agentEnabled", agent.value_or(true)},
                   {"autostart", autostart.value_or(false)},
                   {"availabilityZone", az},
                   {"createdAt", now},
                   {"createdBy", kCaller},
                   {"desiredState", desired.value_or("running")},
                   {"id", id},
                   {"imageId", image_id},
                   {"memoryBytes", shape.memory},
                   {"name", name},
                   {"projectId", project},
                   {"region", kRegion},
                   {"state", "creating"},
                   {"stopProtection", stop_protection.value_or(false)},
                   {"terminationProtection", termination_protection.value_or(false)},
                   {"updatedAt", now},
                   {"vcpus", shape.vcpus}};
  for (const auto& c : strings) {
    // The keys that start with "root" describe the volume and not the instance. rootVolumeName and
    // rootStorageClass are picked up again when the volume is built.
    if (c.value && std::string_view(c.key).starts_with("root")) continue;  // not reported back
    if (c.value) instance[c.key] = *c.value;
  }
  if (!type_name.empty()) instance["instanceType"] = type_name;
  if (key_pair) instance["keyPairName"] = *key_pair;
  if (tags) instance["tags"] = *tags;
  // The instance carries the SHA-256 of the user data as hex, not the data itself.
  if (user_data) instance["userDataHash"] = base::Sha256Hex(*user_data);
  Json options = {{"httpEndpoint", "enabled"},
                  {"httpPutResponseHopLimit", 1},
                  {"httpTokens", "required"},
                  {"instanceMetadataTags", "disabled"}};
  // Merging keeps the defaults the caller did not mention: sending only {"httpTokens": "optional"}
  // changes that one and leaves the other three. By the rules of a JSON merge patch, a null
  // removes its key.
  if (metadata) options.merge_patch(*metadata);
  instance["metadataOptions"] = options;

  // A volume the caller names is marked as not auto-provisioned, which makes Terminate leave it
  // alone.
  if (root_volume_id && !root_volume_id->empty()) {
    instance["rootVolumeId"] = *root_volume_id;
    instance["rootVolumeAutoProvisioned"] = false;
  } else {
    const std::string volume_id = NewID("vol-");
    // The size comes from the request, else the image, else the type's default, and zero or less
    // counts as not given. With no size sent, an image of 0 bytes and a type default of
    // 8589934592, the volume gets 8589934592.
    long long size = root_size.value_or(0);
    if (size <= 0) size = image->value("sizeBytes", 0LL);
    if (size <= 0) size = shape.root_bytes;
    // The volume is stored as attached from the start, with no walk of its own, though its
    // instance is still "creating".
    Json volume = {{"attachedTo", id},
                   {"availabilityZone", az},
                   {"createdAt", now},
                   {"createdBy", kCaller},
                   {"displayName", "root-" + id},
                   {"id", volume_id},
                   {"name", "root-" + id},
                   {"projectId", project},
                   {"region", kRegion},
                   {"sizeBytes", size},
                   {"sourceImageId", image_id},
                   {"state", "attached"},
                   {"storageClass", image->value("storageClass", "standard")},
                   {"updatedAt", now}};
    // The request's values go over the defaults just set. rootVolumeName changes only displayName;
    // name stays "root-" plus the instance id.
    for (const auto& c : strings) {
      if (c.value && std::string_view(c.key) == "rootVolumeName") volume["displayName"] = *c.value;
      if (c.value && std::string_view(c.key) == "rootStorageClass")
        volume["storageClass"] = *c.value;
    }
    ctx->store.Put(VolumePath(project, volume_id), volume);
    instance["rootVolumeId"] = volume_id;
    // Terminate reads this flag to decide whether the volume goes with the instance.
    instance["rootVolumeAutoProvisioned"] = true;
  }
  // With noNetwork the instance has no interface, address or floating IP fields at all, rather
  // than empty ones.
  if (!no_network) {
    const std::string nic_id = NewID("nic-");
    const std::string ip = "10.0.0." + std::to_string(ctx->next_host);
    // The counter goes back to 10 after 250, which keeps the last octet in range. Addresses
    // therefore come round again after a full lap.
    ctx->next_host = ctx->next_host >= 250 ? 10 : ctx->next_host + 1;
    // Only the first subnet sent is used, since the instance gets a single interface.
    const std::string subnet = subnets && !subnets->empty() ? subnets->front() : "subnet-default";
    const std::string vpc = "vpc-default";
    // If random bytes cannot be had, fixed ones stand in and the create still succeeds.
    auto mac_bytes = base::RandomBytes(3).value_or("\x01\x02\x03");
    std::string mac = "02:00:00";
    for (char c : base::HexEncode(mac_bytes)) {
      // A colon is due whenever the length leaves 2 on division by 3. "02:00:00" has length 8, so
      // a colon goes before the first digit; the next comes at length 11. The digits a1b2c3 give
      // 02:00:00:a1:b2:c3.
      if (mac.size() % 3 == 2) mac.push_back(':');
      mac.push_back(c);
    }
    // Like the volume, the interface is in use at once, attached as device 0. Missing security
    // groups become an empty list.
    Json nic = {{"attachment", {{"attachedAt", now}, {"deviceIndex", 0}, {"instanceId", id}}},
                {"availabilityZone", az},
                {"createdAt", now},
                {"createdBy", kCaller},
                {"displayName", "primary-" + id},
                {"id", nic_id},
                {"interfaceType", "interface"},
                {"macAddress", mac},
                {"name", "primary-" + id},
                {"primaryIP", ip},
                {"projectId", project},
                {"region", kRegion},
                {"securityGroupIds", SortedComputeInstances(groups.value_or(std::vector<std::string>{}))},
                {"sourceDestCheck", true},
                {"state", "in-use"},
                {"subnetId", subnet},
                {"updatedAt", now},
                {"vpcId", vpc}};
    ctx->store.Put(NicPath(project, nic_id), nic);
    instance["primaryNicId"] = nic_id;
    // The counterpart of rootVolumeAutoProvisioned: Terminate deletes the interface only when this
    // is set.
    instance["primaryNicAutoProvisioned"] = true;
    instance["privateIp"] = ip;
    instance["primaryPrivateIP"] = ip;
    // A summary copied from the interface. It leaves out security groups and names, the things
    // UpdateNic can change, so an update of the interface need not touch the instance.
    instance["networkInterfaces"] = Json::array({{{"deviceIndex", 0},
                                                  {"nicId", nic_id},
                                                  {"primary", true},
                                                  {"privateIp", ip},
                                                  {"subnetId", subnet},
                                                  {"vpcId", vpc}}});
    if (pool) {
      // The floating IP exists only as these fields on the instance; no record of its own is
      // stored for it here.
      instance["primaryFipId"] = NewID("fip-");
      instance["primaryFipAutoProvisioned"] = true;
      instance["primaryPublicIP"] = "203.0.113." + std::to_string(ctx->next_host);
    }
  }

  const std::string instance_path = path + "/" + id;
  // Health is worked out before the first write, so the record has one from the start: "unknown"
  // while creating, or "agent_disabled" if the agent is off.
  ctx->store.Put(instance_path, WithHealth(instance));
  Walk walk;
  // A queued outcome replaces the normal way up. Each create that gets this far takes one from the
  // front, while a create refused by the checks above uses none.
  if (!ctx->outcomes.empty()) {
    // Copied before the pop, because a reference to the front would dangle after it.
    const InstanceOutcome outcome = ctx->outcomes.front();
    ctx->outcomes.pop_front();
    walk.steps = {{{"state", "creating"}}};
    walk.endless = outcome.stuck;
    walk.end = {{"state", "error"}};
    walk.settle = WithHealth;
    // Without a reason the end patch holds only the state, not an empty stateReason.
    if (!outcome.state_reason.empty()) walk.end["stateReason"] = outcome.state_reason;
  } else {
    // With desiredState "stopped" the instance still comes up first: creating, starting, running,
    // stopping, then stopped.
    walk = PowerWalk("creating", instance["desiredState"].get<std::string>());
    walk.end["launchedAt"] = now;
  }
  ctx->Begin(instance_path, std::move(walk));
  // Read back from the store so that the reply shows the record as it is after Begin, not the
  // local copy made before it.
  Reply reply = Reply::JSON(202, *ctx->store.Get(instance_path));
  reply.headers.emplace_back("Location", instance_path);
  return reply;
}

// The instance at the request's path after a read, or the 404 to answer.
std::expected<Json, Reply> ReadInstance(const Shared& ctx, const Request& r) {
  // The handlers for an existing instance start here, so an unknown id is answered 404 before the
  // body is looked at.
  auto instance = ctx->Read(InstancePath(r));
  if (!instance) {
    return std::unexpected(NotFound(r.path, "instance " + base::Quote(r.vars.at("instanceId"))));
  }
  return std::move(*instance);
}

// Starts the walk to `desired` unless the instance is there or on its way.
void Converge(const Shared& ctx, const std::string& path, const Json& instance,
              const std::string& desired) {
  const std::string state = instance.value("state", "");
  // These states are not left by a power request. The caller has already stored the new
  // desiredState, but the state stays where it is.
  if (state == "terminating" || state == "terminated" || state == "error") return;
  // Matching the desired state is not enough while a walk is under way. An instance passing
  // through "running" on its way to "stopped" needs a new walk if it is now asked to run.
  if (state == desired && !ctx->walks.contains(path)) return;
  ctx->Begin(path, PowerWalk(state, desired));
}

// --- Update and actions.

Reply UpdateInstance(const Shared& ctx, const Request& r) {
  auto instance = ReadInstance(ctx, r);
  if (!instance) return instance.error();
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  // Holds only what was sent, so fields the request leaves out keep their values.
  Json patch = Json::object();
  for (const char* key : {"displayName", "description"}) {
    if (auto v = f.String(key)) patch[key] = *v;
  }
  for (const char* key : {"stopProtection", "terminationProtection", "autostart"}) {
    // The test is whether the flag was sent, not whether it is true, so a false gets into the
    // patch and can turn protection off.
    if (auto v = f.Bool(key)) patch[key] = *v;
  }
  auto tags = f.Tags("tags");
  auto desired = f.String("desiredState");
  if (desired && *desired != "running" && *desired != "stopped")
    f.Fail("desiredState", "must be \"running\" or \"stopped\"");
  if (!f.ok()) return f.Problem(path);
  if (desired) patch["desiredState"] = *desired;
  // The order matters: the patch first, then the tags, then the walk. The tags are written with
  // this whole snapshot of the instance, which would go over anything a walk had stored if it
  // began earlier.
  Json changed = ctx->Change(InstancePath(r), patch, WithHealth);
  if (tags) {
    changed["tags"] = *tags;  // the map is replaced, not merged
    ctx->store.Replace(InstancePath(r), changed);
  }
  if (desired) Converge(ctx, InstancePath(r), changed, *desired);
  // Fetched again because Converge may have begun a walk after the snapshot was taken.
  return Reply::JSON(200, *ctx->store.Get(InstancePath(r)));
}

Reply Terminate(const Shared& ctx, const Request& r) {
  auto instance = ReadInstance(ctx, r);
  if (!instance) return instance.error();
  const std::string path = InstancePath(r);
  // Checked before the state, so protection refuses the request whatever state the instance is in.
  if (instance->value("terminationProtection", false)) {
    return ProblemReply(409, "TERMINATION_PROTECTED",
                        "the instance has termination protection; turn it off first", r.path);
  }
  // A repeated request while the instance is terminating gets the same 202 and does not start the
  // walk over.
  if (instance->value("state", "") != "terminating") {
    Walk walk;
    walk.steps = {{{"state", "terminating"}, {"stateReason", nullptr}}};
    walk.settle = WithHealth;
    // What the create provisioned goes with the instance.
    const std::string project = r.vars.at("projectId");
    // Listed on the walk rather than deleted here, so the volume and interface are still there
    // when this request is answered.
    if (instance->value("rootVolumeAutoProvisioned", false))
      walk.also_delete.push_back(VolumePath(project, instance->value("rootVolumeId", "")));
    if (instance->value("primaryNicAutoProvisioned", false))
      walk.also_delete.push_back(NicPath(project, instance->value("primaryNicId", "")));
    ctx->Begin(path, std::move(walk));
  }
  return Reply::JSON(202, *ctx->store.Get(path));
}

// Stores the wish first, then lets Converge decide whether there is anything to do. Starting an
// instance that already runs is also answered 202.
Reply PowerAction(const Shared& ctx, const Request& r, const std::string& desired) {
  auto instance = ReadInstance(ctx, r);
  if (!instance) return instance.error();
  const std::string path = InstancePath(r);
  Json changed = ctx->Change(path, {{"desiredState", desired}}, WithHealth);
  Converge(ctx, path, changed, desired);
  return Reply::JSON(202, *ctx->store.Get(path));
}

Reply Reboot(const Shared& ctx, const Request& r) {
  auto instance = ReadInstance(ctx, r);
  if (!instance) return instance.error();
  const std::string path = InstancePath(r);
  // This also refuses a second reboot during the first, since the state is then "rebooting".
  if (instance->value("state", "") != "running") {
    return ProblemReply(409, "INSTANCE_NOT_RUNNING", "only a running instance reboots", r.path);
  }
  Walk walk;
  // desiredState is left alone: a reboot passes through one state and comes back to "running".
  walk.steps = {{{"state", "rebooting"}}};
  walk.end = {{"state", "running"}};
  walk.settle = WithHealth;
  ctx->Begin(path, std::move(walk));
  return Reply::JSON(202, *ctx->store.Get(path));
}

// Turning the agent on either hands out an install command or, with automatic activation, records
// the enrollment at once. If the agent is already on and force is not set, only the present
// activation is reported.
Reply EnableAgent(const Shared& ctx, const Request& r) {
  auto instance = ReadInstance(ctx, r);
  if (!instance) return instance.error();
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  const bool force = f.Bool("force").value_or(false);
  if (!f.ok()) return f.Problem(r.path);
  const bool already = instance->value("agentEnabled", true);
  std::string activation = instance->value("agentActivation", "install-command");
  // Force also moves an instance with automatic activation over to the install command.
  if (force) activation = "install-command";
  Json patch = {{"agentEnabled", true}, {"agentActivation", activation}};
  Json result = {{"activation", activation}, {"alreadyEnabled", already}};
  if (activation == "install-command" && (!already || force)) {
    const std::string token = NewID("");
    // This makes WithHealth report a running instance as "unknown" instead of "healthy".
    patch["agentEnrollmentPending"] = true;
    // The expiry and the command go only into the reply; the instance record keeps neither.
    result["expiresAt"] = FromNow(3600);
    result["installCommand"] =
        "curl -fsSL https://agent.velmora.invalid/install.sh | sudo sh -s -- --token " + token;
  } else if (activation == "automatic" && !already) {
    patch["agentEnrolledAt"] = Now();
  }
  result["instance"] = ctx->Change(InstancePath(r), patch, WithHealth);
  return Reply::JSON(200, result);
}

Reply DisableAgent(const Shared& ctx, const Request& r) {
  auto instance = ReadInstance(ctx, r);
  if (!instance) return instance.error();
  // The uninstall answer is chosen from the record as it was before the change below, which is how
  // it can tell that the agent was already off.
  const std::string activation = instance->value("agentActivation", "install-command");
  Json uninstall;
  if (!instance->value("agentEnabled", true)) {
    uninstall = {{"message", "the agent was already disabled"}, {"status", "not_connected"}};
  } else if (activation == "automatic") {
    // Tested before the state, so a stopped instance with automatic activation is answered
    // "deactivating", not "not_connected".
    uninstall = {{"message", "the agent goes dormant in the guest within a minute"},
                 {"status", "deactivating"}};
  } else if (instance->value("state", "") != "running") {
    uninstall = {{"message", "the instance is not running; the agent stays in the guest"},
                 {"status", "not_connected"}};
  } else {
    uninstall = {{"message", "removal of the agent from the guest was requested"},
                 {"status", "requested"}};
  }
  // Applied in every case, also when the agent was off before. Pending enrollment is cleared along
  // with it.
  Json changed = ctx->Change(
      InstancePath(r), {{"agentEnabled", false}, {"agentEnrollmentPending", nullptr}}, WithHealth);
  return Reply::JSON(200, {{"instance", changed}, {"uninstall", uninstall}});
}

Reply ReplaceProfile(const Shared& ctx, const Request& r) {
  auto instance = ReadInstance(ctx, r);
  if (!instance) return instance.error();
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  auto profile = f.String("iamInstanceProfileId");
  if (!f.ok()) return f.Problem(r.path);
  // A missing or empty id becomes null, which takes the profile off the instance.
  Json patch = {{"iamInstanceProfileId", profile && !profile->empty() ? Json(*profile) : Json()}};
  return Reply::JSON(200, ctx->Change(InstancePath(r), patch, WithHealth));
}

Reply ModifyMetadataOptions(const Shared& ctx, const Request& r) {
  auto instance = ReadInstance(ctx, r);
  if (!instance) return instance.error();
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  auto options = f.Object("metadataOptions");
  // The f.ok() test avoids a second complaint when the field was sent but has the wrong type.
  if (!options && f.ok()) f.Fail("metadataOptions", "is required");
  if (!f.ok()) return f.Problem(r.path);
  // The options get a reader of their own, which starts without problems. Getting past the check
  // above means that options holds a value.
  Fields o(*options);
  // An option that takes one of exactly two strings.
  struct Choice {
    const char* key;
    const char* a;
    const char* b;
  };
  constexpr Choice kChoices[] = {{"httpEndpoint", "enabled", "disabled"},
                                 {"httpTokens", "optional", "required"},
                                 {"instanceMetadataTags", "enabled", "disabled"}};
  Json patch = Json::object();
  for (const auto& c : kChoices) {
    auto v = o.String(c.key);
    if (v && *v != c.a && *v != c.b) {
      // The reader knows only the inner key, so the full path is spelled out for the caller.
      o.Fail(std::string("metadataOptions.") + c.key,
             std::string("must be \"") + c.a + "\" or \"" + c.b + "\"");
    } else if (v) {
      patch[c.key] = *v;
    }
  }
  if (auto hops = o.Int("httpPutResponseHopLimit")) {
    // Both ends are allowed: 1 and 64 pass, 0 and 65 do not.
    if (*hops < 1 || *hops > 64) {
      o.Fail("metadataOptions.httpPutResponseHopLimit", "must be between 1 and 64");
    }
    // An out-of-range value lands in the patch too, but the check below returns before the patch
    // is used.
    patch["httpPutResponseHopLimit"] = *hops;
  }
  if (!o.ok()) return o.Problem(r.path);
  return Reply::JSON(200, ctx->Change(InstancePath(r), {{"metadataOptions", patch}}, WithHealth));
}

// --- Volumes and network interfaces.

Reply GetVolume(const Shared& ctx, const Request& r) {
  auto volume = ctx->Read(VolumePath(r.vars.at("projectId"), r.vars.at("volumeId")));
  if (!volume) return NotFound(r.path, "volume " + base::Quote(r.vars.at("volumeId")));
  return Reply::JSON(200, *volume);
}

Reply ResizeVolume(const Shared& ctx, const Request& r) {
  const std::string path = VolumePath(r.vars.at("projectId"), r.vars.at("volumeId"));
  auto volume = ctx->Read(path);
  if (!volume) return NotFound(r.path, "volume " + base::Quote(r.vars.at("volumeId")));
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  auto size = f.Int("sizeBytes");
  if (!size && f.ok()) f.Fail("sizeBytes", "is required");
  // The same size is accepted; only shrinking is refused.
  if (size && *size < volume->value("sizeBytes", 0LL))
    f.Fail("sizeBytes", "must not be smaller than the volume's size");
  if (!f.ok()) return f.Problem(r.path);
  const std::string state = volume->value("state", "available");
  // The walk below ends in the state found here. Begun from "resizing", it would put the volume
  // back into "resizing" for good.
  if (state == "resizing") {
    return ProblemReply(409, "CONFLICT", "the volume is being resized", r.path);
  }
  Walk walk;
  walk.steps = {{{"state", "resizing"}}};
  // The new size arrives together with the old state, so an attached volume is attached again
  // afterwards and shows its former size until then.
  walk.end = {{"state", state}, {"sizeBytes", *size}};
  ctx->Begin(path, std::move(walk));
  return Reply::JSON(202, *ctx->store.Get(path));
}

// Each way out returns a value, which the route relies on when it dereferences the result without
// a test.
std::optional<Reply> UpdateNic(const Shared& ctx, const Request& r) {
  const std::string path = NicPath(r.vars.at("projectId"), r.vars.at("nicId"));
  auto nic = ctx->Read(path);
  if (!nic) return NotFound(r.path, "network interface " + base::Quote(r.vars.at("nicId")));
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  Json patch = Json::object();
  for (const char* key : {"description", "displayName"}) {
    if (auto v = f.String(key)) patch[key] = *v;
  }
  // Sorted as on create: sending ["sg-b", "sg-a"] stores ["sg-a", "sg-b"].
  if (auto v = f.Strings("securityGroupIds")) patch["securityGroupIds"] = SortedComputeInstances(*v);
  if (auto v = f.Bool("sourceDestCheck")) patch["sourceDestCheck"] = *v;
  auto tags = f.Tags("tags");
  if (!f.ok()) return f.Problem(r.path);
  Json changed = ctx->Change(path, patch);
  // As with an instance, the tags sent take the place of the whole map, so a tag left out is gone.
  if (tags) {
    changed["tags"] = *tags;
    ctx->store.Replace(path, changed);
  }
  // No walk follows, so the local copy is already what the store holds.
  return Reply::JSON(200, changed);
}

}  // namespace

void InstallInstances(FakePlatform::State& state, const Shared& ctx) {
  const std::string instances = "/v1/projects/{projectId}/compute/instances";
  const std::string one = instances + "/{instanceId}";
  const std::string action = one + "/actions/";
  // Gives each handler the shared context and puts it behind Guard, so the handlers can stay plain
  // functions of context and request.
  auto add = [&](const char* method, const std::string& pattern,
                 std::function<Reply(const Shared&, const Request&)> fn) {
    // The context and handler are captured by value because the route is kept after this function
    // has returned.
    state.AddBuiltin(method, pattern, Guard(ctx, [ctx, fn = std::move(fn)](const Request& r) {
                       return fn(ctx, r);
                     }));
  };
  add("POST", instances, CreateInstance);
  add("GET", one, [](const Shared& c, const Request& r) {
    auto instance = ReadInstance(c, r);
    return instance ? Reply::JSON(200, *instance) : instance.error();
  });
  add("PATCH", one, UpdateInstance);
  add("POST", action + "terminate", Terminate);
  // Start and stop differ only in the desired state they pass on.
  add("POST", action + "start",
      [](const Shared& c, const Request& r) { return PowerAction(c, r, "running"); });
  add("POST", action + "stop",
      [](const Shared& c, const Request& r) { return PowerAction(c, r, "stopped"); });
  add("POST", action + "reboot", Reboot);
  add("POST", action + "enable-agent", EnableAgent);
  add("POST", action + "disable-agent", DisableAgent);
  add("POST", action + "replace-instance-profile", ReplaceProfile);
  add("POST", action + "modify-metadata-options", ModifyMetadataOptions);
  add("GET", "/v1/projects/{projectId}/compute/volumes/{volumeId}", GetVolume);
  add("POST", "/v1/projects/{projectId}/compute/volumes/{volumeId}/actions/resize", ResizeVolume);
  add("PATCH", "/v1/projects/{projectId}/network/network-interfaces/{nicId}",
      [](const Shared& c, const Request& r) { return *UpdateNic(c, r); });
}

}  // namespace fakeapi::compute
