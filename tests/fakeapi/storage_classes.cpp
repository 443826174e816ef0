// Storage classes of the install, by name: create (409 when the name is
// taken), read, change (isDefault moves the default flag), delete (409
// while a volume of any project still uses the class). Limits (qos) are
// kept as sent; an empty qos clears them.
#include <utility>

#include "base/text.h"
#include "tests/fakeapi/storage_context.h"

namespace fakeapi::compute {
namespace {

// Serves the storage class routes from plain records in the store, keyed by class name. A create
// builds a record with defaults and an update starts from the stored one; both pass it through
// Apply, which lays the body's optional members over it, and then write the result themselves. The
// default flag ties the classes together: MakeDefault clears it on the others before the caller
// writes the class that gains it. Classes have no walk here, so a change is complete when the
// request is answered.
constexpr const char* kClasses = "/v1/storage-classes";

std::string ClassPath(const std::string& name) { return std::string(kClasses) + "/" + name; }

// Moves the install's default flag to `name`.
void MakeDefault(const Shared& ctx, const std::string& name) {
  for (const Json& other : ctx->store.List(kClasses)) {
    // On an update the class itself is in the list and must be skipped; on a create it is not
    // stored yet. Classes without the flag are not rewritten.
    if (other.value("name", "") == name || !other.value("isDefault", false)) continue;
    Json cleared = other;
    cleared["isDefault"] = false;
    ctx->store.Replace(ClassPath(other.value("name", "")), cleared);
  }
}

// Members of a create or update body other than the class's key.
std::optional<Reply> Apply(const Shared& ctx, Fields& f, Json& sc, const std::string& path) {
  // A member absent from the body leaves `sc` as it is. `sc` can be partly changed when a problem
  // is returned, so both callers return at once without writing it.
  if (auto v = f.String("displayName")) sc["displayName"] = *v;
  if (auto v = f.String("description")) {
    if (v->empty()) {
      sc.erase("description");
    } else {
      sc["description"] = *v;
    }
  }
  auto is_default = f.Bool("isDefault");
  auto options = f.Tags("options");
  auto qos = f.Object("qos");
  // MakeDefault below writes other classes to the store, so this test has to come first: a body
  // refused for its qos must not move the default flag.
  if (!f.ok()) return f.Problem(path, "INVALID_INPUT");
  if (options) sc["options"] = *options;
  if (qos) {
    // The limits are rebuilt from the body, not merged: {"maxIopsLimit": 500} sent to a class that
    // had a defaultIopsLimit leaves the maximum alone. Nulls and other keys are passed over, so a
    // qos holding nothing else clears the limits as an empty one does.
    Json limits = Json::object();
    for (const char* key : {"defaultIopsLimit", "defaultThroughputLimitMbps", "maxIopsLimit", "maxThroughputLimitMbps"}) {
      auto it = qos->find(key);
      if (it != qos->end() && !it->is_null()) limits[key] = *it;
    }
    if (limits.empty()) {
      sc.erase("qos");
    } else {
      sc["qos"] = limits;
    }
  }
  // Sending false takes the flag from this class without giving it to another, so the install can
  // be left with no default.
  if (is_default) {
    sc["isDefault"] = *is_default;
    if (*is_default) MakeDefault(ctx, sc.value("name", ""));
  }
  return std::nullopt;
}

Reply CreateClass(const Shared& ctx, const Request& r) {
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  const std::string name = f.Required("name");
  const std::string driver = f.Required("driver");
  const std::string pool = f.Required("pool");
  if (!driver.empty() && driver != "ceph-rbd" && driver != "lvm-thin")
    f.Fail("driver", "must be \"ceph-rbd\" or \"lvm-thin\"");
  if (!f.ok()) return f.Problem(r.path, "INVALID_INPUT");
  // Tested before Apply, so that a create refused for its name cannot move the default flag.
  if (ctx->store.Get(ClassPath(name))) {
    return ProblemReply(409, "ALREADY_EXISTS", "storage class " + base::Quote(name) + " already exists", r.path);
  }
  const std::string now = Now();
  Json sc = {{"createdAt", now}, {"displayName", name}, {"driver", driver},   {"id", NewID("sc-")},
             {"isDefault", false}, {"name", name},      {"options", Json::object()}, {"pool", pool},
             {"state", "active"}, {"updatedAt", now}};
  if (auto problem = Apply(ctx, f, sc, r.path)) return *problem;
  // Options the class does not need are left out of the record.
  if (sc["options"].empty()) sc.erase("options");
  ctx->store.Put(ClassPath(name), sc);
  return Reply::JSON(201, sc);
}

Reply UpdateClass(const Shared& ctx, const Request& r) {
  const std::string path = ClassPath(r.vars.at("name"));
  auto sc = ctx->store.Get(path);
  if (!sc) return NotFound(r.path, "storage class " + base::Quote(r.vars.at("name")));
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  if (auto problem = Apply(ctx, f, *sc, r.path)) return *problem;
  if (sc->contains("options") && (*sc)["options"].empty()) sc->erase("options");
  (*sc)["updatedAt"] = Now();
  ctx->store.Replace(path, *sc);
  return Reply::JSON(200, *sc);
}

Reply DeleteClass(const Shared& ctx, const Request& r) {
  const std::string name = r.vars.at("name");
  if (!ctx->store.Get(ClassPath(name))) return NotFound(r.path, "storage class " + base::Quote(name));
  // Volumes of all projects share one store, so the whole dump is searched by path. Snapshots and
  // images record a storageClass too, but do not hold the class back.
  for (const auto& [path, object] : ctx->store.Dump()) {
    if (path.find("/compute/volumes/") != std::string::npos && object.value("storageClass", "") == name) {
      return ProblemReply(409, "STORAGE_CLASS_IN_USE",
                          "storage class " + base::Quote(name) + " is used by volume " + object.value("id", ""),
                          r.path);
    }
  }
  ctx->store.Delete(ClassPath(name));
  return Reply::NoContent();
}

}  // namespace

void InstallStorageClasses(FakePlatform::State& state, const Shared& ctx) {
  auto add = [&](const char* method, const std::string& pattern, std::function<Reply(const Request&)> fn) {
    state.AddBuiltin(method, pattern, Guard(ctx, std::move(fn)));
  };
  const std::string one = std::string(kClasses) + "/{name}";
  add("POST", kClasses, [ctx](const Request& r) { return CreateClass(ctx, r); });
  add("GET", one, [ctx](const Request& r) {
    auto sc = ctx->store.Get(ClassPath(r.vars.at("name")));
    return sc ? Reply::JSON(200, *sc) : NotFound(r.path, "storage class " + base::Quote(r.vars.at("name")));
  });
  add("PATCH", one, [ctx](const Request& r) { return UpdateClass(ctx, r); });
  add("DELETE", one, [ctx](const Request& r) { return DeleteClass(ctx, r); });
}

}  // namespace fakeapi::compute
