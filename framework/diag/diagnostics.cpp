/*
 * Keeps diagnostics in the order they were first added. The helpers only fill in severity and
 * path, and Append copies from another collection, but all of them go through Add, where
 * duplicates are dropped.
 */
#include "framework/diag/diagnostics.h"

#include <algorithm>

namespace tf::diag {

void Diagnostics::Add(Diagnostic d) {
  // Equality covers severity, both texts and the path, so the same message on two attributes is
  // kept twice.
  if (std::find(items_.begin(), items_.end(), d) != items_.end()) return;
  items_.push_back(std::move(d));
}

void Diagnostics::AddError(std::string summary, std::string detail) {
  Add({Severity::kError, std::move(summary), std::move(detail), std::nullopt});
}

void Diagnostics::AddWarning(std::string summary, std::string detail) {
  Add({Severity::kWarning, std::move(summary), std::move(detail), std::nullopt});
}

void Diagnostics::AddAttributeError(tftypes::AttributePath path, std::string summary,
                                    std::string detail) {
  Add({Severity::kError, std::move(summary), std::move(detail), std::move(path)});
}

void Diagnostics::AddAttributeWarning(tftypes::AttributePath path, std::string summary,
                                      std::string detail) {
  Add({Severity::kWarning, std::move(summary), std::move(detail), std::move(path)});
}

void Diagnostics::Append(const Diagnostics& other) {
  // Appending a collection to itself is harmless: every item is found already, so the vector does
  // not grow during the loop.
  for (const auto& d : other.items_) Add(d);
}

bool Diagnostics::HasError() const { return ErrorsCount() > 0; }

std::size_t Diagnostics::ErrorsCount() const {
  return static_cast<std::size_t>(std::count_if(
      items_.begin(), items_.end(), [](const Diagnostic& d) { return d.severity == Severity::kError; }));
}

}  // namespace tf::diag
