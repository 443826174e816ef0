// The platform's Idempotency-Key rule for POSTs and PATCHes: the first
// successful answer given for a key is kept with the path it was given on;
// the same key on the same path answers it again (with
// `Idempotent-Replayed: true`) and acts on nothing, however long ago it was
// and whatever became of the object since; on another path it gets 422
// IDEMPOTENCY_KEY_REUSED. Not thread-safe: the owner locks.
#ifndef VELMORA_TESTS_FAKEAPI_REPLAY_LOG_H_
#define VELMORA_TESTS_FAKEAPI_REPLAY_LOG_H_

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "tests/fakeapi/fake_platform.h"

namespace fakeapi {

class ReplayLog {
 public:
  // The answer a POST or PATCH with `key` on `path` gets without being acted on: the
  // replay or the 422; nullopt when the key is new (or empty).
  std::optional<Reply> Find(const std::string& key, const std::string& path) const;
  // Keeps `reply` as the answer for `key` on `path`; an empty key keeps nothing.
  void Record(const std::string& key, const std::string& path, const Reply& reply);
  void Clear() { answers_.clear(); }

 private:
  std::map<std::string, std::pair<std::string, Reply>> answers_;  // key -> (path, answer)
};

}  // namespace fakeapi

#endif  // VELMORA_TESTS_FAKEAPI_REPLAY_LOG_H_
