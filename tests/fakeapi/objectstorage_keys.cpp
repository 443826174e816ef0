// Access keys of a project under /v1/projects/{p}/objectstorage/access-keys:
// the secret is made at create and only that answer carries it; the fake
// keeps the key without it. The listing can be cut short (keysPageSize),
// marked truncated, with no way to the rest.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "tests/fakeapi/objectstorage_context.h"

namespace fakeapi::objectstorage {
namespace {

// Creates, lists and deletes access keys straight in the shared store, with no walk: a key is
// listed as soon as its create has answered and gone as soon as its delete has. The handlers run
// under the same context mutex as the bucket handlers, and the page size of the listing comes from
// that shared context.
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

Reply CreateKey(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  auto display_name = f.String("displayName");
  if (!f.ok()) return f.Problem(path);
  const std::string project = r.vars.at("projectId");
  // Raised to upper case before use, so the id in the answer and the one in the store path are the
  // same.
  const std::string id = Upper(NewID("vak"));
  Json key = {{"accessKeyId", id}, {"createdAt", Now()}, {"projectId", project}};
  if (display_name && !display_name->empty()) key["displayName"] = *display_name;
  ctx->store.Put(path + "/" + id, key);
  // The secret goes on a copy made after the Put; set on the key before it, the secret would turn
  // up in every listing.
  Json made = key;
  made["secretAccessKey"] = NewID("vsk") + NewID("") + NewID("");
  return Reply::JSON(201, made);
}

Reply ListKeys(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const auto keys = ctx->store.List(path);
  // Five keys with a page size of 2 show two and are marked truncated; a page size of 0 or 10
  // shows all five, unmarked.
  const std::size_t shown =
      ctx->keys_page_size > 0 ? std::min(keys.size(), static_cast<std::size_t>(ctx->keys_page_size)) : keys.size();
  Json items = Json::array();
  for (std::size_t i = 0; i < shown; ++i) items.push_back(keys[i]);
  return Reply::JSON(200, {{"isTruncated", shown < keys.size()}, {"items", items}});
}

Reply DeleteKey(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  if (!ctx->store.Delete(path)) return NotFound(path, "access key");
  return Reply::NoContent();
}

}  // namespace

void InstallAccessKeys(FakePlatform::State& state, const Shared& ctx) {
  constexpr const char* kKeys = "/v1/projects/{projectId}/objectstorage/access-keys";
  constexpr const char* kKey = "/v1/projects/{projectId}/objectstorage/access-keys/{accessKeyId}";
  state.AddBuiltin("POST", kKeys, Guard(ctx, [ctx](const Request& r) { return CreateKey(ctx, r); }));
  state.AddBuiltin("GET", kKeys, Guard(ctx, [ctx](const Request& r) { return ListKeys(ctx, r); }));
  state.AddBuiltin("DELETE", kKey, Guard(ctx, [ctx](const Request& r) { return DeleteKey(ctx, r); }));
}

}  // namespace fakeapi::objectstorage
