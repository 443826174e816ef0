// What the fake's platform areas share: reading request bodies, the
// platform's identifier and time formats, and the handler wrapper that
// serialises an area's handlers and applies the Idempotency-Key rule.
#ifndef VELMORA_TESTS_FAKEAPI_AREA_SUPPORT_H_
#define VELMORA_TESTS_FAKEAPI_AREA_SUPPORT_H_

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fakeapi/fake_platform.h"
#include "tests/fakeapi/store.h"

namespace fakeapi {

// Reads the members of a request body and collects what is wrong with them;
// `Problem()` is then the 400 answer that lists them.
class Fields {
 public:
  explicit Fields(const Json& body) : body_(body) {}
  std::optional<std::string> String(const char* key);
  std::optional<bool> Bool(const char* key);
  std::optional<long long> Int(const char* key);
  std::optional<std::vector<std::string>> Strings(const char* key);
  std::optional<Json> Tags(const char* key);  // an object of strings
  std::optional<Json> Object(const char* key);
  // A string that is present and not empty, else an error "is required".
  std::string Required(const char* key);
  // An error on `key` of the caller's own.
  void Fail(const std::string& key, const std::string& message);
  bool ok() const { return errors_.empty(); }
  Reply Problem(const std::string& path, std::string_view code = "INVALID_ARGUMENT") const;

 private:
  const Json& body_;
  Json errors_ = Json::array();
};

// The body of a request as a JSON object; an empty body is an empty object.
std::optional<Json> ObjectBody(const Request& request);
Reply NotFound(const std::string& path, std::string_view what);
Reply BadBody(const std::string& path);

// prefix + 16 random hexadecimal digits ("i-0f3a...").
std::string NewID(std::string_view prefix);
// The current time in RFC 3339 (UTC), to the nanosecond.
std::string Now();
// A time `seconds` from now in RFC 3339.
std::string FromNow(long long seconds);

// Where a group of `subnets` of `project` lies, as the platform derives it:
// {"vpcId": ..., "availabilityZones": [...]}, from the network area's subnet
// when the store holds one, else "vpc-fake" and the zone of the subnet's
// position among the `zones` zones of `region` ("<region>a", "<region>b",
// ...); each zone once, in the subnets' order.
Json SubnetPlacement(const ObjectStore& store, const std::string& project, const std::vector<std::string>& subnets,
                     std::string_view region, std::size_t zones);

using Body = std::function<Reply(const Request&)>;

// A handler that runs `body` with ctx->mu held, answers a body member of the
// wrong JSON type with 400, and for POST and PATCH applies the Idempotency-Key rule
// through ctx->replays (a ReplayLog: a 2xx answer is kept and replayed for
// the same key on the same path).
template <class Context>
Handler GuardWith(std::shared_ptr<Context> ctx, Body body) {
  return [ctx = std::move(ctx), body = std::move(body)](const Request& r) -> std::optional<Reply> {
    std::lock_guard lock(ctx->mu);
    const std::string key = r.method == "POST" || r.method == "PATCH" ? r.Header("Idempotency-Key") : "";
    const std::string path = NormalizePath(r.path);
    if (auto replay = ctx->replays.Find(key, path)) return replay;
    Reply reply;
    try {
      reply = body(r);
    } catch (const Json::exception& e) {
      // A member of an unexpected JSON type deep in a body.
      return ProblemReply(400, "INVALID_ARGUMENT", std::string("bad request body: ") + e.what(), path);
    }
    if (reply.status >= 200 && reply.status < 300) ctx->replays.Record(key, path, reply);
    return reply;
  };
}

}  // namespace fakeapi

#endif  // VELMORA_TESTS_FAKEAPI_AREA_SUPPORT_H_
