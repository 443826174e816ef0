// The fake platform's generic object store: JSON objects by path, with the
// REST semantics of the platform's collections (create, read, list with
// paging, merge, replace, delete) and the behaviours that simulate its
// asynchronous states. Thread-safe.
#ifndef VELMORA_TESTS_FAKEAPI_STORE_H_
#define VELMORA_TESTS_FAKEAPI_STORE_H_

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/fakeapi/fake_platform.h"
#include "tests/fakeapi/replay_log.h"

namespace fakeapi {

class ObjectStore {
 public:
  explicit ObjectStore(int default_page_size = 0) : default_page_size_(default_page_size) {}

  // Answers a request for a path under /v1/: POST creates in the collection
  // named by the path, GET reads an object or lists a collection, PATCH
  // merges (RFC 7386), PUT replaces or creates, DELETE removes. Anything
  // else, and unknown paths, get a problem answer.
  Reply Serve(const Request& request);

  Json Create(const std::string& collection, Json object);
  std::optional<Json> Get(const std::string& path) const;
  void Put(const std::string& path, Json object);
  // Replaces the value of an existing object, keeping its place in lists;
  // false when there is none.
  bool Replace(const std::string& path, Json object);
  bool Delete(const std::string& path);
  std::vector<Json> List(const std::string& collection) const;
  // The objects directly in `collection` whose `member` equals `value`, in
  // the order of their creation: a name check without a walk over the whole
  // collection. Served from an index of the member's values, made on the
  // first question about the member in that collection and kept in step
  // with every create, change and delete there.
  std::vector<Json> FindBy(const std::string& collection, const std::string& member,
                           const Json& value) const;
  // The number of objects directly in `collection`.
  std::size_t Count(const std::string& collection) const;
  void AddCollection(const std::string& collection);
  void SetCreateDefaults(const std::string& path_prefix, Json defaults);
  void SetTransition(Transition transition);
  void SetDeletion(Deletion deletion);
  void ClearBehaviours();
  // Every object by path.
  std::map<std::string, Json> Dump() const;
  void Reset();
  // Forgets every idempotency record: a key seen before acts as a new one.
  void ClearReplays();
  void SetDefaultPageSize(int n);

 private:
  struct Object {
    Json value;
    std::uint64_t seq = 0;
    std::map<std::size_t, int> reads;  // per transition: reads while at `from`
    int reads_left_before_gone = -1;   // >= 0 while an asynchronous delete runs
  };

  Json CreateLocked(const std::string& collection, Json object);
  void PutLocked(const std::string& path, Json object);
  void PutLocked(const std::string& path, Json object, std::uint64_t seq);
  bool DeleteLocked(const std::string& path);
  // Takes the object at `path` (whose value is `value`) out of the indexes
  // of its collection, or puts it in: called around every change of a
  // stored value, so that FindBy sees what List would.
  void UnindexLocked(const std::string& path, const Json& value);
  void IndexLocked(const std::string& path, const Json& value);
  std::vector<const Object*> ChildrenLocked(const std::string& collection) const;
  // A GET of the object at `it`: counts the read and applies behaviours.
  // Returns false when the object is gone (its asynchronous delete ended).
  bool ReadLocked(std::map<std::string, Object>::iterator it);

  Reply ServeGet(const Request& request, const std::string& path);
  Reply ServePost(const Request& request, const std::string& path);
  Reply ServePut(const Request& request, const std::string& path);
  Reply ServePatch(const Request& request, const std::string& path);
  Reply ServeDelete(const std::string& path);

  mutable std::mutex mu_;
  int default_page_size_;
  std::map<std::string, Object> objects_;
  std::set<std::string> collections_;
  // collection -> member -> the member's value (dumped) -> object paths.
  using MemberIndex = std::map<std::string, std::set<std::string>>;
  mutable std::map<std::string, std::map<std::string, MemberIndex>> indexes_;
  std::map<std::string, std::size_t> child_counts_;  // collection -> objects directly in it
  std::uint64_t next_seq_ = 1;
  std::vector<std::pair<std::string, Json>> create_defaults_;
  std::vector<Transition> transitions_;
  std::vector<Deletion> deletions_;
  ReplayLog replays_;  // POST and PATCH answers by Idempotency-Key
};

// "/a/b/" -> "/a/b"; "" -> "/".
std::string NormalizePath(std::string path);

}  // namespace fakeapi

#endif  // VELMORA_TESTS_FAKEAPI_STORE_H_
