// VPC peering connections: requested "pending-acceptance", accepted to
// "active" (a connection in any other state refuses the accept with 409),
// deleted through "deleting".
#include <string>

#include "base/text.h"
#include "tests/fakeapi/network_blocks.h"
#include "tests/fakeapi/network_context.h"

namespace fakeapi::network {
namespace {

using fakeapi::BadBody;
using fakeapi::NewID;
using fakeapi::NotFound;
using fakeapi::ObjectBody;

// Runs a peering connection between two VPCs of one project through its life in the object store.
// A create checks that both VPCs exist and that their blocks are apart, then stores the connection
// as pending. It stays so until the accept action makes it "active", since no walk is started for
// it. A delete is taken in any state and starts a walk that later reads finish. Route tables look
// connections up at the same store path, so a route to one that is gone shows as "blackhole".
std::string ConnectionPath(const Request& r) {
  return NetworkPath(r.vars.at("projectId"), "vpc-peering-connections") + r.vars.at("peeringConnectionId");
}

Reply NoConnection(const Request& r) {
  return NotFound(r.path, "VPC peering connection " + base::Quote(r.vars.at("peeringConnectionId")));
}

Reply CreateConnection(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string project = r.vars.at("projectId");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string requester = f.Required("requesterVpcId");
  const std::string accepter = f.Required("accepterVpcId");
  auto tags = f.Tags("tags");
  if (!f.ok()) return f.Problem(path);
  // Checked before any lookup: a VPC's block overlaps itself, so the same mistake would otherwise
  // come out as a misleading CIDR_OVERLAP.
  if (requester == accepter) return ProblemReply(400, "INVALID_ARGUMENT", "a VPC cannot peer with itself", path);
  // The requester is looked up first, so when both VPCs are missing the 404 names the requester.
  auto from = ctx->base.Read(NetworkPath(project, "vpcs") + requester);
  if (!from) return NotFound(path, "VPC " + base::Quote(requester));
  auto to = ctx->base.Read(NetworkPath(project, "vpcs") + accepter);
  if (!to) return NotFound(path, "VPC " + base::Quote(accepter));
  const std::string from_block = from->value("cidrBlock", "");
  const std::string to_block = to->value("cidrBlock", "");
  auto a = ParseBlock(from_block);
  auto b = ParseBlock(to_block);
  if (a && b && a->Overlaps(*b)) {
    return ProblemReply(409, "CIDR_OVERLAP", from_block + " overlaps " + to_block, path);
  }
  // The two blocks are copied in as they are at this moment; accepting the connection does not
  // read the VPCs again.
  Json connection = {{"id", NewID("pcx-")},
                     {"projectId", project},
                     {"requesterVpcId", requester},
                     {"accepterVpcId", accepter},
                     {"requesterCidrBlock", from_block},
                     {"accepterCidrBlock", to_block},
                     {"state", "pending-acceptance"},
                     {"createdAt", PlatformTime()},
                     {"createdBy", compute::kCaller},
                     {"updatedAt", PlatformTime()}};
  if (tags && !tags->empty()) connection["tags"] = *tags;
  ctx->base.store.Put(NetworkPath(project, "vpc-peering-connections") + connection["id"].get<std::string>(),
                      connection);
  return Reply::JSON(202, connection);
}

}  // namespace

void InstallPeering(FakePlatform::State& state, const Shared& ctx) {
  // Capturing by reference is enough here, because add is called only while this function runs;
  // the stored handlers come from Guard, which is handed ctx itself.
  auto add = [&](const char* method, const std::string& pattern,
                 std::function<Reply(const Shared&, const Request&)> fn) {
    state.AddBuiltin(method, pattern, Guard(ctx, std::move(fn)));
  };
  const std::string all = "/v1/projects/{projectId}/network/vpc-peering-connections";
  const std::string one = all + "/{peeringConnectionId}";
  add("POST", all, CreateConnection);
  add("GET", one, [](const Shared& c, const Request& r) {
    auto connection = c->base.Read(ConnectionPath(r));
    return connection ? Reply::JSON(200, *connection) : NoConnection(r);
  });
  add("POST", one + "/actions/accept", [](const Shared& c, const Request& r) {
    const std::string path = ConnectionPath(r);
    auto connection = c->base.Read(path);
    if (!connection) return NoConnection(r);
    // A second accept finds "active" and gets the 409, as does one that comes while the connection
    // is "deleting".
    if (connection->value("state", "") != "pending-acceptance") {
      return ProblemReply(409, "INVALID_STATE",
                          "the connection is " + base::Quote(connection->value("state", "")) +
                              ", not pending acceptance",
                          r.path);
    }
    return Reply::JSON(200, c->base.Change(path, {{"state", "active"}}));
  });
  add("DELETE", one, [](const Shared& c, const Request& r) {
    const std::string path = ConnectionPath(r);
    if (!c->base.Read(path)) return NoConnection(r);
    c->base.Begin(path, DeleteWalk());
    // Read back after Begin, so the reply carries the state the walk has set.
    return Reply::JSON(202, *c->base.store.Get(path));
  });
}

}  // namespace fakeapi::network
