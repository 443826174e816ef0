#include <array>
#include <string_view>

#include "framework/validator/typed.h"
#include "internal/validators/validators.h"

namespace validators {
namespace {

// The first lines by which the usual private key files announce themselves.
constexpr std::array<std::string_view, 3> kPrivateKeyMarks = {
    "PRIVATE KEY-----",      // PEM: OPENSSH, RSA, EC, DSA, ENCRYPTED and PKCS#8 private keys
    "PuTTY-User-Key-File-",  // PuTTY's .ppk
    "SSH PRIVATE KEY FILE",  // ssh.com / older PuTTY exports
};

class publicKeyOnlyValidator final : public tf::validator::StringValidator {
 public:
  std::string Description() const override { return "Refuses a private key where only a public key belongs."; }

  void ValidateString(const base::Context&, const tf::validator::Request& req, const tf::types::StringValue& value,
                      tf::validator::Response& resp) const override {
    if (value.IsNull() || value.IsUnknown()) return;
    const std::string_view text = value.ValueString();
    for (std::string_view mark : kPrivateKeyMarks) {
      if (text.find(mark) == std::string_view::npos) continue;
      // The value is never repeated: it is a secret the user did not mean
      // to hand over.
      resp.diagnostics.AddAttributeError(
          req.path, "Private key given as a public key",
          "This attribute takes an OpenSSH public key (one line, such as \"ssh-ed25519 AAAA... comment\"), but "
          "the value is a private key. Nothing was sent. Give the public half instead: the key's .pub file, or "
          "the output of `ssh-keygen -y -f <private key file>`. Consider the private key exposed if it was "
          "committed anywhere.");
      return;
    }
  }
};

}  // namespace

tf::validator::ValidatorPtr PublicKeyOnly() { return std::make_shared<publicKeyOnlyValidator>(); }

}  // namespace validators
