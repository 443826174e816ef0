// Users, their passwords, groups and group members. The area shares the
// compute area's request guard (one lock, the Idempotency-Key rule of
// creates) and body reading, over a context of its own.
#include "tests/fakeapi/iam.h"

#include "base/text.h"
#include "tests/fakeapi/iam_context.h"

namespace fakeapi {
namespace iam {
namespace {

using fakeapi::Fields;
using compute::Guard;
using compute::Shared;

// A user that is not soft-deleted.
std::optional<Json> LiveUser(const Shared& ctx, const std::string& id) {
  auto user = ctx->store.Get(UserPath(id));
  // A missing record and a soft-deleted one give the same nullopt, so callers answer the same 404
  // for both. A record without a state reads as "" here and counts as live.
  if (!user || user->value("state", "") == "deleted") return std::nullopt;
  return user;
}

// The bare address of an e-mail text: the part in angle brackets when there
// is one, else the text trimmed.
std::string BareAddress(std::string_view text) {
  const auto open = text.rfind('<');
  const auto close = text.rfind('>');
  if (open != std::string_view::npos && close != std::string_view::npos && close > open) {
    return std::string(text.substr(open + 1, close - open - 1));
  }
  return std::string(base::TrimSpace(text));
}

// Nothing is stored until the body, the fields and the address have passed. The duplicate search
// and the Put rely on the guard's one lock: without it two creates could both find the address
// free.
Reply CreateUser(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = fakeapi::ObjectBody(r);
  if (!body) return fakeapi::BadBody(path);
  Fields f(*body);
  const std::string display_name = f.Required("displayName");
  const std::string email = BareAddress(f.Required("email"));
  auto password = f.String("password");
  // A password may be left out. One that is sent is checked for length, but it goes into neither
  // the record nor the answer.
  if (password && password->size() < 8) f.Fail("password", "must be at least 8 characters");
  // Tested only while no field has failed, so a missing e-mail is not reported a second time as a
  // malformed one.
  if (f.ok() && email.find('@') == std::string::npos) f.Fail("email", "is not an e-mail address");
  if (!f.ok()) return f.Problem(path);
  for (const auto& u : ctx->store.FindBy(kUsers, "email", email)) {
    // Soft-deleted users stay in the store, so they have to be skipped here; otherwise the address
    // of a deleted user could not be used again.
    if (u.value("state", "") != "deleted") {
      return ProblemReply(409, "ALREADY_EXISTS", "a user with this e-mail address exists", path);
    }
  }
  const std::string now = fakeapi::Now();
  Json user = {{"createdAt", now},        {"createdBy", compute::kCaller}, {"displayName", display_name},
               {"email", email},          {"id", fakeapi::NewID("u-")},    {"mfaEnabled", false},
               {"passwordChangeRequired", false}, {"state", "active"},     {"updatedAt", now}};
  // The path takes its id from the record itself, so the key and the "id" member cannot differ.
  ctx->store.Put(UserPath(user["id"]), user);
  return Reply::JSON(201, user);
}

Reply GetUser(const Shared& ctx, const Request& r) {
  const std::string id = r.vars.at("userId");
  auto user = LiveUser(ctx, id);
  if (!user) return fakeapi::NotFound(NormalizePath(r.path), "user");
  return Reply::JSON(200, *user);
}

// Unlike SetPassword, this looks the user up before it checks the fields: a bad state sent for an
// unknown user gives 404, not a field problem.
Reply UpdateUser(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string id = r.vars.at("userId");
  auto body = fakeapi::ObjectBody(r);
  if (!body) return fakeapi::BadBody(path);
  auto user = LiveUser(ctx, id);
  if (!user) return fakeapi::NotFound(path, "user");
  Fields f(*body);
  auto display_name = f.String("displayName");
  auto email = f.String("email");
  auto state = f.String("state");
  if (display_name && display_name->empty()) f.Fail("displayName", "must not be empty");
  // "deleted" is refused as a state, so a user is removed through DeleteUser, which also takes
  // them out of their groups.
  if (state && *state != "active" && *state != "suspended") f.Fail("state", "must be \"active\" or \"suspended\"");
  if (!f.ok()) return f.Problem(path);
  // The patch holds just the members that were sent, which keeps an absent one apart from a
  // changed one. A body of {} leads to an empty patch and still answers 200.
  Json patch = Json::object();
  if (display_name) patch["displayName"] = *display_name;
  if (email) patch["email"] = BareAddress(*email);
  if (state) patch["state"] = *state;
  return Reply::JSON(200, ctx->Change(UserPath(id), patch));
}

// A soft delete: the user shows as gone (404) from then on.
Reply DeleteUser(const Shared& ctx, const Request& r) {
  const std::string id = r.vars.at("userId");
  // Since LiveUser hides soft-deleted users, a second DELETE of the same id answers 404.
  if (!LiveUser(ctx, id)) return fakeapi::NotFound(NormalizePath(r.path), "user");
  ctx->Change(UserPath(id), {{"state", "deleted"}});
  // Memberships are keyed by user id, so the path can be built for each group without reading its
  // members. The result of Delete is ignored because the user need not be in the group. Without
  // this loop the gone user would still be listed and counted by ListMembers and WithCount.
  for (const auto& g : ctx->store.List(kGroups)) {
    ctx->store.Delete(GroupPath(g.value("id", "")) + "/members/" + id);
  }
  return Reply::NoContent();
}

Reply SetPassword(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = fakeapi::ObjectBody(r);
  if (!body) return fakeapi::BadBody(path);
  Fields f(*body);
  const std::string password = f.Required("password");
  // The length is looked at only when a password was given, so a missing one yields a single
  // failure.
  if (f.ok() && password.size() < 8) f.Fail("password", "must be at least 8 characters");
  if (!f.ok()) return f.Problem(path);
  // The user is checked last: a short password for an unknown user is reported as a field problem,
  // and only a good one gets as far as the 404.
  if (!LiveUser(ctx, r.vars.at("userId"))) return fakeapi::NotFound(path, "user");
  // The password itself is kept nowhere the control interface shows.
  return Reply::NoContent();
}

// --- Groups.

// The stored group with its member count.
Json WithCount(const Shared& ctx, Json group) {
  // The count is worked out from the stored members at the time of the answer and added to this
  // function's own copy of the group. Nothing has to update a counter when AddMember, RemoveMember
  // or DeleteUser runs: after two adds and one removal the next read gives 1.
  group["memberCount"] = ctx->store.List(GroupPath(group.value("id", "")) + "/members").size();
  return group;
}

Reply CreateGroup(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = fakeapi::ObjectBody(r);
  if (!body) return fakeapi::BadBody(path);
  Fields f(*body);
  const std::string name = f.Required("name");
  auto description = f.String("description");
  if (!f.ok()) return f.Problem(path);
  // DeleteGroup removes the record itself, so unlike the user search this one needs no test for
  // deleted entries.
  if (!ctx->store.FindBy(kGroups, "name", name).empty()) {
    return ProblemReply(409, "ALREADY_EXISTS", "a group named " + base::Quote(name) + " exists", path);
  }
  const std::string now = fakeapi::Now();
  Json group = {{"createdAt", now}, {"createdBy", compute::kCaller}, {"id", fakeapi::NewID("g-")},
                {"name", name},     {"updatedAt", now}};
  // The platform keeps no empty description.
  if (description && !description->empty()) group["description"] = *description;
  // The group is stored without memberCount; WithCount adds it to the answer alone.
  ctx->store.Put(GroupPath(group["id"]), group);
  return Reply::JSON(201, WithCount(ctx, group));
}

Reply GetGroup(const Shared& ctx, const Request& r) {
  auto group = ctx->store.Get(GroupPath(r.vars.at("groupId")));
  if (!group) return fakeapi::NotFound(NormalizePath(r.path), "group");
  return Reply::JSON(200, WithCount(ctx, *group));
}

Reply UpdateGroup(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string id = r.vars.at("groupId");
  auto body = fakeapi::ObjectBody(r);
  if (!body) return fakeapi::BadBody(path);
  if (!ctx->store.Get(GroupPath(id))) return fakeapi::NotFound(path, "group");
  Fields f(*body);
  auto description = f.String("description");
  if (!f.ok()) return f.Problem(path);
  Json patch = Json::object();
  // Three cases: an absent description stays out of the patch, an empty one becomes null, and
  // other text is set as sent. The null stands for "no description", in line with CreateGroup,
  // which leaves an empty one out.
  if (description) patch["description"] = description->empty() ? Json(nullptr) : Json(*description);
  return Reply::JSON(200, WithCount(ctx, ctx->Change(GroupPath(id), patch)));
}

Reply DeleteGroup(const Shared& ctx, const Request& r) {
  const std::string id = r.vars.at("groupId");
  // Delete itself reports whether the group was there, so no separate lookup is needed for the
  // 404.
  if (!ctx->store.Delete(GroupPath(id))) return fakeapi::NotFound(NormalizePath(r.path), "group");
  return Reply::NoContent();
}

Reply ListMembers(const Shared& ctx, const Request& r) {
  const std::string id = r.vars.at("groupId");
  // This check tells an unknown group (404) from a known one without members, which answers 200
  // with an empty list.
  if (!ctx->store.Get(GroupPath(id))) return fakeapi::NotFound(NormalizePath(r.path), "group");
  Json items = Json::array();
  for (auto& m : ctx->store.List(GroupPath(id) + "/members")) {
    // AddMember stores the user id twice, as "id" and as "userId"; the answer shows the second.
    // Erasing a key that is absent does nothing, so neither erase needs a test.
    m.erase("id");
    m.erase("createdAt");
    items.push_back(std::move(m));
  }
  return Reply::JSON(200, {{"items", items}});
}

// PUT without a body: adds the user (again, harmlessly).
Reply AddMember(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string group = r.vars.at("groupId");
  const std::string user = r.vars.at("userId");
  // The group is checked first, so when both ids are unknown the 404 speaks of the group.
  if (!ctx->store.Get(GroupPath(group))) return fakeapi::NotFound(path, "group");
  if (!LiveUser(ctx, user)) return fakeapi::NotFound(path, "user");
  const std::string member_path = GroupPath(group) + "/members/" + user;
  // A membership that exists is left untouched, so a repeated PUT keeps the first addedAt. As the
  // path ends in the user id, a user cannot be in one group twice.
  if (!ctx->store.Get(member_path)) {
    ctx->store.Put(member_path, {{"addedAt", fakeapi::Now()},
                                 {"addedBy", compute::kCaller},
                                 {"groupId", group},
                                 {"id", user},
                                 {"userId", user}});
  }
  return Reply::NoContent();
}

Reply RemoveMember(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  // One Delete covers an unknown group, an unknown user and a user who is not a member: they share
  // the same 404 for "group member".
  if (!ctx->store.Delete(GroupPath(r.vars.at("groupId")) + "/members/" + r.vars.at("userId"))) {
    return fakeapi::NotFound(path, "group member");
  }
  return Reply::NoContent();
}

}  // namespace

void InstallUsers(FakePlatform::State& state, const Area& area) {
  const Shared& ctx = area.ctx;
  const auto route = [&](const char* method, const char* pattern, Reply (*fn)(const Shared&, const Request&)) {
    // The handler outlives this call, so it takes ctx by value, although ctx is a reference here.
    // The function pointer lets one lambda serve all the routes below.
    state.AddBuiltin(method, pattern, Guard(ctx, [ctx, fn](const Request& r) { return fn(ctx, r); }));
  };
  route("POST", "/v1/iam/users", CreateUser);
  route("GET", "/v1/iam/users/{userId}", GetUser);
  route("PATCH", "/v1/iam/users/{userId}", UpdateUser);
  route("DELETE", "/v1/iam/users/{userId}", DeleteUser);
  route("POST", "/v1/iam/users/{userId}/password", SetPassword);
  route("POST", "/v1/iam/groups", CreateGroup);
  route("GET", "/v1/iam/groups/{groupId}", GetGroup);
  route("PATCH", "/v1/iam/groups/{groupId}", UpdateGroup);
  route("DELETE", "/v1/iam/groups/{groupId}", DeleteGroup);
  route("GET", "/v1/iam/groups/{groupId}/members", ListMembers);
  route("PUT", "/v1/iam/groups/{groupId}/members/{userId}", AddMember);
  route("DELETE", "/v1/iam/groups/{groupId}/members/{userId}", RemoveMember);
}

}  // namespace iam

void InstallIAM(FakePlatform::State& state) {
  // The area holds shared pointers, so the copies captured by the lambdas below all work on this
  // one context and one set of knobs.
  const iam::Area area{std::make_shared<compute::Context>(state.store), std::make_shared<iam::Knobs>()};
  iam::InstallUsers(state, area);
  iam::InstallBindings(state, area);
  iam::InstallPolicies(state, area);
  iam::InstallAttachments(state, area);
  iam::InstallAccounts(state, area);
  iam::InstallProfiles(state, area);
  iam::InstallCatalog(state, area);
  // This control route is not wrapped in Guard, so it has to take the context's lock itself before
  // it touches the knobs.
  state.AddControl("PUT", "/__fake/iam/settings", [area](const Request& r) -> std::optional<Reply> {
    auto body = r.JsonBody();
    if (!body || !body->is_object()) return fakeapi::BadBody(r.path);
    fakeapi::Fields f(*body);
    auto page_size = f.Int("pageSize");
    auto repeat = f.Bool("repeatPageToken");
    auto gone = f.Bool("groupGoneOnLaterPages");
    if (page_size && *page_size < 0) f.Fail("pageSize", "must not be negative");
    // The whole body is checked before a knob changes, so a refused request leaves the settings as
    // they were.
    if (!f.ok()) return f.Problem(r.path);
    std::lock_guard lock(area.ctx->mu);
    // Settings that were not sent keep their value, and the answer lists all three, so a PUT of {}
    // simply reads them.
    if (page_size) area.knobs->page_size = static_cast<int>(*page_size);
    if (repeat) area.knobs->repeat_token = *repeat;
    if (gone) area.knobs->group_gone_on_later_pages = *gone;
    return Reply::JSON(200, {{"pageSize", area.knobs->page_size},
                             {"repeatPageToken", area.knobs->repeat_token},
                             {"groupGoneOnLaterPages", area.knobs->group_gone_on_later_pages}});
  });
  // This lock covers the hook lists. The hooks lock the area's context themselves when they run,
  // not now.
  std::lock_guard lock(state.mu);
  // A reset drops the replay records and sets the knobs back to their defaults. The assignment
  // goes through the pointer, so handlers that hold a copy of the area see the defaults too.
  state.reset_hooks.push_back([area] {
    std::lock_guard held(area.ctx->mu);
    area.ctx->replays.Clear();
    *area.knobs = iam::Knobs{};
  });
  // Clearing the idempotency records leaves the knobs alone; after it a repeated key acts anew.
  state.replay_clear_hooks.push_back([area] {
    std::lock_guard held(area.ctx->mu);
    area.ctx->replays.Clear();
  });
}

}  // namespace fakeapi
