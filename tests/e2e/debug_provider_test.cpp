/*
 * Checks the parser on literal output, without starting a provider: first the quoting styles it
 * must undo, then the cut-off or missing assignments it must refuse. The refusals matter because
 * DebugProvider::Start keeps waiting for as long as the parser fails.
 */
#include "tests/e2e/debug_provider.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

TEST(ParseReattachAssignment, UnquotesTheShellWord) {
  struct Case {
    std::string output;
    std::string want;
  };
  const Case kCases[] = {
      {"Provider started. Set it as follows:\n\tTF_REATTACH_PROVIDERS='{\"a\":1}'\n\n", R"({"a":1})"},
      {"\tTF_REATTACH_PROVIDERS='{\"a'\"'\"'b\":1}'\n", R"({"a'b":1})"},
      {"TF_REATTACH_PROVIDERS={}\r\n", "{}"},
      // Windows instructions: the PowerShell line's value, whose quotes are doubled.
      {"\tCommand Prompt:\tset \"TF_REATTACH_PROVIDERS={\"a'b\":1}\"\n"
       "\tPowerShell:\t$env:TF_REATTACH_PROVIDERS='{\"a''b\":1}'\n\n",
       R"({"a'b":1})"},
  };
  for (const auto& c : kCases) {
    auto got = ParseReattachAssignment(c.output);
    ASSERT_TRUE(got) << c.output << ": " << got.error().Text();
    EXPECT_EQ(*got, c.want) << c.output;
  }
}

TEST(ParseReattachAssignment, RefusesAnIncompleteAssignment) {
  // After two outputs with no assignment come the two cut-offs of each shell: a closed quote with
  // no line end after it, and a quote that never closes although the line ends.
  for (std::string_view output : {"", "Provider started.\n", "\tTF_REATTACH_PROVIDERS='{\"a\":1}'",
                                  "\tTF_REATTACH_PROVIDERS='{\"a\":1}\n", "$env:TF_REATTACH_PROVIDERS='{\"a\":1}'",
                                  "$env:TF_REATTACH_PROVIDERS='{\"a\":1}\n"}) {
    EXPECT_FALSE(ParseReattachAssignment(output)) << output;
  }
}

}  // namespace
}  // namespace e2e
