// The built-in roles with their Cedar policies, and the authorization action
// catalog: fixed data every fake answers.
#include "base/text.h"
#include "tests/fakeapi/iam_context.h"

namespace fakeapi::iam {
namespace {

// Holds pointers to string literals, which lets the table below be constexpr.
struct BuiltinRole {
  const char* name;
  const char* scope;
  // Only reported by RolePolicy. Grant in iam_bindings.cpp does not consult it.
  bool assignable;
  const char* description;
};

// RolePolicy searches by name and stops at the first match, so names must be unique. The policy id
// and text are derived from the name, so a new row needs nothing more.
constexpr BuiltinRole kRoles[] = {
    {"bootstrap-admin", "install", false, "Break-glass administrator of a fresh install."},
    {"org-owner", "organization", true, "Owns an organization and everything in it."},
    {"project-admin", "project", true, "Administers one project."},
    {"project-viewer", "project", true, "Reads everything in one project."},
};

// Service and verb are kept apart because the answer gives them both singly and joined, as in
// "compute:StartInstance".
struct CatalogAction {
  const char* service;
  const char* verb;
  bool mutating;
};

// Verbs are written with a capital at the start of each word, since Label splits them there.
constexpr CatalogAction kActions[] = {
    {"compute", "StartInstance", true}, {"compute", "StopInstance", true}, {"compute", "GetInstance", false},
    {"compute", "ListInstances", false}, {"iam", "GetUser", false},        {"iam", "CreateUser", true},
    {"storage", "AttachVolume", true},  {"storage", "GetVolume", false},
};

// "StartInstance" as "Start instance".
std::string Label(std::string_view verb) {
  std::string out;
  for (std::size_t i = 0; i < verb.size(); ++i) {
    const char c = verb[i];
    // The first letter keeps its capital. Every later capital starts a new word, so a run of them
    // is split letter by letter: "GetURL" would give "Get u r l". The cast matters because
    // std::isupper is undefined for negative char values.
    if (i > 0 && std::isupper(static_cast<unsigned char>(c))) {
      out += ' ';
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      out += c;
    }
  }
  return out;
}

Reply RolePolicy(const Request& r) {
  const std::string name = r.vars.at("name");
  for (const BuiltinRole& role : kRoles) {
    // The left side is a std::string, so this compares the text and not the pointers.
    if (name != role.name) continue;
    // The std::string at the front makes + join text, as two char pointers cannot be added. For
    // org-owner the source reads: permit (principal in Role::"org-owner", action, resource);
    return Reply::JSON(200, {{"policy",
                              {{"id", std::string("builtin-") + role.name},
                               {"source", std::string("permit (principal in Role::\"") + role.name +
                                              "\", action, resource);"}}},
                             {"role",
                              {{"assignable", role.assignable},
                               {"description", role.description},
                               {"name", role.name},
                               {"scope", role.scope}}}});
  }
  return fakeapi::NotFound(NormalizePath(r.path), "role");
}

// The answer depends on nothing in the request or the store.
Reply Actions(const Request&) {
  Json actions = Json::array();
  for (const CatalogAction& a : kActions) {
    actions.push_back({{"action", std::string(a.service) + ":" + a.verb},
                       {"description", Label(a.verb)},
                       {"mutating", a.mutating},
                       {"service", a.service},
                       {"verb", a.verb}});
  }
  // Json::array makes the one-element lists explicit, since bare braces leave the library to
  // choose between an array and an object.
  return Reply::JSON(200, {{"actions", actions},
                           {"conditionKeys", Json::array({{{"description", "The caller's address."},
                                                           {"key", "request.sourceIp"},
                                                           {"operators", {"ipAddress", "notIpAddress"}}}})},
                           {"resourceTypes", Json::array({{{"display", "Instance"},
                                                           {"service", "compute"},
                                                           {"type", "instance"}}})}});
}

}  // namespace

void InstallCatalog(FakePlatform::State& state, const Area& area) {
  // Both handlers need only the request, so they go to Guard directly, without a lambda that
  // captures area.
  state.AddBuiltin("GET", "/v1/iam/roles/{name}/policy", compute::Guard(area.ctx, RolePolicy));
  state.AddBuiltin("GET", "/v1/iam/actions", compute::Guard(area.ctx, Actions));
}

}  // namespace fakeapi::iam
