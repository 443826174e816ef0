// DNS resolver inbound endpoints: created at once (202, "available"), with
// one interface per subnet; deleted through "deleting" until gone. Like the
// platform, the fake keeps the lists in an order of its own (sorted) and
// leaves empty ones out.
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

// Creates, reads and deletes the addresses at which a VPC's DNS resolver can be queried, stored
// per project under the dns path and not the network one. A create first gathers the problems of
// the body, then checks the VPC, the floating IP and the subnets against the store, and writes
// nothing until all of them pass. The stored endpoint is "available" at once; a delete starts a
// walk that later reads bring to its end. Lists go through one helper that sorts them and drops
// empty ones, so a client must not expect its own order back.
std::string EndpointPath(const std::string& project, const std::string& id) {
  return "/v1/projects/" + project + "/dns/resolver-inbound-endpoints/" + id;
}

// A list as the platform stores it: sorted; an empty one not at all.
void PutSortedNetworkResolverEndpoints(Json& object, const char* key, std::optional<std::vector<std::string>> list) {
  // The list is taken by value, so sorting it leaves the caller's copy alone: ["b", "a"] is stored
  // as ["a", "b"]. An absent list and an empty one both leave the key out of the object.
  if (!list || list->empty()) return;
  std::sort(list->begin(), list->end());
  object[key] = *list;
}

Reply CreateEndpointNetworkResolverEndpoints(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string project = r.vars.at("projectId");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string vpc_id = f.Required("vpcId");
  const std::string fip_id = f.Required("floatingIPId");
  auto allowed = f.Strings("allowedCidrs");
  auto subnets = f.Strings("subnetIds");
  auto groups = f.Strings("securityGroupIds");
  auto tags = f.Tags("tags");
  // The loop does not stop at the first bad entry, so each one is handed to Fail.
  for (const std::string& cidr : allowed.value_or(std::vector<std::string>{})) {
    if (!ParseBlock(cidr, false)) f.Fail("allowedCidrs", base::Quote(cidr) + " is no IPv4 block");
    if (cidr == "0.0.0.0/0") f.Fail("allowedCidrs", "0.0.0.0/0 would make an open resolver");
  }
  // An empty list counts as no groups, so "securityGroupIds": [] triggers neither rule below.
  const bool has_groups = groups && !groups->empty();
  // Groups need subnets and rule out allowedCidrs. Groups with subnets pass, CIDRs with or without
  // subnets pass, and groups with CIDRs but no subnets break both rules.
  if (has_groups && !(subnets && !subnets->empty())) f.Fail("securityGroupIds", "requires subnetIds");
  if (has_groups && allowed && !allowed->empty()) f.Fail("securityGroupIds", "is exclusive with allowedCidrs");
  if (!f.ok()) return f.Problem(path);
  if (!ctx->base.Read(NetworkPath(project, "vpcs") + vpc_id)) return NotFound(path, "VPC " + base::Quote(vpc_id));
  auto fip = ctx->base.store.Get(NetworkPath(project, "floating-ips") + fip_id);
  // The VPC is the scope of the call and its absence is a 404; a floating IP or subnet that does
  // not fit is a bad argument, a 400.
  if (!fip) return ProblemReply(400, "INVALID_ARGUMENT", "floating IP " + base::Quote(fip_id) + " is not allocated", path);
  std::vector<std::string> nics;
  for (const std::string& subnet : subnets.value_or(std::vector<std::string>{})) {
    auto s = ctx->base.Read(NetworkPath(project, "subnets") + subnet);
    // A subnet that exists but belongs to another VPC gets the same answer as one that does not
    // exist.
    if (!s || s->value("vpcId", "") != vpc_id) {
      return ProblemReply(400, "INVALID_ARGUMENT", "subnet " + base::Quote(subnet) + " is not in the VPC", path);
    }
    // One id per listed subnet. These are ids alone: no interface object is stored for them here.
    nics.push_back(NewID("nic-"));
  }
  Json endpoint = {{"id", NewID("rie-")},
                   {"projectId", project},
                   {"vpcId", vpc_id},
                   {"floatingIPId", fip_id},
                   {"address", fip->value("address", "")},
                   {"state", "available"},
                   {"createdAt", PlatformTime()},
                   {"createdBy", compute::kCaller},
                   {"updatedAt", PlatformTime()}};
  PutSortedNetworkResolverEndpoints(endpoint, "allowedCidrs", allowed);
  PutSortedNetworkResolverEndpoints(endpoint, "subnetIds", subnets);
  PutSortedNetworkResolverEndpoints(endpoint, "securityGroupIds", groups);
  // Sorted by itself, so the position of an id in nicIds does not tell which entry of subnetIds it
  // belongs to.
  PutSortedNetworkResolverEndpoints(endpoint, "nicIds", nics);
  if (tags && !tags->empty()) endpoint["tags"] = *tags;
  ctx->base.store.Put(EndpointPath(project, endpoint["id"]), endpoint);
  return Reply::JSON(202, endpoint);
}

}  // namespace

void InstallResolverEndpoints(FakePlatform::State& state, const Shared& ctx) {
  const std::string one = "/v1/projects/{projectId}/dns/resolver-inbound-endpoints/{resolverEndpointId}";
  state.AddBuiltin("POST", "/v1/projects/{projectId}/dns/resolver-inbound-endpoints", Guard(ctx, CreateEndpointNetworkResolverEndpoints));
  state.AddBuiltin("GET", one, Guard(ctx, [](const Shared& c, const Request& r) {
                     const std::string id = r.vars.at("resolverEndpointId");
                     auto endpoint = c->base.Read(EndpointPath(r.vars.at("projectId"), id));
                     return endpoint ? Reply::JSON(200, *endpoint)
                                     : NotFound(r.path, "resolver inbound endpoint " + base::Quote(id));
                   }));
  state.AddBuiltin("DELETE", one, Guard(ctx, [](const Shared& c, const Request& r) {
                     const std::string id = r.vars.at("resolverEndpointId");
                     const std::string path = EndpointPath(r.vars.at("projectId"), id);
                     if (!c->base.Read(path)) return NotFound(r.path, "resolver inbound endpoint " + base::Quote(id));
                     c->base.Begin(path, DeleteWalk());
                     // Fetched after Begin, so the reply shows the endpoint with its walk begun.
                     return Reply::JSON(202, *c->base.store.Get(path));
                   }));
}

}  // namespace fakeapi::network
