// VPCs, subnets and security groups.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "base/text.h"
#include "tests/fakeapi/network_blocks.h"
#include "tests/fakeapi/network_context.h"

namespace fakeapi::network {
namespace {

using fakeapi::BadBody;
using fakeapi::NewID;
using fakeapi::NotFound;
using fakeapi::ObjectBody;

// A missing member reads as an empty string, so callers can compare it or pass it to ParseBlock
// without testing for it first.
std::string Member(const Json& object, const char* key) { return object.value(key, std::string()); }

// Applies the members of a PATCH that the platform treats alike: texts (an
// empty one is left out, as the platform stores none), booleans, and tags,
// which replace the whole map (an empty map is left out).
void MergeCommon(Json& patch, Fields& f, std::initializer_list<const char*> texts,
                 std::initializer_list<const char*> flags) {
  // A body without the key leaves the patch alone, while an empty text puts null there. So
  // {"description": ""} clears the description and {} keeps it.
  for (const char* key : texts) {
    if (auto v = f.String(key)) patch[key] = v->empty() ? Json(nullptr) : Json(*v);
  }
  // The condition tests whether the flag was sent, not its value, so an explicit false reaches the
  // patch.
  for (const char* key : flags) {
    if (auto v = f.Bool(key)) patch[key] = *v;
  }
}

// Tags travel beside the patch because they replace the old map and are not combined with it: with
// tags a and b stored, a PATCH that sends only a leaves only a. Nullopt means the client sent
// none, and the stored tags stay.
Reply Patched(const Shared& ctx, const std::string& path, Json patch, const std::optional<Json>& tags) {
  Json changed = ctx->base.Change(path, patch);
  if (tags) {
    // An empty map removes the member, just as the create handlers leave it out for a new object.
    if (tags->empty()) {
      changed.erase("tags");
    } else {
      changed["tags"] = *tags;
    }
    ctx->base.store.Replace(path, changed);
  }
  return Reply::JSON(200, changed);
}

// Stores `object` at `path` (unless the outcome keeps it away) and starts
// its create walk, with `end` merged in when it becomes available.
Reply Accepted(const Shared& ctx, const std::string& kind, const std::string& path, Json object,
               const Json& end = Json::object(), const char* second_state = "creating") {
  // The outcome a test may have set for this kind is taken once per create. With kMissing the
  // client still gets its 202 and an id, but nothing is stored, so a later read of that id finds
  // nothing.
  auto outcome = ctx->TakeOutcome(kind);
  if (outcome != Outcome::kMissing) {
    // The object must be stored before Begin, which works on the path, and before the read back
    // below. With no outcome set the comparison above is also true, so an ordinary create comes
    // through here.
    ctx->base.store.Put(path, object);
    Walk walk = CreateWalk(outcome);
    // Overwrites the second step in place, so CreateWalk must supply at least two. Most callers
    // keep "creating"; network interfaces pass "in-use".
    walk.steps[1] = {{"state", second_state}};
    // The extra members are merged only when no outcome was set. A VPC whose creation is steered
    // by a test therefore does not get its transitIp from here.
    if (!outcome) walk.end.merge_patch(end);
    ctx->base.Begin(path, std::move(walk));
    // Starting the walk may already have changed the stored object, so the answer is taken from
    // the store and not from the argument.
    object = *ctx->base.store.Get(path);
  }
  return Reply::JSON(202, object);
}

// The caller must have made sure that the object exists, because the result of Get is dereferenced
// without a test.
Reply Deleting(const Shared& ctx, const std::string& path) {
  ctx->base.Begin(path, DeleteWalk());
  return Reply::JSON(202, *ctx->base.store.Get(path));
}

// Builds the members shared by the kinds that have a name. It also reads displayName, description
// and tags through f, so callers must run it before they test f.ok(); otherwise a fault in one of
// these would go unanswered.
Json NewObject(const std::string& id, const std::string& project, const std::string& name, Fields& f) {
  Json o = {{"id", id},
            {"projectId", project},
            {"name", name},
            {"displayName", name},
            {"createdAt", PlatformTime()},
            {"createdBy", compute::kCaller},
            {"updatedAt", PlatformTime()},
            {"state", "creating"}};
  // Replaces the default set above, which is the name itself. An empty displayName counts as not
  // sent, so the name stays.
  if (auto v = f.String("displayName"); v && !v->empty()) o["displayName"] = *v;
  if (auto v = f.String("description"); v && !v->empty()) o["description"] = *v;
  if (auto tags = f.Tags("tags"); tags && !tags->empty()) o["tags"] = *tags;
  return o;
}

// --- VPCs.

Reply CreateVPC(const Shared& ctx, const Request& r) {
  // The normalised path is for the replies; the object is stored under NetworkPath and its new id.
  const std::string path = NormalizePath(r.path);
  const std::string project = r.vars.at("projectId");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  // A missing or mistyped field is recorded in f and reading goes on. The values read may be used
  // only after f.ok() has been tested.
  const std::string name = f.Required("name");
  auto cidr = f.String("cidrBlock");
  auto region = f.String("region");
  auto igw = f.Bool("internetGateway");
  auto hostnames = f.Bool("dnsHostnames");
  auto resolution = f.Bool("dnsResolution");
  std::optional<Block> block;
  // A given block that fails here makes f.ok() false, so past that test block is set exactly when
  // the client sent a cidrBlock.
  if (cidr) {
    block = ParseBlock(*cidr);
    if (!block || block->length < 16 || block->length > 28) f.Fail("cidrBlock", "must be an IPv4 block /16 to /28");
  }
  Json object = NewObject(NewID("vpc-"), project, name, f);
  if (!f.ok()) return f.Problem(path);
  // Listed before the new VPC is stored, so it does not include itself. The list serves the
  // overlap test and, by its size, the transit address below.
  const auto siblings = ctx->base.store.List(NetworkPath(project, "vpcs"));
  if (block) {
    for (const Json& v : siblings) {
      auto other = ParseBlock(Member(v, "cidrBlock"));
      if (other && other->Overlaps(*block)) {
        return ProblemReply(409, "CIDR_OVERLAP", fmt::format("{} overlaps {} of {}", *cidr, BlockText(*other),
                                                             Member(v, "id")), path);
      }
    }
  } else {
    block = Block{(10u << 24) | (std::uint32_t(ctx->next_vpc_block++ % 256) << 16), 16};
  }
  const std::string id = object["id"];
  object["cidrBlock"] = BlockText(*block);
  // An empty region is treated like a missing one and becomes the default region.
  object["region"] = region && !region->empty() ? *region : std::string(compute::kRegion);
  // The three flags are on unless the client sends false.
  object["internetGateway"] = igw.value_or(true);
  object["dnsHostnames"] = hostnames.value_or(true);
  object["dnsResolution"] = resolution.value_or(true);
  // Reads the region back from the object, so this must come after the region has been set.
  object["arn"] = fmt::format("vrn:velmora:network:{}:{}:vpc/{}", Member(object, "region"), project, id);
  object["transitIp"] = "";  // wired once the VPC is available
  Json end = Json::object();
  // Goes into the end patch and not into the object, so the address appears when the walk
  // finishes. With two VPCs already in the project it is 100.64.0.12. Without an internet gateway
  // transitIp stays empty.
  if (object["internetGateway"].get<bool>()) end["transitIp"] = "100.64.0." + std::to_string(10 + siblings.size());
  return Accepted(ctx, "vpc", NetworkPath(project, "vpcs") + id, std::move(object), end);
}

// Applies the texts, flags and tags named below. The blocks and the region are not read here;
// secondary blocks have their own actions.
Reply UpdateVPC(const Shared& ctx, const Request& r) {
  const std::string project = r.vars.at("projectId");
  const std::string path = NetworkPath(project, "vpcs") + r.vars.at("vpcId");
  auto vpc = ctx->base.Read(path);
  if (!vpc) return NotFound(r.path, "VPC " + base::Quote(r.vars.at("vpcId")));
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  Json patch = Json::object();
  MergeCommon(patch, f, {"description", "displayName"}, {"internetGateway", "dnsHostnames", "dnsResolution"});
  auto tags = f.Tags("tags");
  if (!f.ok()) return f.Problem(r.path);
  if (patch.contains("internetGateway")) {
    // Runs only when the client sent internetGateway. Switching the gateway on sets one fixed
    // address, whatever CreateVPC gave, and switching it off sends null for the address. The value
    // is known to be a boolean because MergeCommon took it from f.Bool.
    patch["transitIp"] = patch["internetGateway"].get<bool>() ? Json("100.64.0.99") : Json(nullptr);
  }
  return Patched(ctx, path, std::move(patch), tags);
}

// Subnets are the one dependency tested here. The first one found is named in the answer, and the
// VPC stays untouched.
Reply DeleteVPC(const Shared& ctx, const Request& r) {
  const std::string project = r.vars.at("projectId");
  const std::string id = r.vars.at("vpcId");
  const std::string path = NetworkPath(project, "vpcs") + id;
  if (!ctx->base.Read(path)) return NotFound(r.path, "VPC " + base::Quote(id));
  for (const Json& s : ctx->base.store.List(NetworkPath(project, "subnets"))) {
    if (Member(s, "vpcId") == id) {
      return ProblemReply(409, "DEPENDENCY_VIOLATION",
                          fmt::format("VPC {} still has subnet {}", id, Member(s, "id")), r.path);
    }
  }
  return Deleting(ctx, path);
}

// --- Subnets.

Reply CreateSubnet(const Shared& ctx, const Request& r) {
  // The work below goes in three stages: check the body, find the VPC and the blocks already taken
  // in it, then either test the requested block or search for a free one. Nothing is stored before
  // Accepted.
  const std::string path = NormalizePath(r.path);
  const std::string project = r.vars.at("projectId");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string name = f.Required("name");
  const std::string vpc_id = f.Required("vpcId");
  auto cidr = f.String("cidrBlock");
  auto prefix = f.Int("prefixLength");
  auto zone = f.String("availabilityZone");
  auto type = f.String("type");
  if (type && *type != "public" && *type != "private") f.Fail("type", "must be public or private");
  // The range is tested even when cidrBlock is sent as well, though the prefix length is then not
  // used to choose the block.
  if (prefix && (*prefix < 16 || *prefix > 28)) f.Fail("prefixLength", "must be between 16 and 28");
  Json object = NewObject(NewID("subnet-"), project, name, f);
  if (!f.ok()) return f.Problem(path);
  // Looked up only after the body has passed, so a faulty body is answered with its own fault even
  // when the VPC does not exist.
  auto vpc = ctx->base.Read(NetworkPath(project, "vpcs") + vpc_id);
  if (!vpc) return NotFound(path, "VPC " + base::Quote(vpc_id));
  auto vpc_block = ParseBlock(Member(*vpc, "cidrBlock"));
  // Holds the blocks of subnets in the same VPC; those of other VPCs are left out and do not count
  // as taken.
  std::vector<Block> taken;
  for (const Json& s : ctx->base.store.List(NetworkPath(project, "subnets"))) {
    if (Member(s, "vpcId") != vpc_id) continue;
    if (auto b = ParseBlock(Member(s, "cidrBlock"))) taken.push_back(*b);
  }
  std::optional<Block> block;
  if (cidr) {
    block = ParseBlock(*cidr);
    // A subnet may take its block from the primary or a secondary block.
    bool inside = block && vpc_block && vpc_block->Contains(*block);
    for (const Json& text : vpc->value("secondaryCidrBlocks", Json::array())) {
      auto secondary = text.is_string() ? ParseBlock(text.get<std::string>()) : std::nullopt;
      inside = inside || (block && secondary && secondary->Contains(*block));
    }
    // Passing this test also proves that the text was parsed, since inside can be true only when
    // block is set. The dereferences below depend on it.
    if (!inside) {
      return ProblemReply(400, "INVALID_ARGUMENT", *cidr + " is not a block inside the VPC's " +
                                                       Member(*vpc, "cidrBlock"), path);
    }
    for (const Block& t : taken) {
      if (t.Overlaps(*block)) return ProblemReply(409, "CIDR_OVERLAP", *cidr + " overlaps " + BlockText(t), path);
    }
  } else if (vpc_block) {
    // The first free block of the wanted size.
    const int length = static_cast<int>(prefix.value_or(24));
    // A block larger than the VPC cannot fit: /16 in a /20 VPC skips the search and ends in
    // NO_FREE_CIDR.
    if (length >= vpc_block->length) {
      for (std::uint32_t at = vpc_block->base; vpc_block->Contains(Block{at, length});
           at += Block{at, length}.Size()) {
        Block candidate{at, length};
        bool free = true;
        for (const Block& t : taken) free = free && !t.Overlaps(candidate);
        if (free) {
          block = candidate;
          break;
        }
        // A sum below `at` means that the 32-bit address has wrapped past its top, so the search
        // stops instead of going on from low addresses.
        if (at + candidate.Size() < at) break;
      }
    }
    // Reached without a block both when the wanted size is larger than the VPC and when the
    // candidates are all taken.
    if (!block) return ProblemReply(409, "NO_FREE_CIDR", "the VPC has no free block of that size", path);
  }
  const std::string id = object["id"];
  object["vpcId"] = vpc_id;
  // Stored in the form BlockText gives, which later calls parse again to find the taken blocks.
  object["cidrBlock"] = BlockText(*block);
  object["availabilityZone"] = zone && !zone->empty() ? *zone : std::string(compute::kZone);
  object["region"] = Member(*vpc, "region");
  object["type"] = type.value_or("private");
  // Drops the first four characters, the length of the "vpc-" prefix that CreateVPC uses, and puts
  // the rest behind "rtb-main-". The id must have at least four characters, or substr throws.
  object["routeTableId"] = "rtb-main-" + vpc_id.substr(4);
  // A /24 has 256 addresses and reports 251; a /28 has 16 and reports 11.
  object["availableIPs"] = block->Size() - 5;
  if (vpc->value("dnsResolution", true)) object["resolverAddress"] = AddressText(block->base + 3);
  return Accepted(ctx, "subnet", NetworkPath(project, "subnets") + id, std::move(object));
}

// Changes the two texts and the tags. The list of flags is empty because a subnet has none that
// this handler changes.
Reply UpdateSubnet(const Shared& ctx, const Request& r) {
  const std::string path = NetworkPath(r.vars.at("projectId"), "subnets") + r.vars.at("subnetId");
  if (!ctx->base.Read(path)) return NotFound(r.path, "subnet " + base::Quote(r.vars.at("subnetId")));
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  Json patch = Json::object();
  MergeCommon(patch, f, {"description", "displayName"}, {});
  auto tags = f.Tags("tags");
  if (!f.ok()) return f.Problem(r.path);
  return Patched(ctx, path, std::move(patch), tags);
}

// --- Security groups.

Reply CreateSecurityGroup(const Shared& ctx, const Request& r) {
  // The new group has no rule lists. Listed reads the missing members as empty, so its rules can
  // be fetched at once, and a PUT of rules adds both lists.
  const std::string path = NormalizePath(r.path);
  const std::string project = r.vars.at("projectId");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string name = f.Required("name");
  auto region = f.String("region");
  auto egress = f.Bool("defaultEgressAllow");
  Json object = NewObject(NewID("sg-"), project, name, f);
  if (!f.ok()) return f.Problem(path);
  const std::string id = object["id"];
  object["region"] = region && !region->empty() ? *region : std::string(compute::kRegion);
  // Kept as a flag on the group; no egress rule is made from it here.
  object["defaultEgressAllow"] = egress.value_or(true);
  return Accepted(ctx, "security-group", NetworkPath(project, "security-groups") + id, std::move(object));
}

// Leaves the rules alone: they are members of the same stored object, but change through
// ReplaceRules.
Reply UpdateSecurityGroup(const Shared& ctx, const Request& r) {
  const std::string path = NetworkPath(r.vars.at("projectId"), "security-groups") + r.vars.at("securityGroupId");
  if (!ctx->base.Read(path)) return NotFound(r.path, "security group " + base::Quote(r.vars.at("securityGroupId")));
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  Json patch = Json::object();
  MergeCommon(patch, f, {"description", "displayName"}, {"defaultEgressAllow"});
  auto tags = f.Tags("tags");
  if (!f.ok()) return f.Problem(r.path);
  return Patched(ctx, path, std::move(patch), tags);
}

// --- Network interfaces.

Reply CreateInterface(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string project = r.vars.at("projectId");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string name = f.Required("name");
  const std::string subnet_id = f.Required("subnetId");
  auto groups = f.Strings("securityGroupIds");
  auto check = f.Bool("sourceDestCheck");
  auto throughput = f.Int("throughputMbps");
  // Both limits are recorded in f with the other faults, so they are answered before the subnet is
  // looked up.
  if (groups && groups->size() > 5) f.Fail("securityGroupIds", "must hold at most 5 groups");
  if (throughput && *throughput < 0) f.Fail("throughputMbps", "must not be negative");
  Json object = NewObject(NewID("nic-"), project, name, f);
  if (!f.ok()) return f.Problem(path);
  auto subnet = ctx->base.Read(NetworkPath(project, "subnets") + subnet_id);
  if (!subnet) return NotFound(path, "subnet " + base::Quote(subnet_id));
  const std::string id = object["id"];
  auto block = ParseBlock(Member(*subnet, "cidrBlock"));
  // The number of interfaces already in the project, taken before this one is stored. Both the IP
  // and the MAC address are derived from it, which makes them predictable in a test.
  const auto count = ctx->base.store.Count(NetworkPath(project, "network-interfaces"));
  object["subnetId"] = subnet_id;
  // VPC, region and zone are copied from the subnet and not read from the body, so an interface
  // cannot disagree with its subnet when it is created.
  object["vpcId"] = Member(*subnet, "vpcId");
  object["region"] = Member(*subnet, "region");
  object["availabilityZone"] = Member(*subnet, "availabilityZone");
  object["primaryIP"] = block ? AddressText(block->base + 10 + static_cast<std::uint32_t>(count)) : "";
  // The low 16 bits of the count fill the last two bytes: a count of 2 ends in 00:02, and 300 ends
  // in 01:2c.
  object["macAddress"] = fmt::format("02:00:00:00:{:02x}:{:02x}", (count >> 8) & 255, count & 255);
  // The platform keeps the groups in an order of its own.
  std::vector<std::string> sorted = groups.value_or(std::vector<std::string>{});
  // The answer may list the groups in another order than the request, so a client should not
  // depend on the order. When none were sent, an empty list is stored.
  std::sort(sorted.begin(), sorted.end());
  object["securityGroupIds"] = sorted;
  object["sourceDestCheck"] = check.value_or(true);
  object["interfaceType"] = "interface";
  // The second step of the walk shows "in-use" where the other kinds show "creating".
  return Accepted(ctx, "network-interface", NetworkPath(project, "network-interfaces") + id, std::move(object),
                  Json::object(), "in-use");
}

// --- Floating IPs.

Reply AllocateFloatingIP(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string project = r.vars.at("projectId");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  auto region = f.String("region");
  auto tags = f.Tags("tags");
  if (!f.ok()) return f.Problem(path);
  // Only the default region has a pool, so naming another is refused with 422. An empty region
  // passes and means the default.
  if (region && !region->empty() && *region != compute::kRegion) {
    return ProblemReply(422, "REGION_UNKNOWN", "no floating-IP pool in region " + base::Quote(*region), path);
  }
  // Sets the last octet of the address: the first floating IP of a project ends in .10, the second
  // in .11.
  const auto count = ctx->base.store.Count(NetworkPath(project, "floating-ips"));
  // Stored at once as "allocated" and answered with 201. It does not go through Accepted, so there
  // is no walk, and an outcome set by a test is not taken.
  Json fip = {{"id", NewID("fip-")},
              {"projectId", project},
              {"address", "203.0.113." + std::to_string(10 + count)},
              {"region", compute::kRegion},
              {"state", "allocated"},
              {"createdAt", PlatformTime()},
              {"updatedAt", PlatformTime()}};
  if (tags && !tags->empty()) fip["tags"] = *tags;
  ctx->base.store.Put(NetworkPath(project, "floating-ips") + fip["id"].get<std::string>(), fip);
  return Reply::JSON(201, fip);
}

// Tags are all that can change here, so the patch handed to Patched is empty.
Reply UpdateFloatingIP(const Shared& ctx, const Request& r) {
  const std::string path = NetworkPath(r.vars.at("projectId"), "floating-ips") + r.vars.at("floatingIPId");
  if (!ctx->base.Read(path)) return NotFound(r.path, "floating IP " + base::Quote(r.vars.at("floatingIPId")));
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  auto tags = f.Tags("tags");
  if (!f.ok()) return f.Problem(r.path);
  return Patched(ctx, path, Json::object(), tags);
}

// --- NAT gateways.

Reply CreateNATGateway(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string project = r.vars.at("projectId");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string vpc_id = f.Required("vpcId");
  const std::string subnet_id = f.Required("subnetId");
  const std::string fip_id = f.Required("floatingIPId");
  auto region = f.String("region");
  auto zone = f.String("availabilityZone");
  auto tags = f.Tags("tags");
  if (!f.ok()) return f.Problem(path);
  auto subnet = ctx->base.Read(NetworkPath(project, "subnets") + subnet_id);
  // An absent subnet and one that belongs to another VPC get the same 400, since either way it is
  // not in the VPC that was named.
  if (!subnet || Member(*subnet, "vpcId") != vpc_id) {
    return ProblemReply(400, "INVALID_ARGUMENT", "subnet " + base::Quote(subnet_id) + " is not in VPC " +
                                                     base::Quote(vpc_id), path);
  }
  // The floating IP has to be allocated in the same project beforehand. Its own object is not
  // changed when the gateway takes it.
  if (!ctx->base.store.Get(NetworkPath(project, "floating-ips") + fip_id)) {
    return ProblemReply(400, "INVALID_ARGUMENT", "floating IP " + base::Quote(fip_id) + " is not allocated", path);
  }
  // Built here and not with NewObject, because this handler reads no name, displayName or
  // description.
  Json object = {{"id", NewID("nat-")},
                 {"projectId", project},
                 {"vpcId", vpc_id},
                 {"subnetId", subnet_id},
                 {"floatingIPId", fip_id},
                 {"region", region && !region->empty() ? *region : Member(*subnet, "region")},
                 {"availabilityZone", zone && !zone->empty() ? *zone : Member(*subnet, "availabilityZone")},
                 {"createdAt", PlatformTime()},
                 {"updatedAt", PlatformTime()},
                 {"state", "creating"}};
  if (tags && !tags->empty()) object["tags"] = *tags;
  const std::string id = object["id"];
  return Accepted(ctx, "nat-gateway", NetworkPath(project, "nat-gateways") + id, std::move(object));
}

}  // namespace

void InstallVPCs(FakePlatform::State& state, const Shared& ctx) {
  // Puts Guard around each handler, so the routes below need not do so themselves.
  auto add = [&](const char* method, const std::string& pattern,
                 std::function<Reply(const Shared&, const Request&)> fn) {
    state.AddBuiltin(method, pattern, Guard(ctx, std::move(fn)));
  };
  // Reads and deletes of the three kinds differ only in their collection.
  struct Kind {
    // Holds pointers to string literals, which last as long as the program, so a handler may keep
    // a copy of the struct.
    const char* collection;
    const char* var;
    const char* word;
  };
  // The loop adds the GET of six kinds. Their deletes are written out below, because VPCs have a
  // dependency test and floating IPs go without a walk.
  for (const Kind k : {Kind{"vpcs", "vpcId", "VPC"}, Kind{"subnets", "subnetId", "subnet"},
                       Kind{"security-groups", "securityGroupId", "security group"},
                       Kind{"network-interfaces", "nicId", "network interface"},
                       Kind{"floating-ips", "floatingIPId", "floating IP"},
                       Kind{"nat-gateways", "natGatewayId", "NAT gateway"}}) {
    // The variable in the pattern and the one the handler looks up both come from k.var, so they
    // cannot drift apart.
    const std::string one = std::string("/v1/projects/{projectId}/network/") + k.collection + "/{" + k.var + "}";
    // Captures k by value because the handler is called after the loop variable is gone.
    add("GET", one, [k](const Shared& c, const Request& r) {
      auto object = c->base.Read(NetworkPath(r.vars.at("projectId"), k.collection) + r.vars.at(k.var));
      return object ? Reply::JSON(200, *object) : NotFound(r.path, std::string(k.word) + " " +
                                                                       base::Quote(r.vars.at(k.var)));
    });
  }
  // Shares its name with the namespace used for base::Quote. That still works in the lambdas
  // below, since a name before :: is looked up among namespaces and types, not variables.
  const std::string base = "/v1/projects/{projectId}/network/";
  add("POST", base + "vpcs", CreateVPC);
  add("PATCH", base + "vpcs/{vpcId}", UpdateVPC);
  add("DELETE", base + "vpcs/{vpcId}", DeleteVPC);
  add("POST", base + "subnets", CreateSubnet);
  add("PATCH", base + "subnets/{subnetId}", UpdateSubnet);
  // The existence test is needed before Deleting, which dereferences the stored object. The
  // interface and NAT gateway deletes below follow the same pattern.
  add("DELETE", base + "subnets/{subnetId}", [](const Shared& c, const Request& r) {
    const std::string path = NetworkPath(r.vars.at("projectId"), "subnets") + r.vars.at("subnetId");
    if (!c->base.Read(path)) return NotFound(r.path, "subnet " + base::Quote(r.vars.at("subnetId")));
    return Deleting(c, path);
  });
  add("POST", base + "network-interfaces", CreateInterface);
  add("DELETE", base + "network-interfaces/{nicId}", [](const Shared& c, const Request& r) {
    const std::string path = NetworkPath(r.vars.at("projectId"), "network-interfaces") + r.vars.at("nicId");
    if (!c->base.Read(path)) return NotFound(r.path, "network interface " + base::Quote(r.vars.at("nicId")));
    return Deleting(c, path);
  });
  add("POST", base + "floating-ips", AllocateFloatingIP);
  add("PATCH", base + "floating-ips/{floatingIPId}", UpdateFloatingIP);
  // Removes the object at once and answers without a body. Delete itself reports whether something
  // was there, so no separate read is needed.
  add("DELETE", base + "floating-ips/{floatingIPId}", [](const Shared& c, const Request& r) {
    const std::string path = NetworkPath(r.vars.at("projectId"), "floating-ips") + r.vars.at("floatingIPId");
    if (!c->base.store.Delete(path)) return NotFound(r.path, "floating IP " + base::Quote(r.vars.at("floatingIPId")));
    return Reply::NoContent();
  });
  add("POST", base + "nat-gateways", CreateNATGateway);
  add("DELETE", base + "nat-gateways/{natGatewayId}", [](const Shared& c, const Request& r) {
    const std::string path = NetworkPath(r.vars.at("projectId"), "nat-gateways") + r.vars.at("natGatewayId");
    if (!c->base.Read(path)) return NotFound(r.path, "NAT gateway " + base::Quote(r.vars.at("natGatewayId")));
    return Deleting(c, path);
  });
  add("POST", base + "security-groups", CreateSecurityGroup);
  add("PATCH", base + "security-groups/{securityGroupId}", UpdateSecurityGroup);
  // The rules are members of the group's own object, so they need no deletion of their own.
  add("DELETE", base + "security-groups/{securityGroupId}", [](const Shared& c, const Request& r) {
    const std::string path = NetworkPath(r.vars.at("projectId"), "security-groups") + r.vars.at("securityGroupId");
    if (!c->base.Read(path)) {
      return NotFound(r.path, "security group " + base::Quote(r.vars.at("securityGroupId")));
    }
    return Deleting(c, path);
  });
}

}  // namespace fakeapi::network
