/*
 * Keeps JSON objects in memory by path and answers REST requests for them. Serve picks a handler
 * by method; the other public methods work on the same objects directly. One non-recursive mutex
 * guards the state: public methods and handlers take it, then use the Locked methods, which expect
 * it to be held and paths to be normalized. Indexes and child counts are derived from objects_, so
 * a stored value must be unindexed before it changes or goes, and indexed again after a change.
 * Simulated state changes and deletes advance with GETs of an object, not with time.
 */
#include "tests/fakeapi/store.h"

#include <algorithm>
#include <charconv>

#include "base/timefmt.h"
#include "base/uuid.h"

namespace fakeapi {
namespace {

// Compares text, not segments: "/v1/ab" has the prefix "/v1/a". Callers that mean the subtree of a
// path end the prefix with "/".
bool HasPrefix(const std::string& path, const std::string& prefix) {
  return path.compare(0, prefix.size(), prefix) == 0;
}

// The collection an object path belongs to: "/v1/a/b" -> "/v1/a".
std::string Parent(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string NewID(std::uint64_t fallback) {
  auto uuid = base::NewRandomUUID();
  return uuid ? uuid->String() : "obj-" + std::to_string(fallback);
}

std::string StoreNow() {
  return base::FormatRFC3339(
      std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now()));
}

std::optional<long long> ParseInt(const std::string& s) {
  long long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character that does not fit, so the check of end is what rejects
  // "12x". Empty text and numbers out of range set ec.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

Reply NotFound(const std::string& path) {
  return ProblemReply(404, "NOT_FOUND", "no object at " + path, path);
}

Reply NotAnObject(const std::string& path) {
  return ProblemReply(400, "INVALID_ARGUMENT", "the request body must be a JSON object", path);
}

// A collection path is under /v1/ and names at least one segment there.
bool IsStorePath(const std::string& path) { return HasPrefix(path, "/v1/") && path.size() > 4; }

}  // namespace

std::string NormalizePath(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty()) path = "/";
  return path;
}

// The path is normalized once for all handlers. HEAD runs as GET and so counts as a read too.
Reply ObjectStore::Serve(const Request& request) {
  const std::string path = NormalizePath(request.path);
  if (!IsStorePath(path)) return NotFound(path);
  const std::string& m = request.method;
  if (m == "GET" || m == "HEAD") return ServeGet(request, path);
  if (m == "POST") return ServePost(request, path);
  if (m == "PUT") return ServePut(request, path);
  if (m == "PATCH") return ServePatch(request, path);
  if (m == "DELETE") return ServeDelete(path);
  return ProblemReply(405, "METHOD_NOT_ALLOWED", "method " + m + " is not allowed here", path);
}

Reply ObjectStore::ServeGet(const Request& request, const std::string& path) {
  std::lock_guard lock(mu_);
  if (auto it = objects_.find(path); it != objects_.end()) {
    // When ReadLocked returns false the object is erased and the iterator is dead, so the answer
    // uses only path.
    if (!ReadLocked(it)) return NotFound(path);
    return Reply::JSON(200, it->second.value);
  }
  if (!collections_.contains(path)) return NotFound(path);

  const auto children = ChildrenLocked(path);
  // A default of 0 or less means no limit. A request cannot ask for that, as its own limit must be
  // at least 1.
  long long limit = default_page_size_;
  if (const std::string l = request.Param("limit"); !l.empty()) {
    auto v = ParseInt(l);
    if (!v || *v < 1) {
      return ProblemReply(
          400, "INVALID_ARGUMENT", "limit must be a positive integer", path,
          {{"errors", {{{"field", "limit"}, {"message", "must be a positive integer"}}}}});
    }
    limit = *v;
  }
  long long offset = 0;
  if (const std::string t = request.Param("page_token"); !t.empty()) {
    auto v = ParseInt(t);
    // The token is the position of the next item. One equal to the number of children is accepted
    // and gives an empty page.
    if (!v || *v < 0 || *v > static_cast<long long>(children.size())) {
      return ProblemReply(
          400, "INVALID_ARGUMENT", "page_token is not a token this list gave", path,
          {{"errors", {{{"field", "page_token"}, {"message", "unknown page token"}}}}});
    }
    offset = *v;
  }
  const auto size = static_cast<long long>(children.size());
  // With 5 children and a limit of 2 the pages hold the items 0-1, 2-3 and 4, with the tokens "2"
  // and "4"; the last page has end == size and so no token.
  const long long end = limit <= 0 ? size : std::min(size, offset + limit);
  Json items = Json::array();
  for (long long i = offset; i < end; ++i)
    items.push_back(children[static_cast<std::size_t>(i)]->value);
  Json page = {{"items", std::move(items)}};
  if (end < size) page["nextPageToken"] = std::to_string(end);
  return Reply::JSON(200, page);
}

Reply ObjectStore::ServePost(const Request& request, const std::string& path) {
  auto body = request.JsonBody();
  if (!body || !body->is_object()) return NotAnObject(path);
  const std::string key = request.Header("Idempotency-Key");
  std::lock_guard lock(mu_);
  // The replay comes before the check for an existing id, or the repeat of a create that named its
  // id would get a 409 instead of its first answer. The lock is held from here to Record, so two
  // requests with one key cannot both create.
  if (auto replay = replays_.Find(key, path)) return *replay;
  if (body->contains("id")) {
    const Json& id = (*body)["id"];
    if (!id.is_string() || id.get<std::string>().find('/') != std::string::npos) {
      return ProblemReply(400, "INVALID_ARGUMENT", "id must be a string without \"/\"", path);
    }
    if (!id.get<std::string>().empty() && objects_.contains(path + "/" + id.get<std::string>())) {
      return ProblemReply(409, "ALREADY_EXISTS",
                          "an object with id " + id.get<std::string>() + " exists", path);
    }
  }
  Json created = CreateLocked(path, std::move(*body));
  Reply reply = Reply::JSON(201, created);
  reply.headers.emplace_back("Location", path + "/" + created["id"].get<std::string>());
  replays_.Record(key, path, reply);
  return reply;
}

// Replacing keeps the sequence number, and so the place in lists, and also a delete that is under
// way. A new object is stored and answered as sent, with no id or createdAt added.
Reply ObjectStore::ServePut(const Request& request, const std::string& path) {
  auto body = request.JsonBody();
  if (!body || !body->is_object()) return NotAnObject(path);
  std::lock_guard lock(mu_);
  auto it = objects_.find(path);
  if (it == objects_.end()) {
    PutLocked(path, *body);
    return Reply::JSON(201, *body);
  }
  // The identity of the object it replaces stays unless the body names one.
  for (const char* member : {"id", "createdAt"}) {
    if (!body->contains(member) && it->second.value.contains(member))
      (*body)[member] = it->second.value[member];
  }
  // The index entry is found by the old value, so it must go before that value is overwritten.
  UnindexLocked(path, it->second.value);
  it->second.value = std::move(*body);
  IndexLocked(path, it->second.value);
  it->second.reads.clear();
  return Reply::JSON(200, it->second.value);
}

Reply ObjectStore::ServePatch(const Request& request, const std::string& path) {
  auto body = request.JsonBody();
  if (!body || !body->is_object()) return NotAnObject(path);
  const std::string key = request.Header("Idempotency-Key");
  std::lock_guard lock(mu_);
  if (auto replay = replays_.Find(key, path)) return *replay;
  auto it = objects_.find(path);
  if (it == objects_.end()) return NotFound(path);
  Json& value = it->second.value;
  // A copy, since merge_patch can overwrite the member or, for null, remove it. {"id": "a", "n":
  // 1} patched with {"id": "b", "n": null} ends as {"id": "a"}.
  const Json id = value.contains("id") ? value["id"] : Json();
  UnindexLocked(path, value);
  value.merge_patch(*body);
  if (!id.is_null()) value["id"] = id;
  IndexLocked(path, value);
  Reply reply = Reply::JSON(200, value);
  replays_.Record(key, path, reply);
  return reply;
}

// The first deletion rule whose prefix fits decides, and the object then stays readable and listed
// for a while. Without a rule it goes at once, with everything below it.
Reply ObjectStore::ServeDelete(const std::string& path) {
  std::lock_guard lock(mu_);
  auto it = objects_.find(path);
  if (it == objects_.end()) return NotFound(path);
  for (const Deletion& d : deletions_) {
    if (!HasPrefix(path, d.path_prefix)) continue;
    Object& o = it->second;
    // A repeated DELETE finds the countdown running and does not restart it. With after_reads 2,
    // two GETs still show the object; the third removes it and answers 404.
    if (o.reads_left_before_gone < 0) {
      UnindexLocked(path, o.value);
      o.value[d.field] = d.value;
      IndexLocked(path, o.value);
      o.reads_left_before_gone = d.after_reads;
    }
    return Reply::JSON(202, o.value);
  }
  DeleteLocked(path);
  return Reply::NoContent();
}

bool ObjectStore::ReadLocked(std::map<std::string, Object>::iterator it) {
  Object& o = it->second;
  if (o.reads_left_before_gone == 0) {
    const std::string path = it->first;  // the key goes with the node
    DeleteLocked(path);
    return false;
  }
  if (o.reads_left_before_gone > 0) --o.reads_left_before_gone;
  // Each transition sees the value the ones before it left, so one GET can pass through several
  // when a later one starts where an earlier one ended.
  for (std::size_t i = 0; i < transitions_.size(); ++i) {
    const Transition& t = transitions_[i];
    if (!HasPrefix(it->first, t.path_prefix)) continue;
    auto member = o.value.find(t.field);
    if (member == o.value.end() || *member != t.from) continue;
    // With after_reads 2, the first two GETs show the old value; the third brings the count to 3
    // and shows the new one. The count is then dropped, so an object that returns to the old value
    // starts again.
    if (++o.reads[i] > t.after_reads) {
      UnindexLocked(it->first, o.value);
      o.value[t.field] = t.to;
      IndexLocked(it->first, o.value);
      o.reads.erase(i);
    }
  }
  return true;
}

Json ObjectStore::CreateLocked(const std::string& collection, Json object) {
  for (const auto& [prefix, defaults] : create_defaults_) {
    if (!HasPrefix(collection + "/", prefix)) continue;
    for (const auto& [k, v] : defaults.items()) {
      // Only absent members are filled: a null in the body stays, and of two matching rules the
      // earlier one wins.
      if (!object.contains(k)) object[k] = v;
    }
  }
  // Drawn before the id, which may be made from it, and passed on to PutLocked so that a create
  // uses up one number.
  const std::uint64_t seq = next_seq_++;
  if (!object.contains("id") || object["id"] == "") object["id"] = NewID(seq);
  if (!object.contains("createdAt")) object["createdAt"] = StoreNow();
  const std::string path = collection + "/" + object["id"].get<std::string>();
  PutLocked(path, object, seq);
  return object;
}

void ObjectStore::PutLocked(const std::string& path, Json object) {
  PutLocked(path, std::move(object), next_seq_++);
}

// Writes a whole new record. Overwriting an object this way gives it a new sequence number, which
// moves it to the end of lists, and drops its read counts and any delete under way.
void ObjectStore::PutLocked(const std::string& path, Json object, std::uint64_t seq) {
  auto [it, added] = objects_.try_emplace(path);
  if (added) {
    ++child_counts_[Parent(path)];
  } else {
    UnindexLocked(path, it->second.value);
  }
  it->second = Object{std::move(object), seq, {}, -1};
  IndexLocked(path, it->second.value);
  collections_.insert(Parent(path));
}

void ObjectStore::UnindexLocked(const std::string& path, const Json& value) {
  auto indexes = indexes_.find(Parent(path));
  if (indexes == indexes_.end() || !value.is_object()) return;
  for (auto& [member, index] : indexes->second) {
    auto v = value.find(member);
    if (v == value.end()) continue;
    // Keys are dumped JSON, so the string "1" and the number 1 are separate entries.
    auto entry = index.find(v->dump());
    if (entry == index.end()) continue;
    entry->second.erase(path);
    if (entry->second.empty()) index.erase(entry);
  }
}

void ObjectStore::IndexLocked(const std::string& path, const Json& value) {
  auto indexes = indexes_.find(Parent(path));
  if (indexes == indexes_.end() || !value.is_object()) return;
  for (auto& [member, index] : indexes->second) {
    if (auto v = value.find(member); v != value.end()) index[v->dump()].insert(path);
  }
}

// Removes the object and everything below its path. The result tells only of the object itself:
// for a path that is just a collection it is false, even when objects below were removed.
bool ObjectStore::DeleteLocked(const std::string& path) {
  auto erase = [this](std::map<std::string, Object>::iterator it) {
    UnindexLocked(it->first, it->second.value);
    const std::string parent = Parent(it->first);
    if (auto count = child_counts_.find(parent); count != child_counts_.end() && --count->second == 0) {
      child_counts_.erase(count);
    }
    return objects_.erase(it);
  };
  bool existed = false;
  if (auto it = objects_.find(path); it != objects_.end()) {
    erase(it);
    existed = true;
  }
  const std::string below = path + "/";
  // In the sorted map the subtree is one run, but it need not follow the object itself: "/v1/a-b"
  // sorts between "/v1/a" and "/v1/a/c". Hence the new search from the path with "/" added.
  for (auto it = objects_.lower_bound(below);
       it != objects_.end() && HasPrefix(it->first, below);) {
    it = erase(it);
  }
  // The indexes of collections that are gone go with them.
  for (auto it = indexes_.lower_bound(below); it != indexes_.end() && HasPrefix(it->first, below);) {
    it = indexes_.erase(it);
  }
  std::erase_if(collections_,
                [&](const std::string& c) { return c == path || HasPrefix(c, below); });
  return existed;
}

// The pointers lead into objects_, so they may be used only under the same lock and until an
// object is erased.
std::vector<const ObjectStore::Object*> ObjectStore::ChildrenLocked(
    const std::string& collection) const {
  std::vector<const Object*> out;
  const std::string below = collection + "/";
  for (auto it = objects_.lower_bound(below); it != objects_.end() && HasPrefix(it->first, below);
       ++it) {
    // For "/v1/a" this takes "/v1/a/b" and skips "/v1/a/b/c".
    if (it->first.find('/', below.size()) == std::string::npos) out.push_back(&it->second);
  }
  std::sort(out.begin(), out.end(),
            [](const Object* a, const Object* b) { return a->seq < b->seq; });
  return out;
}

Json ObjectStore::Create(const std::string& collection, Json object) {
  std::lock_guard lock(mu_);
  return CreateLocked(NormalizePath(collection), std::move(object));
}

// Unlike a GET request, this counts no read, so transitions and pending deletes stay where they
// are.
std::optional<Json> ObjectStore::Get(const std::string& path) const {
  std::lock_guard lock(mu_);
  auto it = objects_.find(NormalizePath(path));
  if (it == objects_.end()) return std::nullopt;
  return it->second.value;
}

void ObjectStore::Put(const std::string& path, Json object) {
  std::lock_guard lock(mu_);
  PutLocked(NormalizePath(path), std::move(object));
}

// The value is taken as given: id and createdAt are not carried over as in ServePut, and the read
// counts go on.
bool ObjectStore::Replace(const std::string& path, Json object) {
  std::lock_guard lock(mu_);
  const std::string p = NormalizePath(path);
  auto it = objects_.find(p);
  if (it == objects_.end()) return false;
  UnindexLocked(p, it->second.value);
  it->second.value = std::move(object);
  IndexLocked(p, it->second.value);
  return true;
}

bool ObjectStore::Delete(const std::string& path) {
  std::lock_guard lock(mu_);
  return DeleteLocked(NormalizePath(path));
}

std::vector<Json> ObjectStore::List(const std::string& collection) const {
  std::lock_guard lock(mu_);
  std::vector<Json> out;
  for (const Object* o : ChildrenLocked(NormalizePath(collection))) out.push_back(o->value);
  return out;
}

std::vector<Json> ObjectStore::FindBy(const std::string& collection, const std::string& member,
                                      const Json& value) const {
  std::lock_guard lock(mu_);
  const std::string c = NormalizePath(collection);
  auto& indexes = indexes_[c];
  auto index = indexes.find(member);
  if (index == indexes.end()) {
    // Added even when no object has the member, because IndexLocked fills only indexes that exist.
    // Later changes keep it in step, so the walk below runs once per member.
    index = indexes.emplace(member, MemberIndex()).first;
    const std::string below = c + "/";
    for (auto it = objects_.lower_bound(below); it != objects_.end() && HasPrefix(it->first, below);
         ++it) {
      if (it->first.find('/', below.size()) != std::string::npos || !it->second.value.is_object())
        continue;
      if (auto v = it->second.value.find(member); v != it->second.value.end()) {
        index->second[v->dump()].insert(it->first);
      }
    }
  }
  std::vector<const Object*> found;
  if (auto entry = index->second.find(value.dump()); entry != index->second.end()) {
    // at() throws for an unknown path; this relies on objects being unindexed before they are
    // erased.
    for (const std::string& path : entry->second) found.push_back(&objects_.at(path));
  }
  std::sort(found.begin(), found.end(),
            [](const Object* a, const Object* b) { return a->seq < b->seq; });
  std::vector<Json> out;
  for (const Object* o : found) out.push_back(o->value);
  return out;
}

std::size_t ObjectStore::Count(const std::string& collection) const {
  std::lock_guard lock(mu_);
  auto it = child_counts_.find(NormalizePath(collection));
  return it == child_counts_.end() ? 0 : it->second;
}

void ObjectStore::AddCollection(const std::string& collection) {
  std::lock_guard lock(mu_);
  collections_.insert(NormalizePath(collection));
}

void ObjectStore::SetCreateDefaults(const std::string& path_prefix, Json defaults) {
  std::lock_guard lock(mu_);
  create_defaults_.emplace_back(path_prefix, std::move(defaults));
}

void ObjectStore::SetTransition(Transition transition) {
  std::lock_guard lock(mu_);
  // The position in this list is the key of the read counts in each object, so removing a
  // transition means clearing those counts too.
  transitions_.push_back(std::move(transition));
}

void ObjectStore::SetDeletion(Deletion deletion) {
  std::lock_guard lock(mu_);
  deletions_.push_back(std::move(deletion));
}

void ObjectStore::ClearBehaviours() {
  std::lock_guard lock(mu_);
  create_defaults_.clear();
  transitions_.clear();
  deletions_.clear();
  // A count left behind would pass to whichever transition takes the same position next. A delete
  // under way is not cleared and still ends after its reads.
  for (auto& [path, o] : objects_) o.reads.clear();
}

std::map<std::string, Json> ObjectStore::Dump() const {
  std::lock_guard lock(mu_);
  std::map<std::string, Json> out;
  for (const auto& [path, o] : objects_) out.emplace(path, o.value);
  return out;
}

// The sequence number and the default page size are not reset, so numbers go on rising across
// resets.
void ObjectStore::Reset() {
  std::lock_guard lock(mu_);
  objects_.clear();
  indexes_.clear();
  child_counts_.clear();
  collections_.clear();
  create_defaults_.clear();
  transitions_.clear();
  deletions_.clear();
  replays_.Clear();
}

void ObjectStore::ClearReplays() {
  std::lock_guard lock(mu_);
  replays_.Clear();
}

void ObjectStore::SetDefaultPageSize(int n) {
  std::lock_guard lock(mu_);
  default_page_size_ = n;
}

}  // namespace fakeapi
