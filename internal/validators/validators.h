// Validators that several resource areas share, so that one rule has one
// text everywhere. Each constructor returns a framework validator to put in
// a schema attribute's list of validators; all of them pass null and
// unknown values without a word. Validators are immutable and safe to share.
#ifndef VELMORA_INTERNAL_VALIDATORS_VALIDATORS_H_
#define VELMORA_INTERNAL_VALIDATORS_VALIDATORS_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/validator/validator.h"

namespace validators {

// The tag-key prefixes the platform keeps for itself, in the order the
// "Reserved tag namespace" message lists them.
inline constexpr std::array<std::string_view, 4> kReservedTagPrefixes = {
    "platform.velmora.dev/", "velmora.platform_health.", "velmora:", "aws:"};
inline constexpr std::size_t kMaxTags = 50;
inline constexpr std::size_t kMaxTagKeyBytes = 128;
inline constexpr std::size_t kMaxTagValueBytes = 256;

// The `tags` map of a resource: at most 50 entries, keys of 1 to 128 bytes
// of UTF-8 without edge white space and outside the reserved prefixes,
// values of at most 256 bytes of UTF-8. Errors are at the map's path.
tf::validator::ValidatorPtr TagMap();

// A CIDR block (IPv4 or IPv6); `strict` also demands that no host bit is set.
tf::validator::ValidatorPtr CIDR(bool strict);

// The network-aligned form of a CIDR block, its host bits cleared
// ("10.1.2.3/8" is "10.0.0.0/8"); none when `cidr` does not parse.
std::optional<std::string> CIDRNetwork(std::string_view cidr);

// The framework's regular-expression validator over the RE2 expression (a
// search: anchor it with ^ and $), compiled once when first used, with the framework's
// own text: "Invalid Attribute Value Match".
tf::validator::ValidatorPtr Pattern(std::string expression);

// "^" + the escaped prefix + "-[a-z0-9-]+$", and the alphanumeric form
// "^" + the escaped prefix + "-[a-z0-9]+$".
std::string IDPattern(std::string_view prefix);
std::string AlnumIDPattern(std::string_view prefix);
tf::validator::ValidatorPtr ID(std::string_view prefix);
tf::validator::ValidatorPtr AlnumID(std::string_view prefix);

tf::validator::ValidatorPtr ProjectID();
// Refuses a private key (a PEM "PRIVATE KEY" block, a PuTTY key file) where
// a public key belongs, without repeating the value.
tf::validator::ValidatorPtr PublicKeyOnly();
tf::validator::ValidatorPtr OrganizationID();
tf::validator::ValidatorPtr ResourceName();
tf::validator::ValidatorPtr IAMName();
tf::validator::ValidatorPtr BackupName();
tf::validator::ValidatorPtr ObservabilityName();
tf::validator::ValidatorPtr QuotaService();
tf::validator::ValidatorPtr QuotaDimension();
tf::validator::ValidatorPtr CertificateRef();
tf::validator::ValidatorPtr CIDRShape();
tf::validator::ValidatorPtr IPv4Shape();
tf::validator::ValidatorPtr IPv4CIDRShape();

// Refuses "" in an attribute that fills a part of a request's path, where it
// would name no object ("Empty identifier", at the attribute). Codegen puts
// it on every such input whose other validators let "" through.
tf::validator::ValidatorPtr PathPart();
// One e-mail address as the API's e-mail fields take it (gen::ParseEmailAddress:
// "a@b.example" or "Name <a@b.example>"); "Invalid e-mail address" at the
// attribute otherwise.
tf::validator::ValidatorPtr EmailAddress();
// An optional text the platform fills in itself when it is left out (a
// region, a zone, a default name): refuses "", which the platform would
// answer with its own value ("Invalid Attribute Value").
tf::validator::ValidatorPtr PlatformChosen();

// The framework's 64-bit integer range validator ("Invalid Attribute Value").
tf::validator::ValidatorPtr Port();      // 1..65535
tf::validator::ValidatorPtr RulePort();  // 0..65535

// The message about one tag key or value, or nothing when it is good.
std::optional<std::string> validateTagKey(std::string_view key);
std::optional<std::string> validateTagValue(std::string_view key, std::string_view value);
bool isReservedTagPrefix(std::string_view key);

}  // namespace validators

#endif  // VELMORA_INTERNAL_VALIDATORS_VALIDATORS_H_
