/*
 * Packs one file into an uncompressed zip archive. WriteStoredZip reads the source whole, takes
 * its CRC-32 with a table built at compile time, and assembles the local header, the central
 * directory entry and the end record as byte strings. They go out as local header, data, central
 * directory, end, and the offsets inside the records rely on that order.
 */
#include "tests/e2e/zip_archive.h"

#include <array>
#include <fstream>
#include <iterator>
#include <string>

#include <fmt/format.h>

namespace e2e {

namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // Each pass shifts one bit out and folds in the reflected polynomial when that bit was 1;
    // eight passes give the remainder of a whole byte.
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// Little-endian fields, as zip writes them.
void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

// 1980-01-01 00:00 in MS-DOS form: the packages carry no meaningful time.
constexpr uint32_t kDosTime = 0;
// Months and days count from 1, so the first day of 1980 is 33, not 0.
constexpr uint32_t kDosDate = (0 << 9) | (1 << 5) | 1;
// Made by Unix (3), version 2.0; a regular file with mode 0755.
constexpr uint32_t kMadeBy = (3 << 8) | 20;
constexpr uint32_t kExternalAttributes = 0100755u << 16;

}  // namespace

uint32_t Crc32(std::string_view data, uint32_t crc) {
  // Undoes the final inversion of an earlier call, so that a CRC can go on over several pieces; a
  // start of 0 becomes all ones.
  crc = ~crc;
  for (unsigned char c : data) crc = kCrcTable[(crc ^ c) & 0xff] ^ (crc >> 8);
  return ~crc;
}

base::Status WriteStoredZip(const std::filesystem::path& archive, std::string_view entry_name,
                            const std::filesystem::path& source) {
  std::ifstream in(source, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A source that cannot be opened sets failbit without eofbit, and is reported here instead of
  // being packed as an empty file.
  if (!in && !in.eof()) return base::Fail(fmt::format("read {}", source.string()), base::ErrorKind::kIo);
  if (data.size() >= 0xffffffffu) return base::Fail(fmt::format("{} is too large for a zip archive", source.string()));
  const uint32_t crc = Crc32(data);
  const auto size = static_cast<uint32_t>(data.size());

  std::string local;
  Put32(local, 0x04034b50);
  Put16(local, 20);  // version needed
  Put16(local, 0);   // flags
  Put16(local, 0);   // stored
  Put16(local, kDosTime);
  Put16(local, kDosDate);
  Put32(local, crc);
  Put32(local, size);
  Put32(local, size);
  Put16(local, static_cast<uint32_t>(entry_name.size()));
  Put16(local, 0);  // extra field
  local += entry_name;

  std::string central;
  Put32(central, 0x02014b50);
  Put16(central, kMadeBy);
  Put16(central, 20);
  Put16(central, 0);
  Put16(central, 0);
  Put16(central, kDosTime);
  Put16(central, kDosDate);
  Put32(central, crc);
  Put32(central, size);
  Put32(central, size);
  Put16(central, static_cast<uint32_t>(entry_name.size()));
  Put16(central, 0);  // extra field
  Put16(central, 0);  // comment
  Put16(central, 0);  // disk
  Put16(central, 0);  // internal attributes
  Put32(central, kExternalAttributes);
  Put32(central, 0);  // offset of the local header
  central += entry_name;

  std::string end;
  Put32(end, 0x06054b50);
  Put16(end, 0);
  Put16(end, 0);
  Put16(end, 1);
  Put16(end, 1);
  Put32(end, static_cast<uint32_t>(central.size()));
  Put32(end, static_cast<uint32_t>(local.size() + data.size()));
  Put16(end, 0);

  std::ofstream out(archive, std::ios::binary | std::ios::trunc);
  out << local << data << central << end;
  // Closing flushes the buffer, so a full disk shows in the state tested next.
  out.close();
  if (!out) return base::Fail(fmt::format("write {}", archive.string()), base::ErrorKind::kIo);
  return {};
}

}  // namespace e2e
