#include "internal/provider/provider.h"

#include <chrono>
#include <cstdlib>
#include <memory>

#include "internal/provider/profile.h"
#include "internal/provider/registry.h"
#include "internal/velmoraclient/client.h"

namespace provider {

namespace schema = tf::schema;

namespace {

std::string Getenv(const char* name) {
  const char* v = std::getenv(name);
  return v == nullptr ? std::string() : std::string(v);
}

tf::tftypes::AttributePath AttributePath(std::string name) {
  return tf::tftypes::AttributePath().WithAttributeName(std::move(name));
}

}  // namespace

std::string stringValueOrEnv(const tf::types::StringValue& value, const char* variable) {
  if (Known(value) && !value.ValueString().empty()) return value.ValueString();
  return Getenv(variable);
}

bool boolValueOrEnv(const tf::types::BoolValue& value, const char* variable) {
  if (Known(value)) return value.ValueBool();
  const std::string v = Getenv(variable);
  return v == "1" || v == "true" || v == "True" || v == "TRUE";
}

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

void velmoraProvider::Configure(const base::Context&, const tf::provider::ConfigureRequest& req,
                                tf::provider::ConfigureResponse& resp) {
  velmoraProviderModel config;
  resp.diagnostics.Append(req.config.Get(config));
  if (resp.diagnostics.HasError()) return;

  std::string endpoint = stringValueOrEnv(config.Endpoint, "VELMORA_ENDPOINT");
  std::string token = stringValueOrEnv(config.Token, "VELMORA_TOKEN");
  std::string project = stringValueOrEnv(config.Project, "VELMORA_PROJECT");
  bool insecure = boolValueOrEnv(config.Insecure, "VELMORA_INSECURE");
  std::string ca_bundle = stringValueOrEnv(config.CABundleFile, "VELMORA_CA_BUNDLE");

  const std::string profile_path = Known(config.ConfigPath) ? config.ConfigPath.ValueString() : std::string();
  const std::string profile_name = stringValueOrEnv(config.Profile, "VELMORA_PROFILE");
  ResolvedProfile profile;
  if (auto loaded = LoadSharedProfile(profile_path, profile_name)) {
    profile = std::move(*loaded);
  } else {
    resp.diagnostics.AddWarning("Could not read shared profile",
                                "Falling back to env vars only: " + loaded.error().Text());
  }

  if (endpoint.empty()) endpoint = profile.Endpoint;
  if (token.empty()) token = profile.Token;
  if (ca_bundle.empty()) ca_bundle = profile.CABundle;
  if (project.empty()) project = profile.ProjectID;
  // A set VELMORA_INSECURE decides alone, whatever its value.
  if (!Known(config.Insecure) && Getenv("VELMORA_INSECURE").empty()) insecure = profile.Insecure;

  if (endpoint.empty()) {
    resp.diagnostics.AddAttributeError(
        AttributePath("endpoint"), "Missing Velmora endpoint",
        "Set `endpoint` on the provider block, export VELMORA_ENDPOINT, or configure a profile in "
        "~/.velmora/config.yaml via `velmoractl configure --endpoint <url>`.");
  }
  if (token.empty()) {
    resp.diagnostics.AddAttributeError(
        AttributePath("token"), "Missing Velmora token",
        "Set `token` on the provider block, export VELMORA_TOKEN, or run `velmoractl login` to populate "
        "~/.velmora/config.yaml.");
  }
  if (resp.diagnostics.HasError()) return;

  velmoraclient::ClientOpts options = velmoraclient::DefaultClientOptions();
  options.Insecure = insecure;
  options.CABundleFile = ca_bundle;
  auto positive = [](const tf::types::Int64Value& v) { return Known(v) && v.ValueInt64() > 0; };
  if (positive(config.RequestTimeoutMs)) {
    options.RequestTimeout = std::chrono::milliseconds(config.RequestTimeoutMs.ValueInt64());
  }
  if (positive(config.RetryMax)) options.RetryMax = config.RetryMax.ValueInt64();
  if (positive(config.RetryBackoffMs)) {
    options.RetryBackoff = std::chrono::milliseconds(config.RetryBackoffMs.ValueInt64());
  }
  if (positive(config.RetryMaxBackoffMs)) {
    options.RetryMaxBackoff = std::chrono::milliseconds(config.RetryMaxBackoffMs.ValueInt64());
  }
  if (Known(config.RetryHonorRetryAfter)) options.HonorRetryAfter = config.RetryHonorRetryAfter.ValueBool();

  if (insecure) {
    resp.diagnostics.AddWarning("TLS verification disabled",
                                "`insecure = true` skips TLS certificate verification \u2014 never enable against a "
                                "production cluster. Configure `ca_bundle_file` instead for self-hosted installs "
                                "with internal PKI.");
  }

  auto client = velmoraclient::NewWithOptions(endpoint, token, version_, options);
  if (!client) {
    resp.diagnostics.AddError("Velmora client init", client.error().Text());
    return;
  }
  client->DefaultProject = std::move(project);
  auto shared = std::make_shared<velmoraclient::Client>(std::move(*client));
  resp.resource_data = shared;
  resp.data_source_data = shared;
}

std::vector<tf::resource::Constructor> velmoraProvider::Resources(const base::Context&) {
  return ResourceConstructors();
}

std::vector<tf::datasource::Constructor> velmoraProvider::DataSources(const base::Context&) {
  return DataSourceConstructors();
}

tf::provider::Factory New(std::string version) {
  return [version] { return std::make_unique<velmoraProvider>(version); };
}

}  // namespace provider
