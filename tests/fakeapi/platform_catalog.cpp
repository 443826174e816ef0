// Regions and their availability zones, and the seeds of the area: the
// catalog, the managed services and the install quota defaults.
#include "tests/fakeapi/platform_context.h"

namespace fakeapi::platform {
namespace {

// The key prefix a region's zones are stored under and the path their route lists: "region-1"
// gives /v1/regions/region-1/availability-zones.
std::string ZonesPath(const std::string& region) { return std::string(kRegions) + "/" + region + "/availability-zones"; }

Json Region(const char* name, const char* display, const char* state, const std::string& now) {
  return {{"createdAt", now}, {"displayName", display}, {"name", name}, {"state", state}, {"updatedAt", now}};
}

Json Zone(const char* name, const char* region, const char* state, const std::string& now) {
  return {{"createdAt", now}, {"displayName", std::string("Zone ") + name},
          {"name", name},     {"region", region},
          {"state", state},   {"updatedAt", now}};
}

// `reason` is left out when null, not stored as null. UpdateService later reads `available`,
// `switchable`, `enabled` and `requires` from this record to decide what it refuses.
Json Service(const char* key, bool available, bool enabled, bool switchable, std::vector<std::string> requires_,
             const char* summary, const char* reason = nullptr) {
  Json s = {{"available", available}, {"bucket", "B"},        {"enabled", enabled}, {"key", key},
            {"requires", requires_},  {"summary", summary}, {"switchable", switchable}};
  if (reason != nullptr) s["reason"] = reason;
  return s;
}

// The limit starts equal to `builtinLimit`, which stays as the yardstick: PutDefault compares a
// new limit with it to choose the `source`.
Json QuotaDefault(const char* dimension, long long builtin, const char* service, const char* unit) {
  return {{"builtinLimit", builtin}, {"dimension", dimension}, {"limit", builtin},
          {"service", service},      {"source", "builtin"},   {"unit", unit}};
}

}  // namespace

// Runs at install and again from Context::Reset, so seeded records that a test changed get their
// first values back.
void SeedCatalog(ObjectStore& store) {
  const std::string now = Now();
  // Listed in the order they were made, which is not their names' order.
  store.Put(std::string(kRegions) + "/region-1", Region("region-1", "Region One", "active", now));
  store.Put(std::string(kRegions) + "/region-3", Region("region-3", "Region Three", "active", now));
  store.Put(std::string(kRegions) + "/region-2", Region("region-2", "Region Two", "draining", now));
  // These two regions get a zone collection without any zone in it; only region-1 has zones.
  store.AddCollection(ZonesPath("region-3"));
  store.AddCollection(ZonesPath("region-2"));
  store.Put(ZonesPath("region-1") + "/region-1b", Zone("region-1b", "region-1", "active", now));
  store.Put(ZonesPath("region-1") + "/region-1a", Zone("region-1a", "region-1", "active", now));
  store.Put(ZonesPath("region-1") + "/region-1c", Zone("region-1c", "region-1", "unavailable", now));

  // The path is taken from the record's own `key`, so the two cannot drift apart.
  const auto service = [&](Json s) { store.Put(std::string(kServices) + "/" + s["key"].get<std::string>(), s); };
  // The one seeded service with prerequisites: while it is enabled, switching off s3 or secrets is
  // answered with SERVICE_REQUIRED_BY.
  service(Service("db", true, true, true, {"s3", "secrets"}, "Managed PostgreSQL databases"));
  service(Service("s3", true, true, true, {}, "Object storage"));
  service(Service("secrets", true, true, true, {}, "Secrets manager"));
  service(Service("backup", true, true, true, {}, "Backup vaults and plans"));
  // Seeded off but switchable and without prerequisites, so a PATCH can turn it on at once.
  service(Service("k8s", true, false, true, {}, "Managed Kubernetes", "switched off by the operator"));
  service(Service("client-vpn", true, true, true, {}, "Client VPN endpoints"));
  service(Service("security", true, true, false, {}, "Security findings"));
  // Neither available nor switchable; UpdateService tests `available` first, so a PATCH gets
  // SERVICE_UNAVAILABLE.
  service(Service("asg", false, false, false, {}, "Auto scaling groups", "not offered by a single-node install"));

  const auto quota = [&](Json d) {
    store.Put(std::string(kQuotaDefaults) + "/" + d["dimension"].get<std::string>(), d);
  };
  quota(QuotaDefault("compute.instances.count", 20, "compute", "count"));
  quota(QuotaDefault("compute.vcpus", 64, "compute", "vcpus"));
  quota(QuotaDefault("network.vpcs.count", 5, "network", "count"));
  // 2^40 bytes, 1 TiB, which does not fit in 32 bits; hence the `long long` limits.
  quota(QuotaDefault("storage.volumes.bytes", 1099511627776, "storage", "bytes"));
  store.Put(kQuotaEnforcement, {{"enforced", true}, {"services", Json::array()}, {"source", "default"}});
}

void InstallCatalog(FakePlatform::State& state, const Shared& ctx) {
  state.AddBuiltin("GET", "/v1/regions", Guard(ctx, [ctx](const Request&) {
                     return Reply::JSON(200, {{"items", ctx->store.List(kRegions)}});
                   }));
  state.AddBuiltin("GET", "/v1/regions/{regionName}/availability-zones", Guard(ctx, [ctx](const Request& r) {
                     const std::string region = r.vars.at("regionName");
                     // The region's record decides between 404 and 200, not its zones: region-2
                     // has none and still answers 200.
                     if (!ctx->store.Get(std::string(kRegions) + "/" + region)) {
                       return NotFound(NormalizePath(r.path), "region " + region);
                     }
                     return Reply::JSON(200, {{"items", ctx->store.List(ZonesPath(region))}});
                   }));
}

}  // namespace fakeapi::platform
