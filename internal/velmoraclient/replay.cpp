/*
 * Makes the idempotency keys for a request's two possible attempts and sorts the answers that come
 * back. The first key is computed from the request alone, so equal inputs give equal keys, while
 * the resend's is random. Both editors pass their key to SetIdempotencyKey, which puts it on the
 * outgoing request.
 */
#include "internal/velmoraclient/replay.h"

#include <array>
#include <memory>

#include "base/uuid.h"
#include "internal/velmoraclient/idempotency.h"

namespace velmoraclient {

std::string FirstKeyOf(const IdempotentRequest& request) {
  if (request.revision.empty()) return DeterministicKey(request.scope, request.fingerprint);
  // A newline never occurs in a fingerprint's own separator, so no
  // fingerprint can pose as another one's with a revision.
  return DeterministicKey(request.scope, request.fingerprint + "\n@" + request.revision);
}

gen::RequestEditorFn FirstKeyEditor(const IdempotentRequest& request) {
  return [key = FirstKeyOf(request)](const base::Context&, base::http::Request& http) {
    return SetIdempotencyKey(http, key);
  };
}

gen::RequestEditorFn FreshKeyEditor() {
  // Held through a shared pointer so that copies of the returned function see the same string.
  // Empty means that no key has been made yet; a failed attempt leaves it empty, so a later run
  // tries again.
  auto key = std::make_shared<std::string>();
  return [key](const base::Context&, base::http::Request& http) -> base::Status {
    if (key->empty()) {
      auto id = base::NewRandomUUID();
      if (!id) return std::unexpected(base::Error::Wrap("make idempotency key", id.error()));
      *key = id->String();
    }
    return SetIdempotencyKey(http, *key);
  };
}

bool UnreadableAnswer(const base::Error& error) {
  using base::ErrorKind;
  // With these kinds no complete answer can be assumed; an error of any other kind counts as
  // unreadable.
  for (ErrorKind kind : {ErrorKind::kCanceled, ErrorKind::kDeadlineExceeded, ErrorKind::kNetwork, ErrorKind::kTls}) {
    if (error.Is(kind)) return false;
  }
  return true;
}

void LogStaleReplay(const tf::log::Logger* logger, const IdempotentRequest& request, std::string_view why) {
  if (logger == nullptr) return;
  logger->Warn("idempotent request sent again with a fresh key",
               {{"request", request.what}, {"scope", request.scope}, {"reason", std::string(why)}});
}

bool IsGoneState(std::string_view state) {
  static constexpr std::array<std::string_view, 5> kGoneStates = {"deleted", "deleting", "terminated", "terminating",
                                                                  "removed"};
  for (std::string_view gone : kGoneStates) {
    if (state == gone) return true;
  }
  return false;
}

}  // namespace velmoraclient
