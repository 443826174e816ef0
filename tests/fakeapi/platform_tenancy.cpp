// Organizations and the projects under them.
#include <algorithm>

#include "base/text.h"
#include "tests/fakeapi/platform_context.h"

namespace fakeapi::platform {
namespace {

constexpr const char* kOrganizations = "/v1/organizations";
constexpr const char* kProjects = "/v1/projects";

std::string OrgPath(const std::string& id) { return std::string(kOrganizations) + "/" + id; }
std::string ProjectPath(const std::string& id) { return std::string(kProjects) + "/" + id; }
// Where a project's default VPC record is kept: under the project, so that
// it goes with it.
std::string DefaultVPCPath(const std::string& project) { return ProjectPath(project) + "/network/default-vpc"; }

// The bare address of "Name <a@b>" or "a@b"; nullopt when it is neither.
std::optional<std::string> BareAddress(std::string text) {
  text = std::string(base::TrimSpace(text));
  // Takes what lies between the last '<' and the closing '>'. For "Ops <a@b>", `open` is 4 and the
  // size 9, so 3 characters from position 5 give "a@b".
  if (auto open = text.rfind('<'); open != std::string::npos && !text.empty() && text.back() == '>') {
    text = text.substr(open + 1, text.size() - open - 2);
  }
  const auto at = text.find('@');
  // Needs at least one character on each side of the first '@'. A space or angle bracket still
  // present means the text had neither form: "<a@b" and "a @b" are both refused.
  if (at == std::string::npos || at == 0 || at + 1 == text.size() ||
      text.find_first_of(" <>", 0) != std::string::npos) {
    return std::nullopt;
  }
  return text;
}

// The billing contact as the platform keeps it: the e-mail address bare,
// empty members left out, an empty contact left out altogether (null).
Json BillingContact(Fields& f, const Json& body) {
  auto contact = f.Object("billingContact");
  // Null is also what an empty contact gives, so UpdateOrganization has to look at the body itself
  // to tell an absent contact from an empty one.
  if (!contact) return nullptr;
  // A reader of its own for the nested object. Its failures are folded into one on
  // `billingContact` below, while a malformed address is reported under its own field.
  Fields c(*contact);
  Json out = Json::object();
  if (auto email = c.String("email"); email && !email->empty()) {
    if (auto bare = BareAddress(*email)) {
      out["email"] = *bare;
    } else {
      f.Fail("billingContact.email", "is not an e-mail address");
    }
  }
  if (auto name = c.String("name"); name && !name->empty()) out["name"] = *name;
  if (!c.ok()) f.Fail("billingContact", "must hold strings");
  (void)body;
  // {} or a contact with only empty strings ends up as null, which SetOrOmit turns into no member
  // at all.
  return out.empty() ? Json(nullptr) : out;
}

// Sets `key` of `object` to `value`, or removes it when `value` is empty:
// the platform leaves empty optional members out of its answers.
void SetOrOmit(Json& object, const char* key, const Json& value) {
  // Empty means null, "" or {}. An empty array, 0 and false are values and are stored.
  const bool empty = value.is_null() || (value.is_string() && value.get<std::string>().empty()) ||
                     (value.is_object() && value.empty());
  if (empty) {
    // On an update this also drops the value stored earlier, which is how a PATCH with "" clears a
    // description.
    object.erase(key);
  } else {
    object[key] = value;
  }
}

// The platform lists an object's regions in its own (sorted) order.
Json Regions(const std::optional<std::vector<std::string>>& regions) {
  // Only an absent list gets the default region; a list given as empty stays empty. Sorting does
  // not remove duplicates.
  if (!regions) return Json::array({kRegion});
  std::vector<std::string> sorted = *regions;
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

// An empty `organization` searches the whole collection. Organization names are therefore unique
// across the install, project names only within their organization: two organizations may each
// hold a project "web".
bool NameTaken(const Shared& ctx, const std::string& collection, const std::string& name,
               const std::string& organization = "") {
  for (const auto& o : ctx->store.FindBy(collection, "name", name)) {
    if (organization.empty() || o.value("organizationId", "") == organization) {
      return true;
    }
  }
  return false;
}

Reply CreateOrganization(const Shared& ctx, const Request& r) {
  const std::string path = kOrganizations;
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  // A missing name and an empty one become the same failure. The other fields are still read
  // before the result is checked, so one answer can cover several faults.
  const std::string name = f.String("name").value_or("");
  if (name.empty()) f.Fail("name", "is required");
  auto display_name = f.String("displayName");
  auto description = f.String("description");
  auto owner = f.String("ownerUserId");
  auto regions = f.Strings("regions");
  Json contact = BillingContact(f, *body);
  if (!f.ok()) return f.Problem(path);
  // The name check and the Put below run under the same hold of the context's lock, so two
  // requests cannot both find the name free.
  if (NameTaken(ctx, kOrganizations, name)) {
    return ProblemReply(409, "ALREADY_EXISTS", "an organization named " + base::Quote(name) + " exists", path);
  }
  const std::string now = Now();
  // Here empty optional strings count as absent: the display name falls back to the name, and the
  // owner to the fixed caller.
  Json org = {{"createdAt", now},
              {"createdBy", kCaller},
              {"displayName", display_name && !display_name->empty() ? *display_name : name},
              {"id", NewID("o-")},
              {"name", name},
              {"ownerUserId", owner && !owner->empty() ? *owner : std::string(kCaller)},
              {"regions", Regions(regions)},
              {"state", "active"},
              {"updatedAt", now}};
  SetOrOmit(org, "description", description ? Json(*description) : Json(nullptr));
  SetOrOmit(org, "billingContact", contact);
  ctx->store.Put(OrgPath(org["id"].get<std::string>()), org);
  return Reply::JSON(201, org);
}

Reply UpdateOrganization(const Shared& ctx, const Request& r) {
  // The normalized path is also the organization's key in the store, for the read here and for the
  // Replace at the end.
  const std::string path = NormalizePath(r.path);
  auto org = ctx->store.Get(path);
  if (!org) return NotFound(path, "organization");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  auto display_name = f.String("displayName");
  auto description = f.String("description");
  auto regions = f.Strings("regions");
  // Absent or null leaves the stored contact alone, while {} removes it. BillingContact returns
  // null for each of these, so the difference has to be noted here.
  const bool has_contact = body->contains("billingContact") && !(*body)["billingContact"].is_null();
  Json contact = BillingContact(f, *body);
  // An organization refuses an empty display name on update; UpdateProject instead falls back to
  // the project's name.
  if (display_name && display_name->empty()) f.Fail("displayName", "must not be empty");
  if (!f.ok()) return f.Problem(path);
  if (display_name) (*org)["displayName"] = *display_name;
  // An absent description changes nothing, an empty one removes the member.
  if (description) SetOrOmit(*org, "description", *description);
  // A list and the contact are replaced whole.
  if (regions) (*org)["regions"] = Regions(regions);
  if (has_contact) SetOrOmit(*org, "billingContact", contact);
  (*org)["updatedAt"] = Now();
  ctx->store.Replace(path, *org);
  return Reply::JSON(200, *org);
}

Reply DeleteOrganization(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  if (!ctx->store.Get(path)) return NotFound(path, "organization");
  const std::string id = r.vars.at("organizationId");
  // Projects are kept under /v1/projects and not below the organization, so they have to be
  // searched for. The first one found is named in the refusal.
  for (const auto& p : ctx->store.List(kProjects)) {
    if (p.value("organizationId", "") == id) {
      return ProblemReply(409, "ORGANIZATION_NOT_EMPTY",
                          "organization " + id + " still holds project " + p.value("id", ""), path);
    }
  }
  ctx->store.Delete(path);
  return Reply::NoContent();
}

Reply CreateProject(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string organization = r.vars.at("organizationId");
  // The organization comes from the path and must exist before the body is looked at.
  if (!ctx->store.Get(OrgPath(organization))) return NotFound(path, "organization " + organization);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string name = f.String("name").value_or("");
  if (name.empty()) f.Fail("name", "is required");
  auto display_name = f.String("displayName");
  auto description = f.String("description");
  auto owner = f.String("ownerUserId");
  auto regions = f.Strings("regions");
  auto tags = f.Tags("tags");
  // Leaving `defaultVpc` out asks for one; only an explicit false makes the record below
  // "declined".
  const bool default_vpc = f.Bool("defaultVpc").value_or(true);
  if (!f.ok()) return f.Problem(path);
  if (NameTaken(ctx, kProjects, name, organization)) {
    return ProblemReply(409, "ALREADY_EXISTS",
                        "a project named " + base::Quote(name) + " exists in organization " + organization, path);
  }
  // One time stamp for the project and its default VPC record, so the two agree exactly.
  const std::string now = Now();
  Json project = {{"createdAt", now},
                  {"createdBy", kCaller},
                  {"displayName", display_name && !display_name->empty() ? *display_name : name},
                  {"id", NewID("p-")},
                  {"name", name},
                  {"organizationId", organization},
                  {"ownerUserId", owner && !owner->empty() ? *owner : std::string(kCaller)},
                  {"regions", Regions(regions)},
                  {"state", "active"},
                  {"updatedAt", now}};
  SetOrOmit(project, "description", description ? Json(*description) : Json(nullptr));
  SetOrOmit(project, "tags", tags ? *tags : Json(nullptr));
  // The generated identifier keys both records. The VPC record is written even when declined,
  // which lets GetDefaultVPC answer with that state and not with a 404.
  const std::string id = project["id"].get<std::string>();
  ctx->store.Put(ProjectPath(id), project);
  // The record alone: the fake builds no VPC for it.
  ctx->store.Put(DefaultVPCPath(id), {{"createdAt", now},
                                      {"projectId", id},
                                      {"state", default_vpc ? "creating" : "declined"},
                                      {"updatedAt", now}});
  return Reply::JSON(201, project);
}

// The record as it stands; one being built is available from the next read on.
Reply GetDefaultVPC(const Shared& ctx, const Request& r) {
  const std::string project = r.vars.at("projectId");
  if (!ctx->store.Get(ProjectPath(project))) return NotFound(r.path, "project " + project);
  auto record = ctx->store.Get(DefaultVPCPath(project));
  if (!record) return NotFound(r.path, "default VPC of project " + project);
  // The change is made on a copy, and the answer below is still the record as it was read. The
  // first GET after creation therefore says "creating" and the second "available"; a client that
  // polls sees both states.
  if (record->value("state", "") == "creating") {
    Json built = *record;
    built["state"] = "available";
    built["updatedAt"] = Now();
    ctx->store.Replace(DefaultVPCPath(project), built);
  }
  return Reply::JSON(200, *record);
}

// Asks for the default VPC again, also of a project that declined it; one
// that is being built or exists is a conflict.
Reply CreateDefaultVPC(const Shared& ctx, const Request& r) {
  const std::string project = r.vars.at("projectId");
  if (!ctx->store.Get(ProjectPath(project))) return NotFound(r.path, "project " + project);
  const std::string now = Now();
  // An existing record is reused and keeps its `createdAt`. If there is none, a fresh one without
  // a state is started, which passes the conflict check below.
  Json record = ctx->store.Get(DefaultVPCPath(project)).value_or(Json{{"createdAt", now}, {"projectId", project}});
  const std::string state = record.value("state", "");
  // A declined VPC gets past this and becomes "creating". Until a GET has moved it on, a repeated
  // request is refused with "creating" in the message, afterwards with "available".
  if (state == "creating" || state == "available") {
    return ProblemReply(409, "CONFLICT", "project " + project + " already has its default VPC (" + state + ")",
                        r.path);
  }
  record["state"] = "creating";
  record["updatedAt"] = now;
  record.erase("reason");
  ctx->store.Put(DefaultVPCPath(project), record);
  // 202 because the VPC is still being built; the next GET moves it on.
  return Reply::JSON(202, record);
}

Reply UpdateProject(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto project = ctx->store.Get(path);
  if (!project) return NotFound(path, "project");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  auto display_name = f.String("displayName");
  auto description = f.String("description");
  auto regions = f.Strings("regions");
  auto tags = f.Tags("tags");
  if (!f.ok()) return f.Problem(path);
  // An empty display name brings back the project's name, the same default as at creation.
  if (display_name) (*project)["displayName"] = display_name->empty() ? project->value("name", "") : *display_name;
  if (description) SetOrOmit(*project, "description", *description);
  if (regions) (*project)["regions"] = Regions(regions);
  // Tags are replaced as a whole, not merged with the stored ones; an empty set removes the
  // member.
  if (tags) SetOrOmit(*project, "tags", *tags);
  (*project)["updatedAt"] = Now();
  ctx->store.Replace(path, *project);
  return Reply::JSON(200, *project);
}

// GET of an organization or project by its path.
Reply Get(const Shared& ctx, const Request& r, std::string_view what) {
  // Serves both kinds, since the path alone selects the record; `what` only words the 404.
  const std::string path = NormalizePath(r.path);
  auto object = ctx->store.Get(path);
  if (!object) return NotFound(path, what);
  return Reply::JSON(200, *object);
}

Reply DeleteProject(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  // The result of the delete tells whether the project existed, so no separate lookup is needed.
  if (!ctx->store.Delete(path)) return NotFound(path, "project");
  return Reply::NoContent();
}

}  // namespace

// Each route goes through Guard, so the lookups and writes of one request are not interleaved with
// those of another handler on the same context.
void InstallTenancy(FakePlatform::State& state, const Shared& ctx) {
  state.AddBuiltin("POST", "/v1/organizations", Guard(ctx, [ctx](const Request& r) {
                     return CreateOrganization(ctx, r);
                   }));
  state.AddBuiltin("GET", "/v1/organizations/{organizationId}",
                   Guard(ctx, [ctx](const Request& r) { return Get(ctx, r, "organization"); }));
  state.AddBuiltin("PATCH", "/v1/organizations/{organizationId}",
                   Guard(ctx, [ctx](const Request& r) { return UpdateOrganization(ctx, r); }));
  state.AddBuiltin("DELETE", "/v1/organizations/{organizationId}",
                   Guard(ctx, [ctx](const Request& r) { return DeleteOrganization(ctx, r); }));
  state.AddBuiltin("POST", "/v1/organizations/{organizationId}/projects",
                   Guard(ctx, [ctx](const Request& r) { return CreateProject(ctx, r); }));
  state.AddBuiltin("GET", "/v1/projects/{projectId}",
                   Guard(ctx, [ctx](const Request& r) { return Get(ctx, r, "project"); }));
  state.AddBuiltin("PATCH", "/v1/projects/{projectId}",
                   Guard(ctx, [ctx](const Request& r) { return UpdateProject(ctx, r); }));
  state.AddBuiltin("DELETE", "/v1/projects/{projectId}",
                   Guard(ctx, [ctx](const Request& r) { return DeleteProject(ctx, r); }));
  state.AddBuiltin("GET", "/v1/projects/{projectId}/network/default-vpc",
                   Guard(ctx, [ctx](const Request& r) { return GetDefaultVPC(ctx, r); }));
  state.AddBuiltin("POST", "/v1/projects/{projectId}/network/actions/create-default-vpc",
                   Guard(ctx, [ctx](const Request& r) { return CreateDefaultVPC(ctx, r); }));
}

}  // namespace fakeapi::platform
