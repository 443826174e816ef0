// Client VPN endpoints and their target networks, authorization rules and
// routes. An endpoint is created "creating" (202) and becomes "available"
// with its first target network; it cannot be deleted while subnets are
// associated (409), and a delete walks it through "deleting" until gone,
// children included. A target network walks "associating", "associated";
// its delete "disassociating", "disassociated" (still answered 200), then
// gone, taking the route the association added for its subnet with it.
// Children of an endpoint that is gone answer 404. Lists are kept sorted and
// empty ones left out, as the platform does.
#include <algorithm>
#include <string>
#include <vector>

#include "base/text.h"
#include "tests/fakeapi/network_blocks.h"
#include "tests/fakeapi/network_context.h"

namespace fakeapi::network {
namespace {

using fakeapi::BadBody;
using fakeapi::NewID;
using fakeapi::NotFound;
using fakeapi::ObjectBody;

// Both variables are fetched with at(), which throws when one is missing, so this serves only
// routes whose pattern names projectId and clientVpnEndpointId.
std::string EndpointPath(const Request& r) {
  return NetworkPath(r.vars.at("projectId"), "client-vpn-endpoints") + r.vars.at("clientVpnEndpointId");
}
// Children are stored beneath their endpoint's path, which is why the handlers can find them by
// listing that path plus "/routes/" or another collection.
std::string ChildPath(const Request& r, const char* collection, const std::string& id) {
  return EndpointPath(r) + "/" + collection + "/" + id;
}

Reply EndpointGone(const Request& r) {
  return NotFound(r.path, "client VPN endpoint " + base::Quote(r.vars.at("clientVpnEndpointId")));
}

// The list comes by value, so sorting leaves the caller's copy alone. An absent list and an empty
// one both leave the key out; "b", "a" is stored as "a", "b".
void PutSorted(Json& object, const char* key, std::optional<std::vector<std::string>> list) {
  if (!list || list->empty()) return;
  std::sort(list->begin(), list->end());
  object[key] = *list;
}

// The clock is read once for each time, so createdAt and updatedAt of a new object can differ by
// some microseconds.
Json Stamped(Json object, const Request& r) {
  object["projectId"] = r.vars.at("projectId");
  object["createdAt"] = PlatformTime();
  object["createdBy"] = compute::kCaller;
  object["updatedAt"] = PlatformTime();
  return object;
}

// --- Endpoints.

Reply CreateEndpoint(const Shared& ctx, const Request& r) {
  // Nothing is stored until every check has passed. The field checks all run before f.ok() is
  // asked; the VPC, the overlap and the subnets follow, and the first of these to fail decides the
  // answer.
  const std::string path = NormalizePath(r.path);
  const std::string project = r.vars.at("projectId");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string vpc_id = f.Required("vpcId");
  const std::string pool = f.Required("clientCidrBlock");
  auto subnets = f.Strings("subnetIds");
  auto groups = f.Strings("securityGroupIds");
  auto block = ParseBlock(pool, false);
  // An empty pool is left to the Required call above. For the rest, /16 and /22 are the widest and
  // narrowest accepted, so /15 and /23 fail; the test for a parsed block must precede the reads of
  // its length.
  if (!pool.empty() && (!block || block->length < 16 || block->length > 22)) {
    f.Fail("clientCidrBlock", "must be an IPv4 block /16 to /22");
  }
  if (groups && !groups->empty() && !(subnets && !subnets->empty())) f.Fail("securityGroupIds", "requires subnetIds");
  if (!f.ok()) return f.Problem(path);
  auto vpc = ctx->base.Read(NetworkPath(project, "vpcs") + vpc_id);
  if (!vpc) return NotFound(path, "VPC " + base::Quote(vpc_id));
  auto vpc_block = ParseBlock(vpc->value("cidrBlock", ""));
  if (vpc_block && vpc_block->Overlaps(*block)) {
    return ProblemReply(409, "CIDR_OVERLAP", pool + " overlaps the VPC's " + vpc->value("cidrBlock", ""), path);
  }
  std::vector<std::string> nics;
  // A subnet that does not exist and one of another VPC get the same answer. Each accepted subnet
  // adds one new interface id, and without subnets the loop does nothing and nicIds is left out.
  for (const std::string& subnet : subnets.value_or(std::vector<std::string>{})) {
    auto s = ctx->base.Read(NetworkPath(project, "subnets") + subnet);
    if (!s || s->value("vpcId", "") != vpc_id) {
      return ProblemReply(400, "INVALID_ARGUMENT", "subnet " + base::Quote(subnet) + " is not in the VPC", path);
    }
    nics.push_back(NewID("nic-"));
  }
  Json endpoint = Stamped({{"id", NewID("cvpn-")},
                           {"vpcId", vpc_id},
                           {"clientCidrBlock", pool},
                           {"authMode", "certificate"},
                           {"connectionLogging", false},
                           {"splitTunnel", true},
                           {"serverPublicKey", "fake-wireguard-key"},
                           {"state", "creating"}},
                          r);
  PutSorted(endpoint, "subnetIds", subnets);
  PutSorted(endpoint, "securityGroupIds", groups);
  PutSorted(endpoint, "nicIds", nics);
  // No walk is begun for the endpoint, so it stays "creating" until Associate changes its state.
  ctx->base.store.Put(NetworkPath(project, "client-vpn-endpoints") + endpoint["id"].get<std::string>(), endpoint);
  return Reply::JSON(202, endpoint);
}

Reply DeleteEndpoint(const Shared& ctx, const Request& r) {
  const std::string path = EndpointPath(r);
  if (!ctx->base.Read(path)) return EndpointGone(r);
  // Associations are counted whatever their state, so one that is still "disassociating" or
  // "disassociated" blocks the delete until its walk has removed it.
  const auto associations = ctx->base.store.List(path + "/target-networks/");
  if (!associations.empty()) {
    return ProblemReply(409, "DEPENDENCY_VIOLATION",
                        "the endpoint still has target network " + associations.front().value("id", ""), r.path);
  }
  ctx->base.Begin(path, DeleteWalk());
  // Read back after Begin, so that the reply shows the object as the walk has left it. The
  // dereference relies on Begin keeping the object in the store.
  return Reply::JSON(202, *ctx->base.store.Get(path));
}

// --- Target networks.

Reply Associate(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto endpoint = ctx->base.store.Get(EndpointPath(r));
  if (!endpoint) return EndpointGone(r);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string subnet_id = f.Required("subnetId");
  if (!f.ok()) return f.Problem(path);
  auto subnet = ctx->base.Read(NetworkPath(r.vars.at("projectId"), "subnets") + subnet_id);
  // The subnet must lie in the VPC recorded on the endpoint, which may have been created without
  // any subnets.
  if (!subnet || subnet->value("vpcId", "") != endpoint->value("vpcId", "")) {
    return ProblemReply(400, "INVALID_ARGUMENT", "subnet " + base::Quote(subnet_id) + " is not in the endpoint's VPC",
                        path);
  }
  // The state is not looked at here either: a subnet whose association is on its way out cannot be
  // associated again until that association is gone.
  for (const Json& other : ctx->base.store.List(EndpointPath(r) + "/target-networks/")) {
    if (other.value("subnetId", "") == subnet_id) {
      return ProblemReply(409, "ALREADY_ASSOCIATED", "subnet " + base::Quote(subnet_id) + " is associated", path);
    }
  }
  // The id is made ahead of both objects because the route records it as associationId, the link
  // by which Disassociate later finds the route.
  const std::string id = NewID("cvpnas-");
  Json association = Stamped({{"id", id},
                              {"clientVpnEndpointId", r.vars.at("clientVpnEndpointId")},
                              {"subnetId", subnet_id},
                              {"state", "associating"}},
                             r);
  // The association brings the route to its subnet's block.
  Json route = Stamped({{"id", NewID("cvpnrt-")},
                        {"clientVpnEndpointId", r.vars.at("clientVpnEndpointId")},
                        {"destinationCidr", subnet->value("cidrBlock", "")},
                        {"targetSubnetId", subnet_id},
                        {"origin", "associated"},
                        {"associationId", id},
                        {"state", "active"}},
                       r);
  // This route is "active" from the start and has no walk, unlike one made by CreateRoute. Its
  // destination is a copy of the subnet's block as it is now.
  ctx->base.store.Put(ChildPath(r, "routes", route["id"]), route);
  const std::string at = ChildPath(r, "target-networks", id);
  ctx->base.store.Put(at, association);
  Walk walk;
  walk.steps = {{{"state", "associating"}}};
  walk.end = {{"state", "associated"}};
  ctx->base.Begin(at, std::move(walk));
  // Done for each association, not just the first, and not undone by Disassociate: an endpoint
  // that loses its last target network remains "available".
  ctx->base.Change(EndpointPath(r), {{"state", "available"}});
  return Reply::JSON(202, association);
}

Reply Disassociate(const Shared& ctx, const Request& r) {
  const std::string id = r.vars.at("associationId");
  const std::string path = ChildPath(r, "target-networks", id);
  // A missing endpoint and a missing association give the same 404, which names the association.
  // With the endpoint gone, the association is not read at all.
  if (!ctx->base.store.Get(EndpointPath(r)) || !ctx->base.Read(path)) {
    return NotFound(r.path, "target network association " + base::Quote(id));
  }
  Walk walk;
  // Two steps come before the removal, so that a client polling the association can see
  // "disassociated" before it meets the 404.
  walk.steps = {{{"state", "disassociating"}}, {{"state", "disassociated"}}};
  walk.end = nullptr;
  for (const Json& route : ctx->base.store.List(EndpointPath(r) + "/routes/")) {
    // Matching is by association id and not by subnet, so routes a client added itself for the
    // same subnet, which carry no associationId, are kept. The paths are gathered now and handed
    // to the walk.
    if (route.value("associationId", "") == id) walk.also_delete.push_back(ChildPath(r, "routes", route["id"]));
  }
  ctx->base.Begin(path, std::move(walk));
  return Reply::JSON(202, *ctx->base.store.Get(path));
}

// --- Authorization rules and routes.

Reply Authorize(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  if (!ctx->base.store.Get(EndpointPath(r))) return EndpointGone(r);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string target = f.Required("targetCidr");
  auto type = f.String("principalType");
  auto principal = f.String("principalId");
  auto description = f.String("description");
  if (!target.empty() && !ParseBlock(target, false)) f.Fail("targetCidr", "must be an IPv4 block");
  // A request without principalType is treated as "all" from here on, and stored so.
  const std::string kind = type.value_or("all");
  if (kind != "all" && kind != "group" && kind != "role" && kind != "user") {
    f.Fail("principalType", "must be all, group, role or user");
  }
  // For "group", "role" and "user", an absent principalId and an empty one are refused alike.
  if (kind != "all" && principal.value_or("").empty()) f.Fail("principalId", "is required unless principalType=all");
  if (!f.ok()) return f.Problem(path);
  for (const Json& other : ctx->base.store.List(EndpointPath(r) + "/authorization-rules/")) {
    if (other.value("targetCidr", "") == target && other.value("principalType", "") == kind &&
        other.value("principalId", "") == principal.value_or("")) {
      return ProblemReply(409, "ALREADY_EXISTS", "the rule exists as " + other.value("id", ""), path);
    }
  }
  Json rule = Stamped({{"id", NewID("cvpnau-")},
                       {"clientVpnEndpointId", r.vars.at("clientVpnEndpointId")},
                       {"targetCidr", target},
                       {"principalType", kind}},
                      r);
  // Empty strings are left out of the object, which fits the duplicate check above, where an
  // absent member reads as empty.
  if (principal && !principal->empty()) rule["principalId"] = *principal;
  if (description && !description->empty()) rule["description"] = *description;
  ctx->base.store.Put(ChildPath(r, "authorization-rules", rule["id"]), rule);
  // Although the answer is 202, the rule has no state and no walk: it can be read at once.
  return Reply::JSON(202, rule);
}

Reply CreateRoute(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  if (!ctx->base.store.Get(EndpointPath(r))) return EndpointGone(r);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string destination = f.Required("destinationCidr");
  const std::string subnet = f.Required("targetSubnetId");
  if (!destination.empty() && !ParseBlock(destination, false)) f.Fail("destinationCidr", "must be an IPv4 block");
  if (!f.ok()) return f.Problem(path);
  bool associated = false;
  for (const Json& a : ctx->base.store.List(EndpointPath(r) + "/target-networks/")) {
    const std::string state = a.value("state", "");
    // An association that has begun to leave no longer counts, so a route cannot be added through
    // a subnet in "disassociating" or "disassociated".
    associated = associated || (a.value("subnetId", "") == subnet && (state == "associating" || state == "associated"));
  }
  if (!associated) {
    return ProblemReply(400, "INVALID_ARGUMENT", "subnet " + base::Quote(subnet) + " is not associated", path);
  }
  for (const Json& other : ctx->base.store.List(EndpointPath(r) + "/routes/")) {
    // Both members must match, so one destination may have routes through several subnets. The
    // route that came with an association counts too: asking for the subnet's own block through
    // that same subnet gives 409.
    if (other.value("destinationCidr", "") == destination && other.value("targetSubnetId", "") == subnet) {
      return ProblemReply(409, "ALREADY_EXISTS", "the route exists as " + other.value("id", ""), path);
    }
  }
  // Without an associationId, this route outlasts the disassociation of its subnet and goes by its
  // own delete or with the endpoint.
  Json route = Stamped({{"id", NewID("cvpnrt-")},
                        {"clientVpnEndpointId", r.vars.at("clientVpnEndpointId")},
                        {"destinationCidr", destination},
                        {"targetSubnetId", subnet},
                        {"origin", "explicit"},
                        {"state", "creating"}},
                       r);
  const std::string at = ChildPath(r, "routes", route["id"]);
  // The object is stored before its walk begins, as in Associate, since the walk changes what lies
  // at that path.
  ctx->base.store.Put(at, route);
  Walk walk;
  walk.steps = {{{"state", "creating"}}};
  walk.end = {{"state", "active"}};
  ctx->base.Begin(at, std::move(walk));
  return Reply::JSON(202, route);
}

}  // namespace

void InstallClientVpn(FakePlatform::State& state, const Shared& ctx) {
  // Every route of this area passes through here and so gets the guard. Capturing by reference is
  // fine because the helper is called only while this function runs; Guard receives the context
  // and the handler to keep.
  auto add = [&](const char* method, const std::string& pattern,
                 std::function<Reply(const Shared&, const Request&)> fn) {
    state.AddBuiltin(method, pattern, Guard(ctx, std::move(fn)));
  };
  const std::string all = "/v1/projects/{projectId}/network/client-vpn-endpoints";
  const std::string one = all + "/{clientVpnEndpointId}";
  add("POST", all, CreateEndpoint);
  add("GET", one, [](const Shared& c, const Request& r) {
    auto endpoint = c->base.Read(EndpointPath(r));
    return endpoint ? Reply::JSON(200, *endpoint) : EndpointGone(r);
  });
  add("DELETE", one, DeleteEndpoint);
  add("POST", one + "/target-networks", Associate);
  add("DELETE", one + "/target-networks/{associationId}", Disassociate);
  add("POST", one + "/authorization-rules", Authorize);
  add("POST", one + "/routes", CreateRoute);
  // Reads of the children, and the deletes of rules (204) and routes (202,
  // gone at once).
  struct Kind {
    const char* collection;
    const char* var;
    const char* word;
    // The status a delete answers with; 0 means that the loop adds no delete route, as target
    // networks have Disassociate for that.
    int deleted;
  };
  for (const Kind k : {Kind{"target-networks", "associationId", "target network association", 0},
                       Kind{"authorization-rules", "authorizationRuleId", "authorization rule", 204},
                       Kind{"routes", "routeId", "route", 202}}) {
    // For routes, the pattern ends in "/routes/{routeId}", and the handlers look the id up under
    // that same variable name.
    const std::string child = one + "/" + k.collection + "/{" + k.var + "}";
    // The entry is captured by value because the loop variable is gone when a request arrives; the
    // pointers in it refer to string literals, which last as long as the program.
    add("GET", child, [k](const Shared& c, const Request& r) {
      const std::string id = r.vars.at(k.var);
      // The endpoint is looked up first so that the 404 names it and not the child.
      if (!c->base.store.Get(EndpointPath(r))) return EndpointGone(r);
      auto object = c->base.Read(ChildPath(r, k.collection, id));
      return object ? Reply::JSON(200, *object) : NotFound(r.path, std::string(k.word) + " " + base::Quote(id));
    });
    if (k.deleted == 0) continue;
    add("DELETE", child, [k](const Shared& c, const Request& r) {
      const std::string id = r.vars.at(k.var);
      const std::string path = ChildPath(r, k.collection, id);
      // Here a missing endpoint yields no object, so the 404 names the child, unlike in the read
      // above.
      auto object = c->base.store.Get(EndpointPath(r)) ? c->base.Read(path) : std::nullopt;
      if (!object) return NotFound(r.path, std::string(k.word) + " " + base::Quote(id));
      // A route may be deleted while it is still "creating". Its walk is dropped along with it, so
      // that no walk is left for a path without an object.
      c->base.walks.erase(path);
      c->base.store.Delete(path);
      // The 202 answer sets "deleting" on the copy read earlier, not in the store, where the
      // object no longer exists; the next read gives 404.
      if (k.deleted == 204) return Reply::NoContent();
      (*object)["state"] = "deleting";
      return Reply::JSON(202, *object);
    });
  }
}

}  // namespace fakeapi::network
