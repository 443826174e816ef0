// What a debug-mode server tells a human, in each system's shell quoting.
#include <string>

#include <fmt/format.h>

#include "framework/plugin/platform.h"

namespace tf::plugin {

namespace {

constexpr std::string_view kIntro =
    "Provider started. To attach Terraform or OpenTofu, set the TF_REATTACH_PROVIDERS environment variable as "
    "follows:\n";

// `text` with every `quote` replaced by `replacement`.
std::string ReplaceAll(std::string_view text, char quote, std::string_view replacement) {
  std::string out;
  for (char c : text) {
    if (c == quote) {
      out += replacement;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string PosixReattachInstructions(std::string_view reattach_json) {
  // Inside single quotes the shell takes everything literally but a quote,
  // which has to close the string, be written quoted, and reopen it.
  return fmt::format("{}\tTF_REATTACH_PROVIDERS='{}'\n\n", kIntro, ReplaceAll(reattach_json, '\'', "'\"'\"'"));
}

std::string WindowsReattachInstructions(std::string_view reattach_json) {
  // Command Prompt's `set "NAME=VALUE"` keeps the value's own double quotes;
  // in PowerShell's single quotes a quote is written twice.
  return fmt::format("{}\tCommand Prompt:\tset \"TF_REATTACH_PROVIDERS={}\"\n\tPowerShell:\t$env:TF_REATTACH_PROVIDERS='{}'\n\n",
                     kIntro, reattach_json, ReplaceAll(reattach_json, '\'', "''"));
}

}  // namespace tf::plugin
