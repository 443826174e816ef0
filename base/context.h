// Cancellation contexts with deadlines.
//
// A Context is a cheap, copyable handle on shared state. It is done when its
// own Cancel is called, when its deadline passes, or when its parent is done;
// Err() then says why ("context canceled" or "context deadline exceeded").
// Waiting on a context (SleepFor, WaitUntilDone) ends early when it is done.
// All methods are thread-safe.
#ifndef VELMORA_BASE_CONTEXT_H_
#define VELMORA_BASE_CONTEXT_H_

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "base/error.h"

namespace base {

using Clock = std::chrono::steady_clock;

class Context {
 public:
  // A fresh root context that is never done unless cancelled.
  static Context Background();

  // A child that is done when this one is, when Cancel() is called on it, or
  // when `deadline` passes (the earlier of its own and the parent's).
  Context WithCancel() const;
  Context WithDeadline(Clock::time_point deadline) const;
  Context WithTimeout(Clock::duration timeout) const;

  // Cancels this context and every context derived from it. Idempotent.
  void Cancel() const;

  bool Done() const;
  // The reason the context is done, or nullopt while it is not.
  std::optional<Error> Err() const;
  // The effective deadline (its own or an ancestor's, whichever is earlier).
  std::optional<Clock::time_point> Deadline() const;

  // Sleeps for `d` or until the context is done; returns Err() in that case.
  Status SleepFor(Clock::duration d) const;
  // Blocks until the context is done.
  void WaitUntilDone() const;

  // Calls `fn` once when the context (or an ancestor) is cancelled; at once,
  // on this thread, if it already is. A passing deadline does not call it:
  // deadlines are seen by Done(), Err() and the waits. Returns a token for RemoveCallback. Callbacks run on
  // the cancelling thread and must not block.
  using CallbackId = std::uint64_t;
  CallbackId OnDone(std::function<void()> fn) const;
  void RemoveCallback(CallbackId id) const;

  struct State;

 private:
  explicit Context(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

// The two errors a context reports.
Error CanceledError();
Error DeadlineExceededError();

}  // namespace base

#endif  // VELMORA_BASE_CONTEXT_H_
