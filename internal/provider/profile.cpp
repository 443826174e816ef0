/*
 * Finds, reads and parses the shared YAML profile file and picks one profile's settings out of it.
 * LoadSharedProfile drives the steps: it settles the path, reads the bytes, parses them, folds the
 * single-profile form into the profile map, and only then resolves the name and looks it up. A
 * missing file or profile is a normal result marked by flags, while unreadable or malformed
 * content is an error. No state is kept between calls, but the environment is consulted on each
 * one.
 */
#include "internal/provider/profile.h"

#include <yaml-cpp/yaml.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace provider {

std::string Getenv(const char* name) {
  const char* v = std::getenv(name);
  return v == nullptr ? std::string() : std::string(v);
}

namespace {

base::Result<std::string> HomeDir() {
#ifdef _WIN32
  std::string home = Getenv("USERPROFILE");
  if (home.empty()) return base::Fail("%userprofile% is not defined");
#else
  std::string home = Getenv("HOME");
  if (home.empty()) return base::Fail("$HOME is not defined");
#endif
  return home;
}

// Lowers the first letter so the text reads on after a prefix: "Permission denied" becomes
// "permission denied".
std::string ErrnoText(int err) {
  std::string text = std::strerror(err);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

// The file's bytes; nullopt when it (or a directory on its path) is missing.
base::Result<std::optional<std::string>> ReadFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    const int err = errno;
    // ENOENT also covers a missing parent directory. Other failures, such as a denied permission,
    // stay errors.
    if (err == ENOENT) return std::optional<std::string>();
    return base::Fail("open " + path + ": " + ErrnoText(err), base::ErrorKind::kIo);
  }
  std::string out;
  char buf[16 * 1024];
  while (true) {
    const std::size_t n = std::fread(buf, 1, sizeof buf, f);
    out.append(buf, n);
    // A short read means end of file or a read error; ferror after the loop tells them apart.
    if (n < sizeof buf) break;
    if (out.size() > kMaxProfileFileBytes) {
      std::fclose(f);
      return base::Fail(fmt::format("{} is larger than {} bytes; a profile file holds a few settings per profile",
                                    path, kMaxProfileFileBytes),
                        base::ErrorKind::kInvalidArgument);
    }
  }
  const bool failed = std::ferror(f) != 0;
  // Saved before fclose, which may overwrite errno.
  const int err = errno;
  std::fclose(f);
  if (failed) return base::Fail("read " + path + ": " + ErrnoText(err), base::ErrorKind::kIo);
  return std::optional<std::string>(std::move(out));
}

std::string Mark(const YAML::Node& node) {
  const YAML::Mark m = node.Mark();
  if (m.line < 0) return "";
  return "line " + std::to_string(m.line + 1) + ": ";
}

base::Status ReadString(const YAML::Node& map, const char* key, std::string& out) {
  const YAML::Node n = map[key];
  // An absent or null key leaves the output at its default.
  if (!n || n.IsNull()) return {};
  if (!n.IsScalar()) return base::Fail(Mark(n) + "cannot read " + std::string(key) + " as a string");
  out = n.Scalar();
  return {};
}

base::Status ReadBool(const YAML::Node& map, const char* key, bool& out) {
  const YAML::Node n = map[key];
  if (!n || n.IsNull()) return {};
  // A list or mapping leaves this empty, so it falls through to the error below. Only the listed
  // spellings count: `yes` and `1` are refused.
  const std::string s = n.IsScalar() ? n.Scalar() : std::string();
  if (s == "true" || s == "True" || s == "TRUE") {
    out = true;
  } else if (s == "false" || s == "False" || s == "FALSE") {
    out = false;
  } else {
    return base::Fail(Mark(n) + "cannot read " + std::string(key) + " as a boolean");
  }
  return {};
}

base::Result<profileFields> ReadProfile(const YAML::Node& n) {
  if (!n.IsMap()) return base::Fail(Mark(n) + "a profile must be a mapping");
  profileFields p;
  // Only these keys are looked up, so unknown ones are ignored. The first element spells out
  // std::pair to give the braced list its type.
  for (auto [key, field] : {std::pair{"endpoint", &p.endpoint}, {"token", &p.token}, {"project_id", &p.project_id},
                            {"region", &p.region}, {"output", &p.output}, {"ca_bundle", &p.ca_bundle}}) {
    if (auto ok = ReadString(n, key, *field); !ok) return std::unexpected(ok.error());
  }
  if (auto ok = ReadBool(n, "insecure", p.insecure); !ok) return std::unexpected(ok.error());
  return p;
}

}  // namespace

base::Result<profileFile> parseProfileFile(const std::string& text) {
  YAML::Node root;
  try {
    root = YAML::Load(text);
  } catch (const YAML::Exception& e) {
    return base::Fail(e.what());
  }
  profileFile file;
  // Empty text or a file of comments parses to null and gives an empty result, not an error.
  if (!root || root.IsNull()) return file;
  if (!root.IsMap()) return base::Fail(Mark(root) + "the file must be a mapping");
  try {
    for (auto [key, field] : {std::pair{"current_profile", &file.current_profile}, {"endpoint", &file.endpoint},
                              {"token", &file.token}}) {
      if (auto ok = ReadString(root, key, *field); !ok) return std::unexpected(ok.error());
    }
    const YAML::Node profiles = root["profiles"];
    if (profiles && !profiles.IsNull()) {
      if (!profiles.IsMap()) return base::Fail(Mark(profiles) + "profiles must be a mapping");
      for (const auto& entry : profiles) {
        if (!entry.first.IsScalar()) return base::Fail(Mark(entry.first) + "a profile name must be a string");
        // Stays nullopt for a name with nothing after it, which the lookup later treats as not
        // found.
        std::optional<profileFields> body;
        if (!entry.second.IsNull()) {
          auto p = ReadProfile(entry.second);
          if (!p) return std::unexpected(p.error());
          body = std::move(*p);
        }
        file.profiles[entry.first.Scalar()] = std::move(body);
      }
    }
  } catch (const YAML::Exception& e) {
    return base::Fail(e.what());
  }
  return file;
}

// The file may be null, which skips its current_profile.
std::string resolveTFProfileName(const std::string& name, const profileFile* file) {
  if (!name.empty()) return name;
  if (std::string env = Getenv("VELMORA_PROFILE"); !env.empty()) return env;
  if (file != nullptr && !file->current_profile.empty()) return file->current_profile;
  return "default";
}

base::Result<ResolvedProfile> LoadSharedProfile(const std::string& path_in, const std::string& profile_name) {
  std::string path = path_in;
  if (path.empty()) {
    auto home = HomeDir();
    if (!home) return std::unexpected(base::Error::Wrap("locate home dir", home.error()));
    path = (std::filesystem::path(*home) / ".velmora" / "config.yaml").string();
  }
  auto content = ReadFile(path);
  if (!content) {
    // Passed on unwrapped, since its text already names the path; the caller tells it apart by its
    // kind.
    if (content.error().Is(base::ErrorKind::kInvalidArgument)) return std::unexpected(content.error());
    return std::unexpected(base::Wrapf(content.error(), "read {}", path));
  }
  if (!content->has_value()) return ResolvedProfile{.Name = resolveTFProfileName(profile_name, nullptr), .Path = path};

  auto file = parseProfileFile(**content);
  if (!file) return std::unexpected(base::Wrapf(file.error(), "parse {}", path));
  // Stored under "default" only, so asking for `prod` against a single-profile file finds nothing.
  // One entry under profiles, even without a body, makes the top-level settings ignored.
  if (file->profiles.empty() && (!file->endpoint.empty() || !file->token.empty())) {
    file->profiles["default"] = profileFields{.endpoint = file->endpoint, .token = file->token};
  }

  ResolvedProfile out{.Name = resolveTFProfileName(profile_name, &*file), .Path = path, .FileFound = true};
  // The second test turns away an entry held as nullopt, which must not be dereferenced.
  if (auto it = file->profiles.find(out.Name); it != file->profiles.end() && it->second) {
    const profileFields& p = *it->second;
    out.ProfileFound = true;
    out.Endpoint = p.endpoint;
    out.Token = p.token;
    out.ProjectID = p.project_id;
    out.Region = p.region;
    out.Insecure = p.insecure;
    out.CABundle = p.ca_bundle;
  }
  return out;
}

}  // namespace provider
