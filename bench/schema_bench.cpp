// GetProviderSchema inside the provider server, at a growing number of
// registered types: the first call of a process (which builds every schema
// and the answer) and the later ones (which copy the kept answer). Each type
// has a schema the size of a large generated one. Prints the figures; never
// fails a build.
//
//   schema_bench [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/log/logger.h"
#include "framework/planmodifier/standard.h"
#include "framework/server/provider_server.h"

namespace {

using namespace tf;
using Clock = std::chrono::steady_clock;

// Forty attributes, two nested collections of ten: about what the largest
// generated resources have.
schema::Schema LargeSchema() {
  schema::Schema s;
  // With the id, the forty and the two nested lists, the schema has 43 top-level attributes and 20
  // nested members.
  s.attributes.emplace("id", schema::StringAttribute({.computed = true,
                                                      .plan_modifiers = {planmodifier::UseStateForUnknown()}}));
  // The remainder picks the kind, so the forty split into ten of each: attribute_0 is a required
  // string, attribute_5 an optional computed one, attribute_6 an Int64 and attribute_7 a bool.
  for (int i = 0; i < 40; ++i) {
    const std::string name = "attribute_" + std::to_string(i);
    switch (i % 4) {
      case 0: s.attributes.emplace(name, schema::StringAttribute({.required = true})); break;
      case 1: s.attributes.emplace(name, schema::StringAttribute({.optional = true, .computed = true})); break;
      case 2: s.attributes.emplace(name, schema::Int64Attribute({.optional = true})); break;
      default: s.attributes.emplace(name, schema::BoolAttribute({.optional = true})); break;
    }
  }
  for (const char* nested : {"disks", "interfaces"}) {
    // Made anew for each list, since the map is moved into the attribute below.
    std::map<std::string, schema::Attribute> members;
    for (int i = 0; i < 10; ++i) {
      members.emplace("member_" + std::to_string(i), schema::StringAttribute({.optional = true}));
    }
    s.attributes.emplace(nested, schema::ListNestedAttribute(std::move(members), {.optional = true}));
  }
  return s;
}

// A resource with a name and a schema and nothing else. The bench makes no call but
// GetProviderSchema, so the four operations stay empty.
class Thing final : public resource::Resource {
 public:
  explicit Thing(int n) : n_(n) {}
  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    // The number keeps the type names distinct: with the provider name bench, n_ = 3 gives
    // bench_thing_3.
    resp.type_name = req.provider_type_name + "_thing_" + std::to_string(n_);
  }
  void Schema(const base::Context&, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    // Built afresh each time it is asked for, so the cost of building falls within the timed call
    // that asks.
    resp.schema = LargeSchema();
  }
  void Create(const base::Context&, const resource::CreateRequest&, resource::CreateResponse&) override {}
  void Read(const base::Context&, const resource::ReadRequest&, resource::ReadResponse&) override {}
  void Update(const base::Context&, const resource::UpdateRequest&, resource::UpdateResponse&) override {}
  void Delete(const base::Context&, const resource::DeleteRequest&, resource::DeleteResponse&) override {}

 private:
  int n_;
};

// A provider with as many resource types as it is told to have and no data sources, so the
// resource count is the one thing that varies between rounds.
class Many final : public provider::Provider {
 public:
  explicit Many(int types) : types_(types) {}
  void Metadata(const base::Context&, const provider::MetadataRequest&, provider::MetadataResponse& resp) override {
    resp.type_name = "bench";
  }
  void Schema(const base::Context&, const provider::SchemaRequest&, provider::SchemaResponse&) override {}
  void Configure(const base::Context&, const provider::ConfigureRequest&, provider::ConfigureResponse&) override {}
  std::vector<resource::Constructor> Resources(const base::Context&) override {
    std::vector<resource::Constructor> out;
    // The number is captured by value because the constructors are called after the loop has
    // ended; each still makes the Thing of its own number.
    for (int i = 0; i < types_; ++i) out.push_back([i] { return std::make_unique<Thing>(i); });
    return out;
  }
  std::vector<datasource::Constructor> DataSources(const base::Context&) override { return {}; }

 private:
  int types_;
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Takes a copy, so sorting leaves the caller's samples in order. An even count gives the upper of
// the two middle values: of 22 samples, the one at index 11. No samples give 0.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is no number reads as 0 and is raised to 1, so there is at least one sample for each
  // median.
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
  const log::Logger logger(log::Level::kOff, [](std::string_view) {});
  for (int types : {7, 118, 500}) {
    std::vector<double> first, later;
    std::size_t bytes = 0;
    for (int r = 0; r < runs; ++r) {
      // A new server for each run, as a kept answer would leave only one first call to measure.
      server::ProviderServer server([types] { return std::make_unique<Many>(types); }, &logger);
      // Call 0 goes to first, calls 1 and 2 to later, so 11 runs give 11 and 22 samples. The
      // messages are made before the clock starts.
      for (int call = 0; call < 3; ++call) {
        tfplugin6::GetProviderSchema::Request req;
        tfplugin6::GetProviderSchema::Response resp;
        const auto t0 = Clock::now();
        (void)server.GetProviderSchema(nullptr, &req, &resp);
        (call == 0 ? first : later).push_back(Ms(Clock::now() - t0));
        // Taken after the time is recorded, so sizing the answer is not part of the figure.
        bytes = resp.ByteSizeLong();
      }
    }
    std::printf("schema bench: %d types (%zu bytes): first GetProviderSchema %.2f ms, later ones %.2f ms (medians)\n",
                types, bytes, Median(first), Median(later));
  }
  return 0;
}
