/*
 * Implements the tree of shared states behind the Context handles. Deriving a context links a new
 * state under its parent and copies the parent's deadline; cancelling pushes an error down the
 * tree, wakes sleepers and runs callbacks. Deadlines are not pushed but compared with the clock
 * when asked. Each state has its own mutex, released before callbacks run or children are visited.
 */
#include "base/context.h"

#include <condition_variable>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace base {

// One node of the context tree. A node is done when cancelled (by itself or
// through an ancestor) or when its effective deadline has passed; the
// deadline case is computed on demand, so no timer thread is needed.
struct Context::State {
  // Strong upwards, weak downwards: a descendant keeps the chain to the root alive so cancellation
  // can reach it, and there is no ownership cycle.
  std::shared_ptr<State> parent;
  std::optional<Clock::time_point> deadline;  // effective: min with ancestors

  mutable std::mutex mu;
  std::condition_variable cv;
  std::optional<Error> cancel_error;  // set once cancelled
  std::vector<std::weak_ptr<State>> children;
  std::unordered_map<CallbackId, std::function<void()>> callbacks;
  CallbackId next_callback = 1;

  void CancelWith(const Error& err) {
    std::vector<std::shared_ptr<State>> kids;
    std::vector<std::function<void()>> fns;
    {
      std::lock_guard lock(mu);
      // The first reason wins, and a repeated cancel runs no callback twice.
      if (cancel_error) return;
      cancel_error = err;
      for (auto& w : children) {
        if (auto c = w.lock()) kids.push_back(std::move(c));
      }
      children.clear();
      for (auto& [id, fn] : callbacks) fns.push_back(std::move(fn));
      callbacks.clear();
    }
    cv.notify_all();
    // Runs without the mutex, so a callback may call Err() or RemoveCallback() on this same
    // context without deadlock.
    for (auto& fn : fns) fn();
    for (auto& c : kids) c->CancelWith(err);
  }

  std::optional<Error> ErrLocked() const {
    if (cancel_error) return cancel_error;
    if (deadline && Clock::now() >= *deadline) return DeadlineExceededError();
    return std::nullopt;
  }
};

Error CanceledError() { return Error("context canceled", ErrorKind::kCanceled); }
Error DeadlineExceededError() {
  return Error("context deadline exceeded", ErrorKind::kDeadlineExceeded);
}

Context Context::Background() { return Context(std::make_shared<State>()); }

Context Context::WithCancel() const {
  auto child = std::make_shared<State>();
  child->parent = state_;
  child->deadline = state_->deadline;
  std::optional<Error> parent_err;
  {
    // Checking for cancellation and linking the child share one lock; a Cancel() slipping in
    // between would otherwise miss the child.
    std::lock_guard lock(state_->mu);
    parent_err = state_->cancel_error;
    if (!parent_err) {
      // Drop children that are gone, so a long-lived parent does not grow.
      std::erase_if(state_->children, [](const auto& w) { return w.expired(); });
      state_->children.push_back(child);
    }
  }
  if (parent_err) child->CancelWith(*parent_err);
  return Context(child);
}

Context Context::WithDeadline(Clock::time_point deadline) const {
  Context child = WithCancel();
  if (!child.state_->deadline || deadline < *child.state_->deadline) {
    child.state_->deadline = deadline;
  }
  return child;
}

Context Context::WithTimeout(Clock::duration timeout) const {
  return WithDeadline(Clock::now() + timeout);
}

void Context::Cancel() const { state_->CancelWith(CanceledError()); }

bool Context::Done() const { return Err().has_value(); }

std::optional<Error> Context::Err() const {
  std::lock_guard lock(state_->mu);
  return state_->ErrLocked();
}

std::optional<Clock::time_point> Context::Deadline() const { return state_->deadline; }

Status Context::SleepFor(Clock::duration d) const {
  const auto wake = Clock::now() + d;
  std::unique_lock lock(state_->mu);
  while (true) {
    // Checked before the wake time, so even a zero sleep on a done context returns the error. The
    // loop also absorbs spurious wakeups.
    if (auto err = state_->ErrLocked()) return std::unexpected(*err);
    auto until = wake;
    if (state_->deadline && *state_->deadline < until) until = *state_->deadline;
    if (Clock::now() >= wake) return {};
    state_->cv.wait_until(lock, until);
  }
}

void Context::WaitUntilDone() const {
  std::unique_lock lock(state_->mu);
  while (!state_->ErrLocked()) {
    if (state_->deadline) {
      state_->cv.wait_until(lock, *state_->deadline);
    } else {
      state_->cv.wait(lock);
    }
  }
}

Context::CallbackId Context::OnDone(std::function<void()> fn) const {
  {
    std::lock_guard lock(state_->mu);
    if (!state_->cancel_error) {
      CallbackId id = state_->next_callback++;
      state_->callbacks.emplace(id, std::move(fn));
      return id;
    }
  }
  // Already cancelled, so nothing was stored. Stored ids start at 1, which makes removing the
  // returned 0 a no-op.
  fn();
  return 0;
}

void Context::RemoveCallback(CallbackId id) const {
  std::lock_guard lock(state_->mu);
  state_->callbacks.erase(id);
}

}  // namespace base
