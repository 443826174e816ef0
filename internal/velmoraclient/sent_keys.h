// The deterministic keys this client's creates send, and what each one
// made: a platform answers a key it has seen with a replay of its first
// answer, so a create under a key that another create of this process
// already sent gets that create's object. SentKeys lets a create tell that
// replay from the answer to its own earlier attempt (a call asked for again,
// an attempt the transport resent after a lost answer), and tell an object
// another resource of this process took from one it may take.
//
//   velmoraclient::SentKeys::Hold hold = keys->HoldKey(key);  // one create
//   ... send the create under `key` ...
//   if (replayed && hold.Earlier() && hold.Earlier()->answer == digest) -> another resource's object
//   hold.Took({.id = id, .answer = digest});
//
// The client owns one (Client::Keys) and its transport counts every attempt
// under a held key (CountingSends). The provider makes its client at each
// configuration, which the CLI asks for once per operation: what a create
// took is known for the rest of that operation only, so that a provider
// serving several operations (debug mode) lets the next one repeat a
// create whose answer the last one lost. Thread-safe; a Hold waits while another
// create holds the same key, so that two creates under one key never race.
#ifndef VELMORA_INTERNAL_VELMORACLIENT_SENT_KEYS_H_
#define VELMORA_INTERNAL_VELMORACLIENT_SENT_KEYS_H_

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/http/http.h"

namespace velmoraclient {

class SentKeys {
 public:
  // What a create took under a key: the object's id ("" when its record has
  // none) and a digest of the answer's body, which every replay of that
  // answer repeats.
  struct Taken {
    std::string id;
    std::size_t answer = 0;
  };

  // One create's hold on its key, from HoldKey until it is destroyed; an
  // empty Hold (no SentKeys) holds nothing and knows of no earlier create.
  class Hold {
   public:
    Hold() = default;
    Hold(Hold&& other) noexcept;
    Hold& operator=(Hold&& other) noexcept;
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold();

    // True when an attempt under the key went out before the last one while
    // this create held it: a replay may then be the answer to this create's
    // own earlier attempt.
    bool SentAgain() const;
    // What an earlier create of this process took under the key; nullopt
    // when none did.
    std::optional<Taken> Earlier() const;
    // Records what this create took under the key.
    void Took(Taken taken);

   private:
    friend class SentKeys;
    void release();
    SentKeys* keys_ = nullptr;
    std::string key_;
    std::uint64_t sends_at_hold_ = 0;
  };

  // Waits while another create holds `key`, then holds it.
  Hold HoldKey(std::string key);
  // Counts one attempt sent under `key`; nothing when no create holds it.
  void Sent(std::string_view key);

 private:
  struct Entry {
    bool held = false;
    std::uint64_t sends = 0;
    std::optional<Taken> taken;
  };
  std::mutex mu_;
  std::condition_variable freed_;
  std::map<std::string, Entry, std::less<>> entries_;
};

// A transport that counts every request carrying an Idempotency-Key in
// `keys` (SentKeys::Sent) and sends it with `inner`. Put under the retrying
// transport, it sees each attempt.
std::shared_ptr<base::http::Transport> CountingSends(std::shared_ptr<base::http::Transport> inner,
                                                     std::shared_ptr<SentKeys> keys);

}  // namespace velmoraclient

#endif  // VELMORA_INTERNAL_VELMORACLIENT_SENT_KEYS_H_
