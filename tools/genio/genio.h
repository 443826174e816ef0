// File input and output shared by the host generators.
//
// Both generators read their descriptions whole and write their output so
// that a file whose content is unchanged keeps its timestamp, and code that
// includes it is not rebuilt.
#ifndef VELMORA_TOOLS_GENIO_GENIO_H_
#define VELMORA_TOOLS_GENIO_GENIO_H_

#include <filesystem>
#include <map>
#include <string>

#include "base/error.h"

namespace genio {

// The bytes of the file at `path`; "cannot read <path>" when it cannot be
// opened.
base::Result<std::string> ReadFile(const std::filesystem::path& path);

// Writes `content` to `path` unless the file already holds exactly these
// bytes; "cannot write <path>" when the write fails.
base::Status WriteIfChanged(const std::filesystem::path& path, const std::string& content);

// WriteIfChanged for every file of `files` (name relative to `dir`, content),
// in name order; stops at the first that fails, with its error. `dir` must
// exist.
base::Status WriteFiles(const std::filesystem::path& dir, const std::map<std::string, std::string>& files);

}  // namespace genio

#endif  // VELMORA_TOOLS_GENIO_GENIO_H_
