// The install-wide catalogues of the database service: engine versions and
// instance classes.
#include <string>

#include "tests/fakeapi/database_context.h"

namespace fakeapi::database {
namespace {

Json EngineVersions() {
  return Json::array({
      {{"engine", "postgres"}, {"version", "16.2"}, {"family", "postgres16"}, {"status", "deprecated"},
       {"majorStatus", "current"}},
      {{"engine", "postgres"}, {"version", "16.4"}, {"family", "postgres16"}, {"status", "available"},
       {"majorStatus", "current"}, {"imageId", "img-pg-16-4"}, {"publishedAt", "2026-05-01T12:00:00+02:00"}},
      {{"engine", "postgres"}, {"version", "17.1"}, {"family", "postgres17"}, {"status", "deprecated"},
       {"imageId", ""}},
      {{"engine", "postgres"}, {"version", "17.2"}, {"family", "postgres17"}, {"status", "available"},
       {"majorStatus", "next"}, {"imageId", "img-pg-17-2"}, {"publishedAt", "2026-09-01T08:00:00Z"}},
  });
}

Json InstanceClasses() {
  // The LL suffix keeps the products in 64 bits: 16 * kGiB is 17179869184, too large for a 32-bit
  // int.
  constexpr long long kGiB = 1024LL * 1024 * 1024;
  return Json::array({
      {{"name", "db.m5.large"}, {"instanceType", "m1.large"}, {"vcpus", 4}, {"memoryBytes", 8 * kGiB},
       {"status", "available"}, {"description", "General purpose"}},
      {{"name", "db.m5.xlarge"}, {"instanceType", "m1.xlarge"}, {"vcpus", 8}, {"memoryBytes", 16 * kGiB},
       {"status", "available"}, {"description", ""}},
  });
}

}  // namespace

void InstallCatalogues(FakePlatform::State& state, const Shared& ctx) {
  state.AddBuiltin("GET", "/v1/db/engine-versions", Guard(ctx, [](const Request& r) {
                     const std::string engine = r.Param("engine");
                     Json items = Json::array();
                     for (const auto& v : EngineVersions()) {
                       // Counting the parameter tells an absent filter from an empty one. Without
                       // `engine` every version is listed; with "engine=" or an unknown engine the
                       // reply is a 200 with an empty list.
                       if (r.params.count("engine") == 0 || v["engine"] == engine) items.push_back(v);
                     }
                     return Reply::JSON(200, {{"items", items}});
                   }));
  state.AddBuiltin("GET", "/v1/db/instance-classes",
                   Guard(ctx, [](const Request&) { return Reply::JSON(200, {{"items", InstanceClasses()}}); }));
}

}  // namespace fakeapi::database
