/*
 * Feeds small API descriptions, held as strings, to LoadApi and checks the model or the error that
 * comes back. Each test builds its sources in memory as pairs of file name and text, so nothing is
 * read from disk; the name still matters, since references and areas go by it. Accepted documents
 * are checked through the returned Api, by name with the two lookup helpers or by position where
 * order is part of the promise. Refused ones are checked by a fragment of the error text, which
 * leaves the rest of the wording free to change. The two shared descriptions are used together,
 * because the area one refers into the other by its file name.
 */
#include "tools/apigen/loader.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace apigen {
namespace {

// NotFound refers to Problem with a bare "#/...", which means the file it is written in. The area
// description reaches NotFound from outside and has no Problem of its own, so resolving that inner
// reference against the area file would fail.
constexpr const char* kShared = R"(
openapi: 3.0.3
info: {title: shared, version: "1"}
paths: {}
components:
  parameters:
    Limit: {name: limit, in: query, schema: {type: integer, format: int64}}
  responses:
    NotFound:
      description: gone
      content:
        application/problem+json:
          schema: {$ref: "#/components/schemas/Problem"}
  schemas:
    Problem:
      type: object
      required: [code]
      properties:
        code: {type: string}
    Tags:
      type: object
      additionalProperties: {type: string}
)";

// Several details here are deliberate inputs to the checks below: put stands before get, projectId
// is declared on the path while thingId is declared per operation, and get's thingId has no
// format. Reordering or tidying them would weaken or break the tests.
constexpr const char* kArea = R"(
openapi: 3.0.3
info: {title: area, version: "1"}
paths:
  /v1/projects/{projectId}/things/{thingId}:
    parameters:
      - {name: projectId, in: path, required: true, schema: {type: string}}
    put:
      operationId: PutThing
      parameters:
        - {name: thingId, in: path, required: true, schema: {type: integer, format: int64}}
      requestBody:
        content:
          application/json:
            schema:
              type: object
              properties:
                mode: {type: string, enum: [a, b]}
      responses:
        "200":
          description: ok
          content:
            application/json:
              schema: {$ref: "#/components/schemas/Thing"}
        "404": {$ref: "shared.yaml#/components/responses/NotFound"}
    get:
      operationId: GetThing
      parameters:
        - {name: thingId, in: path, required: true, schema: {type: integer}}
        - $ref: "shared.yaml#/components/parameters/Limit"
        - {name: sort, in: query, schema: {type: string, enum: [name, age]}}
        - {name: Last-Event-ID, in: header, schema: {type: string}}
      responses:
        "200":
          description: ok
          content:
            application/yaml:
              schema: {type: string}
        "204": {description: none}
  /v1/upload:
    post:
      operationId: Upload
      requestBody:
        content:
          application/octet-stream: {schema: {type: string, format: binary}}
      responses:
        "201": {description: stored, content: {text/plain: {schema: {type: string}}}}
components:
  schemas:
    Thing:
      type: object
      required: [violation]
      properties:
        tags: {$ref: "shared.yaml#/components/schemas/Tags"}
        violation:
          type: object
          properties:
            collocations:
              type: array
              items:
                type: object
                required: [instanceIds]
                properties:
                  instanceIds: {type: array, items: {type: string}}
            entries:
              type: object
              additionalProperties:
                x-type-name: ThingEntry
                type: object
                properties:
                  state: {type: string, enum: [on, "off"]}
        size: {type: integer, enum: [3, 5]}
        at: {type: string, format: date-time, x-field-name: When}
)";

// Returns a pointer into api.records, so it is good only while that Api lives and its vector is
// unchanged. A missing name gives null, which lets a test report the name instead of crashing.
const Record* FindRecord(const Api& api, const std::string& name) {
  for (const auto& r : api.records) {
    if (r.name == name) return &r;
  }
  return nullptr;
}
const Enum* FindEnum(const Api& api, const std::string& name) {
  for (const auto& e : api.enums) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

// An inline type is named by joining the schema or operation name with the keys leading to it:
// Thing and violation give ThingViolation. Array items add nothing of their own, so the items of
// collocations become ThingViolationCollocations. An x-type-name replaces the whole joined name,
// as ThingEntry shows.
TEST(Loader, NamesInlineTypesFromTheirPath) {
  // The area file comes first although it refers to shared.yaml, so references must resolve
  // whatever the order of the sources.
  auto api = LoadApi({{"area.yaml", kArea}, {"shared.yaml", kShared}});
  ASSERT_TRUE(api) << api.error().Text();
  for (const char* name : {"Thing", "ThingViolation", "ThingViolationCollocations", "ThingEntry", "Problem", "PutThingJSONBody"}) {
    EXPECT_NE(FindRecord(*api, name), nullptr) << name;
  }
  // The entries' record has its own name; the enumeration inside keeps the path.
  for (const char* name : {"ThingViolationEntriesState", "ThingSize", "PutThingJSONBodyMode", "GetThingParamsSort"}) {
    // The path restarts neither at x-type-name nor at the record around it: state lies under
    // Thing, violation, entries, hence ThingViolationEntriesState and not ThingEntryState.
    EXPECT_NE(FindEnum(*api, name), nullptr) << name;
  }
  EXPECT_TRUE(FindEnum(*api, "ThingSize")->is_int);
  const Record* thing = FindRecord(*api, "Thing");
  // Sorted by key the fields are at, size, tags, violation, which fixes the indexes used below. A
  // new property in the description would shift them.
  ASSERT_EQ(thing->fields.size(), 4u);
  EXPECT_EQ(thing->fields[0].key, "at");  // alphabetical
  EXPECT_EQ(thing->fields[0].name, "When");
  // Tags is a plain string map, yet a field that refers to it keeps the name instead of having the
  // map written out in place.
  EXPECT_EQ(thing->fields[2].type.kind, Type::Kind::kNamed);
  EXPECT_EQ(thing->fields[2].type.name, "Tags");
  EXPECT_TRUE(thing->fields[3].required);
}

TEST(Loader, OperationsInOrderWithParametersBodiesAndResponses) {
  auto api = LoadApi({{"area.yaml", kArea}, {"shared.yaml", kShared}});
  ASSERT_TRUE(api) << api.error().Text();
  ASSERT_EQ(api->operations.size(), 3u);
  // Within one path get comes before put, although the description lists put first.
  const Operation& get = api->operations[0];
  const Operation& put = api->operations[1];
  EXPECT_EQ(get.id, "GetThing");
  EXPECT_EQ(put.id, "PutThing");
  EXPECT_EQ(api->operations[2].id, "Upload");
  // Path-level parameters are merged with the operation's own: projectId comes from the path,
  // thingId from the operation. The latter is a bare integer and still becomes 64-bit.
  ASSERT_EQ(get.path_params.size(), 2u);
  EXPECT_EQ(get.path_params[0].key, "projectId");
  EXPECT_EQ(get.path_params[1].type.kind, Type::Kind::kInt64);
  // Query and header parameters share one list in the order declared: limit, sort, Last-Event-ID.
  // The hyphens are dropped to make the member name, while the place it is sent in is kept.
  ASSERT_EQ(get.params.size(), 3u);
  EXPECT_EQ(get.params[0].key, "limit");
  EXPECT_EQ(get.params[2].name, "LastEventID");
  EXPECT_EQ(get.params[2].in, "header");
  // The 204 has no content and so adds no entry. For the 200, the field name joins the media
  // type's short form and the status.
  ASSERT_EQ(get.responses.size(), 1u);
  EXPECT_EQ(get.responses[0].field, "YAML200");
  EXPECT_EQ(put.body, BodyKind::kJSON);
  ASSERT_EQ(put.responses.size(), 2u);
  EXPECT_EQ(put.responses[0].field, "JSON200");
  EXPECT_EQ(put.responses[1].field, "ApplicationproblemJSON404");
  EXPECT_EQ(put.responses[1].type.name, "Problem");
  EXPECT_EQ(api->operations[2].body, BodyKind::kRaw);
  // A text/plain response is accepted but yields no typed entry, so the list stays empty despite
  // the 201.
  EXPECT_TRUE(api->operations[2].responses.empty());
}

TEST(Loader, RefusesWhatItCannotGenerate) {
  // Each yaml fragment is indented by four spaces because it is pasted beneath "schemas:" in the
  // document built below; other indentation would change its meaning or fail for the wrong reason.
  // The error member is a substring of the expected message, chosen to tell this refusal from
  // others.
  struct Case { const char* what; std::string yaml; const char* error; } cases[] = {
      {"allOf", "    X: {allOf: [{type: object}]}\n", "not supported"},
      {"colliding constants", "    X: {type: string, enum: [A, a]}\n", "x-enum-names"},
      {"dangling ref", "    X: {$ref: \"#/components/schemas/Nope\"}\n", "no such schema"},
      {"bad name", "    x_thing: {type: string}\n", "UpperCamelCase"},
      {"required without property", "    X: {type: object, required: [b], properties: {a: {type: string}}}\n", "not a property"},
      {"nullable not a boolean", "    X: {type: object, properties: {a: {type: string, nullable: maybe}}}\n", "true or false"},
      {"oneOf with a discriminator",
       "    A: {type: object, properties: {a: {type: string}}}\n    B: {type: object, properties: {b: {type: string}}}\n"
       "    X: {oneOf: [{$ref: '#/components/schemas/A'}, {$ref: '#/components/schemas/B'}], discriminator: {propertyName: a}}\n",
       "\"discriminator\" is not supported"},
      {"oneOf of an inline schema",
       "    A: {type: object, properties: {a: {type: string}}}\n"
       "    X: {oneOf: [{$ref: '#/components/schemas/A'}, {type: object, properties: {b: {type: string}}}]}\n",
       "lone $ref"},
      {"oneOf of one", "    A: {type: object, properties: {a: {type: string}}}\n    X: {oneOf: [{$ref: '#/components/schemas/A'}]}\n",
       "at least two"},
      {"oneOf of a string", "    A: {type: object, properties: {a: {type: string}}}\n    S: {type: string}\n"
       "    X: {oneOf: [{$ref: '#/components/schemas/A'}, {$ref: '#/components/schemas/S'}]}\n", "is a record"},
      {"oneOf beside properties",
       "    A: {type: object, properties: {a: {type: string}}}\n    B: {type: object, properties: {b: {type: string}}}\n"
       "    X: {oneOf: [{$ref: '#/components/schemas/A'}, {$ref: '#/components/schemas/B'}], properties: {c: {type: string}}}\n",
       "no \"properties\" beside it"},
      {"anyOf", "    A: {type: object, properties: {a: {type: string}}}\n    X: {anyOf: [{$ref: '#/components/schemas/A'}]}\n",
       "not supported"},
      {"typed further keys beside properties",
       "    X: {type: object, properties: {a: {type: string}}, additionalProperties: {type: string}}\n", "any JSON value"},
      {"a field named like a member of an open record",
       "    X: {type: object, properties: {additionalProperties: {type: string}}, additionalProperties: {}}\n",
       "member of every open record"},
      {"a field named Get in an open record",
       "    X: {type: object, properties: {get: {type: string}}, additionalProperties: true}\n",
       "member of every open record"},
  };
  for (const auto& c : cases) {
    std::string doc = "openapi: 3.0.3\ninfo: {title: t, version: '1'}\npaths: {}\ncomponents:\n  schemas:\n" + c.yaml;
    auto api = LoadApi({{"bad.yaml", doc}});
    // Must be fatal, since the next line reads the error, which exists only when loading failed.
    // It also ends the loop, so later cases do not run after a wrongly accepted one.
    ASSERT_FALSE(api) << c.what;
    EXPECT_NE(api.error().Text().find(c.error), std::string::npos) << c.what << ": " << api.error().Text();
  }
}

// Required and nullable are separate facts: limit must be present but may be null, while owner may
// be left out or be null. For owner the flag stands beside a $ref and must still count, although
// plain OpenAPI 3.0 ignores siblings of a reference.
TEST(Loader, NullableKeysAndUnions) {
  std::string doc = R"(
openapi: 3.0.3
info: {title: t, version: '1'}
paths: {}
components:
  schemas:
    Quota:
      type: object
      required: [limit, name]
      properties:
        limit: {type: integer, format: int64, nullable: true}
        name: {type: string, nullable: false}
        owner: {$ref: "#/components/schemas/Owner", nullable: true}
        since: {type: string, format: date-time, nullable: true}
    Owner: {type: object, properties: {id: {type: string}}}
    Refusal:
      description: either
      oneOf:
        - $ref: "#/components/schemas/Quota"
        - $ref: "#/components/schemas/Owner"
)";
  auto api = LoadApi({{"x.yaml", doc}});
  ASSERT_TRUE(api) << api.error().Text();
  const Record* quota = FindRecord(*api, "Quota");
  ASSERT_NE(quota, nullptr);
  struct Want { const char* key; bool required; bool nullable; } want[] = {
      {"limit", true, true}, {"name", true, false}, {"owner", false, true}, {"since", false, true}};
  // Fatal because the loop indexes both lists together; the wanted rows follow the alphabetical
  // order of the fields.
  ASSERT_EQ(quota->fields.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(quota->fields[i].key, want[i].key);
    EXPECT_EQ(quota->fields[i].required, want[i].required) << want[i].key;
    EXPECT_EQ(quota->fields[i].nullable, want[i].nullable) << want[i].key;
  }
  ASSERT_EQ(api->unions.size(), 1u);
  EXPECT_EQ(api->unions[0].name, "Refusal");
  // The area is recorded without its extension: "x.yaml" gives "x".
  EXPECT_EQ(api->unions[0].file, "x");
  // Variants keep the order of the oneOf list, which here is not alphabetical.
  EXPECT_EQ(api->unions[0].variants, (std::vector<std::string>{"Quota", "Owner"}));
  EXPECT_TRUE(api->aliases.empty());
}

TEST(Loader, FileNamesOfTheGeneratedClientAreRefused) {
  for (const char* name : {"client.yaml", "models.yaml", "declarations.yaml", "api.yaml", "operations.yaml"}) {
    // The document is otherwise acceptable and declares nothing, so the file name alone must cause
    // the refusal.
    auto api = LoadApi({{name, "openapi: 3.0.3\ninfo: {title: t, version: '1'}\npaths: {}\n"}});
    ASSERT_FALSE(api) << name;
    EXPECT_NE(api.error().Text().find("taken by a file of the generated client"), std::string::npos) << api.error().Text();
  }
}

// HTTP and http differ only in case, the kind of clash refused above for A and a. The given names
// pair with the values by position and still get the "k" prefix, so HTTPUpper becomes kHTTPUpper.
TEST(Loader, EnumNamesOverrideConstants) {
  std::string doc = "openapi: 3.0.3\ninfo: {title: t, version: '1'}\npaths: {}\ncomponents:\n  schemas:\n"
                    "    Proto: {type: string, enum: [HTTP, http], x-enum-names: [HTTPUpper, HTTPLower]}\n";
  auto api = LoadApi({{"x.yaml", doc}});
  ASSERT_TRUE(api) << api.error().Text();
  EXPECT_EQ(api->enums[0].constants, (std::vector<std::string>{"kHTTPUpper", "kHTTPLower"}));
}

// Type names share one space across all files. The same text loaded under two file names declares
// Problem and Tags twice, and even identical definitions are refused, not merged.
TEST(Loader, DuplicateNamesAcrossFilesAreRefused) {
  auto api = LoadApi({{"shared.yaml", kShared}, {"again.yaml", kShared}});
  ASSERT_FALSE(api);
  EXPECT_NE(api.error().Text().find("already taken"), std::string::npos) << api.error().Text();
}

}  // namespace
}  // namespace apigen
