// What a VPC carries besides its own members: further IPv4 blocks, and the
// DHCP option set it advertises; and the DHCP option sets themselves.
#include <algorithm>
#include <cctype>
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

// Counts the secondaries alone, not the primary block. The CIDR_LIMIT message spells the number
// out, so the two must change together.
constexpr std::size_t kMaxSecondaryBlocks = 4;

std::string VPCPath(const Request& r) { return NetworkPath(r.vars.at("projectId"), "vpcs") + r.vars.at("vpcId"); }
Reply NoVPC(const Request& r) { return NotFound(r.path, "VPC " + base::Quote(r.vars.at("vpcId"))); }

// Every block of `vpc`: the primary, then the secondaries.
std::vector<Block> BlocksOf(const Json& vpc) {
  // Entries that are not strings or do not parse are skipped, so they take no part in the overlap
  // test of AssociateBlock.
  std::vector<Block> out;
  if (auto b = ParseBlock(vpc.value("cidrBlock", ""))) out.push_back(*b);
  for (const Json& s : vpc.value("secondaryCidrBlocks", Json::array())) {
    if (auto b = s.is_string() ? ParseBlock(s.get<std::string>()) : std::nullopt) out.push_back(*b);
  }
  return out;
}

// `vpc` with `member` set to `list`, or without it when the list is empty.
Json WithList(Json vpc, const char* member, const Json& list) {
  // The object is taken by value, so the caller's copy is not changed. Erasing a member that is
  // absent does nothing.
  if (list.empty()) {
    vpc.erase(member);
  } else {
    vpc[member] = list;
  }
  return vpc;
}

// The checks run from the VPC's existence through the body and the block's size to the limit and
// overlaps. The store is written after the last of them, so a refusal leaves the VPC as it was.
Reply AssociateBlock(const Shared& ctx, const Request& r) {
  const std::string project = r.vars.at("projectId");
  const std::string path = VPCPath(r);
  auto vpc = ctx->base.Read(path);
  if (!vpc) return NoVPC(r);
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  const std::string text = f.Required("cidrBlock");
  if (!f.ok()) return f.Problem(r.path);
  // The platform lists a block in its own form: "10.010.0.0/16" is 10.10.0.0/16.
  auto block = ParseBlock(text);
  // Both ends are allowed: /16 and /28 pass, /15 is too large and /29 too small.
  if (!block || block->length < 16 || block->length > 28) {
    return ProblemReply(400, "INVALID_ARGUMENT", "cidrBlock must be an IPv4 block /16 to /28", r.path);
  }
  const Json secondaries = vpc->value("secondaryCidrBlocks", Json::array());
  // Tested before the new block is added, so a VPC with three secondaries may take a fourth and
  // one with four is refused.
  if (secondaries.size() >= kMaxSecondaryBlocks) {
    return ProblemReply(409, "CIDR_LIMIT", "a VPC holds at most 4 secondary blocks", r.path);
  }
  // The VPCs of the project include the one being changed, so adding a block it already holds ends
  // in CIDR_OVERLAP and not in a duplicate entry.
  for (const Json& other : ctx->base.store.List(NetworkPath(project, "vpcs"))) {
    for (const Block& b : BlocksOf(other)) {
      if (b.Overlaps(*block)) {
        return ProblemReply(409, "CIDR_OVERLAP",
                            text + " overlaps " + BlockText(b) + " of " + other.value("id", ""), r.path);
      }
    }
  }
  Json list = secondaries;
  list.push_back(BlockText(*block));
  Json changed = WithList(ctx->base.Change(path, Json::object()), "secondaryCidrBlocks", list);
  ctx->base.store.Replace(path, changed);
  return Reply::JSON(200, changed);
}

// Looks only in the secondary list, so the primary block cannot be removed this way and is
// answered as not found.
Reply DisassociateBlock(const Shared& ctx, const Request& r) {
  const std::string project = r.vars.at("projectId");
  const std::string path = VPCPath(r);
  auto vpc = ctx->base.Read(path);
  if (!vpc) return NoVPC(r);
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  const std::string text = f.Required("cidrBlock");
  if (!f.ok()) return f.Problem(r.path);
  Json list = vpc->value("secondaryCidrBlocks", Json::array());
  // The match is on text, against the form AssociateBlock stored with BlockText.
  auto at = std::find(list.begin(), list.end(), Json(text));
  if (at == list.end()) {
    return NotFound(r.path, "secondary block " + base::Quote(text) + " of VPC " + base::Quote(r.vars.at("vpcId")));
  }
  const auto block = ParseBlock(text);
  for (const Json& s : ctx->base.store.List(NetworkPath(project, "subnets"))) {
    auto carved = ParseBlock(s.value("cidrBlock", ""));
    if (s.value("vpcId", "") == r.vars.at("vpcId") && block && carved && block->Contains(*carved)) {
      return ProblemReply(409, "DEPENDENCY_VIOLATION",
                          "subnet " + s.value("id", "") + " still takes its block from " + text, r.path);
    }
  }
  // The iterator from the find above is still valid here because the list has not been changed
  // since.
  list.erase(at);
  // When the last block is gone WithList drops the member, so the VPC looks as it did before its
  // first secondary.
  Json changed = WithList(ctx->base.Change(path, Json::object()), "secondaryCidrBlocks", list);
  ctx->base.store.Replace(path, changed);
  return Reply::JSON(200, changed);
}

// A missing dhcpOptionsId and an empty one are treated alike: both detach the current set.
Reply AssociateDhcpOptions(const Shared& ctx, const Request& r) {
  const std::string path = VPCPath(r);
  if (!ctx->base.Read(path)) return NoVPC(r);
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  const std::string id = f.String("dhcpOptionsId").value_or("");
  if (!f.ok()) return f.Problem(r.path);
  // The set must exist in the same project as the VPC. The empty identifier skips this test, since
  // it names no set.
  if (!id.empty() && !ctx->base.Read(NetworkPath(r.vars.at("projectId"), "dhcp-option-sets") + id)) {
    return NotFound(r.path, "DHCP option set " + base::Quote(id));
  }
  // An empty identifier puts the VPC back on the built-in defaults.
  return Reply::JSON(200, ctx->base.Change(path, {{"dhcpOptionsId", id.empty() ? Json(nullptr) : Json(id)}}));
}

// --- DHCP option sets.

std::string SetPath(const Request& r) {
  return NetworkPath(r.vars.at("projectId"), "dhcp-option-sets") + r.vars.at("dhcpOptionsId");
}
Reply NoSet(const Request& r) {
  return NotFound(r.path, "DHCP option set " + base::Quote(r.vars.at("dhcpOptionsId")));
}

// 3 to 40 of a-z, 0-9 and "-", a letter first, no "-" last.
bool IsName(const std::string& s) {
  // The length test comes first because front() and back() need a non-empty string. The casts are
  // needed because the <cctype> functions are undefined for negative char values. "a-1" passes,
  // "a1-" and "1ab" do not.
  if (s.size() < 3 || s.size() > 40 || !std::islower(static_cast<unsigned char>(s.front())) || s.back() == '-') {
    return false;
  }
  return std::all_of(s.begin(), s.end(), [](char c) {
    return std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '-';
  });
}

// Four dot-separated groups of one to three digits.
bool IsAddressShape(const std::string& s) {
  // Counts digits since the last dot and groups closed so far; a dot closes a group and starts the
  // next.
  int groups = 0;
  std::size_t digits = 0;
  for (char c : s + ".") {
    if (c == '.') {
      if (digits == 0 || digits > 3) return false;
      ++groups;
      digits = 0;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      ++digits;
    } else {
      return false;
    }
  }
  return groups == 4;
}

// Reads the fields and records their faults in f, and answers them before an id is made or the
// store is searched. The set is stored last, so a refused request leaves nothing behind.
Reply CreateSet(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string project = r.vars.at("projectId");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  auto name = f.String("name");
  auto domain = f.String("domainName");
  auto servers = f.Strings("domainNameServers");
  auto ntp = f.Strings("ntpServers");
  auto tags = f.Tags("tags");
  if (name && !IsName(*name)) f.Fail("name", "must be 3 to 40 lower-case letters, digits, hyphens");
  // Both address lists go through the same tests, and the key paired with each list names the
  // faulty field. A list that was not sent is skipped.
  for (const auto& [key, list] : {std::pair{"domainNameServers", servers}, std::pair{"ntpServers", ntp}}) {
    if (!list) continue;
    if (list->size() > 4) f.Fail(key, "must hold at most 4 addresses");
    for (const std::string& a : *list) {
      if (!IsAddressShape(a)) f.Fail(key, base::Quote(a) + " is not an IPv4 address");
    }
  }
  if (!f.ok()) return f.Problem(path);
  const std::string id = NewID("dopt-");
  // A set without a name goes by its own id, so "name" is filled in either case and the search for
  // duplicates below covers both.
  const std::string wanted = name ? *name : id;
  if (!ctx->base.store.FindBy(NetworkPath(project, "dhcp-option-sets"), "name", wanted).empty()) {
    return ProblemReply(409, "ALREADY_EXISTS", "a DHCP option set is named " + base::Quote(wanted), path);
  }
  // The set is "available" from the start and is stored without a walk, although the answer is 202
  // as for the kinds that do have one.
  Json set = {{"id", id},
              {"projectId", project},
              {"name", wanted},
              {"state", "available"},
              {"createdAt", PlatformTime()},
              {"createdBy", compute::kCaller},
              {"updatedAt", PlatformTime()}};
  // Empty options are not kept.
  if (domain && !domain->empty()) set["domainName"] = *domain;
  if (servers && !servers->empty()) set["domainNameServers"] = *servers;
  if (ntp && !ntp->empty()) set["ntpServers"] = *ntp;
  if (tags && !tags->empty()) set["tags"] = *tags;
  ctx->base.store.Put(NetworkPath(project, "dhcp-option-sets") + id, set);
  return Reply::JSON(202, set);
}

// A set that a VPC still refers to is refused with 409, so deleting it does not leave that VPC
// pointing at nothing. The VPC must first be given another set or an empty identifier through
// AssociateDhcpOptions.
Reply DeleteSet(const Shared& ctx, const Request& r) {
  const std::string path = SetPath(r);
  if (!ctx->base.Read(path)) return NoSet(r);
  const std::string id = r.vars.at("dhcpOptionsId");
  for (const Json& v : ctx->base.store.List(NetworkPath(r.vars.at("projectId"), "vpcs"))) {
    if (v.value("dhcpOptionsId", "") == id) {
      return ProblemReply(409, "DEPENDENCY_VIOLATION", "VPC " + v.value("id", "") + " still uses the set", r.path);
    }
  }
  // The walk is put together here with a single step instead of coming from a shared helper.
  Walk walk;
  walk.steps = {{{"state", "deleted"}}};
  walk.end = nullptr;
  ctx->base.Begin(path, std::move(walk));
  // Read back after Begin so that the answer shows what the store now holds. The dereference
  // relies on the object still being there once the walk has begun.
  return Reply::JSON(202, *ctx->base.store.Get(path));
}

}  // namespace

void InstallVPCOptions(FakePlatform::State& state, const Shared& ctx) {
  // Wraps each handler in Guard so that no route below can be added without it. The std::function
  // parameter accepts the named functions and the lambda alike.
  auto add = [&](const char* method, const std::string& pattern,
                 std::function<Reply(const Shared&, const Request&)> fn) {
    state.AddBuiltin(method, pattern, Guard(ctx, std::move(fn)));
  };
  // The actions are POSTs below the VPC's own path, so their handlers find the VPC through the
  // same projectId and vpcId that VPCPath reads.
  const std::string vpc = "/v1/projects/{projectId}/network/vpcs/{vpcId}/actions/";
  add("POST", vpc + "associate-cidr-block", AssociateBlock);
  add("POST", vpc + "disassociate-cidr-block", DisassociateBlock);
  add("POST", vpc + "associate-dhcp-options", AssociateDhcpOptions);
  const std::string sets = "/v1/projects/{projectId}/network/dhcp-option-sets";
  add("POST", sets, CreateSet);
  add("GET", sets + "/{dhcpOptionsId}", [](const Shared& c, const Request& r) {
    auto set = c->base.Read(SetPath(r));
    return set ? Reply::JSON(200, *set) : NoSet(r);
  });
  add("DELETE", sets + "/{dhcpOptionsId}", DeleteSet);
}

}  // namespace fakeapi::network
