#include "framework/plugin/serve.h"

#include <chrono>
#include <iostream>
#include <memory>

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
constexpr std::string_view kHealthServiceName = "plugin";
// The CLI is the process's only client: one completion queue, one poller
// waiting for its calls while others run. The thread ceiling stays well above
// the CLI's parallelism (10 by default), since a sync server refuses a call
// it has no thread for.
constexpr int kMaxServerThreads = 64;

void Debug(const ServeOptions& options, std::string_view message, const tf::log::Fields& fields = {}) {
  if (options.logger != nullptr) options.logger->Debug(message, fields);
}

// The credentials to listen with and the certificate field of the handshake.
struct Transport {
  std::shared_ptr<grpc::ServerCredentials> credentials;
  std::string handshake_cert;
};

base::Result<Transport> ChooseTransport(const ServeOptions& options, const EnvLookup& env) {
  std::optional<std::string> client_cert = options.debug ? std::nullopt : NonEmpty(env, "PLUGIN_CLIENT_CERT");
  if (!client_cert) return Transport{grpc::InsecureServerCredentials(), ""};
  base::Result<ServerCertificate> server_cert = GenerateServerCertificate();
  if (!server_cert) return std::unexpected(base::Wrapf(server_cert.error(), "generate server certificate"));
  base::Result<std::shared_ptr<grpc::ServerCredentials>> credentials = MutualTlsCredentials(*client_cert, *server_cert);
  if (!credentials) return std::unexpected(credentials.error());
  return Transport{*credentials, server_cert->der_base64};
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
  StopLatch stop;
  // Before gRPC starts any thread, so that they all inherit the signal mask.
  base::Result<std::unique_ptr<SignalWatcher>> signals =
      SignalWatcher::Start(options.debug, [&stop](std::string_view name) { stop.Trigger(name); });
  if (!signals) return std::unexpected(base::Wrapf(signals.error(), "set up signal handling"));

  base::Result<Transport> transport = ChooseTransport(options, env);
  if (!transport) return std::unexpected(transport.error());
  base::Result<ListenEndpoint> endpoint = options.tcp ? ListenEndpoint::CreateTcp(env) : ListenEndpoint::Create(env);
  if (!endpoint) return std::unexpected(base::Wrapf(endpoint.error(), "prepare listener"));

  // Abseil checks every mutex for lock-order cycles unless told not to;
  // gRPC's own mutexes are not ours to debug.
  absl::SetMutexDeadlockDetectionMode(absl::OnDeadlockCycle::kIgnore);

  ControllerService controller([&stop] { stop.Trigger("GRPCController/Shutdown"); });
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
  builder.AddListeningPort(endpoint->grpc_uri(), transport->credentials, &selected_port);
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
  if (base::Status listening = endpoint->Listening(env, selected_port); !listening) {
    server->Shutdown(std::chrono::system_clock::now());
    server->Wait();
    return std::unexpected(listening.error());
  }

  if (options.debug) {
    out << ReattachInstructions(ReattachJson(options.provider_address, version, CurrentProcessId(),
                                             endpoint->network(), endpoint->address()));
  } else {
    out << FormatHandshakeLine(version, endpoint->network(), endpoint->address(), transport->handshake_cert);
  }
  out.flush();
  Debug(options, "plugin server listening",
        {{"network", endpoint->network()}, {"address", endpoint->address()}, {"protocol_version", version},
         {"tls", !transport->handshake_cert.empty()}, {"debug", options.debug}});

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
  signals->reset();
  // The endpoint's destructor removes the socket and its directory.
  return ServeOutcome::kStopped;
}

int ExitStatus(const base::Result<ServeOutcome>& result) {
  return result && *result == ServeOutcome::kStopped ? 0 : 1;
}

}  // namespace tf::plugin
