/*
 * Keeps one entry per key in a map under a single mutex and lets one Hold at a time own a key.
 * HoldKey blocks until the key is free and notes its send count; the transport from CountingSends
 * raises that count through Sent, and the Hold compares the two. Releasing a Hold wakes the
 * waiters and keeps the entry only if something was taken. A Hold points back to its SentKeys,
 * which must outlive it.
 */
#include "internal/velmoraclient/sent_keys.h"

#include <utility>

namespace velmoraclient {

SentKeys::Hold::Hold(Hold&& other) noexcept
    : keys_(std::exchange(other.keys_, nullptr)),
      key_(std::move(other.key_)),
      sends_at_hold_(other.sends_at_hold_) {}

SentKeys::Hold& SentKeys::Hold::operator=(Hold&& other) noexcept {
  if (this != &other) {
    // Frees the key held so far; overwriting it would leave that key held for good and block later
    // creates.
    release();
    keys_ = std::exchange(other.keys_, nullptr);
    key_ = std::move(other.key_);
    sends_at_hold_ = other.sends_at_hold_;
  }
  return *this;
}

SentKeys::Hold::~Hold() { release(); }

void SentKeys::Hold::release() {
  if (keys_ == nullptr) return;
  {
    std::lock_guard lock(keys_->mu_);
    auto at = keys_->entries_.find(key_);
    if (at != keys_->entries_.end()) {
      at->second.held = false;
      // Nothing taken: nothing to remember of the key.
      if (!at->second.taken) keys_->entries_.erase(at);
    }
  }
  // One condition variable serves all keys, so waking a single waiter might pick one that waits
  // for another key.
  keys_->freed_.notify_all();
  keys_ = nullptr;
}

bool SentKeys::Hold::SentAgain() const {
  if (keys_ == nullptr) return false;
  std::lock_guard lock(keys_->mu_);
  auto at = keys_->entries_.find(key_);
  // With 3 sends noted at the hold, a count of 4 is the create's first attempt and 5 means it was
  // resent.
  return at != keys_->entries_.end() && at->second.sends - sends_at_hold_ > 1;
}

std::optional<SentKeys::Taken> SentKeys::Hold::Earlier() const {
  if (keys_ == nullptr) return std::nullopt;
  std::lock_guard lock(keys_->mu_);
  auto at = keys_->entries_.find(key_);
  return at == keys_->entries_.end() ? std::nullopt : at->second.taken;
}

void SentKeys::Hold::Took(Taken taken) {
  if (keys_ == nullptr) return;
  std::lock_guard lock(keys_->mu_);
  keys_->entries_[key_].taken = std::move(taken);
}

SentKeys::Hold SentKeys::HoldKey(std::string key) {
  std::unique_lock lock(mu_);
  // Looked up again after each wait: a create that took nothing leaves no
  // entry behind.
  while (entries_[key].held) freed_.wait(lock);
  Entry& entry = entries_[key];
  entry.held = true;
  Hold hold;
  hold.keys_ = this;
  hold.key_ = std::move(key);
  // May be above zero, since an entry kept from an earlier create retains its count.
  hold.sends_at_hold_ = entry.sends;
  return hold;
}

void SentKeys::Sent(std::string_view key) {
  if (key.empty()) return;
  std::lock_guard lock(mu_);
  auto at = entries_.find(key);
  if (at != entries_.end() && at->second.held) ++at->second.sends;
}

namespace {

class countingSends final : public base::http::Transport {
 public:
  countingSends(std::shared_ptr<base::http::Transport> inner, std::shared_ptr<SentKeys> keys)
      : inner_(std::move(inner)), keys_(std::move(keys)) {}

  base::Result<base::http::Response> RoundTrip(const base::http::Request& request) override {
    // Counted before sending, so an attempt whose answer gets lost is included.
    keys_->Sent(request.header.Get("Idempotency-Key"));
    return inner_->RoundTrip(request);
  }

 private:
  std::shared_ptr<base::http::Transport> inner_;
  std::shared_ptr<SentKeys> keys_;
};

}  // namespace

std::shared_ptr<base::http::Transport> CountingSends(std::shared_ptr<base::http::Transport> inner,
                                                     std::shared_ptr<SentKeys> keys) {
  return std::make_shared<countingSends>(std::move(inner), std::move(keys));
}

}  // namespace velmoraclient
