// Hosted zones and their record sets.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/fakeapi/dns_context.h"

namespace fakeapi::dns {
namespace {

// Gives names one spelling: "example" becomes "example.", while a name that already ends in a dot,
// or is empty, stays as it is.
std::string Dotted(std::string name) {
  if (!name.empty() && name.back() != '.') name.push_back('.');
  return name;
}

// --- Zones.

Reply CreateZone(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string name = f.Required("name");
  auto comment = f.String("comment");
  auto ttl = f.Int("defaultTtl");
  auto region = f.String("region");
  auto visibility = f.String("visibility");
  auto vpc = f.String("vpcId");
  // Settled before the checks, so a request that names no visibility passes as public and needs no
  // vpcId.
  const std::string vis = visibility.value_or("public");
  if (vis != "public" && vis != "private") f.Fail("visibility", "must be public or private");
  // A missing and an empty vpcId are treated alike. This check is what makes the dereference of
  // `vpc` for private zones valid below.
  if (vis == "private" && vpc.value_or("").empty()) f.Fail("vpcId", "is required for a private zone");
  if (!f.ok()) return f.Problem(path);
  const std::string project = r.vars.at("projectId");
  const std::string fqdn = Dotted(name);
  // Stored names carry the final dot, so the dotted form has to be looked up; the name as sent
  // could miss a match. Visibility is not compared: a private zone cannot share its name with a
  // public one in the project.
  if (!ctx->store.FindBy(path, "name", fqdn).empty()) {
    return ProblemReply(409, "ALREADY_EXISTS", "a zone named " + fqdn + " exists in the project", path);
  }
  const std::string id = NewID("zone-");
  // Left-out settings get fixed defaults, such as 3600 for defaultTtl. Both generation and
  // soaSerial start at 1 and are raised by UpdateZone.
  Json zone = {{"id", id},
               {"projectId", project},
               {"name", fqdn},
               {"state", "active"},
               {"defaultTtl", ttl.value_or(3600)},
               {"region", region.value_or("region-1")},
               {"visibility", vis},
               {"generation", 1},
               {"dnssecEnabled", false},
               {"dnssecState", "insecure"},
               {"systemManaged", false},
               {"servedFqdn", ""},
               {"soaMName", "ns1.velmora.test."},
               {"soaRName", "hostmaster.velmora.test."},
               {"soaRefresh", 3600},
               {"soaRetry", 600},
               {"soaExpire", 604800},
               {"soaMinimum", 60},
               {"soaSerial", 1},
               {"createdAt", Now()},
               {"createdBy", "user:fake"},
               {"updatedAt", Now()},
               {"tags", Json::object()}};
  // The platform keeps no empty comment, and a VPC only for a private zone.
  if (comment && !comment->empty()) zone["comment"] = *comment;
  // A vpcId sent with a public zone is dropped without an error.
  if (vis == "private") zone["vpcId"] = *vpc;
  ctx->store.Put(path + "/" + id, zone);
  return Reply::JSON(201, zone);
}

// Applies only comment, defaultTtl and soaRName; other members of the body are ignored. Every
// accepted request raises generation and soaSerial by one, even when nothing else changes: an
// empty object sent to a new zone takes both from 1 to 2.
Reply UpdateZone(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto zone = ctx->store.Get(path);
  if (!zone) return NotFound(path, "zone");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  auto comment = f.String("comment");
  auto ttl = f.Int("defaultTtl");
  auto rname = f.String("soaRName");
  // Zero is accepted; only values below it are refused.
  if (ttl && *ttl < 0) f.Fail("defaultTtl", "must not be negative");
  if (!f.ok()) return f.Problem(path);
  if (comment) {
    // An empty comment removes the member, so the zone looks the same as one created without a
    // comment. Leaving the comment out of the request keeps the old one.
    if (comment->empty()) {
      zone->erase("comment");
    } else {
      (*zone)["comment"] = *comment;
    }
  }
  if (ttl) (*zone)["defaultTtl"] = *ttl;
  // An empty soaRName is passed over, not refused, and the old value stays.
  if (rname && !rname->empty()) (*zone)["soaRName"] = *rname;
  (*zone)["generation"] = zone->value("generation", 0) + 1;
  (*zone)["soaSerial"] = zone->value("soaSerial", 0) + 1;
  (*zone)["updatedAt"] = Now();
  ctx->store.Replace(path, *zone);
  return Reply::JSON(200, *zone);
}

Reply DeleteZone(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto zone = ctx->store.Get(path);
  if (!zone) return NotFound(path, "zone");
  // CreateZone stores false here and UpdateZone does not touch it, so zones made and changed
  // through those two are not stopped. A zone without the member counts as not system-managed.
  if (zone->value("systemManaged", false)) {
    return ProblemReply(403, "FORBIDDEN", "the zone is system-managed and cannot be deleted", path);
  }
  ctx->store.Delete(path);  // its record sets with it
  return Reply::NoContent();
}

// Serves both zones and record sets, as the request path already names the object; `what` only
// words the 404.
Reply Get(const Shared& ctx, const Request& r, std::string_view what) {
  const std::string path = NormalizePath(r.path);
  auto object = ctx->store.Get(path);
  if (!object) return NotFound(path, what);
  return Reply::JSON(200, *object);
}

// --- Record sets.

// The platform keeps a set's records ordered by content, each with its own
// identifier; routing fields are kept only when sent.
std::optional<Json> Records(const Shared& ctx, const Json& in, const std::string& set_id, Fields& f) {
  // Null stands for a request without records and gives an empty list. Each return of nullopt
  // comes with a failure noted in `f`, so callers must test f.ok() before they dereference the
  // result.
  if (in.is_null()) return Json::array();
  if (!in.is_array()) {
    f.Fail("records", "must be a list");
    return std::nullopt;
  }
  Json out = Json::array();
  for (const Json& e : in) {
    if (!e.is_object() || !e.contains("content") || !e["content"].is_string()) {
      f.Fail("records", "every record needs a content text");
      return std::nullopt;
    }
    // Identifiers are given out in the order of the request, before the sort. Contents "b" and "a"
    // sent in that order get n and n+1, and the stored list is then "a" with n+1 followed by "b"
    // with n. Identifiers are used up even if the request is refused afterwards.
    Json rec = {{"id", ctx->NextID()}, {"recordsetId", set_id}, {"content", e["content"]}, {"createdAt", Now()}};
    for (const char* key : {"weight", "geoContinent", "geoCountry", "healthCheckId", "latencyTargetId"}) {
      if (e.contains(key) && !e[key].is_null()) rec[key] = e[key];
    }
    out.push_back(rec);
  }
  // Contents compare as text, so "10" sorts before "9". The sort is stable, so records with equal
  // content, which may differ in weight or region, keep the order they were sent in.
  std::stable_sort(out.begin(), out.end(), [](const Json& a, const Json& b) {
    return a["content"].get<std::string>() < b["content"].get<std::string>();
  });
  return out;
}

Reply CreateRecordSet(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string project = r.vars.at("projectId");
  const std::string zone_id = r.vars.at("zoneId");
  // The parent zone is looked for before the body is read, so an unknown zone answers 404 even
  // when the body is malformed.
  auto zone = ctx->store.Get(DNSPath(project, "zones/") + zone_id);
  if (!zone) return NotFound(path, "zone");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string name = f.Required("name");
  const std::string type = f.Required("type");
  auto policy = f.String("routingPolicy");
  auto ttl = f.Int("ttl");
  auto vpc = f.String("vpcId");
  auto alias = f.Object("aliasTarget");
  // Both members are copied into the set later without another look, so they have to be present by
  // then.
  if (alias && (!alias->contains("id") || !alias->contains("type"))) f.Fail("aliasTarget", "needs id and type");
  // An empty list or a null is let through, as empty() is true for both; only actual records clash
  // with an alias.
  if (alias && body->contains("records") && !(*body)["records"].empty()) {
    f.Fail("records", "must be empty for an alias set");
  }
  // Made before the records are built, because each of them carries the identifier of its set.
  const std::string id = NewID("rs-");
  auto records = Records(ctx, body->value("records", Json()), id, f);
  if (!f.ok()) return f.Problem(path);
  // A set is told apart by name, type and VPC together. The same name and type may exist once
  // without a VPC and once for each VPC; a missing vpcId and an empty one count as equal.
  for (const Json& s : ctx->store.FindBy(path, "name", name)) {
    if (s.value("type", "") == type && s.value("vpcId", "") == vpc.value_or("")) {
      return ProblemReply(409, "ALREADY_EXISTS", "a record set " + name + " " + type + " exists in the zone", path);
    }
  }
  // The region comes from the zone, not from the request. Without a ttl the set gets 60, whatever
  // the zone's defaultTtl is.
  Json set = {{"id", id},
              {"projectId", project},
              {"zoneId", zone_id},
              {"name", name},
              {"type", type},
              {"ttl", ttl.value_or(60)},
              {"routingPolicy", policy.value_or("simple")},
              {"region", zone->value("region", "region-1")},
              {"createdAt", Now()},
              {"updatedAt", Now()}};
  if (vpc && !vpc->empty()) set["vpcId"] = *vpc;
  if (alias) {
    set["aliasTarget"] = {{"id", (*alias)["id"]}, {"type", (*alias)["type"]}};
    // The platform keeps the addresses of an alias set itself.
    set["records"] = Json::array({{{"id", ctx->NextID()}, {"recordsetId", id}, {"content", "198.51.100.7"}}});
  } else if (!records->empty()) {
    set["records"] = *records;
  }
  ctx->store.Put(path + "/" + id, set);
  return Reply::JSON(201, set);
}

Reply ChangeRecords(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  // The route ends in "/records", so cutting that many characters turns
  // ".../recordsets/rs-1/records" into ".../recordsets/rs-1", the key the set is stored under.
  const std::string set_path = path.substr(0, path.size() - std::string("/records").size());
  auto set = ctx->store.Get(set_path);
  if (!set) return NotFound(path, "record set");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  // Leaving the member out is refused, while a null or an empty list is a valid way to clear the
  // set.
  if (!body->contains("records")) f.Fail("records", "is required");
  auto records = Records(ctx, body->value("records", Json()), set->value("id", ""), f);
  if (!f.ok()) return f.Problem(path);
  // The sent list replaces the old one whole, so even unchanged records get new identifiers and
  // creation times. For an alias set the list is checked but not stored, and only updatedAt
  // changes.
  if (!set->contains("aliasTarget")) {
    if (records->empty()) {
      set->erase("records");
    } else {
      (*set)["records"] = *records;
    }
  }
  (*set)["updatedAt"] = Now();
  ctx->store.Replace(set_path, *set);
  return Reply::JSON(200, *set);
}

Reply DeleteRecordSet(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  if (!ctx->store.Get(path)) return NotFound(path, "record set");
  ctx->store.Delete(path);
  return Reply::NoContent();
}

}  // namespace

// Every handler here is wrapped in Guard, which holds the context's lock for the whole run. The
// handlers depend on it: their lookups and later writes are separate steps, and NextID takes no
// lock of its own.
void InstallZones(FakePlatform::State& state, const Shared& ctx) {
  constexpr const char* kZones = "/v1/projects/{projectId}/dns/zones";
  constexpr const char* kZone = "/v1/projects/{projectId}/dns/zones/{zoneId}";
  constexpr const char* kSets = "/v1/projects/{projectId}/dns/zones/{zoneId}/recordsets";
  constexpr const char* kSet = "/v1/projects/{projectId}/dns/zones/{zoneId}/recordsets/{recordSetId}";
  constexpr const char* kRecords = "/v1/projects/{projectId}/dns/zones/{zoneId}/recordsets/{recordSetId}/records";
  state.AddBuiltin("POST", kZones, Guard(ctx, [ctx](const Request& r) { return CreateZone(ctx, r); }));
  state.AddBuiltin("GET", kZone, Guard(ctx, [ctx](const Request& r) { return Get(ctx, r, "zone"); }));
  state.AddBuiltin("PATCH", kZone, Guard(ctx, [ctx](const Request& r) { return UpdateZone(ctx, r); }));
  state.AddBuiltin("DELETE", kZone, Guard(ctx, [ctx](const Request& r) { return DeleteZone(ctx, r); }));
  state.AddBuiltin("POST", kSets, Guard(ctx, [ctx](const Request& r) { return CreateRecordSet(ctx, r); }));
  state.AddBuiltin("GET", kSet, Guard(ctx, [ctx](const Request& r) { return Get(ctx, r, "record set"); }));
  state.AddBuiltin("PUT", kRecords, Guard(ctx, [ctx](const Request& r) { return ChangeRecords(ctx, r); }));
  state.AddBuiltin("DELETE", kSet, Guard(ctx, [ctx](const Request& r) { return DeleteRecordSet(ctx, r); }));
}

}  // namespace fakeapi::dns
