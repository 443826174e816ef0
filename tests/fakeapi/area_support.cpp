/*
 * Turns request bodies into checked values and builds the replies, identifiers and times that
 * handlers answer with. A handler takes its object from ObjectBody, answers BadBody when there is
 * none, and reads the members through one Fields. The getters of Fields record a mistake and carry
 * on, so the handler must ask ok() before it relies on the values. Problem() then puts the
 * recorded mistakes into a single reply, in the order they were found.
 */
#include "tests/fakeapi/area_support.h"

#include <algorithm>
#include <chrono>

#include "base/crypto.h"
#include "base/text.h"
#include "base/timefmt.h"

namespace fakeapi {

// --- Fields.

namespace {

// Treats an explicit null like an absent member. The pointer leads into the body, which Fields
// holds only by reference, so the body must outlive both.
const Json* Member(const Json& body, const char* key) {
  auto it = body.find(key);
  return it == body.end() || it->is_null() ? nullptr : &*it;
}

}  // namespace

std::optional<std::string> Fields::String(const char* key) {
  const Json* v = Member(body_, key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_string()) {
    Fail(key, "must be a string");
    return std::nullopt;
  }
  return v->get<std::string>();
}

std::optional<bool> Fields::Bool(const char* key) {
  const Json* v = Member(body_, key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_boolean()) {
    Fail(key, "must be a boolean");
    return std::nullopt;
  }
  return v->get<bool>();
}

std::optional<long long> Fields::Int(const char* key) {
  const Json* v = Member(body_, key);
  if (v == nullptr) return std::nullopt;
  // A number written with a fraction, such as 3600.0, is refused too, as is the string "3600".
  if (!v->is_number_integer()) {
    Fail(key, "must be an integer");
    return std::nullopt;
  }
  return v->get<long long>();
}

std::optional<std::vector<std::string>> Fields::Strings(const char* key) {
  const Json* v = Member(body_, key);
  if (v == nullptr) return std::nullopt;
  std::vector<std::string> out;
  bool ok = v->is_array();
  if (ok) {
    for (const auto& e : *v) {
      // Once ok is false it stays false, so get() is not reached for a non-string, where it would
      // throw. With ["a", 1, "b"] only "a" is copied before the list is refused.
      ok = ok && e.is_string();
      if (ok) out.push_back(e.get<std::string>());
    }
  }
  if (!ok) {
    Fail(key, "must be a list of strings");
    return std::nullopt;
  }
  return out;
}

std::optional<Json> Fields::Tags(const char* key) {
  const Json* v = Member(body_, key);
  if (v == nullptr) return std::nullopt;
  bool ok = v->is_object();
  if (ok) {
    for (const auto& e : *v) ok = ok && e.is_string();
  }
  if (!ok) {
    Fail(key, "must be an object of strings");
    return std::nullopt;
  }
  return *v;
}

std::optional<Json> Fields::Object(const char* key) {
  const Json* v = Member(body_, key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_object()) {
    Fail(key, "must be an object");
    return std::nullopt;
  }
  return *v;
}

std::string Fields::Required(const char* key) {
  std::optional<std::string> v = String(key);
  // String() returns nothing both for an absent member and for one of the wrong type. Looking
  // again keeps the wrong type, already recorded, from also being called missing.
  if (!v && Member(body_, key) == nullptr) Fail(key, "is required");
  if (v && v->empty()) Fail(key, "must not be empty");
  return v.value_or("");
}

void Fields::Fail(const std::string& key, const std::string& message) {
  errors_.push_back({{"field", key}, {"message", message}});
}

Reply Fields::Problem(const std::string& path, std::string_view code) const {
  std::vector<std::string> parts;
  for (const auto& e : errors_) {
    // Two mistakes read, for example, "token is required; zones must list at least one zone".
    parts.push_back(e["field"].get<std::string>() + " " + e["message"].get<std::string>());
  }
  return ProblemReply(400, code, base::Join(parts, "; "), path, {{"errors", errors_}});
}

// --- Small helpers.

std::optional<Json> ObjectBody(const Request& request) {
  // A body of blanks counts as empty. An array or broken JSON gives nullopt instead, which callers
  // answer with BadBody.
  if (base::TrimSpace(request.body).empty()) return Json::object();
  auto body = request.JsonBody();
  if (!body || !body->is_object()) return std::nullopt;
  return body;
}

Reply NotFound(const std::string& path, std::string_view what) {
  return ProblemReply(404, "NOT_FOUND", std::string(what) + " not found", path);
}

Reply BadBody(const std::string& path) {
  return ProblemReply(400, "INVALID_ARGUMENT", "the request body must be a JSON object", path);
}

std::string NewID(std::string_view prefix) {
  auto bytes = base::RandomBytes(8);
  // The fallback keeps the length at 16 digits when no random bytes can be had.
  return std::string(prefix) + (bytes ? base::HexEncode(*bytes) : std::string(16, '0'));
}

// To the nanosecond, as the platform writes its times: two changes of one
// object within a second still show two update times.
std::string Now() {
  return base::FormatRFC3339Nano(std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now()));
}

Json SubnetPlacement(const ObjectStore& store, const std::string& project, const std::vector<std::string>& subnets,
                     std::string_view region, std::size_t zones) {
  std::string vpc = "vpc-fake";
  std::vector<std::string> placed;
  for (std::size_t i = 0; i < subnets.size(); ++i) {
    // Zones go round by position: with three zones, subnets 0 to 3 get a, b, c and a again. The
    // count must not be zero, as it is the divisor.
    std::string zone = std::string(region) + static_cast<char>('a' + i % zones);
    if (auto s = store.Get("/v1/projects/" + project + "/network/subnets/" + subnets[i])) {
      // Falls back to the value so far, so the last stored subnet that has a vpcId decides.
      vpc = s->value("vpcId", vpc);
      zone = s->value("availabilityZone", zone);
    }
    if (std::find(placed.begin(), placed.end(), zone) == placed.end()) placed.push_back(zone);
  }
  return {{"vpcId", vpc}, {"availabilityZones", placed}};
}

// A negative number of seconds gives a time in the past.
std::string FromNow(long long seconds) {
  const auto t = std::chrono::system_clock::now() + std::chrono::seconds(seconds);
  return base::FormatRFC3339(std::chrono::time_point_cast<std::chrono::nanoseconds>(t));
}

}  // namespace fakeapi
