// The catalog side of compute: instance types and images.
#include <algorithm>
#include <charconv>

#include "base/text.h"
#include "tests/fakeapi/compute_context.h"

namespace fakeapi::compute {
namespace {

// The LL suffix makes the products 64-bit. A 20 GiB volume is 21474836480 bytes, too many for a
// 32-bit int.
constexpr long long kGiB = 1024LL * 1024 * 1024;

// The match is exact, including case, so "AMD64" is not "amd64". An empty string does not match
// the lists used here, which is why callers test optional values for emptiness first.
bool OneOf(const std::string& v, std::initializer_list<std::string_view> allowed) {
  return std::find(allowed.begin(), allowed.end(), v) != allowed.end();
}

// --- Instance types.

Reply CreateInstanceType(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string name = f.Required("name");
  const std::string architecture = f.Required("architecture");
  const std::string driver = f.Required("hypervisorDriver");
  auto vcpus = f.Int("vcpus");
  auto memory = f.Int("memoryBytes");
  // The values read in these loops are dropped. The calls are there so that f can note a member of
  // the wrong type, because the body is later stored as it came.
  for (const char* key : {"description", "displayName", "networkPerformance"}) f.String(key);
  for (const char* key :
       {"defaultRootVolumeBytes", "diskIops", "diskThroughputMbps", "networkThroughputMbps"}) {
    f.Int(key);
  }
  f.Tags("tags");
  // The name becomes the last segment of the object's path, and RemoveInstanceType finds the type
  // by that one segment.
  if (name.find('/') != std::string::npos) f.Fail("name", "must not contain \"/\"");
  // An empty architecture is left to Required, which keeps it from being reported a second time
  // here.
  if (!architecture.empty() && !OneOf(architecture, {"amd64", "arm64"}))
    f.Fail("architecture", "must be \"amd64\" or \"arm64\"");
  if (!vcpus || *vcpus < 1) f.Fail("vcpus", "must be a positive integer");
  if (!memory || *memory < 1) f.Fail("memoryBytes", "must be a positive integer");
  if (!f.ok()) return f.Problem(path);
  const std::string type_path = path + "/" + name;
  if (ctx->store.Get(type_path)) {
    return ProblemReply(409, "ALREADY_EXISTS",
                        "an instance type named " + base::Quote(name) + " exists", path);
  }
  // Starts from the whole body, so members not checked above are kept too. The server's own
  // members are set afterwards and win over any id, state or timestamps the caller sent.
  Json type = *body;
  const std::string now = Now();
  type["id"] = NewID("itype-");
  type["state"] = "active";
  type["createdAt"] = now;
  type["updatedAt"] = now;
  ctx->store.Put(type_path, type);
  return Reply::JSON(201, type);
}

// True when an instance that is not gone uses the instance type `name`.
bool TypeInUse(const Shared& ctx, const std::string& name) {
  // Types are shared by all projects, so this goes through the whole store and picks instances by
  // the shape of their path. "/v1/projects/p/compute/instances/i" splits into seven parts, the
  // first one empty; deeper or shorter paths are passed over.
  for (const auto& [path, object] : ctx->store.Dump()) {
    const auto segs = base::Split(path, "/");  // "", v1, projects, p, compute, instances, id
    if (segs.size() != 7 || segs[2] != "projects" || segs[4] != "compute" ||
        segs[5] != "instances") {
      continue;
    }
    // An instance without a state counts as using the type; only "terminated" frees it.
    if (object.value("instanceType", "") == name && object.value("state", "") != "terminated")
      return true;
  }
  return false;
}

Reply RemoveInstanceType(const Shared& ctx, const Request& r) {
  const std::string name = r.vars.at("name");
  // Built from the name because the request path ends in "/actions/remove" and is not the object's
  // key.
  const std::string type_path = std::string(kInstanceTypes) + "/" + name;
  auto type = ctx->store.Get(type_path);
  if (!type) return NotFound(r.path, "instance type " + base::Quote(name));
  if (TypeInUse(ctx, name)) {
    return ProblemReply(409, "INSTANCE_TYPE_IN_USE",
                        "instance type " + base::Quote(name) + " is used by live instances",
                        r.path);
  }
  (*type)["state"] = "removed";
  (*type)["updatedAt"] = Now();
  // The "removed" state exists only in the answer. The stored object is deleted, so the name can
  // be created again and a second removal gets 404.
  ctx->store.Delete(type_path);
  return Reply::JSON(200, *type);
}

// --- Images.

struct Visible {
  // A copy made for one asking project, so its extra `owner` and missing `sharedWith` do not reach
  // the stored record.
  Json image;
  std::string owner;  // how the asking project stands to it
};

// Every image `project` can see: its own, the platform's, public ones and
// those shared with it, each with its `owner` set for the asking project.
std::vector<Visible> VisibleImages(const Shared& ctx, const std::string& project) {
  std::vector<Visible> out;
  for (const auto& [path, object] : ctx->store.Dump()) {
    const auto segs = base::Split(path, "/");  // "", v1, projects, p, compute, images, id
    if (segs.size() != 7 || segs[2] != "projects" || segs[4] != "compute" || segs[5] != "images")
      continue;
    const std::string& owner_project = segs[3];
    std::string owner;
    // A stored value that is not an array, such as null, is caught by the is_array test below and
    // shares the image with nobody.
    const Json shared = object.value("sharedWith", Json::array());
    // The order of these tests decides the label when several fit. An image both public and shared
    // with the project is "shared", and the system project asking for its own images sees "self".
    // Images of the system project are visible whatever their visibility says.
    if (owner_project == project) {
      owner = "self";
    } else if (owner_project == kSystemProject) {
      owner = "system";
    } else if (shared.is_array() &&
               std::find(shared.begin(), shared.end(), project) != shared.end()) {
      owner = "shared";
    } else if (object.value("visibility", "") == "public") {
      owner = "public";
    } else {
      continue;
    }
    Json image = object;
    image["owner"] = owner;
    if (owner != "self") image.erase("sharedWith");  // only the owner sees its shares
    out.push_back({std::move(image), owner});
  }
  // Oldest first. The timestamps share one fixed-width format from year to second, so comparing
  // text compares time; among the seeds, 2023-05-01 comes before 2024-02-01. An image without
  // createdAt sorts first, and equal times keep the order of the dump.
  std::stable_sort(out.begin(), out.end(), [](const Visible& a, const Visible& b) {
    return a.image.value("createdAt", "") < b.image.value("createdAt", "");
  });
  return out;
}

// The whole string must be a number: "12" gives 12, while "12x", "+12", an empty string and a
// value too large for long long give nullopt. "-3" parses, so callers check the range themselves.
std::optional<long long> ParseCount(const std::string& s) {
  long long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

Reply ListImages(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  Json errors = Json::array();
  // Collects problems instead of returning at the first, so one 400 answer lists each bad
  // parameter checked before the images are read.
  auto bad = [&errors](const char* key, const char* message) {
    errors.push_back({{"field", key}, {"message", message}});
  };
  const std::string owner = r.Param("owner");
  const std::string name = r.Param("name");
  const std::string distribution = r.Param("distribution");
  const std::string tag = r.Param("tag");
  const std::string deprecated = r.Param("include-deprecated");
  const std::string sort = r.Param("sort");
  const std::string scope = r.Param("scope");
  if (!owner.empty() && !OneOf(owner, {"self", "public", "shared", "system"}))
    bad("owner", "must be one of self, public, shared, system");
  if (!deprecated.empty() && !OneOf(deprecated, {"true", "false"}))
    bad("include-deprecated", "must be true or false");
  if (!sort.empty() && sort != "lastLaunchedAt") bad("sort", "must be lastLaunchedAt");
  if (!scope.empty() && !OneOf(scope, {"project", "global", "region"}))
    bad("scope", "must be one of project, global, region");
  std::string tag_key, tag_value;
  if (!tag.empty()) {
    const auto eq = tag.find('=');
    // "=x" is refused for its empty key, while "env=" is accepted and asks for an empty value. The
    // split is at the first sign, so "env=a=b" means key "env" and value "a=b".
    if (eq == std::string::npos || eq == 0) bad("tag", "must be key=value");
    tag_key = tag.substr(0, std::min(eq, tag.size()));
    if (eq != std::string::npos) tag_value = tag.substr(eq + 1);
  }
  // Zero stands for no limit. A caller cannot ask for it, since a limit below 1 is an error.
  long long limit = 0;
  if (const std::string l = r.Param("limit"); !l.empty()) {
    auto v = ParseCount(l);
    if (!v || *v < 1) bad("limit", "must be a positive integer");
    limit = v.value_or(0);
  }
  if (!errors.empty()) {
    return ProblemReply(400, "INVALID_ARGUMENT", "bad list query", path, {{"errors", errors}});
  }

  std::vector<Json> matched;
  // Filters combine, so an image must pass each one given. Listing works on copies from the store
  // and does not call Read, so unlike GetImage it moves no image on its walk.
  for (auto& v : VisibleImages(ctx, r.vars.at("projectId"))) {
    const Json& i = v.image;
    if (!owner.empty() && v.owner != owner) continue;
    if (!name.empty() && i.value("name", "") != name) continue;
    if (!distribution.empty() && i.value("osDistribution", "") != distribution) continue;
    if (!tag.empty()) {
      const Json tags = i.value("tags", Json::object());
      if (!tags.is_object() || !tags.contains(tag_key) || tags[tag_key] != tag_value) continue;
    }
    // Deprecated images stay out unless asked for; an absent parameter and "false" act alike.
    if (deprecated != "true" && i.value("state", "") == "deprecated") continue;
    if (!scope.empty() && i.value("scope", "") != scope) continue;
    matched.push_back(std::move(v.image));
  }
  // Latest launch first. Images without the member compare as empty strings and go last, and the
  // stable sort keeps ties in the createdAt order of VisibleImages.
  if (sort == "lastLaunchedAt") {
    std::stable_sort(matched.begin(), matched.end(), [](const Json& a, const Json& b) {
      return a.value("lastLaunchedAt", "") > b.value("lastLaunchedAt", "");
    });
  }
  long long offset = 0;
  if (const std::string t = r.Param("page_token"); !t.empty()) {
    auto v = ParseCount(t);
    // A token is a plain offset into the filtered and sorted list, so the caller must repeat the
    // same filters and sort with it. An offset equal to the list's size is accepted and gives an
    // empty page.
    if (!v || *v < 0 || *v > static_cast<long long>(matched.size())) {
      return ProblemReply(
          400, "INVALID_ARGUMENT", "page_token is not a token this list gave", path,
          {{"errors", {{{"field", "page_token"}, {"message", "unknown page token"}}}}});
    }
    offset = *v;
  }
  const auto size = static_cast<long long>(matched.size());
  // With four matches and limit 3, the first page ends at 3 and carries the token "3". The next
  // starts there, ends at min(4, 6) = 4 and has no token, which tells the caller the list is done.
  const long long end = limit <= 0 ? size : std::min(size, offset + limit);
  Json items = Json::array();
  for (long long i = offset; i < end; ++i) items.push_back(matched[static_cast<std::size_t>(i)]);
  Json page = {{"items", std::move(items)}};
  if (end < size) page["nextPageToken"] = std::to_string(end);
  return Reply::JSON(200, page);
}

Reply GetImage(const Shared& ctx, const Request& r) {
  const std::string id = r.vars.at("imageId");
  // A read moves the project's own image on its walk (creating, deleting).
  ctx->Read(ProjectPath(r.vars.at("projectId"), "images/") + id);
  // The search runs after the read above, so it sees the state that read led to, and an image
  // removed by it gives 404. Going through VisibleImages also finds images of other projects that
  // this one may see, and hides the rest behind the same 404.
  for (auto& v : VisibleImages(ctx, r.vars.at("projectId"))) {
    if (v.image.value("id", "") == id) return Reply::JSON(200, v.image);
  }
  return NotFound(r.path, "image " + base::Quote(id));
}

// Dots in the name become dashes in the id: "m1.small" gets "itype-m1-small". The fixed time keeps
// the seeded types the same in each run.
Json InstanceType(const std::string& name, long long vcpus, long long memory_gib) {
  const std::string t = "2024-01-01T00:00:00Z";
  return {{"architecture", "amd64"},
          {"createdAt", t},
          {"defaultRootVolumeBytes", 20 * kGiB},
          {"displayName", name},
          {"hypervisorDriver", "kvm"},
          {"id", "itype-" + base::Join(base::Split(name, "."), "-")},
          {"memoryBytes", memory_gib * kGiB},
          {"name", name},
          {"state", "active"},
          {"updatedAt", t},
          {"vcpus", vcpus}};
}

}  // namespace

Json CompleteImage(Json image) {
  const std::string t = "2024-01-01T00:00:00Z";
  // The id and projectId must be settled before the defaults, which derive from them. An empty
  // object becomes a system image that is global and public and has its new id as its name; with
  // projectId "p1" it is private and has scope "project".
  if (!image.contains("id")) image["id"] = NewID("img-");
  if (!image.contains("projectId")) image["projectId"] = kSystemProject;
  const bool system = image["projectId"] == kSystemProject;
  const std::string id = image["id"].get<std::string>();
  const Json defaults = {{"architecture", "amd64"},
                         {"createdAt", t},
                         {"createdBy", system ? "system" : kCaller},
                         {"displayName", image.value("name", id)},
                         {"format", "qcow2"},
                         {"name", id},
                         {"region", kRegion},
                         {"scope", system ? "global" : "project"},
                         {"sizeBytes", 10 * kGiB},
                         {"state", "active"},
                         {"storageClass", "standard"},
                         {"updatedAt", image.value("createdAt", t)},
                         {"visibility", system ? "public" : "private"}};
  // Fills only absent keys, so a member given as null stays null.
  for (const auto& [k, v] : defaults.items()) {
    if (!image.contains(k)) image[k] = v;
  }
  return image;
}

// Writes to fixed paths with fixed contents, so Context::Reset can call it again and get the same
// catalog rather than a second set.
void SeedCatalog(ObjectStore& store) {
  struct Seed {
    const char* id;
    const char* distribution;
    const char* version;
    const char* architecture;
    const char* created;
  };
  constexpr Seed kImages[] = {
      {"img-ubuntu-24-04-amd64", "ubuntu", "24.04", "amd64", "2024-05-01T00:00:00Z"},
      {"img-ubuntu-22-04-amd64", "ubuntu", "22.04", "amd64", "2023-05-01T00:00:00Z"},
      {"img-ubuntu-24-04-arm64", "ubuntu", "24.04", "arm64", "2024-05-02T00:00:00Z"},
      {"img-debian-12-amd64", "debian", "12", "amd64", "2024-02-01T00:00:00Z"},
  };
  for (const auto& s : kImages) {
    // Dropping the four characters of "img-" leaves the name, such as "debian-12-amd64".
    // CompleteImage then supplies what is not listed, with displayName taken from that name.
    Json image = CompleteImage({{"id", s.id},
                                {"name", std::string(s.id).substr(4)},
                                {"architecture", s.architecture},
                                {"createdAt", s.created},
                                {"osDistribution", s.distribution},
                                {"osFamily", "linux"},
                                {"osVersion", s.version},
                                {"publishedAt", s.created}});
    store.Put(ProjectPath(kSystemProject, "images/") + s.id, image);
  }
  // The arguments are the name, the vCPUs and the memory in GiB, so "m1.medium" has 2 vCPUs and 4
  // GiB.
  for (const auto& type : {InstanceType("m1.small", 1, 2), InstanceType("m1.medium", 2, 4),
                           InstanceType("m1.large", 4, 8)}) {
    store.Put(std::string(kInstanceTypes) + "/" + type["name"].get<std::string>(), type);
  }
}

// Images have only read routes here; they are added through the control route in compute.cpp.
// Instance types sit outside any project, so their routes carry no projectId.
void InstallCatalog(FakePlatform::State& state, const Shared& ctx) {
  state.AddBuiltin("POST", kInstanceTypes,
                   Guard(ctx, [ctx](const Request& r) { return CreateInstanceType(ctx, r); }));
  state.AddBuiltin("POST", "/v1/compute/instance-types/{name}/actions/remove",
                   Guard(ctx, [ctx](const Request& r) { return RemoveInstanceType(ctx, r); }));
  state.AddBuiltin("GET", "/v1/projects/{projectId}/compute/images",
                   Guard(ctx, [ctx](const Request& r) { return ListImages(ctx, r); }));
  state.AddBuiltin("GET", "/v1/projects/{projectId}/compute/images/{imageId}",
                   Guard(ctx, [ctx](const Request& r) { return GetImage(ctx, r); }));
}

}  // namespace fakeapi::compute
