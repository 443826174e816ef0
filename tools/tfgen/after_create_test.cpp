#include "tools/tfgen/after_create.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A thing created by the frame's form, with `api` the lines of the section
// after it.
base::Result<Resource> LoadCreated(const std::string& create, const std::string& api) {
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n  area: things\n"
                               "  include: [internal/resources/things/thing.h]\n"
                               "  bodies: {create: CreateThingRequest}\n"
                               "  create: {call: CreateThing, path: [project_id], body: create, "
                               "summary: Create thing,\n"
                               "           noun: thing, key: client_random, answer: JSON201" +
                                   create + "}\n" + api +
                                   "attributes:\n"
                                   "  id: {kind: string, computed: true, api: id}\n"
                                   "  project_id: {kind: string, optional: true, computed: true}\n"});
}

std::string ThingHeader(const Resource& r) { return Emit(r, "codegen/thing.yaml").at("resource_thing_api.h"); }

TEST(TfgenAfterCreate, TheFrameNamesTheStepsSummaryAndBindsItsHook) {
  auto r = LoadCreated(", after: {summary: Accept thing}", "  hooks: {AfterCreate: things::acceptThing}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = ThingHeader(*r);
  EXPECT_NE(h.find("  static constexpr auto AfterCreate = ::things::acceptThing;\n"), std::string::npos) << h;
  EXPECT_NE(h.find("  static constexpr const char* kAfterCreate = \"Accept thing\";\n"), std::string::npos) << h;
}

TEST(TfgenAfterCreate, ACreateWithoutTheStepHasNone) {
  auto r = LoadCreated("", "");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  EXPECT_EQ(ThingHeader(*r).find("AfterCreate"), std::string::npos);
}

TEST(TfgenAfterCreate, AWrongUseIsRefusedWithTheFileAndTheKey) {
  const struct {
    std::string create;
    std::string api;
    std::string error;
  } cases[] = {
      {", after: {summary: Accept thing}", "", "thing.yaml: api: create: after: the step is the AfterCreate hook's"},
      {"", "  hooks: {AfterCreate: things::acceptThing}\n",
       "thing.yaml: api: hooks: AfterCreate is the step of a create's after: name its summary"},
      {", after: Accept thing", "  hooks: {AfterCreate: things::acceptThing}\n",
       "thing.yaml: api: create: after: a mapping of the step's summary"},
      {", after: {summary: Accept thing, call: AcceptThing}", "  hooks: {AfterCreate: things::acceptThing}\n",
       "thing.yaml: api: create: after: a mapping of the step's summary"},
  };
  for (const auto& c : cases) {
    auto r = LoadCreated(c.create, c.api);
    ASSERT_FALSE(r.has_value()) << c.create << c.api;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

// The read of a Find hook (common::ReadFound) and a check of the whole
// configuration are hooks of their own.
TEST(TfgenAfterCreate, AFindHookIsTheReadsCallAndAConfigurationCheckAHook) {
  auto r = LoadCreated("", "  read: {summary: Read thing}\n"
                           "  hooks: {Find: things::findThing, ValidateConfig: things::checkThing}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = ThingHeader(*r);
  EXPECT_NE(h.find("  static constexpr const char* kRead = \"Read thing\";\n"), std::string::npos) << h;
  EXPECT_EQ(h.find("static auto Get("), std::string::npos) << h;
  EXPECT_NE(h.find("  static constexpr auto Find = ::things::findThing;\n"), std::string::npos) << h;
  EXPECT_NE(h.find("  static constexpr auto ValidateConfig = ::things::checkThing;\n"), std::string::npos) << h;
  auto both = LoadCreated("", "  read: {summary: Read thing}\n  hooks: {Find: things::findThing, Get: things::get}\n");
  ASSERT_FALSE(both.has_value());
  EXPECT_NE(both.error().Text().find("thing.yaml: api: hooks: Find is the read's call; it takes no Get or Found hook"),
            std::string::npos)
      << both.error().Text();
}

}  // namespace
}  // namespace tfgen
