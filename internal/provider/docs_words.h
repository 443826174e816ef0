// The words docs_schema adds to the pages (never to the provider's schema
// answer): what an attribute's validators and default allow, the page-only
// sentences of pages/, the API description's words for an attribute, and
// the rewording that keeps the platform's tracking codes and the API's own
// field names off the pages.
#ifndef VELMORA_INTERNAL_PROVIDER_DOCS_WORDS_H_
#define VELMORA_INTERNAL_PROVIDER_DOCS_WORDS_H_

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/schema/schema.h"

namespace docs {

// What pages/common.yaml says for every page.
struct CommonWords {
  // An attribute name and its sentence, for a type whose own words have
  // none; `{noun}` stands for the type's noun ("load balancer").
  std::map<std::string, std::string> attributes;
  // The same for an attribute no configuration sets (computed alone), where
  // it says otherwise.
  std::map<std::string, std::string> read_only_attributes;
  // A validator's description the framework's forms do not cover, and the
  // sentence the page says instead.
  std::map<std::string, std::string> validators;
  // The API description's words that do not serve a page (they speak of
  // the API's paths), which an attribute's page then does without.
  std::vector<std::string> unfit_api_words;
  // The leading words of a type's short name its noun leaves out
  // (`asg_` of `asg_auto_scaling_group`), and the words of a noun written
  // otherwise (`vpc`: `VPC`), for a type whose create names no noun.
  std::vector<std::string> noun_prefixes;
  std::map<std::string, std::string> noun_words;
  // An area of the provider (`lb`) and its subcategory ("Load Balancing").
  std::map<std::string, std::string> areas;
};

// What pages/<kind>/<short>.yaml says for one type's page.
struct TypeWords {
  std::string subcategory;  // in place of its area's
  std::string noun;         // in place of the noun the type's name gives
  std::string note;         // markdown after the type's description
  // The noun of a nested attribute's objects, by its path, in place of its
  // name's.
  std::map<std::string, std::string> nouns;
  // An attribute path ("owned_by.kind") and its page-only sentence.
  std::map<std::string, std::string> attributes;
  // An attribute path and the sentence of the conflicts and requirements
  // between it and other attributes that the type's own code checks, which
  // no validator or description form declares; after its allowed values.
  std::map<std::string, std::string> rules;
  // Page-only rewording: each `from` of the page's texts becomes its `to`.
  std::vector<std::pair<std::string, std::string>> words;
};

// What codegen/<short>.yaml and the API description it maps say of a type.
struct ApiWords {
  std::string area;
  std::string noun;
  // An attribute path and the API description's words for its field.
  std::map<std::string, std::string> descriptions;
  // An API field name (`minSize`) and the attribute that maps it (`min_size`).
  std::map<std::string, std::string> fields;
  // The inputs the description refuses beside a set text input
  // (`refuse_beside:`), by the text input's name, in the description's order.
  std::map<std::string, std::vector<std::string>> refused_beside;
};

CommonWords LoadCommonWords(const std::string& root, std::string& error);
// An absent file is a type with no page-only words.
TypeWords LoadTypeWords(const std::string& root, const std::string& kind, const std::string& short_name,
                        std::string& error);
// `kind` is "resources" or "data-sources"; a type with no description gives
// empty words.
ApiWords LoadApiWords(const std::string& root, const std::string& kind, const std::string& short_name,
                      std::string& error);

// The noun of a type whose create and page name none, from its short name.
std::string NounOf(const std::string& short_name, const CommonWords& common);

// The sentences of what `attribute`'s validators allow and its default.
std::string ValuesSentences(const tf::schema::Attribute& attribute, const CommonWords& common);

// The sentence of the conflicts the description declares for the attribute
// at `path` (`refuse_beside:`, from either side), or "".
std::string RulesSentences(const std::string& path, const ApiWords& api);

// `text` as a page says it: the platform's tracking codes left out, then
// the API's field names given as the attributes that map them, then
// `words` applied.
std::string PageText(std::string text, const ApiWords& api, const TypeWords& page);

}  // namespace docs

#endif  // VELMORA_INTERNAL_PROVIDER_DOCS_WORDS_H_
