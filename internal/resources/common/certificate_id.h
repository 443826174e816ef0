// Certificate references as listeners take them: an ARN or a bare id.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_CERTIFICATE_ID_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_CERTIFICATE_ID_H_

#include <string>
#include <string_view>
#include <vector>

namespace common {

// The certificate id a reference names: for a reference that begins with
// "arn:" and holds ":certificate/", the text after the last
// ":certificate/" (possibly empty); any other reference as it stands.
std::string CertificateIDOf(std::string_view reference);

// The answered certificate ids, each replaced by the configured reference at
// the same position when that reference names exactly that id, so a
// configuration written with ARNs keeps its ARNs while the platform answers
// bare ids. The match is by position only.
std::vector<std::string> KeepConfiguredCertificateRefs(const std::vector<std::string>& configured,
                                                       const std::vector<std::string>& answered);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_CERTIFICATE_ID_H_
