#include "internal/provider/provider.h"

namespace provider {

namespace schema = tf::schema;

void velmoraProvider::Metadata(const base::Context&, const tf::provider::MetadataRequest&,
                               tf::provider::MetadataResponse& resp) {
  resp.type_name = "velmora";
  resp.version = version_;
}

void velmoraProvider::Schema(const base::Context&, const tf::provider::SchemaRequest&,
                             tf::provider::SchemaResponse& resp) {
  auto optional_string = [](std::string md, bool sensitive = false) {
    return schema::StringAttribute(
        {.optional = true, .sensitive = sensitive, .markdown_description = std::move(md)});
  };
  auto optional_bool = [](std::string md) {
    return schema::BoolAttribute({.optional = true, .markdown_description = std::move(md)});
  };
  auto optional_int = [](std::string md) {
    return schema::Int64Attribute({.optional = true, .markdown_description = std::move(md)});
  };
  resp.schema.markdown_description =
      "Manage resources on a Velmora private-cloud install. Reads endpoint/token from the "
      "provider block, then `VELMORA_*` env vars, then the active profile in "
      "`~/.velmora/config.yaml` (shared with `velmoractl`).";
  resp.schema.attributes = {
      {"endpoint",
       optional_string("Velmora control-plane URL (e.g. `https://api.velmora.example.com`). "
                       "Defaults to `VELMORA_ENDPOINT`, then the active profile.")},
      {"token", optional_string("Session token. Defaults to `VELMORA_TOKEN`, then the active "
                                "profile. Treat as a secret; prefer env vars or the shared "
                                "profile file over committing tokens to source.",
                                true)},
      {"project",
       optional_string("Default project for every resource in this configuration. Resources may "
                       "still set `project_id` explicitly, which wins. Falls back to "
                       "`VELMORA_PROJECT`, then the profile's `project_id`. Leave unset for an "
                       "admin configuration that spans projects.")},
      {"profile", optional_string("Profile name in `~/.velmora/config.yaml`. Defaults to "
                                  "`VELMORA_PROFILE`, then the file's `current_profile`, then "
                                  "`default`.")},
      {"config_path",
       optional_string("Path to the shared config file. Defaults to `~/.velmora/config.yaml`.")},
      {"insecure",
       optional_bool("Skip TLS verification of the control-plane endpoint. **Dev only**; never "
                     "enable against a production cluster. Defaults to `VELMORA_INSECURE=1` or "
                     "the active profile's `insecure: true`.")},
      {"ca_bundle_file",
       optional_string("Path to a PEM CA bundle for the control-plane TLS chain. Use when the "
                       "cluster's CA isn't in the system trust store (typical for self-hosted "
                       "installs with an internal PKI). Defaults to `VELMORA_CA_BUNDLE` or the "
                       "active profile's `ca_bundle:`.")},
      {"request_timeout_ms",
       optional_int("Per-request HTTP timeout in milliseconds. After this, the retry middleware "
                    "retries the failing request. Default: 30000 (30s).")},
      {"retry_max",
       optional_int("Maximum retry attempts on 5xx + 429 + network errors. The original request "
                    "counts as attempt 1. Default: 4 (1 original + 3 retries). Set to 1 to "
                    "disable retries.")},
      {"retry_backoff_ms",
       optional_int("Initial backoff between retry attempts in milliseconds; doubles on each "
                    "attempt up to `retry_max_backoff_ms`. Default: 200ms.")},
      {"retry_max_backoff_ms",
       optional_int("Ceiling for the exponential retry backoff in milliseconds. Default: 5000 "
                    "(5s).")},
      {"retry_honor_retry_after",
       optional_bool("When the server returns 429 or 503 with a `Retry-After` header, sleep for "
                     "the duration the header asks for (capped at `retry_max_backoff_ms`). "
                     "Default: true.")},
  };
}

void velmoraProvider::Configure(const base::Context&, const tf::provider::ConfigureRequest&,
                                tf::provider::ConfigureResponse&) {
  // The platform client is built here once the client layer is in place.
}

std::vector<tf::resource::Constructor> velmoraProvider::Resources(const base::Context&) {
  return {};
}

std::vector<tf::datasource::Constructor> velmoraProvider::DataSources(const base::Context&) {
  return {};
}

tf::provider::Factory New(std::string version) {
  return [version] { return std::make_unique<velmoraProvider>(version); };
}

}  // namespace provider
