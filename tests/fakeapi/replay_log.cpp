/*
 * Keeps answers in a map under their key, which Find reads and Record writes.
 */
#include "tests/fakeapi/replay_log.h"

namespace fakeapi {

std::optional<Reply> ReplayLog::Find(const std::string& key, const std::string& path) const {
  if (key.empty()) return std::nullopt;
  auto it = answers_.find(key);
  if (it == answers_.end()) return std::nullopt;
  if (it->second.first != path) {
    return ProblemReply(422, "IDEMPOTENCY_KEY_REUSED",
                        "the Idempotency-Key was used for another request", path);
  }
  // The header goes on a copy, so the stored answer stays as Record kept it and each replay
  // carries the header once.
  Reply replay = it->second.second;
  replay.headers.emplace_back("Idempotent-Replayed", "true");
  return replay;
}

void ReplayLog::Record(const std::string& key, const std::string& path, const Reply& reply) {
  if (!key.empty()) answers_[key] = {path, reply};
}

}  // namespace fakeapi
