#include "framework/plugin/serve.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>

#include <absl/synchronization/mutex.h>
#include <grpcpp/resource_quota.h>
#include <grpcpp/security/server_credentials.h>
#include <grpcpp/server.h>
#include <grpcpp/server_builder.h>

#include "framework/plugin/auto_mtls.h"
#include "framework/plugin/call_tracker.h"
#include "framework/plugin/controller.h"
#include "framework/plugin/handshake.h"
#include "framework/plugin/health.h"
#include "framework/plugin/magic_cookie.h"
#include "framework/plugin/platform.h"
#include "framework/plugin/protocol_version.h"
#include "framework/plugin/stop_latch.h"

namespace tf::plugin {

namespace {

constexpr int kMaxMessageBytes = 256 << 20;
constexpr std::chrono::milliseconds kShutdownGrace(500);
// A server whose client died stops as on Shutdown; what still runs this
// long after is ended with the process.
constexpr std::chrono::milliseconds kOrphanHardExit(3000);
constexpr std::string_view kHealthServiceName = "plugin";
// The CLI is the process's only client: one completion queue, one poller
// waiting for its calls while others run. The thread ceiling stays well above
// the CLI's parallelism (10 by default), since a sync server refuses a call
// it has no thread for.
constexpr int kMaxServerThreads = 64;

void Debug(const ServeOptions& options, std::string_view message, const tf::log::Fields& fields = {}) {
  if (options.logger != nullptr) options.logger->Debug(message, fields);
}

// How the server proves itself: with AutoMTLS the certificate made for this
// process and the client's, which alone it trusts; else plaintext.
struct TransportPlan {
  std::optional<std::string> client_cert;
  std::optional<ServerCertificate> server_cert;
  // The certificate field of the handshake line.
  std::string handshake_cert() const { return server_cert ? server_cert->der_base64 : ""; }
};

base::Result<TransportPlan> PlanTransport(const ServeOptions& options, const EnvLookup& env) {
  std::optional<std::string> client_cert = options.debug ? std::nullopt : NonEmpty(env, "PLUGIN_CLIENT_CERT");
  if (!client_cert) return TransportPlan{};
  if (base::Status valid = CheckClientCertificate(*client_cert); !valid) return std::unexpected(valid.error());
  base::Result<ServerCertificate> server_cert = GenerateServerCertificate();
  if (!server_cert) return std::unexpected(base::Wrapf(server_cert.error(), "generate server certificate"));
  return TransportPlan{std::move(client_cert), std::move(*server_cert)};
}

// The credentials for the plan. The first gRPC object of the process: it
// starts gRPC and its threads.
base::Result<std::shared_ptr<grpc::ServerCredentials>> Credentials(const TransportPlan& plan) {
  if (!plan.client_cert) return grpc::InsecureServerCredentials();
  return MutualTlsCredentials(*plan.client_cert, *plan.server_cert);
}

// The handshake line, or in debug mode the reattach instructions.
void Announce(const ServeOptions& options, std::ostream& out, int version, const ListenEndpoint& endpoint,
              const TransportPlan& plan) {
  if (options.debug) {
    out << ReattachInstructions(ReattachJson(options.provider_address, version, CurrentProcessId(),
                                             endpoint.network(), endpoint.address()));
  } else {
    out << FormatHandshakeLine(version, endpoint.network(), endpoint.address(), plan.handshake_cert());
  }
  out.flush();
}

}  // namespace

base::Result<ServeOutcome> ServeGRPC(const ServeOptions& options, const std::vector<grpc::Service*>& services,
                                     std::function<void()> on_stopping) {
  const EnvLookup env = options.env ? options.env : ProcessEnvironment();
  std::ostream& out = options.out != nullptr ? *options.out : std::cout;
  std::ostream& err = options.err != nullptr ? *options.err : std::cerr;

  if (!options.debug && !CheckMagicCookie(env, err)) return ServeOutcome::kNotLaunchedByClient;
  const int version = options.debug ? options.protocol_version
                                    : NegotiateProtocolVersion(env("PLUGIN_PROTOCOL_VERSIONS"),
                                                               {options.protocol_version});

  UseFewAllocatorArenas();
  base::Result<TransportPlan> transport = PlanTransport(options, env);
  if (!transport) return std::unexpected(transport.error());
  base::Result<ListenEndpoint> endpoint = options.tcp ? ListenEndpoint::CreateTcp(env) : ListenEndpoint::Create(env);
  if (!endpoint) return std::unexpected(base::Wrapf(endpoint.error(), "prepare listener"));
  // Where the endpoint listens already, this thread takes its connections
  // and hands them to the server; else gRPC listens itself.
  std::unique_ptr<AcceptLoop> accept_loop;
  if (endpoint->listening_fd() >= 0) {
    base::Result<std::unique_ptr<AcceptLoop>> loop = AcceptLoop::Create(endpoint->listening_fd());
    if (!loop) return std::unexpected(base::Wrapf(loop.error(), "prepare listener"));
    accept_loop = std::move(*loop);
  }

  StopLatch stop;
  auto request_stop = [&stop, loop = accept_loop.get()](std::string_view reason) {
    stop.Trigger(reason);
    if (loop != nullptr) loop->Stop();
  };
  // Before gRPC starts any thread, so that they all inherit the signal mask.
  base::Result<std::unique_ptr<SignalWatcher>> signals = SignalWatcher::Start(options.debug, request_stop);
  if (!signals) return std::unexpected(base::Wrapf(signals.error(), "set up signal handling"));
  // A client that dies (kill -9) calls no Shutdown and sends no signal: the
  // server would go on with the dead command's work, creating and waiting
  // for objects no state will record. A debug server has no client to
  // follow.
  std::unique_ptr<ParentWatcher> parent;
  if (!options.debug) {
    base::Result<std::unique_ptr<ParentWatcher>> watcher =
        ParentWatcher::Start([&request_stop] { request_stop("the client process is gone"); }, kOrphanHardExit);
    if (!watcher) return std::unexpected(base::Wrapf(watcher.error(), "watch the client process"));
    parent = std::move(*watcher);
  }

  // A listening socket can be announced before the server starts: the
  // client's connection waits in its queue meanwhile, so the client goes on
  // with its own start while gRPC starts here.
  if (accept_loop) Announce(options, out, version, *endpoint, *transport);

  base::Result<std::shared_ptr<grpc::ServerCredentials>> credentials = Credentials(*transport);
  if (!credentials) return std::unexpected(credentials.error());

  // Abseil checks every mutex for lock-order cycles unless told not to;
  // gRPC's own mutexes are not ours to debug.
  absl::SetMutexDeadlockDetectionMode(absl::OnDeadlockCycle::kIgnore);

  ControllerService controller([&request_stop] { request_stop("GRPCController/Shutdown"); });
  HealthService health{std::string(kHealthServiceName)};
  CallTracker calls;
  grpc::ServerBuilder builder;
  grpc::ResourceQuota quota("plugin");
  quota.SetMaxThreads(kMaxServerThreads);
  builder.SetResourceQuota(quota);
  builder.SetSyncServerOption(grpc::ServerBuilder::SyncServerOption::NUM_CQS, 1);
  builder.SetSyncServerOption(grpc::ServerBuilder::SyncServerOption::MIN_POLLERS, 1);
  builder.SetSyncServerOption(grpc::ServerBuilder::SyncServerOption::MAX_POLLERS, 1);
  std::vector<std::unique_ptr<grpc::experimental::ServerInterceptorFactoryInterface>> interceptors;
  interceptors.push_back(calls.Factory());
  builder.experimental().SetInterceptorCreators(std::move(interceptors));
  int selected_port = 0;
  std::unique_ptr<grpc::experimental::ExternalConnectionAcceptor> acceptor;
  if (accept_loop) {
    acceptor = builder.experimental().AddExternalConnectionAcceptor(
        grpc::ServerBuilder::experimental_type::ExternalConnectionType::FROM_FD, *credentials);
  } else {
    builder.AddListeningPort(endpoint->grpc_uri(), *credentials, &selected_port);
  }
  builder.SetMaxReceiveMessageSize(kMaxMessageBytes);
  builder.SetMaxSendMessageSize(kMaxMessageBytes);
  for (grpc::Service* service : services) builder.RegisterService(service);
  builder.RegisterService(&controller);
  builder.RegisterService(&health);
  std::unique_ptr<grpc::Server> server = builder.BuildAndStart();
  if (!server) {
    return base::Fail(fmt::format("listen on {} {}: the gRPC server did not start", endpoint->network(),
                                  endpoint->address()),
                      base::ErrorKind::kNetwork);
  }
  if (!accept_loop) {
    if (base::Status listening = endpoint->Listening(selected_port); !listening) {
      server->Shutdown(std::chrono::system_clock::now());
      server->Wait();
      return std::unexpected(listening.error());
    }
    Announce(options, out, version, *endpoint, *transport);
  }
  Debug(options, "plugin server listening",
        {{"network", endpoint->network()}, {"address", endpoint->address()}, {"protocol_version", version},
         {"tls", transport->server_cert.has_value()}, {"debug", options.debug}});

  if (accept_loop) {
    const int listening_fd = endpoint->listening_fd();
    accept_loop->Run([&acceptor, listening_fd](int fd) {
      grpc::experimental::ExternalConnectionAcceptor::NewConnectionParameters connection;
      connection.listener_fd = listening_fd;
      connection.fd = fd;
      acceptor->HandleNewConnection(&connection);
    });
  }
  const std::string reason = stop.Wait();
  Debug(options, "plugin server stopping", {{"reason", reason}});
  if (on_stopping) on_stopping();
  health.Shutdown();
  // Calls in flight get the grace period to finish; whatever still runs
  // then is cancelled. Idle connections are not waited for.
  calls.WaitIdle(std::chrono::steady_clock::now() + kShutdownGrace);
  server->Shutdown(std::chrono::system_clock::now());
  server->Wait();
  server.reset();
  parent.reset();
  signals->reset();
  // The endpoint's destructor removes the socket and its directory.
  return ServeOutcome::kStopped;
}

int ExitStatus(const base::Result<ServeOutcome>& result) {
  return result && *result == ServeOutcome::kStopped ? 0 : 1;
}

}  // namespace tf::plugin
