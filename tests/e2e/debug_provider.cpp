/*
 * Runs a provider binary with -debug and turns the shell instructions it prints into the JSON that
 * a CLI needs to attach to it. Start waits on standard output with ParseReattachAssignment as its
 * test, then parses the accepted text again for the value. A parse error therefore also means "not
 * yet", and the parser must refuse a value that may still be growing, or the wait would end on a
 * cut-off one.
 */
#include "tests/e2e/debug_provider.h"

#include <signal.h>

#include <fmt/format.h>

namespace e2e {

namespace {

constexpr std::string_view kAssignment = "TF_REATTACH_PROVIDERS=";
constexpr std::string_view kPowerShellAssignment = "$env:TF_REATTACH_PROVIDERS='";

// PowerShell's single-quoted string, where a quote is written twice.
base::Result<std::string> ParsePowerShellString(std::string_view text) {
  std::string value;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\'') {
      value += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '\'') {
      value += '\'';
      ++i;
    } else if (i + 1 < text.size()) {
      // Only a following character other than a quote proves that this one closes the string: {}'
      // and a line end gives {}, while {}' at the end of the output is still open.
      return value;
    } else {
      break;  // the quote may yet be doubled
    }
  }
  return base::Fail("the TF_REATTACH_PROVIDERS line is not complete");
}

}  // namespace

base::Result<std::string> ParseReattachAssignment(std::string_view output) {
  // This has to be tried first, because kAssignment is also part of the PowerShell line and would
  // match there or in an earlier line with other quoting.
  if (const size_t ps = output.find(kPowerShellAssignment); ps != std::string_view::npos) {
    return ParsePowerShellString(output.substr(ps + kPowerShellAssignment.size()));
  }
  const size_t at = output.find(kAssignment);
  if (at == std::string_view::npos) return base::Fail("no TF_REATTACH_PROVIDERS assignment in the output");
  // One shell word: unquoted text and quoted runs ('...' or "..."), up to
  // white space that is not inside quotes.
  std::string value;
  size_t i = at + kAssignment.size();
  while (i < output.size()) {
    const char c = output[i];
    if (c == '\'' || c == '"') {
      const size_t close = output.find(c, i + 1);
      if (close == std::string_view::npos) return base::Fail("unterminated quote in the TF_REATTACH_PROVIDERS value");
      // Adjacent runs join into one word: '{"a'"'"'b":1}' is read as {"a, then ', then b":1},
      // which gives {"a'b":1}. Backslashes are copied like other characters.
      value += output.substr(i + 1, close - i - 1);
      i = close + 1;
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      return value;
    } else {
      value += c;
      ++i;
    }
  }
  // Without the line end the value may still be arriving.
  return base::Fail("the TF_REATTACH_PROVIDERS line is not complete");
}

base::Result<DebugProvider> DebugProvider::Start(const Program& binary, std::vector<std::string> env,
                                                 std::chrono::milliseconds timeout) {
  auto process = Process::Start({.argv = binary.Argv({"-debug"}), .env = std::move(env)});
  if (!process) return std::unexpected(process.error());
  // The process stays in this function's local until the last line, so an error return destroys
  // it.
  auto out = process->WaitForStdout([](std::string_view s) { return ParseReattachAssignment(s).has_value(); },
                                    timeout);
  if (!out) {
    return base::Fail(fmt::format("{} -debug: {}\nstdout:\n{}\nstderr:\n{}", binary.program.string(), out.error().Text(),
                                  process->Stdout(), process->Stderr()));
  }
  // The dereference relies on the wait returning text that its test has accepted.
  std::string text = *ParseReattachAssignment(*out);
  // With exceptions turned off, a syntax error yields a discarded value, which the next check
  // catches.
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    return base::Fail(fmt::format("{} -debug: TF_REATTACH_PROVIDERS is not a JSON object: {}", binary.program.string(), text));
  }
  return DebugProvider(std::move(*process), std::move(text), std::move(json));
}

base::Result<ExitStatus> DebugProvider::Stop(std::chrono::milliseconds timeout) {
  if (auto st = process_.Signal(SIGINT); !st) return std::unexpected(st.error());
  return process_.Wait(timeout);
}

}  // namespace e2e
