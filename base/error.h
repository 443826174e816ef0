// Error values that wrap a cause.
//
// An Error carries the whole text a user sees ("read ca_bundle_file x: no such
// file"), a kind that callers test for (cancellation, an expired deadline, a
// network failure), and optionally the error it wraps, which stays reachable.
// Errors are plain values: copyable, immutable, safe to share across threads.
#ifndef VELMORA_BASE_ERROR_H_
#define VELMORA_BASE_ERROR_H_

#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace base {

enum class ErrorKind {
  kGeneric,
  kCanceled,          // the caller's context was cancelled
  kDeadlineExceeded,  // the caller's context ran out of time
  kNetwork,           // a failed network operation (connect, read, write, DNS)
  kTls,               // a certificate or TLS handshake failure
  kInvalidArgument,
  kNotFound,
  kIo,
};

class Error {
 public:
  explicit Error(std::string text, ErrorKind kind = ErrorKind::kGeneric)
      : text_(std::move(text)), kind_(kind) {}

  // An error whose text is "context: cause" and whose cause is `cause`; it
  // takes the cause's kind unless `kind` is given.
  static Error Wrap(std::string_view context, Error cause);
  static Error Wrap(std::string_view context, Error cause, ErrorKind kind);

  // The full text, including the texts of the causes it wraps.
  const std::string& Text() const { return text_; }
  ErrorKind Kind() const { return kind_; }
  // The wrapped error, or null.
  const Error* Cause() const { return cause_.get(); }

  // True when this error or any error it wraps is of `kind`.
  bool Is(ErrorKind kind) const;

 private:
  std::string text_;
  ErrorKind kind_;
  std::shared_ptr<const Error> cause_;
};

template <typename T>
using Result = std::expected<T, Error>;
using Status = std::expected<void, Error>;

inline std::unexpected<Error> Fail(std::string text, ErrorKind kind = ErrorKind::kGeneric) {
  return std::unexpected<Error>(Error(std::move(text), kind));
}

// Errorf("read %s", path): a new error formatted with fmt.
template <typename... Args>
Error Errorf(fmt::format_string<Args...> format, Args&&... args) {
  return Error(fmt::format(format, std::forward<Args>(args)...));
}

// Wrapf(cause, "read %s", path): "read <path>: <cause>", wrapping cause.
template <typename... Args>
Error Wrapf(Error cause, fmt::format_string<Args...> format, Args&&... args) {
  return Error::Wrap(fmt::format(format, std::forward<Args>(args)...), std::move(cause));
}

}  // namespace base

#endif  // VELMORA_BASE_ERROR_H_
