/*
 * Unwraps type-erased provider data into a shared Client, and adds an error only for a non-empty
 * value of another type, whose name it demangles for the message.
 */
#include "internal/velmoraclient/provider_data.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>

#include "internal/velmoraclient/client.h"

namespace velmoraclient {
namespace {

std::string ReadableTypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
  // The demangler allocates with malloc, hence free; a null result is fine here too.
  std::free(demangled);
  return name;
}

}  // namespace

std::shared_ptr<Client> ClientFromProviderData(const std::any& data, tf::diag::Diagnostics& diags) {
  if (!data.has_value()) return nullptr;
  if (const auto* client = std::any_cast<std::shared_ptr<Client>>(&data)) return *client;
  diags.AddError("Internal", "unexpected provider data type " + ReadableTypeName(data.type()));
  return nullptr;
}

}  // namespace velmoraclient
