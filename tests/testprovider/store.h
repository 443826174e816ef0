// The test provider's "platform": objects kept as JSON files in one
// directory, so that they outlive the provider process between CLI phases
// and a test can change them behind the CLI's back.
#ifndef VELMORA_TESTS_TESTPROVIDER_STORE_H_
#define VELMORA_TESTS_TESTPROVIDER_STORE_H_

#include <any>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/diag/diagnostics.h"

namespace testprovider {

struct Store {
  std::filesystem::path dir;

  std::filesystem::path PathOf(const std::string& id) const { return dir / (id + ".json"); }
  // The object, or nullopt when there is none (or it does not parse).
  std::optional<nlohmann::json> Get(const std::string& id) const;
  bool Put(const std::string& id, const nlohmann::json& obj) const;
  void Delete(const std::string& id) const;
  // Removes the marker file `name` and says whether it was there: the
  // switches a test sets for the next call.
  bool TakeMarker(const std::string& name) const;
};

// The store the provider's Configure handed out; nullopt (without a word)
// before it ran, with an error for data of another kind.
std::optional<Store> StoreFrom(const std::any& data, tf::diag::Diagnostics& diags);

}  // namespace testprovider

#endif  // VELMORA_TESTS_TESTPROVIDER_STORE_H_
