/*
 * Every call goes straight to the file system and nothing is cached, so a change made by another
 * process shows in the next Get. The one piece of state is the directory, which is why the methods
 * are const.
 */
#include "tests/testprovider/store.h"

#include <fstream>

namespace testprovider {

std::optional<nlohmann::json> Store::Get(const std::string& id) const {
  std::ifstream in(PathOf(id));
  if (!in) return std::nullopt;
  // The false turns off parse exceptions, so broken JSON gives a discarded value instead.
  auto doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded()) return std::nullopt;
  return doc;
}

bool Store::Put(const std::string& id, const nlohmann::json& obj) const {
  std::ofstream out(PathOf(id));
  out << obj.dump();
  return static_cast<bool>(out);
}

void Store::Delete(const std::string& id) const {
  std::error_code ec;
  std::filesystem::remove(PathOf(id), ec);
}

bool Store::TakeMarker(const std::string& name) const {
  std::error_code ec;
  return std::filesystem::remove(dir / name, ec);
}

std::optional<Store> StoreFrom(const std::any& data, tf::diag::Diagnostics& diags) {
  if (!data.has_value()) return std::nullopt;
  if (const auto* s = std::any_cast<std::shared_ptr<Store>>(&data)) return **s;
  diags.AddError("Unexpected Provider Data", "the provider handed out data of an unknown type");
  return std::nullopt;
}

}  // namespace testprovider
