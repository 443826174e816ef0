// Key pairs and the project SSH certificate authority.
#include <array>
#include <cstdint>

#include "base/crypto.h"
#include "base/text.h"
#include "tests/fakeapi/compute_context.h"

namespace fakeapi::compute {
namespace {

// The key types an import accepts. The match is exact, including case.
constexpr std::array<std::string_view, 5> kKeyTypes = {
    "ssh-rsa", "ecdsa-sha2-nistp256", "ecdsa-sha2-nistp384", "ecdsa-sha2-nistp521", "ssh-ed25519"};

// What an import keeps from a key line besides the text itself.
struct ParsedKey {
  std::string type;
  std::string fingerprint;
};

// Reads a big-endian length as SSH strings carry it: bytes 00 00 00 0b give 11. The caller must
// make sure there are four bytes. The casts to unsigned char keep bytes from 0x80 up from being
// sign-extended.
std::uint32_t ReadU32(std::string_view b) {
  return (std::uint32_t(static_cast<unsigned char>(b[0])) << 24) |
         (std::uint32_t(static_cast<unsigned char>(b[1])) << 16) |
         (std::uint32_t(static_cast<unsigned char>(b[2])) << 8) |
         std::uint32_t(static_cast<unsigned char>(b[3]));
}

// One OpenSSH public-key line: "<type> <base64 blob> [comment]", where the
// blob starts with the same type name as an SSH string.
base::Result<ParsedKey> ParseAuthorizedKey(std::string_view line) {
  // Trimmed first, so a newline at the end, as in a .pub file, is fine and only one inside the
  // text is refused.
  line = base::TrimSpace(line);
  if (line.find('\n') != std::string_view::npos) return base::Fail("must be a single line");
  std::vector<std::string> words;
  for (auto& w : base::Split(line, " ")) {
    // Several spaces in a row give empty words, which are dropped so that the blob is still the
    // second word.
    if (!w.empty()) words.push_back(std::move(w));
  }
  if (words.size() < 2) return base::Fail("is not an OpenSSH public key");
  const std::string& type = words[0];
  if (std::find(kKeyTypes.begin(), kKeyTypes.end(), type) == kKeyTypes.end())
    return base::Fail("has an unsupported key type " + base::Quote(type));
  auto blob = base::Base64Decode(words[1]);
  if (!blob) return base::Fail("has a key that is not Base64");
  // The order protects the reads: four bytes must be there before ReadU32 looks at them. The blob
  // then needs its length field, the type name and the next length field, for "ssh-ed25519" at
  // least 4 + 11 + 4 = 19 bytes.
  if (blob->size() < 4 || ReadU32(*blob) != type.size() || blob->size() < 4 + type.size() + 4 ||
      blob->compare(4, type.size(), type) != 0) {
    return base::Fail("has a key blob that does not match its type " + base::Quote(type));
  }
  // The form OpenSSH prints: Base64 of the hash without padding, 43 characters for 32 bytes. Only
  // the decoded blob is hashed, so the comment on the line does not affect the fingerprint.
  std::string digest = base::Base64Encode(base::Sha256(*blob));
  while (!digest.empty() && digest.back() == '=') digest.pop_back();
  return ParsedKey{type, "SHA256:" + digest};
}

// The key is parsed before the name is looked up, so a bad key under a taken name is reported as a
// bad key.
Reply ImportKeyPair(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string name = f.Required("name");
  const std::string public_key = f.Required("publicKey");
  auto display_name = f.String("displayName");
  auto tags = f.Tags("tags");
  if (!f.ok()) return f.Problem(path);
  auto parsed = ParseAuthorizedKey(public_key);
  if (!parsed) {
    f.Fail("publicKey", parsed.error().Text());
    return f.Problem(path);
  }
  if (!ctx->store.FindBy(path, "name", name).empty()) {
    return ProblemReply(409, "ALREADY_EXISTS",
                        "a key pair named " + base::Quote(name) + " exists in the project", path);
  }
  // The key is stored trimmed but with its comment. The id made here is read back below for both
  // the store key and the Location header.
  Json kp = {{"createdAt", Now()},
             {"fingerprint", parsed->fingerprint},
             {"id", NewID("kp-")},
             {"keyType", parsed->type},
             {"name", name},
             {"projectId", r.vars.at("projectId")},
             {"publicKey", std::string(base::TrimSpace(public_key))}};
  if (display_name) kp["displayName"] = *display_name;
  if (tags) kp["tags"] = *tags;
  ctx->store.Put(path + "/" + kp["id"].get<std::string>(), kp);
  Reply reply = Reply::JSON(201, kp);
  reply.headers.emplace_back("Location", path + "/" + kp["id"].get<std::string>());
  return reply;
}

// --- SSH CA.

// An ed25519 public key line with a random key, as a CA's public half.
std::string NewCAPublicKey(const std::string& comment) {
  // Builds the layout ParseAuthorizedKey reads: the type, then the key, each as a length and its
  // bytes. The blob is 4 + 11 + 4 + 32 = 51 bytes. No private half is made, so nothing can be
  // signed with it.
  const std::string type = "ssh-ed25519";
  std::string blob;
  auto put_string = [&blob](std::string_view s) {
    const auto n = static_cast<std::uint32_t>(s.size());
    // Highest byte first, the order ReadU32 expects.
    for (int shift : {24, 16, 8, 0}) blob.push_back(static_cast<char>((n >> shift) & 0xff));
    blob.append(s);
  };
  put_string(type);
  put_string(base::RandomBytes(32).value_or(std::string(32, '\x01')));
  return type + " " + base::Base64Encode(blob) + " " + comment;
}

// Must match the route under which the configuration is served, since PutConfig stores under the
// request's path.
std::string ConfigPath(const std::string& project) {
  return "/v1/projects/" + project + "/ssh-ca/config";
}

// The project's configuration, provisioned with the defaults on first use.
Json CurrentConfig(const Shared& ctx, const std::string& project) {
  if (auto c = ctx->store.Get(ConfigPath(project))) return *c;
  Json c = {{"hostCaGeneration", 1},
            {"hostCaPublicKey", NewCAPublicKey("velmora-host-ca-" + project)},
            {"hostCertMaxValiditySeconds", 2592000},
            {"id", project},
            {"projectId", project},
            {"rotationGraceWindowSeconds", 86400},
            {"signRatePerMinute", 60},
            {"userCaGeneration", 1},
            {"userCaPublicKey", NewCAPublicKey("velmora-user-ca-" + project)},
            {"userCertDefaultValiditySeconds", 3600},
            {"userCertMaxValiditySeconds", 86400}};
  // Stored at once because the CA keys are random: without this each read would show different
  // ones.
  ctx->store.Put(ConfigPath(project), c);
  return c;
}

Reply PutConfig(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  // A setting the caller may change and its lowest allowed value. CA keys and generations are not
  // in the table, so sending them has no effect.
  struct Setting {
    const char* key;
    long long min;
  };
  constexpr Setting kSettings[] = {{"hostCertMaxValiditySeconds", 1},
                                   {"rotationGraceWindowSeconds", 0},
                                   {"userCertDefaultValiditySeconds", 1},
                                   {"userCertMaxValiditySeconds", 1}};
  Json config = CurrentConfig(ctx, r.vars.at("projectId"));
  // Starting from a full copy carries over the settings that were not sent, as well as the keys
  // and generations.
  Json changed = config;
  for (const auto& s : kSettings) {
    auto v = f.Int(s.key);
    if (!v) continue;
    if (*v < s.min) f.Fail(s.key, "must be at least " + std::to_string(s.min));
    // A value below the minimum is copied too, but the failed check returns before anything is
    // stored.
    changed[s.key] = *v;
  }
  // Compares the merged result, not just what was sent. Against the stored maximum of 86400, a
  // default of 100000 sent alone is refused, but it passes if the request raises the maximum to
  // 100000 as well.
  if (f.ok() && changed["userCertDefaultValiditySeconds"].get<long long>() >
                    changed["userCertMaxValiditySeconds"].get<long long>()) {
    f.Fail("userCertDefaultValiditySeconds", "must not be above userCertMaxValiditySeconds");
  }
  if (!f.ok()) return f.Problem(path);
  ctx->store.Put(path, changed);
  return Reply::JSON(200, changed);
}

}  // namespace

// The handlers hold their own copy of the shared context, since they run after this function has
// returned.
void InstallKeys(FakePlatform::State& state, const Shared& ctx) {
  state.AddBuiltin("POST", "/v1/projects/{projectId}/compute/key-pairs",
                   Guard(ctx, [ctx](const Request& r) { return ImportKeyPair(ctx, r); }));
  state.AddBuiltin("GET", "/v1/projects/{projectId}/ssh-ca/config",
                   Guard(ctx, [ctx](const Request& r) {
                     return Reply::JSON(200, CurrentConfig(ctx, r.vars.at("projectId")));
                   }));
  state.AddBuiltin("PUT", "/v1/projects/{projectId}/ssh-ca/config",
                   Guard(ctx, [ctx](const Request& r) { return PutConfig(ctx, r); }));
}

}  // namespace fakeapi::compute
