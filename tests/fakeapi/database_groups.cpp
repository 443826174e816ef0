// Subnet groups, and parameter groups with their parameters.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "tests/fakeapi/database_context.h"

namespace fakeapi::database {
namespace {

// --- Subnet groups.

// The platform keeps the member subnets in identifier order.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  // Plain string order, so "subnet-10" comes before "subnet-9". The vector is taken by value,
  // which leaves the caller's list as it was.
  std::sort(v.begin(), v.end());
  return v;
}

Reply CreateSubnetGroup(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string name = f.Required("name");
  auto subnets = f.Strings("subnetIds");
  auto description = f.String("description");
  auto tags = f.Tags("tags");
  // Covers both a missing list and an empty one, but only when the fields read so far are valid,
  // so a first error is not followed by a misleading second.
  if (f.ok() && (!subnets || subnets->empty())) f.Fail("subnetIds", "must hold at least one subnet");
  // Everything below relies on this return: `name` becomes part of a store key and `subnets` is
  // dereferenced.
  if (!f.ok()) return f.Problem(path);
  const std::string project = r.vars.at("projectId");
  // The name is the last part of the key, so one lookup proves it unique within the project.
  // Instances are keyed by a generated identifier and need a search instead.
  if (ctx->store.Get(path + "/" + name)) {
    return ProblemReply(409, "ALREADY_EXISTS", "a subnet group named " + name + " exists in the project", path);
  }
  const std::vector<std::string> members = Sorted(*subnets);
  Json group = {{"arn", Arn(project, "db-subnet-group", name)},
                {"createdAt", Now()},
                {"createdBy", kCaller},
                {"name", name},
                {"projectId", project},
                {"subnetIds", members},
                {"tags", tags.value_or(Json::object())},
                {"updatedAt", Now()}};
  // Merges in the members derived from the subnets. They depend on the subnet list, so
  // UpdateSubnetGroup has to compute them again whenever that list changes.
  group.update(SubnetPlacement(ctx->store, project, members, kRegion, 26));
  // An empty description is treated as none: the member is left out instead of being stored as "".
  if (description && !description->empty()) group["description"] = *description;
  ctx->store.Put(path + "/" + name, group);
  return Reply::JSON(201, group);
}

Reply UpdateSubnetGroup(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  // A private copy: the changes below reach the store only through Replace, so a rejected request
  // leaves the group untouched. An unknown group is reported before the body is looked at.
  auto group = ctx->store.Get(path);
  if (!group) return NotFound(path, "subnet group");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  auto subnets = f.Strings("subnetIds");
  auto description = f.String("description");
  auto tags = f.Tags("tags");
  // Unlike in create, a missing list is fine and means no change; only a list sent empty is
  // refused.
  if (f.ok() && subnets && subnets->empty()) f.Fail("subnetIds", "must hold at least one subnet");
  if (!f.ok()) return f.Problem(path);
  if (subnets) {
    (*group)["subnetIds"] = Sorted(*subnets);
    // Runs together with the new list, so the placement members never describe the previous
    // subnets.
    group->update(SubnetPlacement(ctx->store, r.vars.at("projectId"), Sorted(*subnets), kRegion, 26));
  }
  // Three cases: not sent keeps the description, "" removes the member, and other text replaces
  // it.
  if (description) {
    if (description->empty()) {
      group->erase("description");
    } else {
      (*group)["description"] = *description;
    }
  }
  // The sent map replaces the old one as a whole: {"a": "1"} followed by {"b": "2"} leaves only
  // "b", and {} clears all tags.
  if (tags) (*group)["tags"] = *tags;
  (*group)["updatedAt"] = Now();
  ctx->store.Replace(path, *group);
  return Reply::JSON(200, *group);
}

// --- Parameter groups.

struct CatalogParameter {
  // `default_value` and `value` are separate because a parameter can start with a setting for
  // which the catalogue has no default, as `shared_preload_libraries` does.
  const char* name;
  const char* default_value;  // nullptr: the catalogue has none
  const char* value;          // the value a new group starts with
  const char* apply_type;
  const char* data_type;
};

// The parameters of every family.
constexpr std::array<CatalogParameter, 4> kCatalog = {{
    {"log_min_duration_statement", "-1", "-1", "dynamic", "integer"},
    {"max_connections", "100", "100", "static", "integer"},
    {"shared_preload_libraries", nullptr, "pg_stat_statements", "static", "list"},
    {"work_mem", "4MB", "4MB", "dynamic", "string"},
}};

// The same names appear as `family` in the engine version catalogue; a new family has to be added
// in both places.
constexpr std::array<std::string_view, 2> kFamilies = {"postgres16", "postgres17"};

Json NewParameters() {
  Json items = Json::array();
  for (const auto& p : kCatalog) {
    // An entry without a default starts with source "system", the others with "engine-default".
    Json item = {{"applyType", p.apply_type},
                 {"dataType", p.data_type},
                 {"isModifiable", true},
                 {"name", p.name},
                 {"source", p.default_value != nullptr ? "engine-default" : "system"},
                 {"value", p.value}};
    // The member is left out, not set to null, when there is no default: ModifyParameters tests
    // for its presence, and building a Json string from a null pointer would be undefined
    // behaviour.
    if (p.default_value != nullptr) item["defaultValue"] = p.default_value;
    items.push_back(item);
  }
  // Stored already wrapped in "items", so ListParameters can return the object as it is.
  return {{"items", items}};
}

Reply CreateParameterGroup(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string name = f.Required("name");
  const std::string family = f.Required("family");
  auto description = f.String("description");
  auto tags = f.Tags("tags");
  // Waits for the earlier checks, so a missing family is reported as missing and not as unknown.
  if (f.ok() && std::find(kFamilies.begin(), kFamilies.end(), family) == kFamilies.end()) {
    f.Fail("family", "is not an engine family of the catalogue");
  }
  if (!f.ok()) return f.Problem(path);
  const std::string project = r.vars.at("projectId");
  if (ctx->store.Get(path + "/" + name)) {
    return ProblemReply(409, "ALREADY_EXISTS", "a parameter group named " + name + " exists in the project", path);
  }
  Json group = {{"arn", Arn(project, "db-parameter-group", name)},
                {"createdAt", Now()},
                {"createdBy", kCaller},
                {"family", family},
                {"isDefault", false},
                {"name", name},
                {"projectId", project},
                {"tags", tags.value_or(Json::object())},
                {"updatedAt", Now()}};
  if (description && !description->empty()) group["description"] = *description;
  ctx->store.Put(path + "/" + name, group);
  // The parameters are a second object below the group's key. ListParameters and ModifyParameters
  // look up only this one and answer 404 for the group when it is missing, so both objects must be
  // created and deleted together.
  ctx->store.Put(path + "/" + name + "/parameters", NewParameters());
  return Reply::JSON(201, group);
}

Reply UpdateParameterGroup(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto group = ctx->store.Get(path);
  if (!group) return NotFound(path, "parameter group");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  // Only the description and the tags are read. Other members, such as a new `family`, are ignored
  // without an error.
  Fields f(*body);
  auto description = f.String("description");
  auto tags = f.Tags("tags");
  if (!f.ok()) return f.Problem(path);
  if (description) {
    if (description->empty()) {
      group->erase("description");
    } else {
      (*group)["description"] = *description;
    }
  }
  if (tags) (*group)["tags"] = *tags;
  (*group)["updatedAt"] = Now();
  ctx->store.Replace(path, *group);
  return Reply::JSON(200, *group);
}

Reply ListParameters(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  // The request path ends in "/parameters" and is itself the key of the parameter object; the
  // group's own object is not consulted.
  auto params = ctx->store.Get(path);
  if (!params) return NotFound(path, "parameter group");
  return Reply::JSON(200, *params);
}

// Sets each named parameter; a value equal to the catalogue default puts the
// parameter back to its default (source "engine-default"), any other makes
// it the user's.
Reply ModifyParameters(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto params = ctx->store.Get(path);
  if (!params) return NotFound(path, "parameter group");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  const Json* list = body->contains("parameters") ? &(*body)["parameters"] : nullptr;
  if (list == nullptr || !list->is_array() || list->empty()) {
    return ProblemReply(400, "INVALID_ARGUMENT", "parameters must hold at least one entry", path);
  }
  // Edits go to this copy and are written back after the loop, so one bad entry rejects the whole
  // request. Sending `work_mem` "8MB" followed by an unknown name gives a 400, and `work_mem`
  // stays "4MB".
  Json items = (*params)["items"];
  for (const auto& entry : *list) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("value") ||
        !entry["value"].is_string()) {
      return ProblemReply(400, "INVALID_ARGUMENT", "each parameter needs a string name and value", path);
    }
    const std::string name = entry["name"];
    // An exact match on the name. If a request names a parameter twice, the later entry wins.
    auto it = std::find_if(items.begin(), items.end(), [&](const Json& p) { return p["name"] == name; });
    if (it == items.end()) {
      return ProblemReply(400, "INVALID_ARGUMENT", "unknown parameter " + name, path);
    }
    (*it)["value"] = entry["value"];
    // Compares text, not numbers: for `max_connections`, "100" is the default but "0100" counts as
    // the user's. `shared_preload_libraries` has no default, so setting it makes its source
    // "user", even with its starting value.
    const bool is_default = it->contains("defaultValue") && (*it)["defaultValue"] == entry["value"];
    (*it)["source"] = is_default ? "engine-default" : "user";
  }
  (*params)["items"] = items;
  ctx->store.Replace(path, *params);
  return Reply::JSON(200, *params);
}

// Serves both kinds of group, and `what` only names the kind in the 404. The store is read
// directly because nothing here starts a walk for a group.
Reply Get(const Shared& ctx, const Request& r, std::string_view what) {
  const std::string path = NormalizePath(r.path);
  auto object = ctx->store.Get(path);
  if (!object) return NotFound(path, what);
  return Reply::JSON(200, *object);
}

Reply Delete(const Shared& ctx, const Request& r, std::string_view what) {
  const std::string path = NormalizePath(r.path);
  if (!ctx->store.Get(path)) return NotFound(path, what);
  // Takes a parameter group's second object with it, so a group created later under the same name
  // does not meet old settings. A subnet group has nothing at this key.
  ctx->store.Delete(path + "/parameters");
  ctx->store.Delete(path);
  return Reply::NoContent();
}

}  // namespace

void InstallGroups(FakePlatform::State& state, const Shared& ctx) {
  // Request paths double as store keys, so these patterns also decide where objects live: a POST
  // to the collection stores at collection + "/" + name, which is the path the single-group routes
  // look up.
  constexpr const char* kSubnetGroups = "/v1/projects/{projectId}/db/subnet-groups";
  constexpr const char* kSubnetGroup = "/v1/projects/{projectId}/db/subnet-groups/{name}";
  state.AddBuiltin("POST", kSubnetGroups, Guard(ctx, [ctx](const Request& r) { return CreateSubnetGroup(ctx, r); }));
  state.AddBuiltin("GET", kSubnetGroup, Guard(ctx, [ctx](const Request& r) { return Get(ctx, r, "subnet group"); }));
  state.AddBuiltin("PATCH", kSubnetGroup, Guard(ctx, [ctx](const Request& r) { return UpdateSubnetGroup(ctx, r); }));
  state.AddBuiltin("DELETE", kSubnetGroup,
                   Guard(ctx, [ctx](const Request& r) { return Delete(ctx, r, "subnet group"); }));

  constexpr const char* kParameterGroups = "/v1/projects/{projectId}/db/parameter-groups";
  constexpr const char* kParameterGroup = "/v1/projects/{projectId}/db/parameter-groups/{name}";
  constexpr const char* kParameters = "/v1/projects/{projectId}/db/parameter-groups/{name}/parameters";
  state.AddBuiltin("POST", kParameterGroups,
                   Guard(ctx, [ctx](const Request& r) { return CreateParameterGroup(ctx, r); }));
  state.AddBuiltin("GET", kParameterGroup,
                   Guard(ctx, [ctx](const Request& r) { return Get(ctx, r, "parameter group"); }));
  state.AddBuiltin("PATCH", kParameterGroup,
                   Guard(ctx, [ctx](const Request& r) { return UpdateParameterGroup(ctx, r); }));
  state.AddBuiltin("DELETE", kParameterGroup,
                   Guard(ctx, [ctx](const Request& r) { return Delete(ctx, r, "parameter group"); }));
  state.AddBuiltin("GET", kParameters, Guard(ctx, [ctx](const Request& r) { return ListParameters(ctx, r); }));
  state.AddBuiltin("PATCH", kParameters, Guard(ctx, [ctx](const Request& r) { return ModifyParameters(ctx, r); }));
}

}  // namespace fakeapi::database
