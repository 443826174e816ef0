// The operations the client was generated for, in operation order: what the
// descriptions declare, for checks of completeness against the platform's
// list of operations.
#ifndef VELMORA_API_GEN_OPERATION_INDEX_H_
#define VELMORA_API_GEN_OPERATION_INDEX_H_

#include <span>
#include <string_view>

namespace gen {

struct OperationInfo {
  std::string_view name;    // the operation name, e.g. "GetHealthz"
  std::string_view method;  // "GET", ...
  std::string_view path;    // the path template, e.g. "/v1/projects/{projectId}/compute/key-pairs"
  std::string_view area;    // the description file without ".yaml"
};

std::span<const OperationInfo> DescribedOperations();

}  // namespace gen

#endif  // VELMORA_API_GEN_OPERATION_INDEX_H_
