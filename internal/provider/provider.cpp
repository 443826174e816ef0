/*
 * Turns the provider block, the VELMORA_* variables and the shared profile into one API client
 * that resources and data sources share. Configure resolves the settings in that order of
 * precedence, reports what is missing, then checks the form and range of what it has, and builds
 * the client only when no error was recorded. The table of numeric bounds feeds both the attribute
 * descriptions in Schema and the check in Configure, so the two give the same limits. New binds
 * the version that Metadata reports and the client is given.
 */
#include "internal/provider/provider.h"

#include <chrono>
#include <cstdlib>
#include <memory>

#include <fmt/format.h>

#include "base/text.h"
#include "internal/provider/profile.h"
#include "internal/provider/registry.h"
#include "internal/velmoraclient/client.h"

namespace provider {

namespace schema = tf::schema;

namespace {

tf::tftypes::AttributePath AttributePath(std::string name) {
  return tf::tftypes::AttributePath().WithAttributeName(std::move(name));
}

// An absolute http:// or https:// URL with a host, and nothing the URL
// could not hold as it is (white space, control bytes).
bool validEndpoint(std::string_view endpoint) {
  // Unsigned, so that bytes of 0x80 and above do not turn negative and fall under the first
  // comparison.
  for (unsigned char c : endpoint) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  // Stays empty when no scheme matches, which leaves the host empty and fails the final test.
  std::string_view rest;
  for (std::string_view scheme : {"https://", "http://"}) {
    if (endpoint.size() > scheme.size() && base::ToLower(endpoint.substr(0, scheme.size())) == scheme) {
      rest = endpoint.substr(scheme.size());
    }
  }
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  const std::string_view host = authority.substr(authority.find('@') == std::string_view::npos ? 0 : authority.find('@') + 1);
  return !host.empty() && host[0] != ':';
}

// Far above any token the platform issues, and well below what an HTTP
// client or server takes in one header line.
constexpr std::size_t kTokenMaxBytes = 16 * 1024;

// What is wrong with a token, never naming its value; empty when nothing is.
std::string tokenFault(std::string_view token) {
  if (token.size() > kTokenMaxBytes) {
    return fmt::format("the token is longer than {} bytes (16 KiB), the most this provider sends",
                       kTokenMaxBytes);
  }
  // Stays true for an empty token too, so the return below comes before front() and back(), which
  // need at least one character.
  bool blank = true;
  for (unsigned char c : token) {
    // A line break would end the header line that carries the token. Spaces inside the token are
    // let through.
    if (c < 0x20 || c == 0x7f) return "the token holds a control character (a line break, a tab, a NUL or the like)";
    if (c != ' ') blank = false;
  }
  if (blank) return "the token is white space only";
  // Never trimmed: a token is a secret sent exactly as given, and one that
  // differs from what was configured would fail far from its cause.
  if (token.front() == ' ' || token.back() == ' ') {
    return "the token begins or ends with a space; remove the spaces around it, since it is sent exactly as "
           "given";
  }
  return "";
}

// The form of a project's identifier, as every resource's `project_id` has it.
bool validProject(std::string_view project) {
  // At least one character must follow the prefix: "p-1" passes, "p-" does not.
  if (project.size() < 3 || !project.starts_with("p-")) return false;
  for (char c : project.substr(2)) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  return true;
}

// The upper bound of each numeric setting. The platform gives none; these
// are beyond any working configuration, and they keep every wait that
// follows from them within what the retrying transport can count.
struct tuningBound {
  const char* attribute;
  // A pointer to the model's member, so one loop can read each setting from the parsed
  // configuration.
  tf::types::Int64Value velmoraProviderModel::*field;
  // Inclusive: a setting equal to it is accepted.
  std::int64_t most;
  const char* most_text;  // `most` for a reader
  // Used only in the error message; the value applied comes from DefaultClientOptions, so a
  // changed default must be changed here as well.
  const char* default_text;
};
// 24 hours is 24 * 60 * 60 * 1000 = 86,400,000 milliseconds.
constexpr tuningBound kRequestTimeoutBound{"request_timeout_ms", &velmoraProviderModel::RequestTimeoutMs,
                                           86'400'000, "24 hours", "30000"};
constexpr tuningBound kRetryMaxBound{"retry_max", &velmoraProviderModel::RetryMax, 100, "100 attempts", "4"};
constexpr tuningBound kRetryBackoffBound{"retry_backoff_ms", &velmoraProviderModel::RetryBackoffMs, 60'000,
                                         "one minute", "200"};
constexpr tuningBound kRetryMaxBackoffBound{"retry_max_backoff_ms", &velmoraProviderModel::RetryMaxBackoffMs,
                                            3'600'000, "one hour", "5000"};
// Configure checks the bounds listed here; one left out would still appear in its description but
// would not be enforced.
constexpr const tuningBound* kTuningBounds[] = {&kRequestTimeoutBound, &kRetryMaxBound, &kRetryBackoffBound,
                                                &kRetryMaxBackoffBound};

// The description's sentence on a setting's bound.
std::string tuningBoundText(const tuningBound& bound) {
  // Starts with a space because it is appended to a finished sentence. For retry_max it gives " At
  // most 100 (100 attempts); 0 or less keeps the default."
  return fmt::format(" At most {} ({}); 0 or less keeps the default.", bound.most, bound.most_text);
}

}  // namespace

// An empty string in the block counts as unset and falls through to the variable. The result is
// empty when neither gives a value, which lets the caller try the profile next.
std::string stringValueOrEnv(const tf::types::StringValue& value, const char* variable) {
  if (Known(value) && !value.ValueString().empty()) return value.ValueString();
  return Getenv(variable);
}

// Unlike the string form, a known value decides even when it is false, so `insecure = false` in
// the block overrides the variable. Any spelling not listed, such as "yes", reads as false.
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
  // The sensitive flag is off unless asked for; the token is the one attribute that sets it.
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
  // Each attribute is optional, even endpoint and token, because a value may come from the
  // environment or the profile. Whether one is really missing can only be told in Configure, after
  // those sources were tried.
  resp.schema.attributes = {
      {"endpoint",
       optional_string("Velmora control-plane URL (e.g. `https://api.velmora.example.com`). "
                       "Defaults to `VELMORA_ENDPOINT`, then the active profile.")},
      {"token", optional_string("Session token. Defaults to `VELMORA_TOKEN`, then the active "
                                "profile. Treat as a secret; prefer env vars or the shared "
                                "profile file over committing tokens to source. At most 16 KiB; "
                                "sent exactly as given, so it may not begin or end with a space.",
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
       optional_int("Time-out of one whole API call in milliseconds: connecting, every retry attempt, "
                    "every back-off wait and reading the answer. A call still unanswered when it ends "
                    "fails and is not retried. Default: 30000 (30s)." +
                    tuningBoundText(kRequestTimeoutBound))},
      {"retry_max",
       optional_int("Maximum attempts of a call on 429, 500, 502, 503 and 504 answers and network errors. "
                    "The original request counts as attempt 1. Default: 4 (1 original + 3 retries). Set "
                    "to 1 to disable retries." +
                    tuningBoundText(kRetryMaxBound))},
      {"retry_backoff_ms",
       optional_int("Initial backoff between retry attempts in milliseconds; doubles on each "
                    "attempt up to `retry_max_backoff_ms`. Default: 200ms." +
                    tuningBoundText(kRetryBackoffBound))},
      {"retry_max_backoff_ms",
       optional_int("Ceiling for the exponential retry backoff in milliseconds. Default: 5000 "
                    "(5s)." +
                    tuningBoundText(kRetryMaxBackoffBound))},
      {"retry_honor_retry_after",
       optional_bool("When a retried answer (429, 500, 502, 503 or 504) carries a `Retry-After` "
                     "header, wait the duration the header asks for, at least `retry_backoff_ms` "
                     "and at most `retry_max_backoff_ms`. Default: true.")},
  };
}

// The order of the steps matters: block and environment first, then the profile for the gaps, then
// the checks on the final values. Errors are gathered within a stage, so a user sees several at
// once, and each stage ends before the next relies on its results.
void velmoraProvider::Configure(const base::Context&, const tf::provider::ConfigureRequest& req,
                                tf::provider::ConfigureResponse& resp) {
  velmoraProviderModel config;
  resp.diagnostics.Append(req.config.Get(config));
  if (resp.diagnostics.HasError()) return;

  std::string endpoint = stringValueOrEnv(config.Endpoint, "VELMORA_ENDPOINT");
  std::string token = stringValueOrEnv(config.Token, "VELMORA_TOKEN");
  std::string project = stringValueOrEnv(config.Project, "VELMORA_PROJECT");
  // False here can mean "set to false" or "not set at all", so the profile's value cannot simply
  // fill in a false; the fallback below looks at the block and the variable again. With
  // VELMORA_INSECURE=0, a profile saying `insecure: true` is not followed.
  bool insecure = boolValueOrEnv(config.Insecure, "VELMORA_INSECURE");
  std::string ca_bundle = stringValueOrEnv(config.CABundleFile, "VELMORA_CA_BUNDLE");

  // There is no environment variable for the path; empty makes the loader use the default file.
  const std::string profile_path = Known(config.ConfigPath) ? config.ConfigPath.ValueString() : std::string();
  // The variable is read here although the loader would read it too, so that a profile named
  // through the environment also counts as asked for by name in the messages below.
  const std::string profile_name = stringValueOrEnv(config.Profile, "VELMORA_PROFILE");
  // Stays empty, Path included, if loading fails with a warning; the tests on Path below rely on
  // that.
  ResolvedProfile profile;
  if (auto loaded = LoadSharedProfile(profile_path, profile_name)) {
    profile = std::move(*loaded);
  } else if (loaded.error().Is(base::ErrorKind::kInvalidArgument)) {
    // An oversized file stops the configuration, whereas other read or parse failures only warn.
    resp.diagnostics.AddAttributeError(AttributePath("config_path"), "Shared profile file too large",
                                       loaded.error().Text());
    return;
  } else {
    // Not fatal, since the block and the environment may supply everything. If they do not, the
    // missing settings are reported as errors further down.
    resp.diagnostics.AddWarning("Could not read shared profile",
                                "Falling back to env vars only: " + loaded.error().Text());
  }
  // A file or a profile asked for by name that is not there: said at its
  // attribute when the settings it was to give are missing, since that is
  // why they are.
  std::string profile_attribute, profile_summary, profile_detail;
  // An empty Path means the load failed and was already warned about. An absent default file is no
  // fault by itself, so this branch needs a path given in the block.
  if (!profile.Path.empty() && !profile.FileFound && !profile_path.empty()) {
    profile_attribute = "config_path";
    profile_summary = "Shared profile file not found";
    profile_detail = fmt::format("config_path names {}, which does not exist{}.", base::Quote(profile.Path),
                                 profile_name.empty() ? "" : ", so it has no profile " + base::Quote(profile.Name));
  } else if (!profile.Path.empty() && !profile_name.empty() && !profile.ProfileFound) {
    profile_attribute = "profile";
    profile_summary = "Profile not found";
    // The second wording is for a profile asked for while the default file does not exist, since a
    // missing file named in the block was handled by the branch above.
    profile_detail = profile.FileFound ? fmt::format("The profile {} is not in {}.", base::Quote(profile.Name),
                                                     base::Quote(profile.Path))
                                       : fmt::format("The profile {} was asked for, but {} does not exist.",
                                                     base::Quote(profile.Name), base::Quote(profile.Path));
  }

  // From here the profile fills only what the block and the environment left empty.
  if (endpoint.empty()) endpoint = profile.Endpoint;
  // Where the token came from, for a message that cannot show it.
  const std::string token_source = Known(config.Token) && !config.Token.ValueString().empty() ? "from the provider block"
                             : !token.empty() ? "from VELMORA_TOKEN"
                                              : "from the profile " + base::Quote(profile.Name) + " in " +
                                                    base::Quote(profile.Path);
  // Must come after token_source is worked out: that tells the variable from the profile by
  // whether token is still empty.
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
  // Stops before the form checks, which would otherwise report an empty endpoint or token a second
  // time as invalid.
  if (resp.diagnostics.HasError()) {
    // The note about a missing file or profile is added only here. When the endpoint and token
    // came from elsewhere, the absent profile is not mentioned.
    if (!profile_attribute.empty()) {
      resp.diagnostics.AddAttributeError(AttributePath(profile_attribute), profile_summary, profile_detail);
    }
    return;
  }
  if (!validEndpoint(endpoint)) {
    // The value is quoted only when it has no '@'. With one, it may carry a user name and
    // password, which must not end up in the diagnostics.
    resp.diagnostics.AddAttributeError(
        AttributePath("endpoint"), "Invalid Velmora endpoint",
        endpoint.find('@') == std::string::npos
            ? fmt::format("{} is not an absolute http:// or https:// URL with a host, such as "
                          "https://api.velmora.example.com.",
                          base::Quote(endpoint))
            : std::string("The endpoint is not an absolute http:// or https:// URL with a host, such as "
                          "https://api.velmora.example.com."));
  }
  // The message gives the fault and the token's source but never the token. The source matters
  // because the diagnostic sits at the `token` attribute even when the value came from the
  // environment or the profile.
  if (const std::string fault = tokenFault(token); !fault.empty()) {
    resp.diagnostics.AddAttributeError(AttributePath("token"), "Invalid Velmora token",
                                       "The token cannot be sent: " + fault + " (" + token_source + ").");
  }
  for (const tuningBound* bound : kTuningBounds) {
    const tf::types::Int64Value& value = config.*(bound->field);
    // Only values above the bound are errors: 101 for retry_max is refused and 100 passes. Zero
    // and negative values pass too and later leave the default in place.
    if (!Known(value) || value.ValueInt64() <= bound->most) continue;
    resp.diagnostics.AddAttributeError(
        AttributePath(bound->attribute), "Velmora setting out of range",
        fmt::format("{} is {}; it takes at most {} ({}). 0 or less keeps the default, {}.", bound->attribute,
                    value.ValueInt64(), bound->most, bound->most_text, bound->default_text));
  }
  // An empty project is allowed, for configurations that name the project on each resource.
  if (!project.empty() && !validProject(project)) {
    resp.diagnostics.AddAttributeError(AttributePath("project"), "Invalid Velmora project",
                                       fmt::format("{} is not a project identifier: it takes the form p-<lower-case "
                                                   "letters, digits and hyphens>, as every resource's project_id.",
                                                   base::Quote(project)));
  }
  // Ends the stage that gathered all faults of form and range, so the client is built only from
  // accepted values.
  if (resp.diagnostics.HasError()) return;

  // Starts from the defaults, so a setting the user left out keeps the client's own value.
  velmoraclient::ClientOpts options = velmoraclient::DefaultClientOptions();
  options.Insecure = insecure;
  options.CABundleFile = ca_bundle;
  // Makes "0 or less keeps the default" true for the four numeric settings.
  auto positive = [](const tf::types::Int64Value& v) { return Known(v) && v.ValueInt64() > 0; };
  if (positive(config.RequestTimeoutMs)) {
    options.RequestTimeout = std::chrono::milliseconds(config.RequestTimeoutMs.ValueInt64());
  }
  // Counts attempts, the first request included, so 1 means no retry.
  if (positive(config.RetryMax)) options.RetryMax = config.RetryMax.ValueInt64();
  if (positive(config.RetryBackoffMs)) {
    options.RetryBackoff = std::chrono::milliseconds(config.RetryBackoffMs.ValueInt64());
  }
  if (positive(config.RetryMaxBackoffMs)) {
    options.RetryMaxBackoff = std::chrono::milliseconds(config.RetryMaxBackoffMs.ValueInt64());
  }
  // No test on the value, as false is a real choice here and must override the default.
  if (Known(config.RetryHonorRetryAfter)) options.HonorRetryAfter = config.RetryHonorRetryAfter.ValueBool();

  // Tests the resolved value, so the warning also appears when the variable or the profile turned
  // verification off.
  if (insecure) {
    resp.diagnostics.AddWarning("TLS verification disabled",
                                "`insecure = true` skips TLS certificate verification \u2014 never enable against a "
                                "production cluster. Configure `ca_bundle_file` instead for self-hosted installs "
                                "with internal PKI.");
  }

  auto client = velmoraclient::NewWithOptions(endpoint, token, version_, options);
  if (!client) {
    // Attached to no attribute, since the failure may stem from any of the options.
    resp.diagnostics.AddError("Velmora client init", client.error().Text());
    return;
  }
  // Set while the client is still a local object, before it is moved into shared ownership. It may
  // be empty.
  client->DefaultProject = std::move(project);
  // One client serves both resources and data sources; shared ownership keeps it alive as long as
  // either side holds it.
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
  // The version is captured by copy, so the factory can outlive this call, and each call of it
  // builds a separate provider.
  return [version] { return std::make_unique<velmoraProvider>(version); };
}

}  // namespace provider
