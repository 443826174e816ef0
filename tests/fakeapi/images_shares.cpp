// Shares of a project's own image with other projects: share adds the
// projects to the image's sharedWith, unshare removes them; both answer 200
// with the image, 404 for an image the project does not own.
#include <algorithm>
#include <utility>

#include "base/text.h"
#include "tests/fakeapi/storage_context.h"

namespace fakeapi::compute {
namespace {

Reply ChangeShares(const Shared& ctx, const Request& r, bool add) {
  const std::string path = ProjectPath(r.vars.at("projectId"), "images/") + r.vars.at("imageId");
  auto image = ctx->Read(path);
  if (!image) return NotFound(r.path, "image " + base::Quote(r.vars.at("imageId")));
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  auto ids = f.Strings("projectIds");
  if (!ids && f.ok()) f.Fail("projectIds", "is required");
  if (!f.ok()) return f.Problem(r.path);
  std::vector<std::string> shared = image->value("sharedWith", std::vector<std::string>{});
  for (const auto& id : *ids) {
    auto it = std::find(shared.begin(), shared.end(), id);
    if (add && it == shared.end()) shared.push_back(id);
    if (!add && it != shared.end()) shared.erase(it);
  }
  return Reply::JSON(200, ctx->Change(path, {{"sharedWith", shared}}));
}

}  // namespace

void InstallImageShares(FakePlatform::State& state, const Shared& ctx) {
  const std::string one = "/v1/projects/{projectId}/compute/images/{imageId}/actions/";
  state.AddBuiltin("POST", one + "share", Guard(ctx, [ctx](const Request& r) { return ChangeShares(ctx, r, true); }));
  state.AddBuiltin("POST", one + "unshare",
                   Guard(ctx, [ctx](const Request& r) { return ChangeShares(ctx, r, false); }));
}

}  // namespace fakeapi::compute
