// The hand-written core of the REST client that the generated operations
// build on: the sender interface, request editors, client options, the
// sending steps of a raw call and the common part of every response record.
// `Client` itself (fields `Server`, `Client`, `RequestEditors`, the method
// `applyEditors` and one method per operation variant) is generated.
//
// A Client is complete when NewClient returns and is only read afterwards,
// so any number of calls may run on one client at once, as far as its sender
// and editors allow. Nothing here starts threads or takes locks.
#ifndef VELMORA_API_GEN_RUNTIME_H_
#define VELMORA_API_GEN_RUNTIME_H_

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/context.h"
#include "base/error.h"
#include "base/http/http.h"

namespace gen {

class Client;
class ClientWithResponses;

// Sends one request and gives back its response or an error: any
// base::http::Doer (a base::http::Client, or a sender that wraps one).
using HttpRequestDoer = base::http::Doer;

// An HttpRequestDoer over a function, for senders that are not classes.
class HttpRequestDoerFunc : public HttpRequestDoer {
 public:
  using Fn = std::function<base::Result<base::http::Response>(const base::http::Request&)>;
  explicit HttpRequestDoerFunc(Fn fn) : fn_(std::move(fn)) {}
  base::Result<base::http::Response> Do(const base::http::Request& request) override { return fn_(request); }

 private:
  Fn fn_;
};

// Changes a request in place before it is sent (as a rule, sets headers).
// An error stops the call: no later editor runs and nothing is sent.
using RequestEditorFn = std::function<base::Status(const base::Context&, base::http::Request&)>;
// The editors of one call, run after the client-wide ones.
using RequestEditorFns = std::vector<RequestEditorFn>;

// Adjusts a Client under construction; an error ends construction.
using ClientOptionFn = std::function<base::Status(Client&)>;

// The raw-call steps after building, for the generated methods of
// `Client`: a builder error is returned as it is; otherwise the request gets
// the call's context, `client.applyEditors` runs, and the sender's answer is
// returned unchanged.
base::Result<base::http::Response> SendBuilt(const Client& client, const base::Context& ctx,
                                             base::Result<base::http::Request> built, const RequestEditorFns& editors);

// What every <Op>Response holds before its typed fields: the whole body as
// read, and the response (status and headers; its body moved into `Body`).
struct ResponseRecord {
  std::string Body;
  std::shared_ptr<const base::http::Response> HTTPResponse;

  // The status text as received ("200 OK"), or "" with no response.
  std::string Status() const;
  // The status code, or 0 with no response.
  int StatusCode() const;
  // The first Content-Type value, or "".
  std::string ContentType() const;
};

// Moves the response into the record: Body gets its bytes.
void FillResponseRecord(ResponseRecord& record, base::http::Response response);
// The case-sensitive "json" / "yaml" tests of the parsers. A YAML answer's
// field gets the body's text whole.
bool IsJSONContent(const ResponseRecord& record, int status);
bool IsYAMLContent(const ResponseRecord& record, int status);

// Builds a raw client: Server is `server` with a "/" appended unless it
// already ends in one (an empty one becomes "/"); the options run in order
// and the first error is returned; with no sender given, a default HTTP
// client with no overall time-out is used.
base::Result<Client> NewClient(std::string server, const std::vector<ClientOptionFn>& options = {});
// NewClient, then a typed client holding it.
base::Result<ClientWithResponses> NewClientWithResponses(std::string server,
                                                         const std::vector<ClientOptionFn>& options = {});
// Sets the sender. Never fails.
ClientOptionFn WithHTTPClient(std::shared_ptr<HttpRequestDoer> sender);
// Appends a client-wide editor. Never fails.
ClientOptionFn WithRequestEditorFn(RequestEditorFn editor);

}  // namespace gen

#endif  // VELMORA_API_GEN_RUNTIME_H_
