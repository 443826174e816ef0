// Role bindings of users (and service accounts) and of groups, listed over
// pages whose size and tokens the knobs steer.
#include "base/text.h"
#include "tests/fakeapi/iam_context.h"

namespace fakeapi::iam {
namespace {

using fakeapi::Fields;
using compute::Guard;

// Grant compares with these exactly, and its error text repeats the three names, so change both
// together.
constexpr std::string_view kScopeTypes[] = {"install", "project", "organization"};

// The binding collection of a principal: a user's (kUsers) or a group's.
std::string Bindings(const std::string& owner_path) { return owner_path + "/role-bindings"; }

// The owner path picks the collection. The group flag adds the lookup of the owner and leaves
// userId empty.
Reply Grant(const Area& a, const Request& r, const std::string& owner_path, bool group) {
  const std::string path = NormalizePath(r.path);
  auto body = fakeapi::ObjectBody(r);
  if (!body) return fakeapi::BadBody(path);
  Fields f(*body);
  const std::string role = f.Required("role");
  const std::string scope_type = f.Required("scopeType");
  auto scope_id = f.String("scopeId");
  auto expires_at = f.String("expiresAt");
  if (f.ok() && std::find(std::begin(kScopeTypes), std::end(kScopeTypes), scope_type) == std::end(kScopeTypes)) {
    f.Fail("scopeType", "must be install, project or organization");
  }
  if (!f.ok()) return f.Problem(path);
  // Only a group is looked up here, and only after the body has passed its checks.
  if (group && !a.ctx->store.Get(owner_path)) return fakeapi::NotFound(path, "group");
  // A missing scopeId becomes "install" for the install scope and an empty string for the other
  // two. The userId variable is read for users only, since group routes have none and at() would
  // throw.
  Json binding = {{"createdAt", fakeapi::Now()},
                  {"createdBy", compute::kCaller},
                  {"id", fakeapi::NewID("rb-")},
                  {"role", role},
                  {"scopeId", scope_id.value_or(scope_type == "install" ? "install" : "")},
                  {"scopeType", scope_type},
                  {"userId", group ? "" : r.vars.at("userId")}};
  // The key is left out when no expiry was sent. The text is kept as it came, without parsing.
  if (expires_at) binding["expiresAt"] = *expires_at;
  a.ctx->store.Put(Bindings(owner_path) + "/" + binding["id"].get<std::string>(), binding);
  return Reply::JSON(201, binding);
}

// One page of a principal's bindings. Tokens are "o<offset>"; with
// repeat_token every page names "o-again", which serves the second page.
Reply List(const Area& a, const Request& r, const std::string& owner_path, bool group) {
  const std::string path = NormalizePath(r.path);
  const std::string token = r.Param("page_token");
  // With group_gone_on_later_pages set, the first request, which has no token, still succeeds and
  // any request with a token gets the 404.
  if (group && (!a.ctx->store.Get(owner_path) || (!token.empty() && a.knobs->group_gone_on_later_pages))) {
    return fakeapi::NotFound(path, "group");
  }
  const std::vector<Json> all = a.ctx->store.List(Bindings(owner_path));
  // Without a page size the whole list is one page, so from + size reaches the end and no next
  // token is given.
  const std::size_t size = a.knobs->page_size > 0 ? static_cast<std::size_t>(a.knobs->page_size) : all.size();
  std::size_t from = 0;
  if (token == "o-again") {
    from = size;
  } else if (!token.empty()) {
    // Needs "o" and at least one digit, so std::stoul below gets digits only. "o" alone and "o2x"
    // are refused, while "o2" starts at the third binding.
    if (token[0] != 'o' || token.size() < 2 || !std::all_of(token.begin() + 1, token.end(), ::isdigit)) {
      return ProblemReply(400, "INVALID_ARGUMENT", "bad page_token", path);
    }
    from = std::stoul(token.substr(1));
  }
  Json items = Json::array();
  // An offset at or past the end gives an empty page, not an error.
  for (std::size_t i = from; i < all.size() && i < from + size; ++i) items.push_back(all[i]);
  Json page = {{"items", items}};
  // A token is given only while bindings remain. With five bindings and size 2 the tokens are
  // "o2", "o4" and then none. With repeat_token the second page names "o-again" too, so a client
  // that follows it gets that page over and over.
  if (from + size < all.size()) page["nextPageToken"] = a.knobs->repeat_token ? "o-again" : "o" + std::to_string(from + size);
  return Reply::JSON(200, page);
}

// Does not look up the owner: under an unknown group no binding is found, and the 404 names the
// role binding.
Reply Revoke(const Area& a, const Request& r, const std::string& owner_path) {
  if (!a.ctx->store.Delete(Bindings(owner_path) + "/" + r.vars.at("roleBindingId"))) {
    return fakeapi::NotFound(NormalizePath(r.path), "role binding");
  }
  return Reply::NoContent();
}

}  // namespace

void InstallBindings(FakePlatform::State& state, const Area& area) {
  // The owner path depends on the route's variables, so it is worked out for each request. The
  // flag passed to Grant and List must fit the route: true goes with groupId, false with userId.
  const auto user = [](const Request& r) { return UserPath(r.vars.at("userId")); };
  const auto group = [](const Request& r) { return GroupPath(r.vars.at("groupId")); };
  const compute::Shared& ctx = area.ctx;
  state.AddBuiltin("POST", "/v1/iam/users/{userId}/role-bindings",
                   Guard(ctx, [area, user](const Request& r) { return Grant(area, r, user(r), false); }));
  state.AddBuiltin("GET", "/v1/iam/users/{userId}/role-bindings",
                   Guard(ctx, [area, user](const Request& r) { return List(area, r, user(r), false); }));
  state.AddBuiltin("DELETE", "/v1/iam/users/{userId}/role-bindings/{roleBindingId}",
                   Guard(ctx, [area, user](const Request& r) { return Revoke(area, r, user(r)); }));
  state.AddBuiltin("POST", "/v1/iam/groups/{groupId}/role-bindings",
                   Guard(ctx, [area, group](const Request& r) { return Grant(area, r, group(r), true); }));
  state.AddBuiltin("GET", "/v1/iam/groups/{groupId}/role-bindings",
                   Guard(ctx, [area, group](const Request& r) { return List(area, r, group(r), true); }));
  state.AddBuiltin("DELETE", "/v1/iam/groups/{groupId}/role-bindings/{roleBindingId}",
                   Guard(ctx, [area, group](const Request& r) { return Revoke(area, r, group(r)); }));
}

}  // namespace fakeapi::iam
