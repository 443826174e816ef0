// A zip archive of one file, stored without compression: the packed layout
// of a provider package in a filesystem mirror.
#ifndef VELMORA_TESTS_E2E_ZIP_ARCHIVE_H_
#define VELMORA_TESTS_E2E_ZIP_ARCHIVE_H_

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "base/error.h"

namespace e2e {

// The CRC-32 (IEEE) of `data`, continuing from `crc` (0 to start).
uint32_t Crc32(std::string_view data, uint32_t crc = 0);

// Writes `archive`, replacing it, holding `source`'s bytes as the entry
// `entry_name` (an executable file). Files of 4 GiB and more are refused.
base::Status WriteStoredZip(const std::filesystem::path& archive, std::string_view entry_name,
                            const std::filesystem::path& source);

}  // namespace e2e

#endif  // VELMORA_TESTS_E2E_ZIP_ARCHIVE_H_
