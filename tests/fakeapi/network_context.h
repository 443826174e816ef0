// What the network area's source files share. The walks of objects through
// asynchronous states, the request-body reader and the Idempotency-Key
// replay are the compute area's (compute_context.h), run on a context of the
// network area's own.
#ifndef VELMORA_TESTS_FAKEAPI_NETWORK_CONTEXT_H_
#define VELMORA_TESTS_FAKEAPI_NETWORK_CONTEXT_H_

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "tests/fakeapi/compute_context.h"

namespace fakeapi::network {

using fakeapi::Fields;
using fakeapi::Walk;

// How the next create of a kind ("vpc", "subnet", "security-group") ends
// instead of becoming available.
enum class Outcome {
  kError,    // walks to "error"
  kMissing,  // answered 202 but never stored: every read is a 404
  kStuck,    // stays "creating"
};

struct Context {
  explicit Context(ObjectStore& store) : base(store) {}

  compute::Context base;  // its mutex guards the fields below too
  std::map<std::string, std::deque<Outcome>> outcomes;
  int next_vpc_block = 0;  // the second octet of the next assigned 10.x.0.0/16
  // How a route table's routes list (PUT /__fake/network/route-pages).
  struct RoutePages {
    int page_size = 0;                  // routes a page; 0: one page
    bool repeat_token = false;          // every page names the token "r-again", which serves the second page
    bool gone_on_later_pages = false;   // a call with a page token answers 404
  } route_pages;

  // The next outcome of `kind`, if one is queued.
  std::optional<Outcome> TakeOutcome(const std::string& kind);
  void Reset();
};

using Shared = std::shared_ptr<Context>;

// `body` as a handler holding the area's lock, with the body checks and the
// Idempotency-Key replay of compute::Guard.
Handler Guard(const Shared& ctx, std::function<Reply(const Shared&, const Request&)> body);

// A project's network collection ("vpcs", "subnets", ...), with a trailing
// "/": "/v1/projects/<project>/network/<collection>/".
std::string NetworkPath(const std::string& project, std::string_view collection);

// The walk of a new object: "creating" on two reads, then `outcome`'s end
// ("available" without one).
Walk CreateWalk(std::optional<Outcome> outcome);
// The walk of a deleted object: "deleting" on one read, then gone.
Walk DeleteWalk();

// A time in the platform's own form: fractions of a second and an offset.
std::string PlatformTime();

void InstallVPCs(FakePlatform::State& state, const Shared& ctx);
void InstallRules(FakePlatform::State& state, const Shared& ctx);
void InstallFipPools(FakePlatform::State& state, const Shared& ctx);
// Route tables, their routes and subnets (network_route_tables.cpp).
void InstallRouteTables(FakePlatform::State& state, const Shared& ctx);
// VPC peering connections (network_peering.cpp).
void InstallPeering(FakePlatform::State& state, const Shared& ctx);
// A VPC's further blocks and DHCP options, and DHCP option sets
// (network_vpc_options.cpp).
void InstallVPCOptions(FakePlatform::State& state, const Shared& ctx);
// Flow logs; meta floating-IP pools (admin paths); DNS resolver inbound
// endpoints; client VPN endpoints with their target networks, rules and
// routes.
void InstallFlowLogs(FakePlatform::State& state, const Shared& ctx);
void InstallMetaPools(FakePlatform::State& state, const Shared& ctx);
void InstallResolverEndpoints(FakePlatform::State& state, const Shared& ctx);
void InstallClientVpn(FakePlatform::State& state, const Shared& ctx);

}  // namespace fakeapi::network

#endif  // VELMORA_TESTS_FAKEAPI_NETWORK_CONTEXT_H_
