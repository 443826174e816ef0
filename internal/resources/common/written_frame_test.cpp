// The frame of a setting written whole: one write for the create and the
// update, the read of the whole setting, and the delete that resets it.
#include "internal/resources/common/written_frame.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/error.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/client_base.h"

namespace common {
namespace {

using tf::tftypes::Value;
using tf::types::StringValue;

// The record an answer carries. An empty `level` stands for a setting that is no longer held
// (settingShape::Holds).
struct setting {
  std::string level;
};

// By default a 200 without a record, which the frame's read reports as an error; a case that
// expects a successful read has to fill `JSON200`.
struct settingAnswer {
  int status = 200;
  std::string Body;
  std::optional<setting> JSON200;
  int StatusCode() const { return status; }
};

// What the shape's calls answer, and what they were asked.
struct settingCalls {
  settingAnswer got;
  bool write_fails = false;
  // One entry per call, in call order, so that a test can check both what was sent and that
  // nothing else was.
  std::vector<std::string> asked;
};

// Borrows the settingCalls, which must outlive it. `Calls()` is const yet gives a mutable
// reference, since the shapes reach the client through const tools and still have to record their
// calls.
class settingClient final : public clientBase {
 public:
  explicit settingClient(settingCalls* calls) : calls_(calls) {}
  std::string DefaultProject() const override { return "dp"; }
  // Keeps the status and the body in the text, so a 404 with the body "gone" reads "status 404:
  // gone" in the error the read test expects.
  base::Error HTTPError(int status, std::string_view body) const override {
    return base::Error("status " + std::to_string(status) + ": " + std::string(body));
  }
  std::string SealedFingerprint(std::string_view fingerprint) const override { return std::string(fingerprint); }
  settingCalls& Calls() const { return *calls_; }

 private:
  settingCalls* calls_;
};

// Stores nothing: the tests hand the client to the resource's constructor, and one of them relies
// on a resource that has none.
void ConfigureClient(const tf::resource::ConfigureRequest&, tf::resource::ConfigureResponse&,
                     std::shared_ptr<const settingClient>&) {}

struct settingModel {
  StringValue ID;
  StringValue ProjectID;
  StringValue Level;

  // The names are those SettingSchema declares; an attribute added to one has to be added to the
  // other.
  static constexpr auto kFields =
      std::tuple{tf::types::Field{"id", &settingModel::ID}, tf::types::Field{"project_id", &settingModel::ProjectID},
                 tf::types::Field{"level", &settingModel::Level}};
};

// Every attribute is computed, so a plan may leave it unknown until the write answers.
tf::schema::Schema SettingSchema(const base::Context&) {
  tf::schema::Schema s;
  s.attributes["id"] = tf::schema::StringAttribute({.computed = true});
  s.attributes["project_id"] = tf::schema::StringAttribute({.optional = true, .computed = true});
  s.attributes["level"] = tf::schema::StringAttribute({.optional = true, .computed = true});
  return s;
}

// The write of a setting of a project.
struct settingWrite {
  using Model = settingModel;
  static tf::schema::Schema Schema(const base::Context& ctx) { return SettingSchema(ctx); }
  static constexpr const char* kWriteCreate = "Create setting";
  static constexpr const char* kWriteUpdate = "Update setting";
  // Its presence compiles in the project step of the frame's write: the create fills this field
  // from the client's default project, the update leaves it alone.
  static constexpr auto kProject = &settingModel::ProjectID;
  // Records the call before it can fail, so a refused write is listed too. The project in the
  // entry is the one the model holds after the frame's fill.
  static bool Write(const frameToolsOf<settingClient>& t, const base::Context&, Model& m, const std::string& summary,
                    tf::diag::Diagnostics& diags) {
    t.client.Calls().asked.push_back(summary + " in " + m.ProjectID.ValueString());
    if (t.client.Calls().write_fails) {
      diags.AddError(summary, "refused");
      return false;
    }
    // Settles the id the plan left unknown: project "dp" gives "dp/setting".
    m.ID = StringValue::Known(m.ProjectID.ValueString() + "/setting");
    return true;
  }
};

// A setting of a project, kept while its level is not "off"; found in the
// read while the answer holds a level.
struct settingShape : settingWrite {
  // `kReadSetting` selects the frame's read through Get and Holds, and `Reset` its delete. As
  // `Reset` is there, `Kept` is only a check made before it, not the whole delete.
  static constexpr const char* kTypeSuffix = "_setting";
  static constexpr const char* kReadSetting = "Read setting";
  static base::Result<settingAnswer> Get(const frameToolsOf<settingClient>& t, const base::Context&, const Model&) {
    t.client.Calls().asked.push_back("get");
    return t.client.Calls().got;
  }
  // Takes no diagnostics, so the frame uses its two-argument form. It returns false before
  // touching the model, and the frame then removes the resource.
  static bool Holds(Model& m, const setting& s) {
    if (s.level.empty()) return false;
    m.Level = StringValue::Known(s.level);
    return true;
  }
  static bool Kept(const Model& m) { return m.Level.ValueString() == "off"; }
  static void Reset(const frameToolsOf<settingClient>& t, const base::Context&, Model& m, tf::diag::Diagnostics&) {
    t.client.Calls().asked.push_back("reset " + m.ID.ValueString());
  }
};

// A setting the platform never answers with, which destroy leaves.
struct unreadShape : settingWrite {
  // ReadStep replaces the whole read, so no Get or Holds is needed; Kept without Reset selects the
  // delete that does nothing.
  static constexpr const char* kTypeSuffix = "_unread";
  // Leaves the response's state as the caller set it.
  static void ReadStep(const base::Context&, const tf::resource::ReadRequest&, tf::resource::ReadResponse&) {}
  static bool Kept(const Model&) { return true; }
};

using settingResource = writtenFrame<settingShape, settingClient>;
using unreadResource = writtenFrame<unreadShape, settingClient>;

// Each test gets a new fixture, hence an empty `calls_`. The resource's client points at `calls_`,
// and the states and plans point at `schema_`, so both members have to outlive what is built from
// them.
class WrittenFrame : public ::testing::Test {
 protected:
  // Builds the state as the frame does, by setting the model on a null value of the schema's type;
  // `Raw()` of the result also serves as a plan's value.
  tf::tfsdk::State StateOf(const settingModel& m) const {
    tf::tfsdk::State state(&schema_, Value::Null(schema_.GetType()));
    EXPECT_FALSE(state.Set(m).HasError());
    return state;
  }
  // Joins summary and detail as "summary: detail", skipping diagnostics that are not errors; ""
  // means there was no error.
  static std::string FirstError(const tf::diag::Diagnostics& diags) {
    for (const auto& d : diags) {
      if (d.severity == tf::diag::Severity::kError) return d.summary + ": " + d.detail;
    }
    return "";
  }

  settingCalls calls_;
  settingResource resource_{std::make_shared<settingClient>(&calls_)};
  const tf::schema::Schema schema_ = SettingSchema(base::Context::Background());
  const base::Context ctx_ = base::Context::Background();
};

TEST_F(WrittenFrame, CreateAndUpdateAreTheOneWriteUnderTheirSummaries) {
  // The id and the project are unknown, as for attributes left out of the configuration.
  const settingModel planned{.ID = StringValue::Unknown(), .ProjectID = StringValue::Unknown(),
                             .Level = StringValue::Known("high")};
  const Value plan = StateOf(planned).Raw();
  // Starts from a null state, so whatever is read back was set by the create.
  tf::resource::CreateResponse created{tf::tfsdk::State(&schema_, Value::Null(schema_.GetType())), nullptr, {}};
  resource_.Create(ctx_, {tf::tfsdk::Config(&schema_, plan), tf::tfsdk::Plan(&schema_, plan), nullptr}, created);
  ASSERT_EQ(FirstError(created.diagnostics), "");
  settingModel state;
  ASSERT_FALSE(created.state.Get(state).HasError());
  // The unknown project became "dp" before the write, and the write derived the id from it.
  EXPECT_EQ(state.ID.ValueString(), "dp/setting") << "the create fills the default project";

  // The update fills no project: the plan's stands.
  const settingModel moved{.ID = StringValue::Unknown(), .ProjectID = StringValue::Known("p-2"),
                           .Level = StringValue::Known("low")};
  const Value update_plan = StateOf(moved).Raw();
  tf::resource::UpdateResponse updated{StateOf(state), nullptr, {}};
  resource_.Update(ctx_,
                   {tf::tfsdk::Config(&schema_, update_plan), tf::tfsdk::Plan(&schema_, update_plan),
                    StateOf(state), nullptr},
                   updated);
  ASSERT_EQ(FirstError(updated.diagnostics), "");
  // Exactly one write for each step, told apart by the summary the frame passed.
  EXPECT_EQ(calls_.asked, (std::vector<std::string>{"Create setting in dp", "Update setting in p-2"}));

  // A failed write leaves the state as it was.
  calls_.write_fails = true;
  // Starts from the prior state: a write that returns false makes the frame return before it sets
  // the state, so this value must come back unchanged.
  tf::resource::UpdateResponse refused{StateOf(state), nullptr, {}};
  resource_.Update(ctx_,
                   {tf::tfsdk::Config(&schema_, update_plan), tf::tfsdk::Plan(&schema_, update_plan),
                    StateOf(state), nullptr},
                   refused);
  EXPECT_EQ(FirstError(refused.diagnostics), "Update setting: refused");
  EXPECT_EQ(refused.state.Raw(), StateOf(state).Raw());
}

// Only an answer that has a record with an empty level removes the resource. Without a record the
// read stops at the error and keeps the state, so a 404 is not taken for a deletion.
TEST_F(WrittenFrame, TheReadRemovesOnlyWhatTheSettingNoLongerHolds) {
  struct Case {
    const char* what;
    settingAnswer got;
    std::string error;
    bool removed;
  };
  const Case cases[] = {
      {"held", {.status = 200, .Body = "", .JSON200 = setting{"high"}}, "", false},
      {"no longer held", {.status = 200, .Body = "", .JSON200 = setting{""}}, "", true},
      {"a 404 is the read's error", {.status = 404, .Body = "gone", .JSON200 = std::nullopt},
       "Read setting: status 404: gone", false},
  };
  const settingModel stored{.ID = StringValue::Known("p/setting"), .ProjectID = StringValue::Known("p"),
                            .Level = StringValue::Known("mid")};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls_.got = c.got;
    // A new response for each case, so a removal or an error does not carry over to the next.
    tf::resource::ReadResponse resp{StateOf(stored), nullptr, {}};
    resource_.Read(ctx_, {StateOf(stored), nullptr}, resp);
    EXPECT_EQ(FirstError(resp.diagnostics), c.error);
    EXPECT_EQ(resp.state.IsNull(), c.removed);
  }
}

// The level "high" is not kept, so the delete reaches Reset; "off" is kept and ends the delete
// before that.
TEST_F(WrittenFrame, DestroyResetsButWhatItKeeps) {
  const settingModel on{.ID = StringValue::Known("p/setting"), .ProjectID = StringValue::Known("p"),
                        .Level = StringValue::Known("high")};
  tf::resource::DeleteResponse resp{StateOf(on), {}};
  resource_.Delete(ctx_, {StateOf(on), nullptr}, resp);
  EXPECT_EQ(FirstError(resp.diagnostics), "");

  // A kept setting needs no client.
  settingResource unconfigured;
  settingModel off = on;
  off.Level = StringValue::Known("off");
  tf::resource::DeleteResponse kept{StateOf(off), {}};
  // Kept is asked before the client is required, so the missing client adds no error.
  unconfigured.Delete(ctx_, {StateOf(off), nullptr}, kept);
  EXPECT_EQ(FirstError(kept.diagnostics), "");
  // The single entry comes from the first delete.
  EXPECT_EQ(calls_.asked, std::vector<std::string>{"reset p/setting"});
}

// The client is configured, so the empty list of calls shows that the read asked nothing, not that
// it could not.
TEST_F(WrittenFrame, TheReadOfASettingNeverAnsweredWithKeepsTheState) {
  unreadResource unread(std::make_shared<settingClient>(&calls_));
  const settingModel stored{.ID = StringValue::Known("p/setting"), .ProjectID = StringValue::Known("p"),
                            .Level = StringValue::Known("mid")};
  tf::resource::ReadResponse resp{StateOf(stored), nullptr, {}};
  unread.Read(ctx_, {StateOf(stored), nullptr}, resp);
  EXPECT_EQ(FirstError(resp.diagnostics), "");
  EXPECT_EQ(resp.state.Raw(), StateOf(stored).Raw());
  EXPECT_TRUE(calls_.asked.empty());
}

}  // namespace
}  // namespace common
