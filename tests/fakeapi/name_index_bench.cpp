// How long the fake takes to create many objects of one collection over
// HTTP, so that a change to its name checks shows in figures: prints the
// time per thousand creates and in all, and never fails on a time.
//
//   fakeapi_name_index_bench [N]    (default 5000)
//
// Creates N log groups in one project, then N record sets in one zone, over
// one keep-alive connection, each name new (every create checks it against
// the collection).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/http/http.h"
#include "tests/fakeapi/fake_platform.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// POSTs `n` bodies made by `body` to `path`; false on the first failure.
template <typename Body>
bool CreateMany(base::http::Client& client, const std::string& base, const std::string& what,
                const std::string& path, int n, Body body) {
  const auto start = Clock::now();
  auto lap = start;
  for (int i = 0; i < n; ++i) {
    base::http::Request req;
    req.method = "POST";
    req.url = base + path;
    req.header.Set("Content-Type", "application/json");
    req.body = base::http::BytesBody(body(i).dump());
    auto r = client.Do(req);
    if (!r || r->status_code != 201) {
      std::fprintf(stderr, "create %d of %s failed: %s\n", i, what.c_str(),
                   r ? r->body.c_str() : r.error().Text().c_str());
      return false;
    }
    if ((i + 1) % 1000 == 0) {
      const auto now = Clock::now();
      std::printf("%s: creates %d..%d took %.3f s\n", what.c_str(), i - 998, i + 1, Seconds(now - lap));
      lap = now;
    }
  }
  std::printf("%s: %d creates took %.3f s\n", what.c_str(), n, Seconds(Clock::now() - start));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 5000;
  fakeapi::FakePlatform fake;
  if (auto ok = fake.Start(); !ok) {
    std::fprintf(stderr, "start the fake: %s\n", ok.error().Text().c_str());
    return 1;
  }
  base::http::Client client{base::http::ClientOptions{}};
  const std::string base = fake.BaseURL();
  if (!CreateMany(client, base, "log groups", "/v1/projects/p-1/observability/log-groups", n,
                  [](int i) { return fakeapi::Json{{"name", "group-" + std::to_string(i)}}; })) {
    return 1;
  }
  const fakeapi::Json zone = fakeapi::Json::parse(
      [&] {
        base::http::Request req;
        req.method = "POST";
        req.url = base + "/v1/projects/p-1/dns/zones";
        req.header.Set("Content-Type", "application/json");
        req.body = base::http::BytesBody(R"({"name": "example.com"})");
        auto r = client.Do(req);
        return r ? r->body : std::string("{}");
      }(),
      nullptr, false);
  const std::string sets = "/v1/projects/p-1/dns/zones/" + zone.value("id", "") + "/recordsets";
  if (!CreateMany(client, base, "record sets", sets, n, [](int i) {
        return fakeapi::Json{{"name", "host-" + std::to_string(i)},
                             {"type", "A"},
                             {"records", {{{"content", "192.0.2.1"}}}}};
      })) {
    return 1;
  }
  return 0;
}
