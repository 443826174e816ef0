/*
 * Builds clients and carries a raw call from a built request to its response. NewClient applies
 * the options and then fills in what they left open; SendBuilt passes each request through the
 * editors and on to the client's sender. FillResponseRecord splits a response into body and
 * metadata, which the content tests then read. Errors are returned at the first step that fails.
 */
#include "api/gen/runtime.h"

#include "api/gen/client.gen.h"

namespace gen {

// Client-wide editors run first, so an editor of the single call sees their changes and can
// override a header they set.
base::Status Client::applyEditors(const base::Context& ctx, base::http::Request& request,
                                      const RequestEditorFns& editors) const {
  for (const auto& editor : RequestEditors) {
    if (auto s = editor(ctx, request); !s) return s;
  }
  for (const auto& editor : editors) {
    if (auto s = editor(ctx, request); !s) return s;
  }
  return {};
}

base::Result<base::http::Response> SendBuilt(const Client& client, const base::Context& ctx,
                                             base::Result<base::http::Request> built, const RequestEditorFns& editors) {
  if (!built) return std::unexpected(std::move(built.error()));
  // The context is set before the editors run, so they see it on the request as well as in their
  // argument.
  built->context = ctx;
  if (auto s = client.applyEditors(ctx, *built, editors); !s) return std::unexpected(std::move(s.error()));
  // The sender must not be null here; NewClient makes sure of that by filling in a default.
  return client.Client->Do(*built);
}

std::string ResponseRecord::Status() const { return HTTPResponse ? HTTPResponse->status : std::string(); }
int ResponseRecord::StatusCode() const { return HTTPResponse ? HTTPResponse->status_code : 0; }
std::string ResponseRecord::ContentType() const {
  return HTTPResponse ? HTTPResponse->header.Get("Content-Type") : std::string();
}

void FillResponseRecord(ResponseRecord& record, base::http::Response response) {
  record.Body = std::move(response.body);
  // A moved-from string has an unspecified value, so it is cleared to leave the stored response
  // with a definitely empty body.
  response.body.clear();
  record.HTTPResponse = std::make_shared<const base::http::Response>(std::move(response));
}

// A substring test, so "application/problem+json" and "application/json; charset=utf-8" both
// match. A record without a response has status 0 and fails for any real status.
bool IsJSONContent(const ResponseRecord& record, int status) {
  return record.StatusCode() == status && record.ContentType().find("json") != std::string::npos;
}

bool IsYAMLContent(const ResponseRecord& record, int status) {
  return record.StatusCode() == status && record.ContentType().find("yaml") != std::string::npos;
}

base::Result<Client> NewClient(std::string server, const std::vector<ClientOptionFn>& options) {
  ::gen::Client client;
  client.Server = std::move(server);
  for (const auto& option : options) {
    if (auto s = option(client); !s) return std::unexpected(std::move(s.error()));
  }
  // Runs after the options, so a Server set by one also gets its slash. ResolveURL drops whatever
  // follows the last "/" of the base path.
  if (client.Server.empty() || client.Server.back() != '/') client.Server += '/';
  // Also covers WithHTTPClient given a null sender.
  if (!client.Client) client.Client = std::make_shared<base::http::Client>(base::http::ClientOptions{});
  return client;
}

base::Result<ClientWithResponses> NewClientWithResponses(std::string server, const std::vector<ClientOptionFn>& options) {
  auto client = NewClient(std::move(server), options);
  if (!client) return std::unexpected(std::move(client.error()));
  ClientWithResponses typed;
  typed.ClientInterface = std::make_shared<::gen::Client>(std::move(*client));
  return typed;
}

ClientOptionFn WithHTTPClient(std::shared_ptr<HttpRequestDoer> sender) {
  return [sender = std::move(sender)](::gen::Client& c) -> base::Status {
    // Copies the pointer, so clients built with the same option share one sender; a later option
    // replaces an earlier one.
    c.Client = sender;
    return {};
  };
}

ClientOptionFn WithRequestEditorFn(RequestEditorFn editor) {
  return [editor = std::move(editor)](::gen::Client& c) -> base::Status {
    // Appends, so repeated options add editors that run in option order.
    c.RequestEditors.push_back(editor);
    return {};
  };
}

}  // namespace gen
