// Diagnostics: what an operation tells the user, as errors and warnings,
// about the whole block or about one attribute.
#ifndef VELMORA_FRAMEWORK_DIAG_DIAGNOSTICS_H_
#define VELMORA_FRAMEWORK_DIAG_DIAGNOSTICS_H_

#include <optional>
#include <string>
#include <vector>

#include "framework/tftypes/path.h"

namespace tf::diag {

enum class Severity { kError, kWarning };

struct Diagnostic {
  Severity severity = Severity::kError;
  std::string summary;
  std::string detail;
  // Absent: the diagnostic is about the whole block.
  std::optional<tftypes::AttributePath> path;

  friend bool operator==(const Diagnostic&, const Diagnostic&) = default;
};

// An ordered collection. Adding a diagnostic equal to one already held does
// nothing, so a check run twice reports once. Not thread-safe.
class Diagnostics {
 public:
  void AddError(std::string summary, std::string detail);
  void AddWarning(std::string summary, std::string detail);
  void AddAttributeError(tftypes::AttributePath path, std::string summary, std::string detail);
  void AddAttributeWarning(tftypes::AttributePath path, std::string summary, std::string detail);
  void Add(Diagnostic d);
  void Append(const Diagnostics& other);

  bool HasError() const;
  std::size_t ErrorsCount() const;
  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }
  const Diagnostic& operator[](std::size_t i) const { return items_[i]; }
  std::vector<Diagnostic>::const_iterator begin() const { return items_.begin(); }
  std::vector<Diagnostic>::const_iterator end() const { return items_.end(); }

 private:
  std::vector<Diagnostic> items_;
};

}  // namespace tf::diag

#endif  // VELMORA_FRAMEWORK_DIAG_DIAGNOSTICS_H_
