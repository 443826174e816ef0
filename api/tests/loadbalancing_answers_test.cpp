// Which typed field each declared status of the certificate manager, the
// front-door aliases and the load balancers fills, over loopback HTTP
// against the fake platform.
#include <gtest/gtest.h>

#include "api/gen/loadbalancing.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/loadbalancing_fixture.h"

namespace gen {
namespace {

// --- Over the wire -------------------------------------------------------------

using areatest::LoadBalancingOverHTTP;

// Which typed field each answer fills: the declared status with a JSON
// content type, and nothing else (another 2xx, an undeclared error, or a
// declared one without JSON fills nothing and is no error).
TEST_F(LoadBalancingOverHTTP, EachDeclaredStatusFillsItsOwnField) {
  // Serves every error row, whatever HTTP status the row sets. Its own status member stays at 400,
  // so the rows that answer 403, 404, 409, 429, 501 or 503 also show that the field is chosen by
  // the HTTP status and not by the number in the body. For example, "import unavailable" sends
  // this body with 503 and expects ApplicationproblemJSON503.
  const std::string problem = R"({"code":"X","status":400,"title":"t","type":"about:blank","requestId":"r"})";
  // Shared by the request, import and delete rows, which expect different results from it.
  // Requesting a certificate fills JSON202 on 202 and nothing on 201, while importing fills
  // JSON201 on 201. Deleting answers 202 with this same body and fills neither of the error fields
  // it looks at, so an unexpected body on a delete is no error.
  const std::string certificate = R"({"id":"c-1","status":"issued","type":"public","inUseBy":[]})";
  // Renewal answers with an order and not with a certificate, hence a body of its own. That row
  // also looks at the 400, 404, 429 and 503 fields, which must all stay empty beside JSON202.
  const std::string order = R"({"id":"o-1","kind":"renew","state":"pending","attempts":0})";
  // Sent with 200 by the update row. The conflict row calls the same operation with a 409 and the
  // problem body, and expects only the 409 field out of the five it looks at. Together the two
  // rows show success and error being kept apart on one operation.
  const std::string settings = R"({"enabled":true,"generation":3,"sources":{"enabled":"settings"}})";
  // Used twice with different content types. Creating a credential answers the declared 201 but as
  // text/plain, so JSON201 stays empty although the text is valid JSON. Rotating the token answers
  // 200 as application/json and fills JSON200. The content type therefore counts as much as the
  // status.
  const std::string credential = R"({"id":"cr-1","provider":"cloudflare","state":"active"})";
  // Verifying a binding expects it under JSON200 and creating one under JSON201. Verification also
  // has rows for 404, which fills its field, and for 409, which fills none of the three fields
  // that the row inspects.
  const std::string binding = R"({"id":"d-1","solver":"cname","state":"pending_cname"})";
  // The update of the aliases is accepted with 202, so this body fills JSON202 there. Sent with
  // 200 it leaves JSON202 empty, since another successful status does not stand in for the
  // declared one.
  const std::string aliases = R"({"aliases":[{"name":"a.example","state":"pending_dns","certificateId":"c-1"}]})";
  // Goes through four rows and fills a field in just one of them: creation answered 202 as JSON.
  // Creation answered 201, creation answered 202 as text/plain, and deletion answered 200 all
  // expect an empty result, so each part of the match, status and content type, is tested with the
  // body held constant.
  const std::string balancer = R"({"id":"lb-1","name":"web","scheme":"internal","type":"application"})";
  // An empty page is enough for the certificate list, because the row asks whether JSON200 is set
  // and not what it contains. A present list without items still counts as a filled field.
  const std::string list = R"({"items":[]})";
  // Rows that use this type expect a success field or nothing. Error rows use the problem type
  // below, so a row's content type always suits the kind of body it sends, except where text/plain
  // is used to test the mismatch.
  const char* kJSON = "application/json";
  // The error rows need this exact kind of JSON to fill an ApplicationproblemJSON field. Where the
  // operation declares no field for the status, as with a 400 on either list or a 409 on deleting
  // a binding, the problem is left undecoded in the typed fields and the expected text is empty.
  const char* kProblemContentType = "application/problem+json";
  // Each row gives a label, the status, content type and body to answer with, the call with the
  // fields to inspect, and the name of the one field expected, or "" for none. Only the fields
  // named in a row are looked at, so a new row should also name neighbours that must stay empty.
  // The accepted load balancer, for instance, lists JSON202 with the 400, 403, 409 and 429 fields
  // and expects "JSON202" alone. Client calls that take a request body get {}, a default record,
  // because the answer does not depend on the request.
  ExpectFilled({
      // Certificate manager.
      {"certificates listed", 200, kJSON, list,
       LB_FIELDS(client_.ListAcmCertificatesWithResponse(ctx_, "p1", nullptr), LB_FIELD(r, JSON200)), "JSON200"},
      {"certificate list declares no error", 400, kProblemContentType, problem,
       LB_FIELDS(client_.ListAcmCertificatesWithResponse(ctx_, "p1", nullptr), LB_FIELD(r, JSON200)), ""},
      {"certificate request accepted", 202, kJSON, certificate,
       LB_FIELDS(client_.RequestAcmCertificateWithResponse(ctx_, "p1", {}), LB_FIELD(r, JSON202),
                 LB_FIELD(r, ApplicationproblemJSON400), LB_FIELD(r, ApplicationproblemJSON429),
                 LB_FIELD(r, ApplicationproblemJSON501)),
       "JSON202"},
      {"certificate request answered 201", 201, kJSON, certificate,
       LB_FIELDS(client_.RequestAcmCertificateWithResponse(ctx_, "p1", {}), LB_FIELD(r, JSON202)), ""},
      {"certificate request not implemented", 501, kProblemContentType, problem,
       LB_FIELDS(client_.RequestAcmCertificateWithResponse(ctx_, "p1", {}), LB_FIELD(r, JSON202),
                 LB_FIELD(r, ApplicationproblemJSON429), LB_FIELD(r, ApplicationproblemJSON501)),
       "ApplicationproblemJSON501"},
      {"import registered", 201, kJSON, certificate,
       LB_FIELDS(client_.ImportAcmCertificateWithResponse(ctx_, "p1", {}), LB_FIELD(r, JSON201),
                 LB_FIELD(r, ApplicationproblemJSON400), LB_FIELD(r, ApplicationproblemJSON503)),
       "JSON201"},
      {"import unavailable", 503, kProblemContentType, problem,
       LB_FIELDS(client_.ImportAcmCertificateWithResponse(ctx_, "p1", {}), LB_FIELD(r, JSON201),
                 LB_FIELD(r, ApplicationproblemJSON429), LB_FIELD(r, ApplicationproblemJSON503)),
       "ApplicationproblemJSON503"},
      {"certificate still attached", 409, kProblemContentType, problem,
       LB_FIELDS(client_.DeleteAcmCertificateWithResponse(ctx_, "p1", "c-1"), LB_FIELD(r, ApplicationproblemJSON404),
                 LB_FIELD(r, ApplicationproblemJSON409)),
       "ApplicationproblemJSON409"},
      {"certificate deleted with a body", 202, kJSON, certificate,
       LB_FIELDS(client_.DeleteAcmCertificateWithResponse(ctx_, "p1", "c-1"), LB_FIELD(r, ApplicationproblemJSON404),
                 LB_FIELD(r, ApplicationproblemJSON409)),
       ""},
      {"renewal accepted", 202, kJSON, order,
       LB_FIELDS(client_.RenewAcmCertificateWithResponse(ctx_, "p1", "c-1"), LB_FIELD(r, JSON202),
                 LB_FIELD(r, ApplicationproblemJSON400), LB_FIELD(r, ApplicationproblemJSON404),
                 LB_FIELD(r, ApplicationproblemJSON429), LB_FIELD(r, ApplicationproblemJSON503)),
       "JSON202"},
      {"PEM text read", 200, kJSON, R"({"certificatePem":"-----BEGIN"})",
       LB_FIELDS(client_.GetAcmCertificatePemWithResponse(ctx_, "p1", "c-1"), LB_FIELD(r, JSON200),
                 LB_FIELD(r, ApplicationproblemJSON404)),
       "JSON200"},
      {"attachments of a missing certificate", 404, kProblemContentType, problem,
       LB_FIELDS(client_.ListAcmCertificateAttachmentsWithResponse(ctx_, "p1", "c-1"), LB_FIELD(r, JSON200),
                 LB_FIELD(r, ApplicationproblemJSON404)),
       "ApplicationproblemJSON404"},
      {"settings refused", 403, kProblemContentType, problem,
       LB_FIELDS(client_.GetAcmSettingsWithResponse(ctx_), LB_FIELD(r, JSON200), LB_FIELD(r, ApplicationproblemJSON403),
                 LB_FIELD(r, ApplicationproblemJSON503)),
       "ApplicationproblemJSON403"},
      {"settings updated", 200, kJSON, settings,
       LB_FIELDS(client_.UpdateAcmSettingsWithResponse(ctx_, {}), LB_FIELD(r, JSON200), LB_FIELD(r, ApplicationproblemJSON409)),
       "JSON200"},
      {"settings in conflict", 409, kProblemContentType, problem,
       LB_FIELDS(client_.UpdateAcmSettingsWithResponse(ctx_, {}), LB_FIELD(r, JSON200), LB_FIELD(r, ApplicationproblemJSON400),
                 LB_FIELD(r, ApplicationproblemJSON403), LB_FIELD(r, ApplicationproblemJSON409),
                 LB_FIELD(r, ApplicationproblemJSON503)),
       "ApplicationproblemJSON409"},
      {"directory test unavailable", 503, kProblemContentType, problem,
       LB_FIELDS(client_.TestAcmDirectoryWithResponse(ctx_, {}), LB_FIELD(r, JSON200), LB_FIELD(r, ApplicationproblemJSON503)),
       "ApplicationproblemJSON503"},
      {"credential created without JSON", 201, "text/plain", credential,
       LB_FIELDS(client_.CreateAcmDnsCredentialWithResponse(ctx_, "p1", {}), LB_FIELD(r, JSON201)), ""},
      {"credential in use", 409, kProblemContentType, problem,
       LB_FIELDS(client_.DeleteAcmDnsCredentialWithResponse(ctx_, "p1", "cr-1"), LB_FIELD(r, ApplicationproblemJSON404),
                 LB_FIELD(r, ApplicationproblemJSON409)),
       "ApplicationproblemJSON409"},
      {"token rotated", 200, kJSON, credential,
       LB_FIELDS(client_.RotateAcmDnsCredentialTokenWithResponse(ctx_, "p1", "cr-1", {}), LB_FIELD(r, JSON200),
                 LB_FIELD(r, ApplicationproblemJSON400), LB_FIELD(r, ApplicationproblemJSON404),
                 LB_FIELD(r, ApplicationproblemJSON503)),
       "JSON200"},
      {"binding delete declares no 409", 409, kProblemContentType, problem,
       LB_FIELDS(client_.DeleteAcmDomainWithResponse(ctx_, "p1", "d-1"), LB_FIELD(r, ApplicationproblemJSON404)), ""},
      {"binding verified", 200, kJSON, binding,
       LB_FIELDS(client_.VerifyAcmDomainWithResponse(ctx_, "p1", "d-1"), LB_FIELD(r, JSON200),
                 LB_FIELD(r, ApplicationproblemJSON404), LB_FIELD(r, ApplicationproblemJSON503)),
       "JSON200"},
      {"verify of a missing binding", 404, kProblemContentType, problem,
       LB_FIELDS(client_.VerifyAcmDomainWithResponse(ctx_, "p1", "d-1"), LB_FIELD(r, JSON200),
                 LB_FIELD(r, ApplicationproblemJSON404), LB_FIELD(r, ApplicationproblemJSON503)),
       "ApplicationproblemJSON404"},
      {"verify answered 409", 409, kProblemContentType, problem,
       LB_FIELDS(client_.VerifyAcmDomainWithResponse(ctx_, "p1", "d-1"), LB_FIELD(r, JSON200),
                 LB_FIELD(r, ApplicationproblemJSON404), LB_FIELD(r, ApplicationproblemJSON503)),
       ""},
      {"binding created", 201, kJSON, binding,
       LB_FIELDS(client_.CreateAcmDomainWithResponse(ctx_, "p1", {}), LB_FIELD(r, JSON201),
                 LB_FIELD(r, ApplicationproblemJSON400), LB_FIELD(r, ApplicationproblemJSON409)),
       "JSON201"},
      // Front-door aliases.
      {"aliases accepted", 202, kJSON, aliases,
       LB_FIELDS(client_.UpdateFrontDoorAliasesWithResponse(ctx_, {}), LB_FIELD(r, JSON202),
                 LB_FIELD(r, ApplicationproblemJSON400), LB_FIELD(r, ApplicationproblemJSON403),
                 LB_FIELD(r, ApplicationproblemJSON501), LB_FIELD(r, ApplicationproblemJSON503)),
       "JSON202"},
      {"aliases answered 200", 200, kJSON, aliases,
       LB_FIELDS(client_.UpdateFrontDoorAliasesWithResponse(ctx_, {}), LB_FIELD(r, JSON202)), ""},
      {"alias update not implemented", 501, kProblemContentType, problem,
       LB_FIELDS(client_.UpdateFrontDoorAliasesWithResponse(ctx_, {}), LB_FIELD(r, JSON202),
                 LB_FIELD(r, ApplicationproblemJSON501)),
       "ApplicationproblemJSON501"},
      {"alias read declares no 501", 501, kProblemContentType, problem,
       LB_FIELDS(client_.GetFrontDoorAliasesWithResponse(ctx_), LB_FIELD(r, JSON200), LB_FIELD(r, ApplicationproblemJSON403),
                 LB_FIELD(r, ApplicationproblemJSON503)),
       ""},
      // Load balancers.
      {"load balancer accepted", 202, kJSON, balancer,
       LB_FIELDS(client_.CreateLoadBalancerWithResponse(ctx_, "p1", {}), LB_FIELD(r, JSON202),
                 LB_FIELD(r, ApplicationproblemJSON400), LB_FIELD(r, ApplicationproblemJSON403),
                 LB_FIELD(r, ApplicationproblemJSON409), LB_FIELD(r, ApplicationproblemJSON429)),
       "JSON202"},
      {"load balancer answered 201", 201, kJSON, balancer,
       LB_FIELDS(client_.CreateLoadBalancerWithResponse(ctx_, "p1", {}), LB_FIELD(r, JSON202)), ""},
      {"load balancer accepted without JSON", 202, "text/plain", balancer,
       LB_FIELDS(client_.CreateLoadBalancerWithResponse(ctx_, "p1", {}), LB_FIELD(r, JSON202)), ""},
      {"load balancer over quota", 429, kProblemContentType, problem,
       LB_FIELDS(client_.CreateLoadBalancerWithResponse(ctx_, "p1", {}), LB_FIELD(r, JSON202),
                 LB_FIELD(r, ApplicationproblemJSON409), LB_FIELD(r, ApplicationproblemJSON429)),
       "ApplicationproblemJSON429"},
      {"load balancer already gone", 404, kProblemContentType, problem,
       LB_FIELDS(client_.DeleteLoadBalancerWithResponse(ctx_, "p1", "lb-1", nullptr),
                 LB_FIELD(r, ApplicationproblemJSON403), LB_FIELD(r, ApplicationproblemJSON404)),
       "ApplicationproblemJSON404"},
      {"load balancer deleted", 200, kJSON, balancer,
       LB_FIELDS(client_.DeleteLoadBalancerWithResponse(ctx_, "p1", "lb-1", nullptr),
                 LB_FIELD(r, ApplicationproblemJSON403), LB_FIELD(r, ApplicationproblemJSON404)),
       ""},
      {"load balancer list declares no error", 400, kProblemContentType, problem,
       LB_FIELDS(client_.ListLoadBalancersWithResponse(ctx_, "p1", nullptr), LB_FIELD(r, JSON200)), ""},
      {"replicas of a missing load balancer", 404, kProblemContentType, problem,
       LB_FIELDS(client_.DescribeLoadBalancerReplicasWithResponse(ctx_, "p1", "lb-1"), LB_FIELD(r, JSON200),
                 LB_FIELD(r, ApplicationproblemJSON404)),
       "ApplicationproblemJSON404"},
  });
}

}  // namespace
}  // namespace gen
