// The store's index of member values (ObjectStore::FindBy), which the
// areas' name checks use in place of a walk over the collection: it must
// answer what a walk would, after creates, changes, renames, asynchronous
// states and deletes of whole subtrees.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/fakeapi/store.h"
#include "tests/fakeapi/test_fixture.h"

namespace fakeapi {
namespace {

// What a walk over the collection finds.
std::vector<Json> Walk(const ObjectStore& store, const std::string& collection, const std::string& member,
                       const Json& value) {
  std::vector<Json> out;
  for (Json& o : store.List(collection)) {
    if (o.contains(member) && o[member] == value) out.push_back(std::move(o));
  }
  return out;
}

Request StoreRequest(std::string method, std::string path, const Json& body = nullptr) {
  Request r;
  r.method = std::move(method);
  r.path = std::move(path);
  if (!body.is_null()) r.body = body.dump();
  return r;
}

TEST(NameIndex, AnswersWhatAWalkFindsAfterEveryKindOfChange) {
  ObjectStore store;
  const std::string c = "/v1/projects/p/things";
  const std::vector<std::string> names = {"a", "b", "c"};
  store.SetTransition({c, "name", "b", "c", 0});
  store.SetDeletion({c + "/del", 1, "name", "a"});
  std::mt19937 rng(7);
  std::vector<std::string> ids;
  for (int step = 0; step < 600; ++step) {
    SCOPED_TRACE(step);
    const std::string name = names[rng() % names.size()];
    const std::string id = ids.empty() ? "none" : ids[rng() % ids.size()];
    switch (rng() % 9) {
      case 0:
      case 1:
        ids.push_back(store.Create(c, {{"name", name}})["id"]);
        break;
      case 2:  // a seed, possibly over an object that is there
        store.Put(c + "/" + (rng() % 2 ? id : "seed-" + name), {{"name", name}});
        break;
      case 3:  // a rename by merge patch, or the member dropped
        store.Serve(StoreRequest("PATCH", c + "/" + id, {{"name", rng() % 4 ? Json(name) : Json()}}));
        break;
      case 4:
        store.Serve(StoreRequest("PUT", c + "/" + id, {{"name", name}, {"other", 1}}));
        break;
      case 5:
        store.Replace(c + "/" + id, {{"name", name}});
        break;
      case 6:  // a read: the transition renames "b" to "c"
        store.Serve(StoreRequest("GET", c + "/" + id));
        break;
      case 7:  // an object below another goes with it; an asynchronous delete renames
        store.Put(c + "/" + id + "/children/x", {{"name", name}});
        store.Serve(StoreRequest("DELETE", rng() % 2 ? c + "/" + id : c + "/del"));
        break;
      case 8:
        store.Put(c + "/del", {{"name", "b"}});
        store.Serve(StoreRequest("DELETE", c + "/del"));
        break;
    }
    for (const std::string& n : names) {
      ASSERT_EQ(store.FindBy(c, "name", n), Walk(store, c, "name", n)) << n;
      ASSERT_EQ(store.FindBy(c + "/" + id + "/children", "name", n),
                Walk(store, c + "/" + id + "/children", "name", n));
    }
    ASSERT_EQ(store.Count(c), store.List(c).size());
  }
  store.Reset();
  EXPECT_TRUE(store.FindBy(c, "name", "a").empty());
  EXPECT_EQ(store.Count(c), 0u);
}

class NameChecks : public FakeFixture {};

TEST_F(NameChecks, FollowRenamesAndDeletesOverHTTP) {
  const std::string groups = "/v1/projects/p-1/observability/log-groups";
  const std::string first = CallJSON("POST", groups, Json{{"name", "app"}}, 201).value("id", "");
  CallJSON("POST", groups, Json{{"name", "app"}}, 409);
  // Renamed behind the area's back: the old name is free, the new one taken.
  Json renamed = CallJSON("GET", groups + "/" + first);
  renamed["name"] = "web";
  CallJSON("PUT", "/__fake/objects" + groups + "/" + first, renamed, 201);
  const std::string second = CallJSON("POST", groups, Json{{"name", "app"}}, 201).value("id", "");
  CallJSON("POST", groups, Json{{"name", "web"}}, 409);
  // Deleted: the name is free again.
  ASSERT_EQ(Call("DELETE", groups + "/" + first)->status_code, 204);
  CallJSON("POST", groups, Json{{"name", "web"}}, 201);
  CallJSON("POST", groups, Json{{"name", "app"}}, 409);
  // The name checks of one project see no other's.
  CallJSON("POST", "/v1/projects/p-2/observability/log-groups", Json{{"name", "app"}}, 201);
  // A reset forgets every name.
  CallJSON("POST", "/__fake/reset", std::nullopt, 204);
  CallJSON("POST", groups, Json{{"name", "app"}}, 201);
  EXPECT_FALSE(second.empty());
}

}  // namespace
}  // namespace fakeapi
