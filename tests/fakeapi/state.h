// The inside of FakePlatform, shared by its source files.
#ifndef VELMORA_TESTS_FAKEAPI_STATE_H_
#define VELMORA_TESTS_FAKEAPI_STATE_H_

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

#include "base/http/testserver.h"
#include "tests/fakeapi/fake_platform.h"
#include "tests/fakeapi/store.h"
#include "tests/fakeapi/terse.h"

namespace fakeapi {

// One registered handler and its pattern split into segments.
struct Route {
  std::string method;
  std::vector<std::string> segments;
  Handler handler;
};

struct FakePlatform::State {
  Options options;
  std::unique_ptr<base::http::testing::ServerRunner> runner;
  std::string ca_pem;
  std::string scheme = "http";
  std::chrono::steady_clock::time_point started_at = std::chrono::steady_clock::now();
  std::chrono::system_clock::time_point started_wall = std::chrono::system_clock::now();

  ObjectStore store;

  mutable std::mutex mu;  // guards everything below
  std::condition_variable stop_cv;
  bool stopping = false;
  std::vector<std::shared_ptr<const Route>> routes;
  // The platform areas the fake simulates itself (compute.h): tried after
  // `routes`, so that a test's own handlers take precedence.
  std::vector<std::shared_ptr<const Route>> builtin_routes;
  // Routes that extend the control interface (patterns under /__fake/).
  std::vector<std::shared_ptr<const Route>> control_routes;
  // Run by Reset() after everything else is cleared, without `mu` held.
  std::vector<std::function<void()>> reset_hooks;
  // Run by ClearIdempotencyRecords() after the store's records are gone,
  // without `mu` held: each area forgets the records it keeps itself.
  std::vector<std::function<void()>> replay_clear_hooks;
  std::deque<Fault> faults;
  std::vector<Request> log;
  std::set<std::string> unhealthy_probes;
  // The terse switch (SetTerse) and the answer shapes it needs, read from
  // the API's description the first time it is turned on.
  bool terse = false;
  std::shared_ptr<const AnswerSchemas> answer_schemas;

  // Waits `d` or until Stop(); false when stopped.
  bool Sleep(std::chrono::milliseconds d);
  // Takes one call of the first fault that matches, if any.
  std::optional<Fault> TakeFault(const Request& request);
  // The first handler whose method and pattern match (`routes`, then
  // `builtin_routes`); fills request.vars.
  std::shared_ptr<const Route> FindRoute(Request& request) const;
  // The same over `control_routes`.
  std::shared_ptr<const Route> FindControlRoute(Request& request) const;
  // Registers a route into `builtin_routes` or `control_routes`.
  void AddBuiltin(std::string method, std::string_view pattern, Handler handler);
  void AddControl(std::string method, std::string_view pattern, Handler handler);

  void Serve(const httplib::Request& in, httplib::Response& out);
  // The /__fake/ control interface (control.cpp).
  Reply ServeControl(FakePlatform& platform, const Request& request);
  // `reply` to `request` as a terse platform sends it while the switch is
  // on: 2xx JSON answers of /v1/ requests through AnswerSchemas::Terse.
  void MakeTerse(const Request& request, Reply& reply) const;
  // The service probes; nullopt for other paths.
  std::optional<Reply> ServeProbe(const Request& request);

  FakePlatform* owner = nullptr;
};

// The probes the fake answers, by path.
inline constexpr const char* kProbes[] = {"healthz",  "livez",     "readyz",
                                          "startupz", "dataplane", "version"};

}  // namespace fakeapi

#endif  // VELMORA_TESTS_FAKEAPI_STATE_H_
