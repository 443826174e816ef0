#include "framework/validator/number_validators.h"
#include "framework/validator/string_validators.h"
#include "internal/validators/validators.h"

namespace validators {
namespace {

// Escapes the metacharacters of the expression language, as Go's QuoteMeta
// does, so that the expression reads the same in messages everywhere.
std::string QuoteMeta(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (std::string_view(R"(\.+*?()|[]{}^$)").find(c) != std::string_view::npos) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

}  // namespace

tf::validator::ValidatorPtr Pattern(std::string expression) {
  return tf::validator::StringRegexMatches(expression, "");
}

std::string IDPattern(std::string_view prefix) { return "^" + QuoteMeta(prefix) + "-[a-z0-9-]+$"; }
std::string AlnumIDPattern(std::string_view prefix) { return "^" + QuoteMeta(prefix) + "-[a-z0-9]+$"; }
tf::validator::ValidatorPtr ID(std::string_view prefix) { return Pattern(IDPattern(prefix)); }
tf::validator::ValidatorPtr AlnumID(std::string_view prefix) { return Pattern(AlnumIDPattern(prefix)); }

tf::validator::ValidatorPtr ProjectID() { return ID("p"); }
tf::validator::ValidatorPtr OrganizationID() { return ID("o"); }
tf::validator::ValidatorPtr ResourceName() { return Pattern("^[a-z][a-z0-9-]{1,38}[a-z0-9]$"); }
tf::validator::ValidatorPtr IAMName() { return Pattern("^[a-z][a-z0-9-]{2,63}$"); }
tf::validator::ValidatorPtr BackupName() { return Pattern("^[a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?$"); }
tf::validator::ValidatorPtr ObservabilityName() { return Pattern("^[a-z0-9][a-z0-9._-]{0,62}$"); }
tf::validator::ValidatorPtr QuotaService() { return Pattern("^[a-z0-9_-]+$"); }
tf::validator::ValidatorPtr QuotaDimension() { return Pattern(R"(^[a-z0-9_]+(\.[a-z0-9_]+){1,3}$)"); }
tf::validator::ValidatorPtr CertificateRef() {
  return Pattern("^(cert-[a-z0-9]+|arn:velmora:acm::[^:/]+:certificate/cert-[a-z0-9]+)$");
}
tf::validator::ValidatorPtr CIDRShape() { return Pattern("^[0-9A-Fa-f:.]+/[0-9]+$"); }
tf::validator::ValidatorPtr IPv4Shape() { return Pattern(R"(^([0-9]{1,3}\.){3}[0-9]{1,3}$)"); }
tf::validator::ValidatorPtr IPv4CIDRShape() { return Pattern(R"(^([0-9]{1,3}\.){3}[0-9]{1,3}/[0-9]+$)"); }

tf::validator::ValidatorPtr Port() { return tf::validator::Int64Between(1, 65535); }
tf::validator::ValidatorPtr RulePort() { return tf::validator::Int64Between(0, 65535); }

}  // namespace validators
