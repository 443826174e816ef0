// The fake Velmora platform: a real HTTP server on a loopback port that keeps
// the platform's objects in memory by path, answers the service probes, and
// can be told to misbehave (error statuses, Retry-After, delays, dropped
// connections, malformed bodies) so that retries, polling and time-outs are
// tested over a real socket. README.md beside this file lists the routes and
// the control interface.
//
// Everything here is thread-safe: tests may change the fake while requests
// are being served. Handlers registered with Handle() run on the server's
// threads, without any lock of the fake held, and may call its methods.
#ifndef VELMORA_TESTS_FAKEAPI_FAKE_PLATFORM_H_
#define VELMORA_TESTS_FAKEAPI_FAKE_PLATFORM_H_

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.h"

namespace fakeapi {

using Json = nlohmann::json;
using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One request as the fake received it; also what a specialised handler gets.
struct Request {
  std::string method;
  std::string path;    // decoded, without the query
  std::string query;   // as sent, without "?"
  HeaderList headers;  // sorted by name, as the server keeps them
  std::string body;
  std::multimap<std::string, std::string> params;  // the decoded query
  std::map<std::string, std::string> vars;         // the {name} segments of the handler's pattern

  // The first value of a header (names without regard to case), or "".
  std::string Header(std::string_view name) const;
  // The first value of a query key, or "".
  std::string Param(const std::string& key) const;
  // The body as JSON, or nullopt when it is not JSON.
  std::optional<Json> JsonBody() const;
};

// An answer of a specialised handler.
struct Reply {
  int status = 200;
  std::string content_type = "application/json";
  std::string body;
  HeaderList headers;

  static Reply JSON(int status, const Json& body);
  static Reply NoContent();  // 204
};

// A problem-details answer (application/problem+json) with the members of
// the platform's `Problem`: code, detail, instance, requestId, status, title
// and type (RFC 9457), plus any members of `extra` (errors, details, ...).
Reply ProblemReply(int status, std::string_view code, std::string_view detail,
                   std::string_view instance = "", const Json& extra = Json::object());

// A specialised handler: an answer, or nullopt to let the request go on to
// the generic object store.
using Handler = std::function<std::optional<Reply>(const Request&)>;

// A fault: what the fake does to the next matching requests in place of, or
// on top of, answering normally. Faults are tried in the order added; the
// first that matches and has calls left is used, and its count goes down.
struct Fault {
  enum class Action {
    kStatus,         // answer `status` (with Retry-After and body when given)
    kDrop,           // close the connection without answering
    kMalformedBody,  // answer normally, but with `body` (default: broken JSON) as the body
    kContentType,    // answer normally, but with `content_type` (default text/plain)
    kDelay,          // only wait `delay`, then answer normally
    kDropAnswer,     // act on the request as usual, then close the connection without answering
  };
  Action action = Action::kStatus;
  std::string method;       // only this method; "" any
  std::string path_prefix;  // only paths that start with this; "" any
  int times = 1;            // matching calls affected; below 0: until cleared
  int status = 503;
  std::string retry_after;          // kStatus: the Retry-After value (seconds or an HTTP date)
  std::optional<std::string> body;  // kStatus: the body in place of a problem body
  std::string content_type;         // kStatus with a body (default application/json); kContentType
  std::chrono::milliseconds delay{0};  // waited first, whatever the action
};

// An asynchronous state change: an object under `path_prefix` whose member
// `field` equals `from` shows `from` on its next `after_reads` reads (GETs of
// the object itself) and `to` from then on. Several transitions chain
// (pending -> creating -> available).
struct Transition {
  std::string path_prefix;
  std::string field = "status";
  Json from;
  Json to;
  int after_reads = 1;
};

// An asynchronous delete: DELETE of an object under `path_prefix` answers
// 202 with the object, its `field` set to `value`; the object then shows on
// `after_reads` more reads and is gone (404) after that.
struct Deletion {
  std::string path_prefix;
  int after_reads = 1;
  std::string field = "status";
  Json value = "deleting";
};

struct Options {
  std::string host = "127.0.0.1";
  int port = 0;               // 0: any free port
  bool tls = false;           // HTTPS with a certificate of a CA made at start (CAPEM())
  int default_page_size = 0;  // list page size without `limit`; 0: everything
  // Terse answers from the start (FakePlatform::SetTerse).
  bool terse = false;
  // The API description the terse switch reads; "" for the project's own
  // (api/openapi).
  std::string openapi_dir;
};

class FakePlatform {
 public:
  FakePlatform();
  ~FakePlatform();  // Stop()
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  // Starts serving; an error when the port cannot be bound or TLS cannot be
  // set up. Start once per object.
  base::Status Start(const Options& options = {});
  // Ends delays in progress, stops serving and closes every connection.
  // Idempotent.
  void Stop();

  int Port() const;
  // "http://127.0.0.1:PORT" (https in TLS mode), without a trailing slash.
  std::string BaseURL() const;
  // In TLS mode the PEM of the CA that signed the server's certificate
  // (valid for 127.0.0.1, ::1 and localhost); "" otherwise.
  std::string CAPEM() const;

  // A specialised handler for `method` ("*" for any) and a path pattern whose
  // segments are literal or "{name}" (one segment, given in Request::vars),
  // the last possibly "{name...}" (the rest of the path). Handlers are tried
  // in the order added, before the object store and after faults.
  void Handle(std::string method, std::string pattern, Handler handler);

  // --- The object store, as the HTTP routes see it (paths like
  // "/v1/projects/p1/network/vpcs/<id>"). Reads here count no reads.
  // Creates an object in `collection` as POST does; returns it.
  Json Create(const std::string& collection, Json object);
  std::optional<Json> Get(const std::string& path) const;
  // Stores `object` at `path` as it is (and makes its parent a collection).
  void Put(const std::string& path, Json object);
  // Removes the object and everything under it; false when there was none.
  bool Delete(const std::string& path);
  // The objects directly in `collection`, in the order of their creation.
  std::vector<Json> List(const std::string& collection) const;
  // Every stored object by path.
  std::map<std::string, Json> Objects() const;
  // Makes GET of `collection` answer a list (empty until objects come).
  void AddCollection(const std::string& collection);
  // Members merged into every object created under `path_prefix` (those the
  // request does not set), such as {"status": "pending"}.
  void SetCreateDefaults(const std::string& path_prefix, Json defaults);
  void SetTransition(Transition transition);
  void SetTransition(const std::string& path_prefix, const std::string& field, Json from, Json to,
                     int after_reads);
  void SetDeletion(Deletion deletion);
  // Drops create defaults, transitions and deletions.
  void ClearBehaviours();

  // --- Faults.
  void AddFault(Fault fault);
  // Shorthand: the next `times` calls (matching the prefix and method when
  // given) answer `status`, with `retry_after` as Retry-After when not "".
  void FailNext(int times, int status, std::string retry_after = "", std::string path_prefix = "",
                std::string method = "");
  // The faults with calls left.
  std::vector<Fault> Faults() const;
  void ClearFaults();

  // --- The request log: every request outside /__fake/, in arrival order,
  // faulted ones included.
  std::vector<Request> Requests() const;
  void ClearRequests();

  // --- Service probes: healthz, livez, readyz, startupz, dataplane, version.
  // Unhealthy probes answer 503.
  void SetHealthy(bool healthy);
  void SetProbeHealthy(const std::string& probe, bool healthy);

  // Back to the state at start: no objects, collections, behaviours, faults,
  // log entries or idempotency records; probes healthy. Handlers stay.
  void Reset();

  // The terse switch, for every area at once. While on, each 2xx JSON
  // answer of a /v1/ request leaves out every member its record (as the
  // API's description, api/openapi/*.yaml, has it) does not require that is
  // false, "", 0, [], {}, null or its declared default, at any depth (`id`
  // always stays), and gives every array in reversed order. What is stored
  // does not change. An error when the description cannot be read; Reset()
  // leaves the switch as it is.
  base::Status SetTerse(bool enabled);
  bool Terse() const;

  // Forgets every idempotency record, as a platform does once it has kept
  // them long enough: a POST or PATCH whose key was seen before is acted on
  // as a new one.
  void ClearIdempotencyRecords();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// The server executable's main: `fakeapi_server [--tls] [--terse] [--port N]
// [--ca-file PATH] [--state-file PATH] [--no-stdin]`. Prints the port on a
// line of its own, then serves until standard input closes (unless
// --no-stdin) or until SIGTERM, SIGINT or SIGHUP. With --state-file the
// stored objects are loaded from PATH at start (when it exists) and written
// back to it at the end, so that the platform outlives one run.
int ServeMain(int argc, char** argv);

// The fault's JSON form of the control interface and back.
Json FaultToJson(const Fault& fault);
base::Result<Fault> FaultFromJson(const Json& json);

}  // namespace fakeapi

#endif  // VELMORA_TESTS_FAKEAPI_FAKE_PLATFORM_H_
