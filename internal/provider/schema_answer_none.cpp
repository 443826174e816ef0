// A build without a GetProviderSchema answer made ahead of time (a cross
// build): the server builds it when asked.
#include "internal/provider/schema_answer.h"

namespace provider {

std::string_view SchemaAnswer() { return {}; }

}  // namespace provider
