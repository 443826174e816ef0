// Resolver rules: a VPC's queries for a domain forwarded to named targets.
#include <algorithm>
#include <cctype>
#include <string>

#include "base/text.h"
#include "tests/fakeapi/dns_context.h"

namespace fakeapi::dns {
namespace {

// Taking each character as unsigned char keeps the argument within the range std::tolower accepts;
// a plain char may be negative for bytes above 127.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

// The platform's form of a target: no default port, the TLS name in lower
// case without its final dot.
std::string Canonical(std::string t) {
  // For example " host@53#DNS.Corp. " is trimmed, split at the '#', loses "@53" from the address
  // and the final dot from the name, and comes out as "host#dns.corp".
  t = std::string(base::TrimSpace(t));
  const auto hash = t.find('#');
  std::string address = t.substr(0, hash);
  // Only the exact ending is cut: "host@5353" keeps its port. Without a '#' the address is the
  // whole text, since substr with npos runs to the end.
  if (address.size() >= 3 && address.ends_with("@53")) address.resize(address.size() - 3);
  if (hash == std::string::npos) return address;
  std::string name = Lower(t.substr(hash + 1));
  if (name.ends_with('.')) name.pop_back();
  return address + "#" + name;
}

// The rule at the request's path; the platform addresses a rule with its
// VPC, so a request without one in the query is refused.
std::optional<Json> Find(const Shared& ctx, const Request& r, std::optional<Reply>& refused) {
  // Whenever this returns nothing it has filled in `refused`; the callers rely on that and
  // dereference it without a check.
  const std::string path = NormalizePath(r.path);
  const std::string vpc = r.Param("vpcId");
  if (vpc.empty()) {
    refused = ProblemReply(400, "INVALID_ARGUMENT", "the query parameter vpcId is required", path);
    return std::nullopt;
  }
  auto rule = ctx->store.Get(path);
  if (!rule) {
    refused = NotFound(path, "resolver rule");
    return std::nullopt;
  }
  return rule;
}

Reply CreateRule(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  // The countdown comes before the body is read, so even a malformed create uses one up. Set to 2,
  // it makes the next two creates answer 404 and lets the third go on.
  if (ctx->rule_creates_not_found > 0) {
    --ctx->rule_creates_not_found;
    return ProblemReply(404, "NOT_FOUND", "the VPC is not known to the resolver yet", path);
  }
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  std::string domain = f.Required("domain");
  const std::string vpc = f.Required("vpcId");
  auto targets = f.Strings("forwardTo");
  auto tls = f.Bool("forwardTls");
  auto recurse = f.Bool("recurse");
  // Looked at only while nothing else has failed, so a forwardTo already refused for its type is
  // not reported a second time. Passing this check is also what allows the dereference of
  // `targets` further down.
  if (f.ok() && (!targets || targets->empty() || targets->size() > 6)) f.Fail("forwardTo", "needs 1 to 6 targets");
  if (!f.ok()) return f.Problem(path);
  // The final dot is added before the comparison, so "corp.example" and "corp.example." count as
  // one domain.
  if (!domain.ends_with('.')) domain.push_back('.');
  domain = ctx->domain_case == DomainCase::kUpper ? Upper(domain) : Lower(domain);
  for (const Json& other : ctx->store.FindBy(path, "vpcId", vpc)) {
    // Both sides are lowered because the case setting can change between creates while stored
    // rules keep the form they were given. A rule stored as "CORP.EXAMPLE." still clashes with a
    // later "corp.example". Only rules of the same VPC are compared, so two VPCs may forward one
    // domain.
    if (Lower(other.value("domain", "")) == Lower(domain)) {
      return ProblemReply(409, "ALREADY_EXISTS", "the VPC forwards " + Lower(domain) + " already", path);
    }
  }
  Json canonical = Json::array();
  for (const auto& t : *targets) canonical.push_back(Canonical(t));
  const std::int64_t id = ctx->NextID();
  Json rule = {{"id", id},          {"vpcId", vpc},
               {"domain", domain},  {"forwardTo", canonical},
               {"forwardTls", tls.value_or(false)}, {"recurse", recurse.value_or(false)},
               {"blockedTargets", Json::array()}};
  ctx->store.Put(path + "/" + std::to_string(id), rule);
  return Reply::JSON(201, rule);
}

}  // namespace

void InstallResolverRules(FakePlatform::State& state, const Shared& ctx) {
  constexpr const char* kRules = "/v1/projects/{projectId}/dns/resolver-rules";
  constexpr const char* kRule = "/v1/projects/{projectId}/dns/resolver-rules/{ruleId}";
  state.AddBuiltin("POST", kRules, Guard(ctx, [ctx](const Request& r) { return CreateRule(ctx, r); }));
  state.AddBuiltin("GET", kRule, Guard(ctx, [ctx](const Request& r) {
                     std::optional<Reply> refused;
                     auto rule = Find(ctx, r, refused);
                     return rule ? Reply::JSON(200, *rule) : *refused;
                   }));
  state.AddBuiltin("DELETE", kRule, Guard(ctx, [ctx](const Request& r) {
                     std::optional<Reply> refused;
                     // Delete goes through the same lookup as a read, so it also needs vpcId in
                     // the query and answers 404 for an unknown rule.
                     if (!Find(ctx, r, refused)) return *refused;
                     ctx->store.Delete(NormalizePath(r.path));
                     return Reply::NoContent();
                   }));
}

}  // namespace fakeapi::dns
