/*
 * Builds the chain behind wrapped errors: each wrap joins the texts once and shares ownership of
 * the cause, and the kind test walks from the outermost error inwards.
 */
#include "base/error.h"

namespace base {

Error Error::Wrap(std::string_view context, Error cause) {
  ErrorKind kind = cause.kind_;
  return Wrap(context, std::move(cause), kind);
}

Error Error::Wrap(std::string_view context, Error cause, ErrorKind kind) {
  std::string text;
  text.reserve(context.size() + 2 + cause.text_.size());
  text.append(context);
  text.append(": ");
  text.append(cause.text_);
  Error wrapped(std::move(text), kind);
  // Moved last, because the joined text above still reads the cause.
  wrapped.cause_ = std::make_shared<const Error>(std::move(cause));
  return wrapped;
}

bool Error::Is(ErrorKind kind) const {
  for (const Error* e = this; e != nullptr; e = e->Cause()) {
    if (e->kind_ == kind) return true;
  }
  return false;
}

}  // namespace base
