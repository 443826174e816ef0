// Launch templates and their immutable versions.
#include <algorithm>
#include <string>

#include "tests/fakeapi/asg_context.h"

namespace fakeapi::asg {
namespace {

// Serves launch templates and their versions, kept as separate documents in the shared store, the
// versions beneath their template. New content passes through CheckContent, which only accepts or
// refuses it, and then NewVersion, which builds the stored form; that order matters because
// NewVersion relies on the types already being checked. The template holds the ids of its default
// and latest versions, and the create and delete handlers keep these pointing at versions that
// exist. Groups refer to templates by id, so the deletes look through the project's groups first.
// Nothing here uses walks: changes take effect at once.
constexpr const char* kOptionalTexts[] = {"description",  "floatingIpPool",     "iamInstanceProfileId",
                                          "keyPairName",  "placementGroupName", "rootStorageClass",
                                          "subnetId",     "userData"};

// A root storage class the fake's images cannot launch into.
bool Unlaunchable(const Json& asked_for) {
  // The type is tested before the text is read, since get<std::string>() throws on a JSON value of
  // another type. Tests trigger the refusal with any class that begins with "nolaunch-".
  return asked_for.contains("rootStorageClass") && asked_for["rootStorageClass"].is_string() &&
         asked_for["rootStorageClass"].get<std::string>().starts_with("nolaunch-");
}

// A version's content as the platform keeps it: empty optional texts, lists
// and maps are left out, the subnet strategy and the agent flag defaulted,
// metadata options completed with their defaults.
std::optional<Reply> CheckContent(const Json& asked_for, const std::string& path) {
  // No value returned means the content is accepted. The accessors are called for their checks
  // alone: their results are dropped, and a wrong type or a missing required text is remembered in
  // `f` for the single test at the end.
  Fields f(asked_for);
  f.Required("imageId");
  f.Required("instanceType");
  for (const char* key : kOptionalTexts) f.String(key);
  f.Strings("securityGroupIds");
  f.Tags("tagsAtLaunch");
  f.Bool("agentEnabled");
  f.Int("rootVolumeSizeBytes");
  f.Object("metadataOptions");
  if (!f.ok()) return f.Problem(path);
  // Comes after the field checks, so imageId is known to be present when it is copied into the
  // details. A mismatch is a 409 that names the image, the storage class and the pools that would
  // do.
  if (Unlaunchable(asked_for)) {
    return ProblemReply(409, "IMAGE_POOL_MISMATCH",
                        "the image cannot launch into storage class " + asked_for["rootStorageClass"].get<std::string>(),
                        path,
                        {{"details",
                          {{"imageId", asked_for["imageId"]},
                           {"storageClass", asked_for["rootStorageClass"]},
                           {"imagePools", Json::array({"pool-fast"})}}}});
  }
  return std::nullopt;
}

// Expects content that CheckContent has accepted. Members it does not know are copied through as
// sent; only blockDeviceMappings is left out.
Json NewVersion(const Json& asked_for, const std::string& template_id, long long number) {
  Json v = Json::object();
  for (const auto& [key, value] : asked_for.items()) {
    if (key == "blockDeviceMappings") continue;
    v[key] = value;
  }
  // An empty text means the same as an absent one, so it is removed and does not show in the kept
  // version. This must come before the defaults below, which look at which members are present.
  for (const char* key : kOptionalTexts) {
    if (v.contains(key) && v[key].is_string() && v[key].get<std::string>().empty()) v.erase(key);
  }
  for (const char* key : {"securityGroupIds", "tagsAtLaunch"}) {
    if (v.contains(key) && v[key].empty()) v.erase(key);
  }
  if (!v.contains("agentEnabled")) v["agentEnabled"] = true;
  // Depends on the empty subnetId having been removed: a body with subnetId "" gets "inherited",
  // one with a real subnet gets "static". A strategy the writer sent is kept.
  if (!v.contains("subnetIdStrategy")) v["subnetIdStrategy"] = v.contains("subnetId") ? "static" : "inherited";
  // Options are completed one by one, so a writer who sets only httpTokens still gets the other
  // three defaults. Without the object, none is added.
  if (v.contains("metadataOptions")) {
    Json& m = v["metadataOptions"];
    if (!m.contains("httpEndpoint")) m["httpEndpoint"] = "enabled";
    if (!m.contains("httpTokens")) m["httpTokens"] = "required";
    if (!m.contains("httpPutResponseHopLimit")) m["httpPutResponseHopLimit"] = 1;
    if (!m.contains("instanceMetadataTags")) m["instanceMetadataTags"] = "disabled";
  }
  // Set last so that they overwrite any members of the same names copied from the body; a client
  // cannot choose a version's id, number or creator.
  v["id"] = NewID("ltv-");
  v["templateId"] = template_id;
  v["versionNumber"] = number;
  v["createdAt"] = Now();
  v["createdBy"] = kCaller;
  return v;
}

std::string TemplatesPath(const Request& r) { return AsgPath(r.vars.at("projectId"), "launch-templates"); }
std::string TemplatePath(const Request& r) { return TemplatesPath(r) + "/" + r.vars.at("templateId"); }

// The groups of the project that launch from the template (and version).
bool Referenced(const Context& ctx, const Request& r, const std::string& template_id, const std::string& version) {
  // An empty `version` matches a group on any version of the template. Otherwise the group's
  // launchTemplateVersion must equal the given text exactly.
  for (const auto& g : ctx.store.List(AsgPath(r.vars.at("projectId"), "groups"))) {
    if (g.value("launchTemplateId", "") != template_id) continue;
    if (version.empty() || g.value("launchTemplateVersion", "") == version) return true;
  }
  return false;
}

// Makes the template together with its version 1. Content and name are both checked before
// anything is stored, so a refusal leaves neither document behind.
Reply CreateTemplate(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string name = f.Required("name");
  auto description = f.String("description");
  auto tags = f.Tags("tags");
  auto asked_for = f.Object("version");
  if (f.ok() && !asked_for) f.Fail("version", "is required");
  if (!f.ok()) return f.Problem(path);
  if (auto refused = CheckContent(*asked_for, path)) return *refused;
  if (!ctx->store.FindBy(path, "name", name).empty()) {
    return ProblemReply(409, "ALREADY_EXISTS", "a launch template named " + name + " exists in the project", path);
  }
  const std::string project = r.vars.at("projectId");
  const std::string id = NewID("lt-");
  // Built before the template, because the template records this version's id as both its default
  // and its latest.
  Json version = NewVersion(*asked_for, id, 1);
  Json t = {{"arn", Arn(project, "launch-template", id)},
            {"createdAt", Now()},
            {"createdBy", kCaller},
            {"defaultVersionId", version["id"]},
            {"id", id},
            {"latestVersionId", version["id"]},
            {"name", name},
            {"projectId", project},
            {"tags", tags.value_or(Json::object())},
            {"updatedAt", Now()}};
  if (description && !description->empty()) t["description"] = *description;
  ctx->store.Put(path + "/" + id, t);
  ctx->store.Put(path + "/" + id + "/versions/" + version["id"].get<std::string>(), version);
  Json answer = t;
  // The version is embedded only in this answer. The stored template holds just the ids, so a
  // later GET does not include the content.
  answer["version"] = version;
  return Reply::JSON(201, answer);
}

// Shared by the template and version GET routes, since the request path is the store key in both
// cases; `what` only names the object in the 404.
Reply GetObject(const Shared& ctx, const Request& r, std::string_view what) {
  const std::string path = NormalizePath(r.path);
  auto object = ctx->store.Get(path);
  if (!object) return NotFound(path, what);
  return Reply::JSON(200, *object);
}

// Changes the description and tags only. Launch settings are altered by adding a version, and
// other members of the body have no effect here.
Reply UpdateTemplate(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto t = ctx->store.Get(path);
  if (!t) return NotFound(path, "launch template");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  auto description = f.String("description");
  auto tags = f.Tags("tags");
  if (!f.ok()) return f.Problem(path);
  if (description) {
    if (description->empty()) {
      t->erase("description");
    } else {
      (*t)["description"] = *description;
    }
  }
  if (tags) (*t)["tags"] = *tags;
  (*t)["updatedAt"] = Now();
  ctx->store.Replace(path, *t);
  return Reply::JSON(200, *t);
}

// Refused while any group in the project launches from the template, whichever version it uses.
Reply DeleteTemplate(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  if (!ctx->store.Get(path)) return NotFound(path, "launch template");
  if (Referenced(*ctx, r, r.vars.at("templateId"), "")) {
    return ProblemReply(409, "IN_USE", "an auto scaling group launches from the template", path);
  }
  // Versions and the counter are store entries of their own, so they are removed by name along
  // with the template. The counter exists only once a second version has been made.
  for (const auto& v : ctx->store.List(path + "/versions")) ctx->store.Delete(path + "/versions/" + v.value("id", ""));
  ctx->store.Delete(path + "/version-counter");
  ctx->store.Delete(path);
  return Reply::NoContent();
}

// Adds a version and makes it the latest. defaultVersionId is left alone, so the default remains
// the version the template was created with.
Reply CreateVersion(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string template_path = TemplatePath(r);
  auto t = ctx->store.Get(template_path);
  if (!t) return NotFound(template_path, "launch template");
  auto asked_for = ObjectBody(r);
  if (!asked_for) return BadBody(path);
  if (auto refused = CheckContent(*asked_for, path)) return *refused;
  // Numbers are never reused, even after a version is deleted.
  const std::string counter = template_path + "/version-counter";
  // Creating a template writes no counter, so a missing one stands for version 1 and the first
  // call here yields 2. If version 2 is then deleted, the next is still 3, because the counter and
  // not the list of versions decides.
  const long long number = ctx->store.Get(counter).value_or(Json{{"last", 1}}).value("last", 1LL) + 1;
  ctx->store.Put(counter, {{"last", number}});
  Json version = NewVersion(*asked_for, r.vars.at("templateId"), number);
  ctx->store.Put(path + "/" + version["id"].get<std::string>(), version);
  (*t)["latestVersionId"] = version["id"];
  (*t)["updatedAt"] = Now();
  ctx->store.Replace(template_path, *t);
  return Reply::JSON(201, version);
}

// Keeps two rules: a template never loses its default version or its last one, and latestVersionId
// names a version that still exists.
Reply DeleteVersion(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string template_path = TemplatePath(r);
  auto t = ctx->store.Get(template_path);
  if (!t || !ctx->store.Get(path)) return NotFound(path, "launch template version");
  const std::string id = r.vars.at("versionId");
  // Taken before the delete, so the list still holds the version being removed. The search for a
  // new latest has to skip it by id.
  const auto versions = ctx->store.List(template_path + "/versions");
  if (t->value("defaultVersionId", "") == id || versions.size() <= 1 ||
      Referenced(*ctx, r, r.vars.at("templateId"), id)) {
    return ProblemReply(409, "VERSION_IN_USE",
                        "the version is the template's default or only version, or a group launches from it", path);
  }
  ctx->store.Delete(path);
  // Deleting an older version leaves the latest as it is. Otherwise the highest remaining number
  // wins: of 1, 2 and 3, deleting 3 makes 2 the latest. Some version always remains, as the only
  // one cannot be deleted.
  if (t->value("latestVersionId", "") == id) {
    std::string latest;
    long long highest = 0;
    for (const auto& v : versions) {
      if (v.value("id", "") != id && v.value("versionNumber", 0LL) > highest) {
        highest = v.value("versionNumber", 0LL);
        latest = v.value("id", "");
      }
    }
    (*t)["latestVersionId"] = latest;
    ctx->store.Replace(template_path, *t);
  }
  return Reply::NoContent();
}

}  // namespace

// Route variables named here are the ones the handlers look up with vars.at, which throws if a
// name is missing, so the patterns and the handlers must change together.
void InstallTemplates(FakePlatform::State& state, const Shared& ctx) {
  constexpr const char* kTemplates = "/v1/projects/{projectId}/asg/launch-templates";
  constexpr const char* kTemplate = "/v1/projects/{projectId}/asg/launch-templates/{templateId}";
  constexpr const char* kVersions = "/v1/projects/{projectId}/asg/launch-templates/{templateId}/versions";
  constexpr const char* kVersion = "/v1/projects/{projectId}/asg/launch-templates/{templateId}/versions/{versionId}";
  state.AddBuiltin("POST", kTemplates, Guard(ctx, [ctx](const Request& r) { return CreateTemplate(ctx, r); }));
  state.AddBuiltin("GET", kTemplate,
                   Guard(ctx, [ctx](const Request& r) { return GetObject(ctx, r, "launch template"); }));
  state.AddBuiltin("PATCH", kTemplate, Guard(ctx, [ctx](const Request& r) { return UpdateTemplate(ctx, r); }));
  state.AddBuiltin("DELETE", kTemplate, Guard(ctx, [ctx](const Request& r) { return DeleteTemplate(ctx, r); }));
  state.AddBuiltin("POST", kVersions, Guard(ctx, [ctx](const Request& r) { return CreateVersion(ctx, r); }));
  state.AddBuiltin("GET", kVersion,
                   Guard(ctx, [ctx](const Request& r) { return GetObject(ctx, r, "launch template version"); }));
  state.AddBuiltin("DELETE", kVersion, Guard(ctx, [ctx](const Request& r) { return DeleteVersion(ctx, r); }));
}

}  // namespace fakeapi::asg
