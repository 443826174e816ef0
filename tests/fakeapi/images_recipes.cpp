// A project's image recipes: create (201, 409 for a name taken), read,
// replace (PUT, 200), delete (204; 409 while one of its builds runs). The
// answer holds what was sent, with empty texts, lists and maps left out as
// the platform leaves them out, `steps` and `tests` always present and
// `output` always an object.
#include <utility>

#include "base/text.h"
#include "tests/fakeapi/storage_context.h"

namespace fakeapi::compute {
namespace {

std::string RecipesPath(const std::string& project) { return ProjectPath(project, "image-recipes"); }

// Members that are empty texts, lists or objects, left out (deep).
Json Pruned(const Json& v) {
  // Members are pruned before they are tested, so emptiness travels upwards: {"a": {"b": ""}, "c":
  // 0} becomes {"c": 0}. Nulls go as well; numbers and false stay.
  if (v.is_object()) {
    Json out = Json::object();
    for (const auto& [k, m] : v.items()) {
      Json p = Pruned(m);
      if ((p.is_string() && p.get<std::string>().empty()) || (p.is_array() && p.empty()) ||
          (p.is_object() && p.empty()) || p.is_null()) {
        continue;
      }
      out[k] = std::move(p);
    }
    return out;
  }
  if (v.is_array()) {
    Json out = Json::array();
    // List elements are pruned inside but not dropped, so their order and number hold: ["", {"x":
    // ""}] becomes ["", {}].
    for (const auto& m : v) out.push_back(Pruned(m));
    return out;
  }
  return v;
}

// The recipe a request asks for, or a 400 answer.
std::optional<Reply> Invalid(const Request& r, const Json& body) {
  Fields f(body);
  f.Required("name");
  auto base = f.Object("base");
  auto instance = f.Object("buildInstance");
  // "is required" is added only while nothing else has failed, so a base that was already reported
  // is not reported twice. It also means that a missing name hides a missing base.
  if (!base && f.ok()) f.Fail("base", "is required");
  if (!instance && f.ok()) f.Fail("buildInstance", "is required");
  // The instance type is looked at only when there is a buildInstance, and contains runs before
  // the member is read.
  if (instance && (!instance->contains("instanceType") || !(*instance)["instanceType"].is_string()))
    f.Fail("buildInstance.instanceType", "is required");
  if (!f.ok()) return f.Problem(r.path, "INVALID_INPUT");
  return std::nullopt;
}

Json RecipeFrom(const Json& body, const std::string& project, const std::string& id, const std::string& created,
                long long builds) {
  // The body is pruned first and the platform's own members are written over it, so an id,
  // projectId or buildCount sent by the client has no effect.
  Json recipe = Pruned(body);
  recipe["id"] = id;
  recipe["projectId"] = project;
  recipe["createdAt"] = created;
  recipe["createdBy"] = kCaller;
  recipe["updatedAt"] = Now();
  recipe["buildCount"] = builds;
  // Pruning drops empty lists, so they are put back here; clients can count on both being present.
  for (const char* list : {"steps", "tests"}) {
    if (!recipe.contains(list)) recipe[list] = Json::array();
  }
  if (!recipe.contains("output")) recipe["output"] = Json::object();
  // A base of {} passes Invalid, since it is an object, but Pruned drops it; this restores it.
  if (!recipe.contains("base")) recipe["base"] = Json::object();
  return recipe;
}

Reply CreateRecipe(const Shared& ctx, const Request& r) {
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  if (auto bad = Invalid(r, *body)) return *bad;
  const std::string project = r.vars.at("projectId");
  // Invalid has already required the name, so it can be read without a further test.
  const std::string name = (*body)["name"];
  if (!ctx->store.FindBy(RecipesPath(project), "name", name).empty()) {
    return ProblemReply(409, "ALREADY_EXISTS", "image recipe " + base::Quote(name) + " exists", r.path);
  }
  const std::string id = NewID("irc-");
  Json recipe = RecipeFrom(*body, project, id, Now(), 0);
  ctx->store.Put(RecipesPath(project) + "/" + id, recipe);
  return Reply::JSON(201, recipe);
}

Reply GetImagesRecipes(const Shared& ctx, const Request& r) {
  auto recipe = ctx->Read(RecipesPath(r.vars.at("projectId")) + "/" + r.vars.at("recipeId"));
  if (!recipe) return NotFound(r.path, "image recipe " + base::Quote(r.vars.at("recipeId")));
  return Reply::JSON(200, *recipe);
}

Reply Replace(const Shared& ctx, const Request& r) {
  const std::string project = r.vars.at("projectId");
  const std::string path = RecipesPath(project) + "/" + r.vars.at("recipeId");
  auto recipe = ctx->Read(path);
  if (!recipe) return NotFound(r.path, "image recipe " + base::Quote(r.vars.at("recipeId")));
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  if (auto bad = Invalid(r, *body)) return *bad;
  // The id, the creation time and the build count come from the stored recipe, not from the body.
  // Keeping the count keeps build numbers going: after four builds and a PUT, the next is still
  // number 5.
  Json next = RecipeFrom(*body, project, (*recipe)["id"], (*recipe)["createdAt"], recipe->value("buildCount", 0LL));
  // The record is swapped as a whole rather than patched, so members the new body leaves out do
  // not linger from the old recipe.
  ctx->store.Replace(path, next);
  return Reply::JSON(200, next);
}

Reply DeleteRecipe(const Shared& ctx, const Request& r) {
  const std::string project = r.vars.at("projectId");
  const std::string id = r.vars.at("recipeId");
  const std::string path = RecipesPath(project) + "/" + id;
  if (!ctx->Read(path)) return NotFound(r.path, "image recipe " + base::Quote(id));
  for (const auto& listed : ctx->store.List(ProjectPath(project, "image-builds"))) {
    // The listing is used for the ids, and each build is then read through the context, which
    // moves its walk on. A build that is due to end thus shows its final phase and does not block
    // the delete. Builds of the project's other recipes are read too.
    auto build = ctx->Read(ProjectPath(project, "image-builds/") + listed.value("id", ""));
    const std::string phase = build ? build->value("phase", "") : "";
    // A "stuck" build blocks the delete with a 409 until it is canceled: after Cancel, the read
    // above shows "canceled" and the recipe can go.
    if (build && build->value("recipeId", "") == id && phase != "succeeded" && phase != "failed" &&
        phase != "canceled") {
      return ProblemReply(409, "CONFLICT", "a build of the recipe is running", r.path);
    }
  }
  ctx->store.Delete(path);
  return Reply::NoContent();
}

}  // namespace

void InstallImageRecipes(FakePlatform::State& state, const Shared& ctx) {
  // Each handler goes through Guard, so the steps of a request, such as the name search and Put in
  // CreateRecipe, run under the context's one lock.
  auto add = [&](const char* method, const std::string& pattern, std::function<Reply(const Request&)> fn) {
    state.AddBuiltin(method, pattern, Guard(ctx, std::move(fn)));
  };
  const std::string recipes = "/v1/projects/{projectId}/compute/image-recipes";
  const std::string one = recipes + "/{recipeId}";
  add("POST", recipes, [ctx](const Request& r) { return CreateRecipe(ctx, r); });
  add("GET", one, [ctx](const Request& r) { return GetImagesRecipes(ctx, r); });
  add("PUT", one, [ctx](const Request& r) { return Replace(ctx, r); });
  add("DELETE", one, [ctx](const Request& r) { return DeleteRecipe(ctx, r); });
}

}  // namespace fakeapi::compute
