// Which typed field each declared status of the SSL certificates, ACME
// orders, listeners, rules, middlewares, target groups and targets fills,
// over loopback HTTP against the fake platform.
#include <gtest/gtest.h>

#include "api/gen/loadbalancing.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/loadbalancing_fixture.h"

namespace gen {
namespace {

// --- Over the wire -------------------------------------------------------------

using areatest::LoadBalancingOverHTTP;

// As for the certificates and balancers: the declared status with a JSON
// content type fills its field, and nothing else does.
TEST_F(LoadBalancingOverHTTP, ListenerRuleAndTargetStatusesFillTheirOwnFields) {
  // Used for every error row, whatever status is answered, while its own "status" member stays
  // 400. In "upload unavailable" the HTTP status is 503 and ApplicationproblemJSON503 is expected,
  // so the field must be picked by the status of the answer and not by the number in the body.
  const std::string problem = R"({"code":"X","status":400,"title":"t","type":"about:blank","requestId":"r"})";
  const std::string certificate = R"({"id":"c-1","status":"issued","type":"public","inUseBy":[]})";
  const std::string order = R"({"id":"o-1","kind":"renew","state":"pending","attempts":0})";
  // A certificate in JSON, answered with 200 to an upload that expects 201. The row wants no field
  // filled: a fitting body and content type do not make up for a status other than the declared
  // one, even when both are successes.
  const std::string ssl = R"({"id":"s-1","issuer":"acme","domainNames":["a"]})";
  // The SSL request is answered with this order twice, and only the status changes: 202 fills
  // JSON202, 200 fills nothing. With the same body in both rows, the difference can come from the
  // status alone.
  const std::string acme = R"({"id":"o-1","state":"pending","domainNames":["a"]})";
  // Plays the same pair for listeners, with the roles of the codes changed: 201 fills JSON201 and
  // 202 fills nothing. The status that counts is thus a matter of each operation, as 202 is the
  // one that fills a field for the SSL request.
  const std::string listener = R"({"id":"l-1","port":443,"protocol":"HTTPS","defaultAction":{"type":"forward"}})";
  // Its open objects are present but empty, and the row still expects JSON201 to be filled. The
  // rows for a taken priority and for a rule already gone answer with the problem body instead.
  const std::string rule = R"({"id":"r-1","priority":1,"actions":{},"conditions":{}})";
  // Sent with 200 to both a read and a delete. The read fills JSON200; the delete row looks at its
  // 404 field only and expects it to stay empty, so a success with a body must not end up in an
  // error field.
  const std::string middleware = R"({"id":"mw-1","kind":"cache","config":{}})";
  // Answered with 200 to a delete whose row lists the 403, 404 and 409 fields. None may be filled,
  // although the answer has a JSON body that could be decoded as a target group.
  const std::string group = R"({"id":"tg-1","port":80,"targetType":"ip"})";
  // Registered twice with the same 201 and the same text, once as JSON and once as text/plain. The
  // second row expects JSON201 to stay unset, so the content type decides whether the body is
  // decoded, even if the bytes happen to be valid JSON.
  const std::string target = R"({"targetId":"10.0.0.1","port":80,"healthState":"healthy"})";
  // A page without items still counts as an answer: JSON200 has to be set for it, because a field
  // being filled says that the body was decoded, not that it holds anything.
  const std::string list = R"({"items":[]})";
  const char* kJSON = "application/json";
  // The error rows pair this type with the problem body, and their expected fields carry the
  // matching prefix ApplicationproblemJSON. The success fields are named JSON200, JSON201 or
  // JSON202 and go with the plain type above.
  const char* kProblemContentType = "application/problem+json";
  // Each row gives a name, the status, content type and body to answer, the call, and the one
  // field expected to be set, or "" for none. LB_FIELDS wraps the call in a lambda that returns
  // name and has_value() pairs, or the error if the call fails. For "upload unavailable" the pairs
  // are JSON201 false, 400 false, 429 false and 503 true. Only fields listed with LB_FIELD are
  // looked at, so a new declared status needs its entry in the row to be noticed.
  ExpectFilled({
      // SSL certificates and ACME orders.
      {"upload unavailable", 503, kProblemContentType, problem,
       LB_FIELDS(client_.UploadSSLCertificateWithResponse(ctx_, "p1", {}), LB_FIELD(r, JSON201),
                 LB_FIELD(r, ApplicationproblemJSON400), LB_FIELD(r, ApplicationproblemJSON429),
                 LB_FIELD(r, ApplicationproblemJSON503)),
       "ApplicationproblemJSON503"},
      {"upload answered 200", 200, kJSON, ssl,
       LB_FIELDS(client_.UploadSSLCertificateWithResponse(ctx_, "p1", {}), LB_FIELD(r, JSON201)), ""},
      {"SSL request declares no 503", 503, kProblemContentType, problem,
       LB_FIELDS(client_.RequestSSLCertificateWithResponse(ctx_, "p1", {}), LB_FIELD(r, JSON202),
                 LB_FIELD(r, ApplicationproblemJSON400), LB_FIELD(r, ApplicationproblemJSON429)),
       ""},
      {"SSL request accepted", 202, kJSON, acme,
       LB_FIELDS(client_.RequestSSLCertificateWithResponse(ctx_, "p1", {}), LB_FIELD(r, JSON202)), "JSON202"},
      {"SSL request answered 200", 200, kJSON, acme,
       LB_FIELDS(client_.RequestSSLCertificateWithResponse(ctx_, "p1", {}), LB_FIELD(r, JSON202)), ""},
      {"SSL certificate in use", 409, kProblemContentType, problem,
       LB_FIELDS(client_.DeleteSSLCertificateWithResponse(ctx_, "p1", "s-1"), LB_FIELD(r, ApplicationproblemJSON404),
                 LB_FIELD(r, ApplicationproblemJSON409)),
       "ApplicationproblemJSON409"},
      {"SSL certificate deleted", 204, "", "",
       LB_FIELDS(client_.DeleteSSLCertificateWithResponse(ctx_, "p1", "s-1"), LB_FIELD(r, ApplicationproblemJSON404),
                 LB_FIELD(r, ApplicationproblemJSON409)),
       ""},
      {"ACME order list declares no error", 404, kProblemContentType, problem,
       LB_FIELDS(client_.ListACMEOrdersWithResponse(ctx_, "p1", nullptr), LB_FIELD(r, JSON200)), ""},
      {"ACME order missing", 404, kProblemContentType, problem,
       LB_FIELDS(client_.GetACMEOrderWithResponse(ctx_, "p1", "o-1"), LB_FIELD(r, JSON200),
                 LB_FIELD(r, ApplicationproblemJSON404)),
       "ApplicationproblemJSON404"},
      // Listeners.
      {"listener created", 201, kJSON, listener,
       LB_FIELDS(client_.CreateListenerWithResponse(ctx_, "p1", "lb-1", {}), LB_FIELD(r, JSON201),
                 LB_FIELD(r, ApplicationproblemJSON400), LB_FIELD(r, ApplicationproblemJSON403),
                 LB_FIELD(r, ApplicationproblemJSON409)),
       "JSON201"},
      {"listener answered 202", 202, kJSON, listener,
       LB_FIELDS(client_.CreateListenerWithResponse(ctx_, "p1", "lb-1", {}), LB_FIELD(r, JSON201)), ""},
      {"listener port taken", 409, kProblemContentType, problem,
       LB_FIELDS(client_.CreateListenerWithResponse(ctx_, "p1", "lb-1", {}), LB_FIELD(r, JSON201),
                 LB_FIELD(r, ApplicationproblemJSON409)),
       "ApplicationproblemJSON409"},
      {"listener delete refused", 403, kProblemContentType, problem,
       LB_FIELDS(client_.DeleteListenerWithResponse(ctx_, "p1", "l-1", nullptr), LB_FIELD(r, ApplicationproblemJSON403),
                 LB_FIELD(r, ApplicationproblemJSON404)),
       "ApplicationproblemJSON403"},
      {"listener list declares no error", 404, kProblemContentType, problem,
       LB_FIELDS(client_.ListListenersWithResponse(ctx_, "p1", "lb-1", nullptr), LB_FIELD(r, JSON200)), ""},
      {"listener certificates declare no error", 404, kProblemContentType, problem,
       LB_FIELDS(client_.ListListenerCertificatesWithResponse(ctx_, "p1", "l-1"), LB_FIELD(r, JSON200)), ""},
      {"certificate list refused", 400, kProblemContentType, problem,
       LB_FIELDS(client_.SetListenerCertificatesWithResponse(ctx_, "p1", "l-1", {}), LB_FIELD(r, ApplicationproblemJSON400),
                 LB_FIELD(r, ApplicationproblemJSON404)),
       "ApplicationproblemJSON400"},
      {"certificate attach declares no 400", 400, kProblemContentType, problem,
       LB_FIELDS(client_.AttachListenerCertificateWithResponse(ctx_, "p1", "l-1", {}),
                 LB_FIELD(r, ApplicationproblemJSON404)),
       ""},
      // Rules and middlewares.
      {"rule created", 201, kJSON, rule,
       LB_FIELDS(client_.CreateListenerRuleWithResponse(ctx_, "p1", "l-1", {}), LB_FIELD(r, JSON201),
                 LB_FIELD(r, ApplicationproblemJSON400), LB_FIELD(r, ApplicationproblemJSON409)),
       "JSON201"},
      {"rule priority taken", 409, kProblemContentType, problem,
       LB_FIELDS(client_.CreateListenerRuleWithResponse(ctx_, "p1", "l-1", {}), LB_FIELD(r, JSON201),
                 LB_FIELD(r, ApplicationproblemJSON409)),
       "ApplicationproblemJSON409"},
      {"middleware create declares no 409", 409, kProblemContentType, problem,
       LB_FIELDS(client_.CreateMiddlewareWithResponse(ctx_, "p1", "lb-1", {}), LB_FIELD(r, JSON201),
                 LB_FIELD(r, ApplicationproblemJSON400)),
       ""},
      {"middleware read", 200, kJSON, middleware,
       LB_FIELDS(client_.GetMiddlewareWithResponse(ctx_, "p1", "mw-1"), LB_FIELD(r, JSON200),
                 LB_FIELD(r, ApplicationproblemJSON404)),
       "JSON200"},
      {"rule already gone", 404, kProblemContentType, problem,
       LB_FIELDS(client_.DeleteListenerRuleWithResponse(ctx_, "p1", "r-1"), LB_FIELD(r, ApplicationproblemJSON404)),
       "ApplicationproblemJSON404"},
      {"rule deleted", 204, "", "",
       LB_FIELDS(client_.DeleteListenerRuleWithResponse(ctx_, "p1", "r-1"), LB_FIELD(r, ApplicationproblemJSON404)), ""},
      {"rule middlewares declare no error", 404, kProblemContentType, problem,
       LB_FIELDS(client_.ListRuleMiddlewaresWithResponse(ctx_, "p1", "r-1"), LB_FIELD(r, JSON200)), ""},
      {"middleware attached to a missing rule", 404, kProblemContentType, problem,
       LB_FIELDS(client_.AttachMiddlewareWithResponse(ctx_, "p1", "r-1", {}), LB_FIELD(r, ApplicationproblemJSON404)),
       "ApplicationproblemJSON404"},
      {"middleware deleted", 200, kJSON, middleware,
       LB_FIELDS(client_.DeleteMiddlewareWithResponse(ctx_, "p1", "mw-1"), LB_FIELD(r, ApplicationproblemJSON404)), ""},
      // Target groups and targets.
      {"target group over quota", 429, kProblemContentType, problem,
       LB_FIELDS(client_.CreateTargetGroupWithResponse(ctx_, "p1", {}), LB_FIELD(r, JSON201),
                 LB_FIELD(r, ApplicationproblemJSON400), LB_FIELD(r, ApplicationproblemJSON403),
                 LB_FIELD(r, ApplicationproblemJSON429)),
       "ApplicationproblemJSON429"},
      {"target group update declares no 429", 429, kProblemContentType, problem,
       LB_FIELDS(client_.UpdateTargetGroupWithResponse(ctx_, "p1", "tg-1", {}), LB_FIELD(r, JSON200),
                 LB_FIELD(r, ApplicationproblemJSON400), LB_FIELD(r, ApplicationproblemJSON404)),
       ""},
      {"target group still in use", 409, kProblemContentType, problem,
       LB_FIELDS(client_.DeleteTargetGroupWithResponse(ctx_, "p1", "tg-1", nullptr), LB_FIELD(r, ApplicationproblemJSON403),
                 LB_FIELD(r, ApplicationproblemJSON404), LB_FIELD(r, ApplicationproblemJSON409)),
       "ApplicationproblemJSON409"},
      {"target group deleted", 200, kJSON, group,
       LB_FIELDS(client_.DeleteTargetGroupWithResponse(ctx_, "p1", "tg-1", nullptr), LB_FIELD(r, ApplicationproblemJSON403),
                 LB_FIELD(r, ApplicationproblemJSON404), LB_FIELD(r, ApplicationproblemJSON409)),
       ""},
      {"target health refused", 400, kProblemContentType, problem,
       LB_FIELDS(client_.DescribeTargetHealthWithResponse(ctx_, "p1", "tg-1", nullptr), LB_FIELD(r, JSON200),
                 LB_FIELD(r, ApplicationproblemJSON400)),
       "ApplicationproblemJSON400"},
      {"targets listed", 200, kJSON, list,
       LB_FIELDS(client_.ListTargetsWithResponse(ctx_, "p1", "tg-1", nullptr), LB_FIELD(r, JSON200),
                 LB_FIELD(r, ApplicationproblemJSON400)),
       "JSON200"},
      {"target registered", 201, kJSON, target,
       LB_FIELDS(client_.RegisterTargetWithResponse(ctx_, "p1", "tg-1", {}), LB_FIELD(r, JSON201),
                 LB_FIELD(r, ApplicationproblemJSON400), LB_FIELD(r, ApplicationproblemJSON403),
                 LB_FIELD(r, ApplicationproblemJSON404), LB_FIELD(r, ApplicationproblemJSON503)),
       "JSON201"},
      {"target registered without JSON", 201, "text/plain", target,
       LB_FIELDS(client_.RegisterTargetWithResponse(ctx_, "p1", "tg-1", {}), LB_FIELD(r, JSON201)), ""},
      {"target registration over quota", 429, kProblemContentType, problem,
       LB_FIELDS(client_.RegisterTargetWithResponse(ctx_, "p1", "tg-1", {}), LB_FIELD(r, JSON201),
                 LB_FIELD(r, ApplicationproblemJSON503)),
       ""},
      {"target already deregistered", 404, kProblemContentType, problem,
       LB_FIELDS(client_.DeregisterTargetWithResponse(ctx_, "p1", "tg-1", {}), LB_FIELD(r, ApplicationproblemJSON404)),
       "ApplicationproblemJSON404"},
  });
}

}  // namespace
}  // namespace gen
