/*
 * Reduces certificate references to ids, and uses that to put a configured spelling back over an
 * answered id: the answer decides length and order, the configuration just the spelling.
 */
#include "internal/resources/common/certificate_id.h"

namespace common {

std::string CertificateIDOf(std::string_view reference) {
  constexpr std::string_view kMarker = ":certificate/";
  if (!reference.starts_with("arn:")) return std::string(reference);
  const auto at = reference.rfind(kMarker);
  if (at == std::string_view::npos) return std::string(reference);
  return std::string(reference.substr(at + kMarker.size()));
}

std::vector<std::string> KeepConfiguredCertificateRefs(const std::vector<std::string>& configured,
                                                       const std::vector<std::string>& answered) {
  std::vector<std::string> out;
  out.reserve(answered.size());
  for (std::size_t i = 0; i < answered.size(); ++i) {
    // The bound comes first because more ids may be answered than were configured.
    if (i < configured.size() && CertificateIDOf(configured[i]) == answered[i]) {
      out.push_back(configured[i]);
    } else {
      out.push_back(answered[i]);
    }
  }
  return out;
}

}  // namespace common
