// The rule lists of security groups, replaced whole by a PUT.
#include <cstdint>
#include <string>

#include "base/text.h"
#include "tests/fakeapi/network_context.h"

namespace fakeapi::network {
namespace {

using fakeapi::NewID;
using fakeapi::NotFound;

// "a.b.c.d/n" with the host bits cleared; other text as it is.
std::string Normalised(const std::string& block) {
  unsigned a, b, c, d;
  int n;
  char tail;
  if (std::sscanf(block.c_str(), "%u.%u.%u.%u/%d%c", &a, &b, &c, &d, &n, &tail) != 5 || n < 0 || n > 32) {
    return block;
  }
  std::uint32_t address = (a << 24) | (b << 16) | (c << 8) | d;
  // Shifting a 32-bit value by 32 is undefined, so /0 takes the mask 0 directly; /32 has no host
  // bits and skips the mask.
  if (n < 32) address &= n == 0 ? 0 : ~std::uint32_t(0) << (32 - n);
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 255) + "." +
         std::to_string((address >> 8) & 255) + "." + std::to_string(address & 255) + "/" + std::to_string(n);
}

// The group's rules as the platform lists them: egress first, then ingress.
Json Listed(const Json& group) {
  // The order of the two keys below fixes the order of the answer. A group without one of the
  // lists counts as having no rules in that direction.
  Json rules = Json::array();
  for (const char* key : {"egressRules", "ingressRules"}) {
    for (const Json& r : group.value(key, Json::array())) rules.push_back(r);
  }
  return {{"rules", rules}};
}

// Gives the text of the first fault found, or nullopt for a rule that may be stored. ReplaceRules
// indexes into source and direction without further tests, so it must call this first.
std::optional<std::string> Check(const Json& rule) {
  if (!rule.is_object()) return "a rule must be an object";
  const std::string direction = rule.value("direction", "");
  if (direction != "ingress" && direction != "egress") return "direction must be ingress or egress";
  const std::string protocol = rule.value("protocol", "");
  if (protocol != "tcp" && protocol != "udp" && protocol != "icmp" && protocol != "all") {
    return "protocol must be tcp, udp, icmp or all";
  }
  const Json source = rule.value("source", Json());
  if (!source.is_object() || !source["value"].is_string()) return "source must have a type and a value";
  const std::string type = source.value("type", "");
  if (type != "cidr" && type != "security-group") return "source.type must be cidr or security-group";
  // Rules for icmp and all pass without ports; ReplaceRules fills in the missing ports for all.
  if (protocol == "tcp" || protocol == "udp") {
    if (!rule.contains("fromPort") || !rule.contains("toPort")) return protocol + " rules need fromPort and toPort";
    // The integer tests come first so that get<long long>() is not tried on other types. Equal
    // ports are a valid range: 443 to 443 is one port.
    if (!rule["fromPort"].is_number_integer() || !rule["toPort"].is_number_integer() ||
        rule["fromPort"].get<long long>() > rule["toPort"].get<long long>()) {
      return "fromPort must not exceed toPort";
    }
  }
  return std::nullopt;
}

// Checks and rewrites the complete list before it touches the store, so a fault in the third rule
// leaves the group's old rules as they were.
Reply ReplaceRules(const Shared& ctx, const Request& r) {
  const std::string group_id = r.vars.at("securityGroupId");
  const std::string path = NetworkPath(r.vars.at("projectId"), "security-groups") + group_id;
  auto group = ctx->base.Read(path);
  if (!group) return NotFound(r.path, "security group " + base::Quote(group_id));
  auto body = r.JsonBody();
  // Indexing a missing "rules" on this non-const object yields null, which fails is_array(), so a
  // missing list and one of the wrong type get the same answer.
  if (!body || !body->is_object() || !(*body)["rules"].is_array()) {
    return ProblemReply(400, "INVALID_ARGUMENT", "rules must be a list", r.path);
  }
  Json ingress = Json::array();
  Json egress = Json::array();
  // The loop variable is a copy, so ids and defaults are written to it and not to the request
  // body.
  for (Json rule : (*body)["rules"]) {
    if (auto bad = Check(rule)) return ProblemReply(400, "INVALID_ARGUMENT", *bad, r.path);
    // Ids are made anew on each PUT and overwrite one sent by the client, so an id does not
    // outlive a replacement even when the rule is unchanged.
    rule["id"] = NewID("sgr-");
    // A security-group source names a group, not a block, and stays as sent.
    if (rule["source"]["type"] == "cidr") rule["source"]["value"] = Normalised(rule["source"]["value"]);
    if (rule["protocol"] == "all") {
      // Ports the client did send are kept; a rule for all without ports becomes 0 to 65535.
      if (!rule.contains("fromPort")) rule["fromPort"] = 0;
      if (!rule.contains("toPort")) rule["toPort"] = 65535;
    }
    (rule["direction"] == "ingress" ? ingress : egress).push_back(rule);
  }
  // The patch is empty because the lists are set on the returned object, and Replace then stores
  // it. Both lists are assigned even when empty, so a PUT of [] clears both directions.
  Json changed = ctx->base.Change(path, Json::object());
  changed["ingressRules"] = ingress;
  changed["egressRules"] = egress;
  ctx->base.store.Replace(path, changed);
  return Reply::JSON(200, Listed(changed));
}

// A rule list stored at its own path without a group (put there by a test
// of the client) is the object store's to answer.
Handler UnlessStoredAloneNetworkRules(const Shared& ctx, Handler handler) {
  // The returned lambda outlives this call, so it holds ctx and the handler by value. Returning
  // nullopt declines the request.
  return [ctx, handler = std::move(handler)](const Request& r) -> std::optional<Reply> {
    const std::string project = r.vars.at("projectId");
    const std::string group = NetworkPath(project, "security-groups") + r.vars.at("securityGroupId");
    // The request is declined only when the group is absent and its /rules path is present. With
    // neither stored the handler still runs and gives its own not-found answer.
    if (!ctx->base.store.Get(group) && ctx->base.store.Get(group + "/rules")) return std::nullopt;
    return handler(r);
  };
}

}  // namespace

// Both methods get the same wrapper, placed outside Guard, so a declined request does not reach
// Guard or the handler.
void InstallRules(FakePlatform::State& state, const Shared& ctx) {
  const std::string rules = "/v1/projects/{projectId}/network/security-groups/{securityGroupId}/rules";
  state.AddBuiltin("GET", rules, UnlessStoredAloneNetworkRules(ctx, Guard(ctx, [](const Shared& c, const Request& r) {
                                    const std::string group_id = r.vars.at("securityGroupId");
                                    auto group =
                                        c->base.Read(NetworkPath(r.vars.at("projectId"), "security-groups") + group_id);
                                    if (!group) return NotFound(r.path, "security group " + base::Quote(group_id));
                                    return Reply::JSON(200, Listed(*group));
                                  })));
  state.AddBuiltin("PUT", rules, UnlessStoredAloneNetworkRules(ctx, Guard(ctx, ReplaceRules)));
}

}  // namespace fakeapi::network
