// Images captured from instances and the lifecycle actions of a project's
// own image. A capture snapshots the instance's root volume and the volumes
// its mappings name, inherits the architecture of the instance's image and
// walks to "active" (or as the queued image outcome says). Publish,
// unpublish, deprecate, undeprecate, disable and enable answer 200 with the
// changed image, 404 for an image the project does not own, 409 while it
// is not "active".
#include <chrono>
#include <utility>

#include "base/text.h"
#include "base/timefmt.h"
#include "tests/fakeapi/storage_context.h"

namespace fakeapi::compute {
namespace {

// The path lies under the project in the request, so an image of another project or of the system
// project is not found by the lifecycle actions.
std::string ImagePath(const Request& r) {
  return ProjectPath(r.vars.at("projectId"), "images/") + r.vars.at("imageId");
}

// The architecture of the image an instance was launched from.
std::string ArchitectureOf(const Shared& ctx, const std::string& project, const Json& instance) {
  const std::string image_id = instance.value("imageId", "");
  // The project's own images are searched before those of the system project. An image found in
  // neither, or one without an architecture, gives "amd64".
  for (const std::string& owner : {project, std::string(kSystemProject)}) {
    if (auto image = ctx->store.Get(ProjectPath(owner, "images/") + image_id)) {
      return image->value("architecture", "amd64");
    }
  }
  return "amd64";
}

// A snapshot of `volume_id` taken for a capture, already available.
std::string TakeSnapshot(const Shared& ctx, const std::string& project, const std::string& volume_id,
                         const std::string& image_name) {
  // An unknown volume does not fail the capture: the snapshot is still written, with size 0 and
  // storage class "standard".
  auto volume = ctx->store.Get(ProjectPath(project, "volumes/") + volume_id);
  const std::string id = NewID("snap-");
  const std::string now = Now();
  ctx->store.Put(ProjectPath(project, "snapshots/") + id,
                 {{"availabilityZone", std::string(kZone)},
                  {"createdAt", now},
                  {"createdBy", kCaller},
                  {"displayName", image_name},
                  {"driver", "ceph-rbd"},
                  {"id", id},
                  {"name", image_name},
                  {"projectId", project},
                  {"quiesced", false},
                  {"region", kRegion},
                  {"sizeBytes", volume ? volume->value("sizeBytes", 0LL) : 0LL},
                  {"sourceVolumeId", volume_id},
                  {"state", "available"},
                  {"storageClass", volume ? volume->value("storageClass", "standard") : "standard"},
                  {"updatedAt", now}});
  return id;
}

// The body is checked in full before the first snapshot is taken, so a refused capture leaves no
// snapshots or image behind. The instance is looked up before the body is read: an unknown one
// gives 404 even with a bad body.
Reply Capture(const Shared& ctx, Outcomes& outcomes, const Request& r) {
  const std::string project = r.vars.at("projectId");
  const std::string instance_id = r.vars.at("instanceId");
  auto instance = ctx->Read(ProjectPath(project, "instances/") + instance_id);
  if (!instance) return NotFound(r.path, "instance " + base::Quote(instance_id));
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  const std::string name = f.Required("name");
  auto display = f.String("displayName");
  auto description = f.String("description");
  auto no_reboot = f.Bool("noReboot");
  auto tags = f.Tags("tags");
  Json mappings = Json::array();
  if (body->contains("blockDeviceMappings")) {
    for (const auto& m : body->at("blockDeviceMappings")) {
      // The order of the tests matters: m is const, and reading a key it lacks is not allowed, so
      // contains comes before each access and the type test before get. Index 0 is refused because
      // the root volume takes it; 1.5 is refused as not an integer.
      if (!m.is_object() || !m.contains("volumeId") || !m["volumeId"].is_string() || !m.contains("deviceIndex") ||
          !m["deviceIndex"].is_number_integer() || m["deviceIndex"].get<long long>() < 1) {
        f.Fail("blockDeviceMappings", "each needs a volumeId and a deviceIndex of at least 1");
        // One bad mapping is enough to refuse the request, so the rest are not looked at.
        break;
      }
      mappings.push_back(m);
    }
  }
  if (!f.ok()) return f.Problem(r.path, "INVALID_INPUT");
  const std::string image_id = NewID("img-");
  Json taken = Json::array();
  const std::string root = instance->value("rootVolumeId", "");
  // An instance without a root volume gets no entry for index 0; its image then holds just the
  // mappings that were sent.
  if (!root.empty()) {
    taken.push_back({{"deleteOnTermination", true}, {"deviceIndex", 0},
                     {"sizeBytes", 0}, {"snapshotId", TakeSnapshot(ctx, project, root, name)}});
  }
  for (const auto& m : mappings) {
    Json one = {{"deviceIndex", m["deviceIndex"]}, {"sizeBytes", 0},
                {"snapshotId", TakeSnapshot(ctx, project, m["volumeId"].get<std::string>(), name)}};
    // The flag is copied when the request has it and otherwise left out, while the root entry sets
    // it to true.
    if (m.contains("deleteOnTermination")) one["deleteOnTermination"] = m["deleteOnTermination"];
    taken.push_back(std::move(one));
  }
  const std::string now = Now();
  // A noReboot that is absent counts as false, which gives "application-consistent"; only an
  // explicit true gives "crash-consistent".
  Json image = {{"architecture", ArchitectureOf(ctx, project, *instance)},
                {"blockDeviceMappings", taken},
                {"consistency", no_reboot.value_or(false) ? "crash-consistent" : "application-consistent"},
                {"createdAt", now},
                {"id", image_id},
                {"name", name},
                {"projectId", project},
                {"sourceInstanceId", instance_id},
                {"state", "creating"},
                {"updatedAt", now}};
  // An empty displayName is kept as sent, whereas an empty description or an empty set of tags is
  // left out.
  if (display) image["displayName"] = *display;
  if (description && !description->empty()) image["description"] = *description;
  if (tags && !tags->empty()) image["tags"] = *tags;
  // The image is completed before it is stored, so the 202 answer and later reads show the same
  // full set of members.
  image = CompleteImage(image);
  const std::string path = ProjectPath(project, "images/") + image_id;
  ctx->store.Put(path, image);
  Walk walk;
  walk.steps = {{{"state", "creating"}}};
  walk.end = {{"state", "active"}};
  // Without a queued outcome the walk ends in "active". "stuck" leaves the image in "creating",
  // where Act answers 409 to every action; "error" ends it with the outcome's reason, or null when
  // that is empty.
  if (auto o = outcomes.Take({"error", "stuck"})) {
    if (o->kind == "stuck") {
      walk.endless = true;
    } else {
      walk.end = {{"state", "error"}, {"stateReason", o->state_reason.empty() ? Json() : Json(o->state_reason)}};
    }
  }
  ctx->Begin(path, std::move(walk));
  // Read from the store and not through the walk, so the answer still shows "creating".
  return Reply::JSON(202, *ctx->store.Get(path));
}

// One lifecycle action: `patch_of` gives the change from the request, or a
// 400 reply.
template <typename PatchOf>
Reply Act(const Shared& ctx, const Request& r, PatchOf&& patch_of) {
  const std::string path = ImagePath(r);
  // This read can move a capture's walk on, so an image that is due becomes "active" here and the
  // action goes through.
  auto image = ctx->Read(path);
  if (!image) return NotFound(r.path, "image " + base::Quote(r.vars.at("imageId")));
  const std::string state = image->value("state", "");
  if (state != "active") return ProblemReply(409, "CONFLICT", "image is " + state, r.path);
  Json patch = Json::object();
  // The patch is built after the 404 and 409 checks, so those win over a bad body, and before
  // Change, so a refused request alters nothing.
  if (auto bad = patch_of(patch)) return *bad;
  return Reply::JSON(200, ctx->Change(path, patch));
}

Reply Deprecate(const Shared& ctx, const Request& r) {
  return Act(ctx, r, [&](Json& patch) -> std::optional<Reply> {
    auto body = ObjectBody(r);
    if (!body) return BadBody(r.path);
    Fields f(*body);
    auto at = f.String("deprecateAt");
    if (!f.ok()) return f.Problem(r.path);
    // The time is taken once and used both as the default and in the comparison below. Without
    // deprecateAt the two are then equal and the image counts as deprecated at once; a second
    // clock reading could differ.
    const auto now = std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
    auto when = at ? base::ParseRFC3339(*at) : base::Result<base::SysTime>(now);
    if (!when) return ProblemReply(400, "INVALID_ARGUMENT", "deprecateAt: " + when.error().Text(), r.path);
    patch["deprecateAt"] = base::FormatRFC3339(*when);  // the platform writes UTC
    // A time that has come sets deprecatedAt to now, not to the time asked for; a later one sets
    // null. At 12:00, a deprecateAt of 11:00 gives a deprecatedAt of 12:00, and 13:00 gives null.
    patch["deprecatedAt"] = *when <= now ? Json(base::FormatRFC3339(now)) : Json();
    return std::nullopt;
  });
}

}  // namespace

// The outcomes come from the caller, and the capture handler keeps its own shared pointer to them,
// so they live as long as the route.
void InstallImageLifecycle(FakePlatform::State& state, const Shared& ctx, std::shared_ptr<Outcomes> outcomes) {
  auto add = [&](const char* method, const std::string& pattern, std::function<Reply(const Request&)> fn) {
    state.AddBuiltin(method, pattern, Guard(ctx, std::move(fn)));
  };
  add("POST", "/v1/projects/{projectId}/compute/instances/{instanceId}/actions/create-image",
      [ctx, outcomes](const Request& r) { return Capture(ctx, *outcomes, r); });
  const std::string one = "/v1/projects/{projectId}/compute/images/{imageId}/actions/";
  // Registers an action whose change is the same for each request apart from the time. In the
  // patch an empty text marks a time to fill in, and null clears the member.
  auto fixed = [&](const char* action, Json patch) {
    add("POST", one + action, [ctx, patch](const Request& r) {
      return Act(ctx, r, [&](Json& p) -> std::optional<Reply> {
        // The captured patch is a template and stays unchanged; the time goes into this request's
        // copy.
        p = patch;
        // The contains test is needed: on a Json that is not const, operator[] adds a missing key
        // as null. Without it "disable" would also send a null publishedAt and wipe the publishing
        // time.
        if (p.contains("publishedAt") && !p["publishedAt"].is_null()) p["publishedAt"] = Now();
        if (p.contains("disabledAt") && !p["disabledAt"].is_null()) p["disabledAt"] = Now();
        return std::nullopt;
      });
    });
  };
  fixed("publish", {{"visibility", "public"}, {"publishedAt", ""}});
  fixed("unpublish", {{"visibility", "private"}, {"publishedAt", nullptr}});
  fixed("undeprecate", {{"deprecateAt", nullptr}, {"deprecatedAt", nullptr}});
  // Disabling sets a time and leaves the state "active", so the image still passes the check in
  // Act and "enable" can undo it.
  fixed("disable", {{"disabledAt", ""}});
  fixed("enable", {{"disabledAt", nullptr}});
  add("POST", one + "deprecate", [ctx](const Request& r) { return Deprecate(ctx, r); });
}

}  // namespace fakeapi::compute
