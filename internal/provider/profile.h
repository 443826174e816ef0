// The shared profile file, ~/.velmora/config.yaml, which the platform's
// command-line tool writes and the provider only reads: one profile's
// connection settings, taken where the provider block and the environment
// leave a setting empty. Read once per configuration, never cached.
#ifndef VELMORA_INTERNAL_PROVIDER_PROFILE_H_
#define VELMORA_INTERNAL_PROVIDER_PROFILE_H_

#include <map>
#include <optional>
#include <string>

#include "base/error.h"

namespace provider {

// One profile of the file; an absent key reads as empty (false).
struct profileFields {
  std::string endpoint;
  std::string token;
  std::string project_id;
  std::string region;
  std::string output;
  bool insecure = false;
  std::string ca_bundle;
};

// The file's root. A profile entry without a body (the name followed by
// nothing) is held as nullopt and counts as not found.
struct profileFile {
  std::string current_profile;
  std::map<std::string, std::optional<profileFields>> profiles;
  std::string endpoint;  // single-profile form
  std::string token;     // single-profile form
};

struct ResolvedProfile {
  std::string Name;
  // The file read (the default one when none was named), whether it exists,
  // and whether it holds the profile `Name`.
  std::string Path;
  bool FileFound = false;
  bool ProfileFound = false;
  std::string Endpoint;
  std::string Token;
  std::string ProjectID;
  std::string Region;
  bool Insecure = false;
  std::string CABundle;
};

// The environment variable's value; empty when it is not set.
std::string Getenv(const char* name);

// Reads the profile `profile_name` (empty: chosen by resolveTFProfileName)
// from `path` (empty: ~/.velmora/config.yaml). A missing file is no error:
// the result then holds only the Name and Path. Errors: "locate home dir:
// ...", "read <path>: ...", "parse <path>: ..." with the cause reachable,
// and, of kind kInvalidArgument, a file over kMaxProfileFileBytes (it is
// never read whole: a profile file is a few lines).
inline constexpr std::size_t kMaxProfileFileBytes = 1 << 20;
base::Result<ResolvedProfile> LoadSharedProfile(const std::string& path, const std::string& profile_name);

// The given name; else VELMORA_PROFILE; else the file's current_profile;
// else "default".
std::string resolveTFProfileName(const std::string& name, const profileFile* file);

// Parses the file's text; exposed for tests.
base::Result<profileFile> parseProfileFile(const std::string& text);

}  // namespace provider

#endif  // VELMORA_INTERNAL_PROVIDER_PROFILE_H_
