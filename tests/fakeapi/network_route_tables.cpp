// Route tables, their static routes (replaced whole by a PUT, listed in
// pages) and the subnets associated with them.
#include <algorithm>
#include <cstdlib>
#include <optional>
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

// Keeps route tables in the object store, each with its static routes and the ids of its subnets
// inside the table's own object. Most handlers read the table first, answer 404 without it, check
// the body, and write after the last check, so a refused request changes neither routes nor
// associations. Replies that carry routes pass through Shown, which works out each route's state
// from whether its target is still stored. An association is recorded twice, in the table's
// subnetIds and in the subnet's routeTableId, and the associate and disassociate actions update
// both under the area's lock. How routes are paged is set by a control and kept in the shared
// context.
std::string TablePath(const Request& r) {
  return NetworkPath(r.vars.at("projectId"), "route-tables") + r.vars.at("routeTableId");
}

Reply NoTable(const Request& r) { return NotFound(r.path, "route table " + base::Quote(r.vars.at("routeTableId"))); }

// Where a route's target lives, for the routes that name one.
std::optional<std::string> TargetPath(const std::string& project, const Json& route) {
  const std::string type = route.value("targetType", "");
  const std::string id = route.value("targetId", "");
  if (type == "networkInterface") return NetworkPath(project, "network-interfaces") + id;
  if (type == "natGateway") return NetworkPath(project, "nat-gateways") + id;
  if (type == "vpcPeering") return NetworkPath(project, "vpc-peering-connections") + id;
  if (type == "instance") return "/v1/projects/" + project + "/compute/instances/" + id;
  // An internet gateway route, or one of an unknown type, has no object to look up, and Shown then
  // counts it as active.
  return std::nullopt;
}

// The table's routes as the platform shows them: each route the PUT took
// "active", or "blackhole" once its target is gone. (A table seeded whole
// is shown as it was stored.)
Json Shown(const Shared& ctx, const std::string& project, Json table) {
  // Works on its own copy of the table, and "blackhole" is not written back by this function: if
  // the target is stored again, the next reply shows the route "active". A target that is being
  // deleted still counts as present for as long as the store holds it.
  Json routes = Json::array();
  for (Json route : table.value("routes", Json::array())) {
    if (route.contains("state")) {
      auto target = TargetPath(project, route);
      route["state"] = target && !ctx->base.store.Get(*target) ? "blackhole" : "active";
    }
    routes.push_back(std::move(route));
  }
  table["routes"] = std::move(routes);
  return table;
}

Reply CreateTable(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string project = r.vars.at("projectId");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string vpc_id = f.Required("vpcId");
  auto name = f.String("name");
  auto tags = f.Tags("tags");
  if (!f.ok()) return f.Problem(path);
  if (!ctx->base.Read(NetworkPath(project, "vpcs") + vpc_id)) return NotFound(path, "VPC " + base::Quote(vpc_id));
  // The id is made before the name is settled, because a table without a name, or with an empty
  // one, is named after its id.
  const std::string id = NewID("rtb-");
  const std::string wanted = name && !name->empty() ? *name : id;
  // Names are unique within a VPC, not within the project: "web" may exist once in each of two
  // VPCs.
  for (const Json& t : ctx->base.store.FindBy(NetworkPath(project, "route-tables"), "name", wanted)) {
    if (t.value("vpcId", "") == vpc_id) {
      return ProblemReply(409, "ALREADY_EXISTS", "the VPC has a route table named " + base::Quote(wanted), path);
    }
  }
  Json table = {{"id", id},           {"projectId", project},       {"vpcId", vpc_id},
                {"name", wanted},     {"main", false},              {"routes", Json::array()},
                {"state", "creating"}, {"createdAt", PlatformTime()}, {"createdBy", compute::kCaller},
                {"updatedAt", PlatformTime()}};
  if (tags && !tags->empty()) table["tags"] = *tags;
  const std::string at = NetworkPath(project, "route-tables") + id;
  ctx->base.store.Put(at, table);
  // No queued Outcome is asked for here, so a new table walks from "creating" to "available".
  Walk walk = CreateWalk(std::nullopt);
  ctx->base.Begin(at, std::move(walk));
  // Answers with the object as stored after Begin, not with the local copy.
  return Reply::JSON(202, Shown(ctx, project, *ctx->base.store.Get(at)));
}

Reply GetTable(const Shared& ctx, const Request& r) {
  auto table = ctx->base.Read(TablePath(r));
  if (!table) return NoTable(r);
  return Reply::JSON(200, Shown(ctx, r.vars.at("projectId"), *table));
}

Reply UpdateTable(const Shared& ctx, const Request& r) {
  const std::string path = TablePath(r);
  // The table is looked up before the body is parsed, so an unknown table is a 404 whatever was
  // sent.
  if (!ctx->base.Read(path)) return NoTable(r);
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  auto name = f.String("name");
  auto tags = f.Tags("tags");
  if (name && name->empty()) f.Fail("name", "must not be empty");
  if (!f.ok()) return f.Problem(r.path);
  Json patch = Json::object();
  if (name) patch["name"] = *name;
  // Tags left out of the body stay out of the patch and so are not touched; an empty set is
  // patched as null instead of as an empty object.
  if (tags) patch["tags"] = tags->empty() ? Json(nullptr) : *tags;
  return Reply::JSON(200, Shown(ctx, r.vars.at("projectId"), ctx->base.Change(path, patch)));
}

Reply DeleteTable(const Shared& ctx, const Request& r) {
  const std::string path = TablePath(r);
  auto table = ctx->base.Read(path);
  if (!table) return NoTable(r);
  // Tested before the subnets, so a main table answers MAIN_ROUTE_TABLE even while subnets are
  // associated with it.
  if (table->value("main", false)) {
    return ProblemReply(409, "MAIN_ROUTE_TABLE", "the VPC's main route table goes with the VPC", r.path);
  }
  // WithoutSubnet drops the member with the last subnet, so an absent list means the table is free
  // to go.
  if (!table->value("subnetIds", Json::array()).empty()) {
    return ProblemReply(409, "DEPENDENCY_VIOLATION", "the route table still has associated subnets", r.path);
  }
  ctx->base.Begin(path, DeleteWalk());
  return Reply::JSON(202, Shown(ctx, r.vars.at("projectId"), *ctx->base.store.Get(path)));
}

// --- Routes.

std::optional<std::string> CheckRoute(const Json& route, const std::optional<Block>& vpc_block) {
  // Returns the text of the first rule the route breaks, or nullopt for a good route. The shape
  // checks come first because the later ones read the members as strings.
  if (!route.is_object()) return "a route must be an object";
  if (!route["destinationCidr"].is_string()) return "destinationCidr is required";
  auto destination = ParseBlock(route["destinationCidr"].get<std::string>(), false);
  if (!destination) return "destinationCidr must be an IPv4 CIDR block";
  if (vpc_block && vpc_block->Contains(*destination)) return "destinationCidr lies inside the VPC's block";
  if ((destination->base >> 16) == ((169u << 8) | 254u) && destination->length >= 16) {
    return "destinationCidr lies in link-local space";
  }
  const std::string type = route.value("targetType", "");
  static const std::vector<std::string> kTypes = {"internetGateway", "networkInterface", "instance", "natGateway",
                                                  "vpcPeering"};
  if (std::find(kTypes.begin(), kTypes.end(), type) == kTypes.end()) return "targetType is not a known target";
  if (route.contains("targetId") && !route["targetId"].is_string()) return "targetId must be a string";
  // An internet gateway is the one target that needs no id; for the other types an absent id and
  // an empty one are refused alike.
  if (type != "internetGateway" && route.value("targetId", "").empty()) return type + " routes need a targetId";
  return std::nullopt;
}

Reply ReplaceRoutes(const Shared& ctx, const Request& r) {
  const std::string path = TablePath(r);
  const std::string project = r.vars.at("projectId");
  auto table = ctx->base.Read(path);
  if (!table) return NoTable(r);
  auto body = r.JsonBody();
  if (!body || !body->is_object() || !(*body)["items"].is_array()) {
    return ProblemReply(400, "INVALID_ARGUMENT", "items must be a list", r.path);
  }
  // Stays empty when the VPC is gone or its block does not parse, and CheckRoute then leaves out
  // the rule about the VPC's own block.
  std::optional<Block> vpc_block;
  if (auto vpc = ctx->base.store.Get(NetworkPath(project, "vpcs") + table->value("vpcId", ""))) {
    vpc_block = ParseBlock(vpc->value("cidrBlock", ""));
  }
  Json routes = Json::array();
  // The new list is built to the end before anything is written, so one bad route among many
  // leaves the old routes as they were. An empty items list is valid and clears the table.
  for (Json route : (*body)["items"]) {
    if (auto bad = CheckRoute(route, vpc_block)) return ProblemReply(400, "INVALID_ARGUMENT", *bad, r.path);
    // The platform keeps the block's network and no empty target.
    route["destinationCidr"] = BlockText(*ParseBlock(route["destinationCidr"].get<std::string>(), false));
    if (route.value("targetId", "").empty()) route.erase("targetId");
    // Having a state at all is what marks the route for Shown, which recomputes the value on each
    // reply; a route stored without one would be shown unchanged.
    route["state"] = "active";
    routes.push_back(std::move(route));
  }
  // Change is given nothing to set and returns the table's object; the routes are then put in and
  // the whole object is stored again, so the old list is replaced and not merged.
  Json changed = ctx->base.Change(path, Json::object());
  changed["routes"] = routes;
  ctx->base.store.Replace(path, changed);
  return Reply::JSON(200, {{"items", Shown(ctx, project, changed)["routes"]}});
}

// Pages by position in the list. With five routes and a page size of 2, the first call gives
// routes 0 and 1 and the token "r-2", the next gives 2 and 3 with "r-4", and the last gives route
// 4 without a token. A token past the end gives an empty page and no further token. Since the
// token is a plain index, a PUT between two calls shifts what the later pages hold.
Reply ListRoutes(const Shared& ctx, const Request& r) {
  const std::string token = r.Param("page_token");
  const Context::RoutePages& pages = ctx->route_pages;
  // Comes before the table is read, so the first page succeeds and the later ones fail as if the
  // table had been deleted in between.
  if (!token.empty() && pages.gone_on_later_pages) return NoTable(r);
  auto table = ctx->base.Read(TablePath(r));
  if (!table) return NoTable(r);
  const Json routes = Shown(ctx, r.vars.at("projectId"), *table)["routes"];
  std::size_t size = pages.page_size > 0 ? static_cast<std::size_t>(pages.page_size) : routes.size();
  if (const std::string limit = r.Param("limit"); !limit.empty()) {
    // A limit can shrink the page but not enlarge it: with a page size of 2, a limit of 10 still
    // gives 2. Zero, a negative number or text that is no number counts as 1.
    size = std::min<std::size_t>(size, static_cast<std::size_t>(std::max(1, std::atoi(limit.c_str()))));
  }
  // A table without routes would otherwise give a size of 0 when neither setting nor limit
  // applies.
  size = std::max<std::size_t>(size, 1);
  std::size_t from = 0;
  // Must be tested before the "r-" prefix: atoi reads "again" as 0, which would serve the first
  // page in place of the second.
  if (token == "r-again") {
    from = size;
  } else if (token.starts_with("r-")) {
    from = static_cast<std::size_t>(std::max(0, std::atoi(token.c_str() + 2)));
  } else if (!token.empty()) {
    return ProblemReply(400, "INVALID_ARGUMENT", "unknown page token " + base::Quote(token), r.path);
  }
  Json items = Json::array();
  for (std::size_t i = from; i < routes.size() && items.size() < size; ++i) items.push_back(routes[i]);
  Json page = {{"items", items}};
  const std::size_t next = from + items.size();
  // With repeat_token and five routes in pages of 2, the second page ends at 4 and names "r-again"
  // once more, so a client that follows it gets that page over and over. With four routes or fewer
  // the second page is the last and carries no token.
  if (next < routes.size()) page["nextPageToken"] = pages.repeat_token ? "r-again" : "r-" + std::to_string(next);
  return Reply::JSON(200, page);
}

// --- Associations.

std::string SubnetPath(const std::string& project, const std::string& id) {
  return NetworkPath(project, "subnets") + id;
}

// `table` without `subnet` among its subnets (the member left out once empty).
Json WithoutSubnet(Json table, const std::string& subnet) {
  Json kept = Json::array();
  for (const Json& s : table.value("subnetIds", Json::array())) {
    if (s != subnet) kept.push_back(s);
  }
  if (kept.empty()) {
    table.erase("subnetIds");
  } else {
    table["subnetIds"] = kept;
  }
  return table;
}

Reply AssociateNetworkRouteTables(const Shared& ctx, const Request& r) {
  const std::string project = r.vars.at("projectId");
  const std::string path = TablePath(r);
  auto table = ctx->base.Read(path);
  if (!table) return NoTable(r);
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  const std::string subnet_id = f.Required("subnetId");
  if (!f.ok()) return f.Problem(r.path);
  auto subnet = ctx->base.Read(SubnetPath(project, subnet_id));
  if (!subnet) return NotFound(r.path, "subnet " + base::Quote(subnet_id));
  // Checked before the first write, so a subnet of another VPC is refused while its present
  // association is still whole.
  if (subnet->value("vpcId", "") != table->value("vpcId", "")) {
    return ProblemReply(400, "INVALID_ARGUMENT", "subnet " + base::Quote(subnet_id) + " is not in the table's VPC",
                        r.path);
  }
  // A subnet has one association: binding it here moves it from any other table.
  for (const Json& other : ctx->base.store.List(NetworkPath(project, "route-tables"))) {
    const std::string other_path = NetworkPath(project, "route-tables") + other.value("id", "");
    // The table being bound is left out here; it is handled on its own below.
    if (other_path != path) ctx->base.store.Replace(other_path, WithoutSubnet(other, subnet_id));
  }
  // Taking the subnet out before appending it keeps the id from appearing twice: associating "a"
  // again with a table holding ["a", "b"] gives ["b", "a"].
  Json changed = WithoutSubnet(*ctx->base.store.Get(path), subnet_id);
  Json ids = changed.value("subnetIds", Json::array());
  ids.push_back(subnet_id);
  changed["subnetIds"] = ids;
  ctx->base.store.Replace(path, changed);
  // The subnet's side of the association; without it the subnet would go on naming the table it
  // was moved from.
  Json moved = *ctx->base.store.Get(SubnetPath(project, subnet_id));
  moved["routeTableId"] = table->value("id", "");
  ctx->base.store.Replace(SubnetPath(project, subnet_id), moved);
  return Reply::JSON(200, Shown(ctx, project, changed));
}

Reply DisassociateNetworkRouteTables(const Shared& ctx, const Request& r) {
  const std::string project = r.vars.at("projectId");
  const std::string path = TablePath(r);
  auto table = ctx->base.Read(path);
  if (!table) return NoTable(r);
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  const std::string subnet_id = f.Required("subnetId");
  if (!f.ok()) return f.Problem(r.path);
  const Json ids = table->value("subnetIds", Json::array());
  // Asks this table's own list, so a subnet bound to another table gets the 409 and keeps its
  // association.
  if (std::find(ids.begin(), ids.end(), Json(subnet_id)) == ids.end()) {
    return ProblemReply(409, "NOT_ASSOCIATED", "subnet " + base::Quote(subnet_id) + " is not associated with " +
                                                   base::Quote(table->value("id", "")), r.path);
  }
  Json changed = WithoutSubnet(*ctx->base.store.Get(path), subnet_id);
  ctx->base.store.Replace(path, changed);
  // A subnet that is no longer stored is no error: its id has already been taken out of the
  // table's list above.
  if (auto subnet = ctx->base.store.Get(SubnetPath(project, subnet_id))) {
    (*subnet)["routeTableId"] = "rtb-main-" + subnet->value("vpcId", "vpc-").substr(4);
    ctx->base.store.Replace(SubnetPath(project, subnet_id), *subnet);
  }
  return Reply::JSON(200, Shown(ctx, project, changed));
}

// A route list stored at its own path without a table (put there by a test
// of the client) is the object store's to answer.
Handler UnlessStoredAlone(const Shared& ctx, Handler handler) {
  // The test runs outside Guard, so a request handed on with nullopt skips Guard's body checks and
  // replay. When neither the table nor a stored list exists, the handler runs and answers the 404
  // itself.
  return [ctx, handler = std::move(handler)](const Request& r) -> std::optional<Reply> {
    const std::string table = TablePath(r);
    if (!ctx->base.store.Get(table) && !ctx->base.store.List(table + "/routes/").empty()) return std::nullopt;
    return handler(r);
  };
}

}  // namespace

void InstallRouteTables(FakePlatform::State& state, const Shared& ctx) {
  auto add = [&](const char* method, const std::string& pattern,
                 std::function<Reply(const Shared&, const Request&)> fn) {
    state.AddBuiltin(method, pattern, Guard(ctx, std::move(fn)));
  };
  const std::string tables = "/v1/projects/{projectId}/network/route-tables";
  const std::string one = tables + "/{routeTableId}";
  add("POST", tables, CreateTable);
  add("GET", one, GetTable);
  add("PATCH", one, UpdateTable);
  add("DELETE", one, DeleteTable);
  // Registered without add, since UnlessStoredAlone has to sit around Guard and add would put
  // Guard outermost.
  state.AddBuiltin("GET", one + "/routes", UnlessStoredAlone(ctx, Guard(ctx, ListRoutes)));
  state.AddBuiltin("PUT", one + "/routes", UnlessStoredAlone(ctx, Guard(ctx, ReplaceRoutes)));
  add("POST", one + "/actions/associate", AssociateNetworkRouteTables);
  add("POST", one + "/actions/disassociate", DisassociateNetworkRouteTables);
  // {"pageSize": N, "repeatToken": bool, "goneOnLaterPages": bool}: how
  // route lists page (each member optional; the rest stays).
  state.AddControl("PUT", "/__fake/network/route-pages", [ctx](const Request& r) -> std::optional<Reply> {
    auto body = r.JsonBody();
    if (!body || !body->is_object()) return fakeapi::BadBody(r.path);
    // A control does not pass through Guard, so it takes the lock that ListRoutes relies on when
    // it reads these settings.
    std::lock_guard lock(ctx->base.mu);
    Context::RoutePages& pages = ctx->route_pages;
    // A negative size becomes 0, which means a single page with all routes.
    if (body->contains("pageSize")) pages.page_size = std::max(0, body->value("pageSize", 0));
    if (body->contains("repeatToken")) pages.repeat_token = body->value("repeatToken", false);
    if (body->contains("goneOnLaterPages")) pages.gone_on_later_pages = body->value("goneOnLaterPages", false);
    // Echoes the request, not the resulting settings: members that were left out keep their values
    // but are missing from the reply.
    return Reply::JSON(200, *body);
  });
}

}  // namespace fakeapi::network
