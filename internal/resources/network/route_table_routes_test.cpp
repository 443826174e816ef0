/*
 * Tests how routes pass between the model's set and the API's lists, and how the paged list is
 * walked. Route and Answered build the planned and the answered side of a route. Sent runs the
 * generated ReplaceBody and Stored the generated Sync, so both conversions are checked without a
 * server, while the walk gets page functions that answer from memory.
 */
#include "internal/resources/network/route_table_routes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "codegen/generated/resource_network_route_table_routes_api.h"

namespace network {
namespace {

namespace types = tf::types;
namespace routes = resource_network_route_table_routes;
using routes::RoutesValue;
using types::StringValue;

// A planned route as an element of the set. The state is unknown unless given, so a null or known
// state found later was put there by the code under test.
types::AnyValue Route(std::string destination, std::string type, StringValue target,
                      StringValue state = StringValue::Unknown()) {
  return routes::NewRoutesValueMust(RoutesValue::AttributeTypes(),
                                  {{"destination_cidr", StringValue::Known(destination)},
                                   {"target_type", StringValue::Known(type)},
                                   {"target_id", target},
                                   {"state", state}});
}

// A route as the platform answers it. An absent target and an absent state stay absent, and a
// target of "" stays "", because the conversions treat the two differently.
gen::Route Answered(std::string destination, std::string type, std::optional<std::string> target,
                    std::optional<std::string> state) {
  gen::Route r;
  r.DestinationCidr = std::move(destination);
  r.TargetType = gen::RouteTargetType(type);
  r.TargetId = std::move(target);
  if (state) r.State = gen::RouteState(*state);
  return r;
}

// The routes a PUT would carry for `set`: the model holds nothing else, so the result depends on
// the set alone.
gen::List<gen::Route> Sent(types::SetValue set, tf::diag::Diagnostics& diags) {
  routeTableRoutesModel m;
  m.Routes = std::move(set);
  return routes::ReplaceBody(m, diags).Items;
}

// The set the model holds after an answer with these routes, starting from an empty model.
types::SetValue Stored(std::vector<gen::Route> answered, tf::diag::Diagnostics& diags) {
  routeTableRoutesModel m;
  routes::Sync(m, gen::RouteList{.Items = std::move(answered)}, diags);
  return m.Routes;
}

// The three targets are null, "" and a text, and the states are unknown and known, so the test
// shows that no state is sent whatever the plan holds.
TEST(RouteTableRoutes, ConvertToTheAPIWithoutState) {
  const types::SetValue set = types::SetValue::Must(
      routes::RoutesType(), {Route("0.0.0.0/0", "internetGateway", StringValue()),
                          Route("10.1.0.0/16", "internetGateway", StringValue::Known(""), StringValue::Known("active")),
                          Route("10.2.0.0/16", "natGateway", StringValue::Known("nat-1"))});
  tf::diag::Diagnostics diags;
  auto sent = Sent(set, diags);
  ASSERT_EQ(sent.size(), 3u);
  // Keyed by destination, so the checks do not depend on the order in which the set gives its
  // routes.
  std::map<std::string, std::optional<std::string>> targets;
  for (const auto& r : sent) {
    EXPECT_FALSE(r.State.has_value());
    targets[r.DestinationCidr] = r.TargetId;
  }
  EXPECT_EQ(targets.at("0.0.0.0/0"), std::nullopt);  // null: left out
  EXPECT_EQ(targets.at("10.1.0.0/16"), std::optional<std::string>(""));  // "": sent
  EXPECT_EQ(targets.at("10.2.0.0/16"), std::optional<std::string>("nat-1"));

  auto none = Sent(types::SetValue::Must(routes::RoutesType(), {}), diags);
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(none.IsNull());  // written as []
  // An emptied set and an unset one must stay apart: the first asks for a table without routes,
  // the second names no list. Unknown and null both count as unset.
  for (const auto& unset : {types::SetValue::Unknown(routes::RoutesType()), types::SetValue::Null(routes::RoutesType())}) {
    auto list = Sent(unset, diags);
    EXPECT_TRUE(list.IsNull());  // written as null
  }
  EXPECT_FALSE(diags.HasError());
}

TEST(RouteTableRoutes, ConvertFromTheAPIWithAbsentMembersNull) {
  tf::diag::Diagnostics diags;
  types::SetValue set = Stored({Answered("0.0.0.0/0", "internetGateway", std::nullopt, std::nullopt),
                                       Answered("10.0.0.0/8", "instance", "", "blackhole")},
                                      diags);
  ASSERT_FALSE(diags.HasError());
  ASSERT_EQ(set.Elements().size(), 2u);
  for (const auto& e : set.Elements()) {
    const RoutesValue& route = *e.As<RoutesValue>();
    // The target type tells the two routes apart, whichever comes first in the set.
    if (route.TargetType.ValueString() == "internetGateway") {
      EXPECT_TRUE(route.TargetId.IsNull());
      EXPECT_TRUE(route.State.IsNull());
    } else {
      // An answered "" is kept as a known text, unlike the absent target above, which becomes
      // null.
      EXPECT_EQ(route.TargetId, StringValue::Known(""));
      EXPECT_EQ(route.State, StringValue::Known("blackhole"));
    }
  }
  // An answer without routes is stored as a known set with no elements, not as null.
  types::SetValue empty = Stored({}, diags);
  EXPECT_TRUE(types::Known(empty));
  EXPECT_TRUE(empty.Elements().empty());
}

TEST(RouteTableRoutes, PlannedRoutesTakeTheStateOfTheSameRoute) {
  struct Case {
    std::string name;
    StringValue planned_target;
    gen::Route answered;
    // A null value stands both for "no route matched" and for "matched, but without a state".
    StringValue want;
  };
  const std::vector<Case> cases = {
      {"same route", StringValue::Known("nic-a"), Answered("10.0.0.0/8", "networkInterface", "nic-a", "active"),
       StringValue::Known("active")},
      {"an empty target the platform drops", StringValue::Known(""),
       Answered("10.0.0.0/8", "networkInterface", std::nullopt, "blackhole"), StringValue::Known("blackhole")},
      {"no target either way", StringValue(), Answered("10.0.0.0/8", "networkInterface", std::nullopt, "active"),
       StringValue::Known("active")},
      {"another target", StringValue::Known("nic-a"), Answered("10.0.0.0/8", "networkInterface", "nic-b", "active"),
       StringValue()},
      {"another type", StringValue::Known("nic-a"), Answered("10.0.0.0/8", "instance", "nic-a", "active"),
       StringValue()},
      {"a destination rewritten", StringValue::Known("nic-a"),
       Answered("10.0.0.0/8 ", "networkInterface", "nic-a", "active"), StringValue()},
      {"no state answered", StringValue::Known("nic-a"),
       Answered("10.0.0.0/8", "networkInterface", "nic-a", std::nullopt), StringValue()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const types::SetValue planned =
        types::SetValue::Must(routes::RoutesType(), {Route("10.0.0.0/8", "networkInterface", c.planned_target)});
    tf::diag::Diagnostics diags;
    // The planned state is unknown here, so a null result shows that the state is replaced even
    // when nothing matches. The route itself is kept in that case too, as the count below checks.
    types::SetValue kept = plannedRoutesWithStates(planned, {c.answered}, diags);
    ASSERT_FALSE(diags.HasError());
    ASSERT_EQ(kept.Elements().size(), 1u);
    const RoutesValue& route = *kept.Elements()[0].As<RoutesValue>();
    EXPECT_EQ(route.State, c.want);
    EXPECT_EQ(route.TargetId, c.planned_target);  // as planned
    EXPECT_EQ(route.DestinationCidr, StringValue::Known("10.0.0.0/8"));
  }
}

// A list call's answer of `status`, with a page when it is 200.
gen::ListRoutesResponse Page(int status, std::vector<gen::Route> items = {},
                             std::optional<std::string> next = std::nullopt) {
  gen::ListRoutesResponse r;
  auto http = std::make_shared<base::http::Response>();
  http->status_code = status;
  r.HTTPResponse = http;
  r.Body = status == 200 ? "{}" : "{\"detail\":\"no\"}";
  // The parsed page is set directly and not read from the body. Other statuses leave it absent,
  // which is how the walk sees an answer without a list.
  if (status == 200) r.JSON200 = gen::RouteList{.Items = gen::List<gen::Route>(std::move(items)), .NextPageToken = next};
  return r;
}

TEST(RouteTableRoutes, TheWalkFollowsTokensAndStops) {
  // Puts status and body into the text, so the 500 case can check that both reach the handler.
  const auto http_error = [](int status, std::string_view body) {
    return base::Error("http " + std::to_string(status) + ": " + std::string(body));
  };
  const gen::Route a = Answered("10.1.0.0/16", "internetGateway", std::nullopt, "active");
  const gen::Route b = Answered("10.2.0.0/16", "internetGateway", std::nullopt, "active");
  struct Case {
    std::string name;
    // Gets the token the walk sends and the number of the call, counted from 0.
    std::function<gen::ListRoutesResponse(const std::optional<std::string>&, int call)> page;
    std::size_t routes;  // when it succeeds
    bool gone;
    std::string error;  // "" on success
  };
  // With two pages, the first call has no token and gets "p2", and the second sends it and gets no
  // further token, which ends the walk. "same" is refused when it comes back on the second call.
  // The endless list gives new tokens t0, t1 and so on, so the repeat check cannot stop it and the
  // page limit has to.
  const std::vector<Case> cases = {
      {"two pages in order",
       [&](const std::optional<std::string>& t, int) { return t ? Page(200, {b}) : Page(200, {a}, "p2"); }, 2, false,
       ""},
      {"an empty token ends the walk", [&](const std::optional<std::string>&, int) { return Page(200, {a}, ""); }, 1,
       false, ""},
      {"gone on a later page",
       [&](const std::optional<std::string>& t, int) { return t ? Page(404) : Page(200, {a}, "p2"); }, 0, true, ""},
      {"a token served twice",
       [&](const std::optional<std::string>&, int) { return Page(200, {a}, "same"); }, 0, false,
       "the server returned page token \"same\" twice; stopping rather than looping"},
      {"a list that never ends",
       [&](const std::optional<std::string>&, int call) { return Page(200, {}, "t" + std::to_string(call)); }, 0,
       false, "stopped after 10000 pages; the list did not end"},
      {"an unexpected answer", [&](const std::optional<std::string>&, int) { return Page(500); }, 0, false,
       "http 500: {\"detail\":\"no\"}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    bool gone = false;
    auto got = walkRoutes(
        base::Context::Background(),
        [&](const base::Context&, const std::optional<std::string>& token) -> base::Result<gen::ListRoutesResponse> {
          // The counter is captured by reference and starts again at 0 for each case, which keeps
          // the tokens of the endless list distinct.
          return c.page(token, calls++);
        },
        http_error, gone);
    // Checked before the branch on errors, so a walk that fails must also leave `gone` false.
    EXPECT_EQ(gone, c.gone);
    if (!c.error.empty()) {
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error().Text(), c.error);
      continue;
    }
    ASSERT_TRUE(got) << got.error().Text();
    // A table that is gone gives a successful result with the flag set, so the routes are counted
    // only when it is not.
    if (!c.gone) {
      ASSERT_EQ(got->size(), c.routes);
      if (c.routes == 2) {
        // The second route must come from the second page, which shows that pages are appended in
        // the order they are read.
        EXPECT_EQ((*got)[1].DestinationCidr, "10.2.0.0/16");
      }
    }
  }
  // The call's own error passes through.
  bool gone = false;
  // Here no response exists at all, so the error has to come back unchanged and not through
  // http_error.
  auto failed = walkRoutes(
      base::Context::Background(),
      [](const base::Context&, const std::optional<std::string>&) -> base::Result<gen::ListRoutesResponse> {
        return std::unexpected(base::Error("connection refused"));
      },
      http_error, gone);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().Text(), "connection refused");
}

}  // namespace
}  // namespace network
