/*
 * Checks the CRC against known values and then the archive byte by byte: a small file is packed in
 * a temporary directory, read back, and its header fields are decoded at the fixed offsets of the
 * zip format. The little-endian readers here are separate from the writer's own helpers, so a
 * mistake in those cannot cancel itself out.
 */
#include "tests/e2e/zip_archive.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;

uint32_t Read32(const std::string& s, size_t at) {
  uint32_t v = 0;
  // The cast keeps bytes of 0x80 and up from being sign-extended into the higher bits.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}
uint32_t Read16(const std::string& s, size_t at) {
  return static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8);
}

TEST(Crc32, MatchesTheStandardCheckValues) {
  EXPECT_EQ(Crc32(""), 0u);
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32("456789", Crc32("123")), 0xCBF43926u) << "continued over two pieces";
}

// The entry's bytes stored whole after the local header, and the central
// directory and its end record pointing at what they describe.
TEST(WriteStoredZip, StoresTheFileAsTheNamedEntry) {
  std::string dir_template = (fs::temp_directory_path() / "zip-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir_template.data()), nullptr);
  const fs::path dir = dir_template;
  // The explicit length keeps the text after the embedded NUL.
  const std::string content("MZ\0\x01 not really a program", 25);
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // packed.
  std::ofstream(dir / "in", std::ios::binary) << content;
  const std::string name = "terraform-provider-x_v1.0.0.exe";
  ASSERT_TRUE(WriteStoredZip(dir / "out.zip", name, dir / "in"));
  std::ifstream in(dir / "out.zip", std::ios::binary);
  const std::string zip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove_all(dir);

  // With the 31-character name and 25 bytes of content, the data starts at 61, the central
  // directory at 86 and the end record at 163, for 185 bytes in total.
  const size_t data_at = 30 + name.size();
  const size_t central_at = data_at + content.size();
  ASSERT_EQ(zip.size(), central_at + 46 + name.size() + 22);
  EXPECT_EQ(Read32(zip, 0), 0x04034b50u);
  EXPECT_EQ(Read16(zip, 8), 0u) << "stored";
  EXPECT_EQ(Read32(zip, 14), Crc32(content));
  EXPECT_EQ(Read32(zip, 18), content.size());
  EXPECT_EQ(zip.substr(30, name.size()), name);
  EXPECT_EQ(zip.substr(data_at, content.size()), content);
  EXPECT_EQ(Read32(zip, central_at), 0x02014b50u);
  EXPECT_EQ(Read32(zip, central_at + 16), Crc32(content));
  EXPECT_EQ(Read32(zip, central_at + 42), 0u) << "the local header's offset";
  EXPECT_EQ(zip.substr(central_at + 46, name.size()), name);
  const size_t end_at = central_at + 46 + name.size();
  EXPECT_EQ(Read32(zip, end_at), 0x06054b50u);
  EXPECT_EQ(Read16(zip, end_at + 10), 1u) << "one entry";
  EXPECT_EQ(Read32(zip, end_at + 12), 46 + name.size());
  EXPECT_EQ(Read32(zip, end_at + 16), central_at);
}

}  // namespace
}  // namespace e2e
