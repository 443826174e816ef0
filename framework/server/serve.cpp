/*
 * Runs a ProviderServer behind the plugin transport and turns the outcome into an exit status, or
 * passes the error on. The logger is made first because the service keeps a pointer to it. The
 * stop callback ends calls still running inside the service.
 */
#include "framework/server/serve.h"

#include <optional>
#include <string>

#include "framework/log/logger.h"
#include "framework/plugin/serve.h"
#include "framework/server/provider_server.h"

namespace tf::server {

base::Result<int> Serve(const provider::Factory& factory, const ServeOpts& opts) {
  plugin::EnvLookup env = plugin::ProcessEnvironment();
  log::Logger logger = log::Logger::FromEnvironment(env);
  ProviderServer service(factory, &logger, opts.schema_answer);

  plugin::ServeOptions popts;
  popts.provider_address = opts.address;
  popts.debug = opts.debug;
  popts.protocol_version = opts.protocol_version;
  popts.env = env;
  popts.logger = &logger;
  auto outcome = plugin::ServeGRPC(popts, {&service}, [&] { service.CancelAll(); });
  if (!outcome) return std::unexpected(outcome.error());
  return plugin::ExitStatus(outcome);
}

}  // namespace tf::server
