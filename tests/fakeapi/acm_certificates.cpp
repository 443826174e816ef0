// Certificates of the certificate manager.
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "base/crypto.h"
#include "base/http/testcert.h"
#include "base/text.h"
#include "tests/fakeapi/acm.h"
#include "tests/fakeapi/acm_context.h"
#include "tests/fakeapi/area_support.h"
#include "tests/fakeapi/compute_context.h"

namespace fakeapi::acm {

// Runs `body` with the context held; a POST follows the Idempotency-Key rule.
Handler Guarded(const Shared& ctx, std::function<Reply(const Request&)> body) {
  return GuardWith(ctx, std::move(body));
}

namespace {

using fakeapi::BadBody;
using fakeapi::Fields;
using fakeapi::NewID;
using fakeapi::Now;
using fakeapi::NotFound;
using fakeapi::ObjectBody;

// The same string serves as URL path and as store key: handlers look a certificate up by its
// normalized request path, and `pending` uses that key too. A change here must match the routes in
// InstallAcm.
std::string CertificatesPath(const std::string& project) { return "/v1/projects/" + project + "/acm/certificates"; }

std::string LowerAcmCertificates(std::string s) {
  // tolower is undefined for negative values, hence the unsigned char parameter.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Two upper-case digits for each byte: 0A FF gives "0A:FF" with colons and "0AFF" without. Empty
// input gives an empty string.
std::string HexOf(const unsigned char* data, std::size_t n, bool colons) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    if (colons && i > 0) out.push_back(':');
    out.push_back(kHex[data[i] >> 4]);
    out.push_back(kHex[data[i] & 0xF]);
  }
  return out;
}

// The fields that requested and imported certificates share. Status and names are left out; the
// caller must add them before storing, since the list reads domainName and status from each entry.
Json BaseCertificate(const std::string& project, const std::string& type) {
  const std::string id = NewID("cert-");
  return {{"arn", "arn:velmora:acm:region-1:" + project + ":certificate/" + id},
          {"createdAt", Now()},
          {"createdBy", "user:fake"},
          {"id", id},
          {"inUseBy", Json::array()},
          {"projectId", project},
          {"renewalAtRisk", false},
          {"renewalEligible", type != "imported"},
          {"testOnly", false},
          {"type", type},
          {"updatedAt", Now()}};
}

// What a CA puts into a certificate it issues.
void Issue(Json& cert) {
  // The serial is made up and nothing is hashed: 16 characters taken twice are 32 bytes, which in
  // hex have the 64 digits of a SHA-256 fingerprint.
  const std::string serial = NewID("").substr(0, 16);
  cert["status"] = "issued";
  cert.erase("statusReason");
  cert["issuer"] = cert["type"] == "private" ? "CN=Velmora project CA" : "CN=Fake public CA";
  cert["keyAlgorithm"] = "EC_prime256v1";
  cert["serial"] = serial;
  cert["fingerprintSha256"] = base::HexEncode(serial + serial);
  cert["notBefore"] = fakeapi::FromNow(0);
  cert["notAfter"] = fakeapi::FromNow(90LL * 24 * 3600);
  cert["updatedAt"] = Now();
}

// Checks the fields, builds the certificate as pending, then lets the next queued outcome decide
// how it goes on. Later progress is made by ReadCertificate, from the entry left in `pending`.
Reply RequestCertificate(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string type = f.Required("type");
  const std::string domain = f.Required("domainName");
  auto name = f.String("name");
  auto sans = f.Strings("subjectAlternativeNames");
  auto provider = f.String("dnsProvider");
  auto credential = f.String("credentialId");
  auto tags = f.Tags("tags");
  if (!type.empty() && type != "private" && type != "public") f.Fail("type", "must be \"private\" or \"public\"");
  if (provider && *provider != "vmdns" && *provider != "cloudflare" && *provider != "cname")
    f.Fail("dnsProvider", "must be one of vmdns, cloudflare, cname");
  if (provider && *provider == "cloudflare" && !credential) f.Fail("credentialId", "is required with cloudflare");
  if (!f.ok()) return f.Problem(path);
  const std::string project = r.vars.at("projectId");
  Json cert = BaseCertificate(project, type);
  // The platform keeps DNS names in lower case, the primary name first.
  Json names = Json::array({LowerAcmCertificates(domain)});
  for (const auto& n : sans.value_or(std::vector<std::string>{})) {
    // Names are compared in lower case, so a domain "A.test" with the alternatives "a.test" and
    // "B.test" gives ["a.test", "b.test"]. The order of first appearance is kept.
    if (std::find(names.begin(), names.end(), LowerAcmCertificates(n)) == names.end()) names.push_back(LowerAcmCertificates(n));
  }
  cert["domainName"] = LowerAcmCertificates(domain);
  cert["subjectAlternativeNames"] = names;
  cert["status"] = "pending_validation";
  if (name) cert["name"] = *name;
  if (tags) cert["tags"] = *tags;
  const std::string at = CertificatesPath(project) + "/" + cert["id"].get<std::string>();
  CertificateOutcome outcome;
  // Outcomes are used up in the order they were queued, one for each accepted request; a request
  // refused above does not consume one.
  if (!ctx->outcomes.empty()) {
    outcome = ctx->outcomes.front();
    ctx->outcomes.pop_front();
  }
  // This outcome skips the pending phase: the 202 reply already shows the certificate as issued,
  // and no `pending` entry is made.
  if (outcome.outcome == "issued") {
    Issue(cert);
  } else {
    // The read count is copied in here, so a later change of readsToIssue does not affect
    // certificates already requested. An empty `end` marks one that stays pending for good.
    Pending p{ctx->reads_to_issue, "issued", ""};
    if (outcome.outcome == "failed") p = {ctx->reads_to_issue, "failed", outcome.reason};
    if (outcome.outcome == "stuck") p.end = "";
    ctx->pending[at] = p;
  }
  ctx->store.Put(at, cert);
  return Reply::JSON(202, cert);
}

// The names, validity and fingerprint of a PEM certificate; a key that is
// given must be the certificate's.
Reply ImportCertificate(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string pem = f.Required("certificatePem");
  auto key_pem = f.String("privateKeyPem");
  auto chain = f.String("certificateChainPem");
  auto name = f.String("name");
  auto tags = f.Tags("tags");
  if (!f.ok()) return f.Problem(path);
  // The BIO reads `pem` in place without copying it, so the string must outlive it. The
  // unique_ptrs free the OpenSSL objects on the early returns below as well.
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
  std::unique_ptr<X509, decltype(&X509_free)> x509(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), X509_free);
  if (!x509) {
    f.Fail("certificatePem", "is not a PEM certificate");
    return f.Problem(path);
  }
  if (key_pem) {
    std::unique_ptr<BIO, decltype(&BIO_free)> kbio(
        BIO_new_mem_buf(key_pem->data(), static_cast<int>(key_pem->size())), BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PrivateKey(kbio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
    // Covers both a key that does not parse and one whose public half differs from the
    // certificate's.
    if (!key || X509_check_private_key(x509.get(), key.get()) != 1) {
      f.Fail("privateKeyPem", "is not the private key of the certificate");
      return f.Problem(path);
    }
  }
  const std::string project = r.vars.at("projectId");
  Json cert = BaseCertificate(project, "imported");
  Json names = Json::array();
  // Returns a newly allocated list that must be freed, or null when the certificate has no such
  // extension; the names then stay empty.
  if (auto* sans = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(x509.get(), NID_subject_alt_name, nullptr, nullptr))) {
    for (int i = 0; i < sk_GENERAL_NAME_num(sans); ++i) {
      const GENERAL_NAME* g = sk_GENERAL_NAME_value(sans, i);
      // Other kinds of names, such as IP addresses and e-mail addresses, are left out.
      if (g->type != GEN_DNS) continue;
      const auto* s = g->d.dNSName;
      // ASN.1 strings carry their own length and need not end in NUL, so the length is passed
      // along.
      names.push_back(LowerAcmCertificates(std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(s)),
                                        static_cast<std::size_t>(ASN1_STRING_length(s)))));
    }
    GENERAL_NAMES_free(sans);
  }
  char cn[256] = {0};
  X509_NAME_get_text_by_NID(X509_get_subject_name(x509.get()), NID_commonName, cn, sizeof cn);
  // The first DNS name is the primary one, with the subject's common name as fallback. The buffer
  // is zeroed beforehand, so a certificate with neither gets an empty domain name.
  cert["domainName"] = names.empty() ? LowerAcmCertificates(cn) : names[0].get<std::string>();
  cert["subjectAlternativeNames"] = names;
  // An import is usable at once: it has no `pending` entry, so ReadCertificate returns it
  // unchanged.
  cert["status"] = "issued";
  char issuer[512] = {0};
  // Gives the slash-separated form ("/CN=..."), unlike the "CN=..." text that Issue writes.
  X509_NAME_oneline(X509_get_issuer_name(x509.get()), issuer, sizeof issuer);
  cert["issuer"] = issuer;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  X509_digest(x509.get(), EVP_sha256(), digest, &n);
  cert["fingerprintSha256"] = HexOf(digest, n, true);
  const ASN1_INTEGER* serial = X509_get0_serialNumber(x509.get());
  cert["serial"] = HexOf(serial->data, static_cast<std::size_t>(serial->length), false);
  cert["keyAlgorithm"] = OBJ_nid2sn(X509_get_signature_nid(x509.get()));
  // ASN1_TIME_to_tm yields UTC, which is why the literal Z in the format is right.
  const auto asn1_time = [](const ASN1_TIME* t) {
    struct tm tm {};
    ASN1_TIME_to_tm(t, &tm);
    char out[32];
    std::strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return std::string(out);
  };
  cert["notBefore"] = asn1_time(X509_get0_notBefore(x509.get()));
  cert["notAfter"] = asn1_time(X509_get0_notAfter(x509.get()));
  if (name) cert["name"] = *name;
  if (tags) cert["tags"] = *tags;
  (void)chain;
  ctx->store.Put(CertificatesPath(project) + "/" + cert["id"].get<std::string>(), cert);
  return Reply::JSON(201, cert);
}

// A read moves a requested certificate on.
std::optional<Json> ReadCertificate(const Shared& ctx, const std::string& path) {
  // Counts down before it settles: with reads_left at 2, the first two reads still show
  // pending_validation and the third applies the end state. GetCertificate and ListCertificates
  // both come through here, so a list counts as a read of each certificate in it.
  auto cert = ctx->store.Get(path);
  if (!cert) {
    // The certificate is gone from the store, so its leftover progress entry goes too.
    ctx->pending.erase(path);
    return std::nullopt;
  }
  auto it = ctx->pending.find(path);
  if (it == ctx->pending.end()) return cert;
  Pending& p = it->second;
  if (p.end.empty()) return cert;
  if (p.reads_left > 0) {
    --p.reads_left;
    return cert;
  }
  if (p.end == "issued") {
    Issue(*cert);
  } else {
    (*cert)["status"] = p.end;
    if (!p.reason.empty()) (*cert)["statusReason"] = p.reason;
    (*cert)["updatedAt"] = Now();
  }
  // `p` refers into this entry, so it must not be used after the erase. Without the entry, later
  // reads return the stored certificate as it is.
  ctx->pending.erase(it);
  ctx->store.Replace(path, *cert);
  return cert;
}

Reply GetCertificate(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto cert = ReadCertificate(ctx, path);
  if (!cert) return NotFound(path, "certificate");
  return Reply::JSON(200, *cert);
}

Reply DeleteCertificate(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto cert = ctx->store.Get(path);
  if (!cert) return NotFound(path, "certificate");
  // Checked before anything is removed, so a refused delete leaves the certificate and its
  // progress untouched.
  if (!cert->value("inUseBy", Json::array()).empty()) {
    return ProblemReply(409, "CONFLICT", "the certificate is in use", path);
  }
  ctx->store.Delete(path);
  ctx->pending.erase(path);
  return Reply::NoContent();
}

Reply ListAttachments(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  // The certificate is stored under the path without the suffix. It is fetched straight from the
  // store, so asking for attachments does not move a pending certificate on.
  const std::string cert_path = path.substr(0, path.size() - std::string_view("/attachments").size());
  auto cert = ctx->store.Get(cert_path);
  if (!cert) return NotFound(cert_path, "certificate");
  Json items = Json::array();
  for (const auto& arn : cert->value("inUseBy", Json::array())) {
    const std::string a = arn.get<std::string>();
    // Attachments have no records of their own: each is made from an ARN in inUseBy and carries
    // the certificate's creation time.
    items.push_back({{"certificateId", (*cert)["id"]},
                     {"createdAt", (*cert)["createdAt"]},
                     {"resourceArn", a},
                     {"resourceType", a.find(":listener/") != std::string::npos ? "listener" : "front-door-alias"}});
  }
  return Reply::JSON(200, {{"items", items}});
}

// The list, filtered by type, status and a DNS name the certificate
// covers, in pages of `limit` (default 2, so that lists of a few already
// span pages); a page token is the index of the next item.
Reply ListCertificates(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string type = r.Param("type");
  const std::string status = r.Param("status");
  const std::string domain = LowerAcmCertificates(r.Param("domain"));
  std::vector<Json> matches;
  for (const auto& stored : ctx->store.List(path)) {
    // The read comes before the filters, so they see the status after this step, and certificates
    // that are then filtered out have moved on as well.
    auto cert = ReadCertificate(ctx, path + "/" + stored["id"].get<std::string>());
    if (!cert) continue;
    if (!type.empty() && (*cert)["type"] != type) continue;
    if (!status.empty() && (*cert)["status"] != status) continue;
    if (!domain.empty()) {
      const Json names = cert->value("subjectAlternativeNames", Json::array());
      if ((*cert)["domainName"] != domain && std::find(names.begin(), names.end(), domain) == names.end()) continue;
    }
    matches.push_back(*cert);
  }
  std::size_t limit = 2;
  // A limit of 0 is raised to 1, as otherwise the next token would equal the current one and a
  // client would never reach the end.
  if (const std::string l = r.Param("limit"); !l.empty()) limit = std::max<std::size_t>(1, std::stoul(l));
  std::size_t start = 0;
  if (const std::string t = r.Param("page_token"); !t.empty()) {
    // A token equal to the number of matches is accepted and gives an empty last page. Tokens
    // index the filtered matches, so they fit only a request with the same filters.
    if (t.find_first_not_of("0123456789") != std::string::npos || std::stoul(t) > matches.size()) {
      return ProblemReply(400, "INVALID_ARGUMENT", "unknown page token", path);
    }
    start = std::stoul(t);
  }
  Json items = Json::array();
  for (std::size_t i = start; i < matches.size() && i < start + limit; ++i) items.push_back(matches[i]);
  Json page = {{"items", items}};
  // With 5 matches and a limit of 2, the pages carry the tokens "2" and "4", and the third has
  // none because 4 + 2 is not below 5.
  if (start + limit < matches.size()) page["nextPageToken"] = std::to_string(start + limit);
  return Reply::JSON(200, page);
}

// These handlers run outside Guarded and lock the context themselves, after the body has been
// validated. A field that is left out keeps its current value.
void InstallControl(FakePlatform::State& state, const Shared& ctx) {
  state.AddControl("PUT", "/__fake/acm/settings", [ctx](const Request& r) -> std::optional<Reply> {
    auto body = r.JsonBody();
    if (!body || !body->is_object()) return BadBody(r.path);
    Fields f(*body);
    auto reads = f.Int("readsToIssue");
    auto cnames = f.Bool("cnamesResolve");
    if (reads && *reads < 0) f.Fail("readsToIssue", "must not be negative");
    if (!f.ok()) return f.Problem(r.path);
    std::lock_guard lock(ctx->mu);
    if (reads) ctx->reads_to_issue = static_cast<int>(*reads);
    if (cnames) ctx->cnames_resolve = *cnames;
    return Reply::JSON(200, {{"readsToIssue", ctx->reads_to_issue}, {"cnamesResolve", ctx->cnames_resolve}});
  });
  state.AddControl("POST", "/__fake/acm/certificate-outcomes", [ctx](const Request& r) -> std::optional<Reply> {
    auto body = r.JsonBody();
    if (!body || !body->is_object()) return BadBody(r.path);
    Fields f(*body);
    const std::string outcome = f.String("outcome").value_or("");
    const std::string reason = f.String("statusReason").value_or("");
    const long long times = f.Int("times").value_or(1);
    if (outcome != "issued" && outcome != "failed" && outcome != "stuck")
      f.Fail("outcome", "must be \"issued\", \"failed\" or \"stuck\"");
    if (!f.ok()) return f.Problem(r.path);
    std::lock_guard lock(ctx->mu);
    // Queues one copy for each coming request, so "failed" with times 2 fails the next two; zero
    // or a negative count queues nothing.
    for (long long i = 0; i < times; ++i) ctx->outcomes.push_back({outcome, reason});
    return Reply::JSON(201, *body);
  });
  // A fresh certificate (for localhost) with its key and its CA, to import.
  state.AddControl("POST", "/__fake/acm/pem", [](const Request&) -> std::optional<Reply> {
    // Builds the PKI without touching the context, so no lock is taken.
    auto pki = base::http::testing::MakeTestPKI("Fake import CA");
    if (!pki) return ProblemReply(500, "INTERNAL", pki.error().Text());
    return Reply::JSON(201, {{"certificatePem", pki->server_cert_pem},
                             {"privateKeyPem", pki->server_key_pem},
                             {"chainPem", pki->ca_pem}});
  });
}

}  // namespace
}  // namespace fakeapi::acm

namespace fakeapi {

void InstallAcm(FakePlatform::State& state) {
  using namespace acm;
  // One context is shared by the handlers and hooks below; their captured pointers keep it alive
  // after this function returns.
  auto ctx = std::make_shared<AcmContext>(state.store);
  const std::string certs = "/v1/projects/{projectId}/acm/certificates";
  state.AddBuiltin("POST", certs, Guarded(ctx, [ctx](const Request& r) { return RequestCertificate(ctx, r); }));
  state.AddBuiltin("GET", certs, Guarded(ctx, [ctx](const Request& r) { return ListCertificates(ctx, r); }));
  state.AddBuiltin("POST", certs + "/actions/import",
                   Guarded(ctx, [ctx](const Request& r) { return ImportCertificate(ctx, r); }));
  state.AddBuiltin("GET", certs + "/{certificateId}",
                   Guarded(ctx, [ctx](const Request& r) { return GetCertificate(ctx, r); }));
  state.AddBuiltin("DELETE", certs + "/{certificateId}",
                   Guarded(ctx, [ctx](const Request& r) { return DeleteCertificate(ctx, r); }));
  state.AddBuiltin("GET", certs + "/{certificateId}/attachments",
                   Guarded(ctx, [ctx](const Request& r) { return ListAttachments(ctx, r); }));
  InstallControl(state, ctx);
  InstallAdmin(state, ctx);
  InstallCredentials(state, ctx);
  std::lock_guard lock(state.mu);
  state.reset_hooks.push_back([ctx] {
    std::lock_guard held(ctx->mu);
    ctx->Reset();
  });
  // Drops just the remembered replies; certificates, settings and queued outcomes stay, unlike
  // with the reset hook above.
  state.replay_clear_hooks.push_back([ctx] {
    std::lock_guard held(ctx->mu);
    ctx->replays.Clear();
  });
}

}  // namespace fakeapi
