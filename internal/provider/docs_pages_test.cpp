// The rendered pages of docs/ against the provider's own schema: each
// attribute is described, states the values its validators allow, and no
// page holds a tracking code of the platform's, a REST path, or a type the
// provider does not have. The pages are read from VELMORA_DOCS_DIR when it is
// set (to try other pages), else from the tree's docs/.
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include "base/context.h"
#include "framework/provider/provider.h"
#include "framework/schema/schema.h"
#include "internal/provider/docs_types.h"
#include "internal/provider/docs_words.h"
#include "internal/provider/provider.h"

namespace {

namespace fs = std::filesystem;

fs::path DocsDir() {
  if (const char* dir = std::getenv("VELMORA_DOCS_DIR"); dir != nullptr && *dir != '\0') return dir;
  return fs::path(VELMORA_SOURCE_DIR) / "docs";
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The pages tfplugindocs renders: the index and a page per resource and data
// source (docs/development.md, written by hand, is none of them).
std::vector<fs::path> RenderedPages() {
  std::vector<fs::path> files = {DocsDir() / "index.md"};
  for (const char* kind : {"resources", "data-sources"}) {
    for (const auto& entry : fs::directory_iterator(DocsDir() / kind)) {
      if (entry.path().extension() == ".md") files.push_back(entry.path());
    }
  }
  std::ranges::sort(files);
  return files;
}

struct PageSchema {
  std::string type;  // velmora_load_balancer, or "provider"
  fs::path page;
  tf::schema::Schema schema;
  std::string kind, short_name;  // "resources", "load_balancer"; empty for the provider
};

// Every page and the schema it documents.
std::vector<PageSchema> Pages(std::set<std::string>& types) {
  const auto ctx = base::Context::Background();
  auto velmora = provider::New(provider::kVersion)();
  std::vector<PageSchema> pages;
  for (auto& t : docs::TypeSchemas(*velmora)) {
    types.insert(t.type);
    pages.push_back({t.type, DocsDir() / t.kind / (t.short_name + ".md"), std::move(t.schema), t.kind, t.short_name});
  }
  tf::provider::SchemaResponse schema;
  velmora->Schema(ctx, {}, schema);
  pages.push_back({"provider", DocsDir() / "index.md", std::move(schema.schema)});
  return pages;
}

// The text of each attribute's entry on a page, by its path ("owned_by.kind"):
// from its "- `name` (Type)" line to the next entry or heading.
std::map<std::string, std::string> Entries(const std::string& page) {
  std::map<std::string, std::string> entries;
  static const std::regex nested(R"(^### Nested Schema for `([^`]+)`)");
  static const std::regex entry(R"(^- `([a-z0-9_]+)` \()");
  std::string section;
  std::string* open = nullptr;
  std::istringstream lines(page);
  bool in_schema = false;
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (line.starts_with("## Schema")) in_schema = true;
    if (!in_schema) continue;
    if (std::regex_search(line, m, nested)) {
      section = m[1].str() + ".";
      open = nullptr;
    } else if (std::regex_search(line, m, entry)) {
      open = &entries[section + m[1].str()];
      *open = line;
    } else if (line.starts_with("#") || line.starts_with("<a id=")) {
      open = nullptr;
      if (line.starts_with("## ") && !line.starts_with("## Schema")) in_schema = false;
    } else if (open != nullptr) {
      *open += "\n" + line;
    }
  }
  return entries;
}

// The members of a framework validator's "[...]" list.
std::vector<std::string> Members(const std::string& list) {
  std::vector<std::string> out;
  static const std::regex member(R"re("((?:[^"\\]|\\.)*)"|([^ "]+))re");
  for (std::sregex_iterator it(list.begin(), list.end(), member), end; it != end; ++it) {
    out.push_back((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
  }
  return out;
}

// What an entry must show for a validator: each value of a one-of, the
// expression of a pattern (or the validator's own message), the bounds of a
// range. Nothing for other validators.
std::vector<std::string> MustShow(const std::string& description) {
  static const std::regex one_of(R"(value must be one of: \[(.*)\])");
  static const std::regex pattern(R"(^value must match regular expression '(.*)'$)");
  static const std::regex range(R"(^value must be (?:between (\S+) and (\S+)|at least (\S+)|at most (\S+))$)");
  std::smatch m;
  std::vector<std::string> out;
  if (std::regex_search(description, m, one_of)) {
    for (const auto& v : Members(m[1].str())) out.push_back("`" + v + "`");
  } else if (std::regex_match(description, m, pattern)) {
    out.push_back(m[1].str());
  } else if (std::regex_match(description, m, range)) {
    for (int i = 1; i <= 4; ++i) {
      if (m[i].matched) out.push_back(m[i].str());
    }
  } else if (description.starts_with("element value must") || description.starts_with("value must") ||
             description.starts_with("string length") || description.find(" must contain ") != std::string::npos) {
    // The framework's other forms (lengths, sizes): checked by their words.
  } else if (description.find("must match") != std::string::npos || description.find("must be") != std::string::npos) {
    out.push_back(description);  // a pattern's own message
  }
  return out;
}

// Whether an entry says nothing of its own: nothing but what tfplugindocs
// or the generated sentences of its validators, default and replacement say.
bool Undescribed(std::string text) {
  static const std::vector<std::regex> generated = {
      std::regex(R"(If the value of this attribute changes, Terraform will destroy and recreate the resource\.)"),
      std::regex(R"(The ID of this resource\.)"),
      std::regex(R"((One of|Must be|Must not be) `.*?`)"
                 R"(( \((lower case|upper case|letter case as shown)\)|, in any letter case)?\.)"),
      std::regex(R"(Must match the regular expression `.*?`\.)"),
      std::regex(R"(Defaults to (`[^`]*`|an empty \w+)\.)"),
      std::regex(R"((From \S+ to \S+|At least \S+|At most \S+)( bytes? long| elements?)?\.)"),
      std::regex(R"(Each element: .*$)"),
  };
  for (const auto& g : generated) text = std::regex_replace(text, g, "");
  return text.find_first_not_of(" \n\t") == std::string::npos;
}

void Walk(const tf::schema::Attributes& attributes, const std::string& prefix,
          const std::function<void(const std::string&, const tf::schema::Attribute&)>& visit) {
  for (const auto& [name, attribute] : attributes) {
    const std::string path = prefix.empty() ? name : prefix + "." + name;
    visit(path, attribute);
    if (attribute.IsNested() && attribute.nested.attributes != nullptr) Walk(*attribute.nested.attributes, path, visit);
  }
}

class DocsPages : public ::testing::Test {
 protected:
  void SetUp() override { pages_ = Pages(types_); }
  std::set<std::string> types_;
  std::vector<PageSchema> pages_;
};

TEST_F(DocsPages, EveryAttributeIsDescribedAndStatesItsAllowedValues) {
  int undescribed = 0, unstated = 0;
  for (const auto& page : pages_) {
    ASSERT_TRUE(fs::exists(page.page)) << page.page;
    const auto entries = Entries(ReadFile(page.page));
    Walk(page.schema.attributes, "", [&](const std::string& path, const tf::schema::Attribute& attribute) {
      auto it = entries.find(path);
      if (it == entries.end()) {
        ADD_FAILURE() << page.type << ": no entry for " << path;
        return;
      }
      const std::string& entry = it->second;
      const auto close = entry.find(") ");
      const std::string text = close == std::string::npos ? "" : entry.substr(close + 2);
      if (Undescribed(text)) {
        ++undescribed;
        ADD_FAILURE() << page.type << "." << path << " has no description: " << entry;
      }
      for (const auto& v : attribute.options.validators) {
        for (const auto& shown : MustShow(v->Description())) {
          if (entry.find(shown) != std::string::npos) continue;
          ++unstated;
          ADD_FAILURE() << page.type << "." << path << " does not state " << shown << ": " << entry;
        }
      }
    });
  }
  EXPECT_EQ(undescribed, 0);
  EXPECT_EQ(unstated, 0);
}

// The pairs of an attribute's two spellings that a description names (an
// `alias_replace` or `requires_replace_of_either` plan modifier: `current`
// and `alias`), anywhere in `node`.
void SpellingPairs(const YAML::Node& node, std::vector<std::pair<std::string, std::string>>& pairs) {
  if (node.IsSequence()) {
    for (const auto& n : node) SpellingPairs(n, pairs);
    return;
  }
  if (!node.IsMap()) return;
  for (const auto& entry : node) {
    const std::string key = entry.first.IsScalar() ? entry.first.Scalar() : "";
    const YAML::Node& value = entry.second;
    if ((key == "alias_replace" || key == "requires_replace_of_either") && value.IsMap() && value["current"] &&
        value["alias"]) {
      pairs.emplace_back(value["current"].as<std::string>(), value["alias"].as<std::string>());
    }
    SpellingPairs(value, pairs);
  }
}

// A conflict the descriptions declare (`refuse_beside:`: inputs a set text
// input refuses beside it) is stated on the entry of every attribute it
// concerns, naming the other side; so is the conflict between an
// attribute's two spellings that a description names, which the create
// checks; a page's own sentence of a rule between attributes (pages/
// `rules:`) is for an attribute the type has.
TEST_F(DocsPages, EveryDeclaredConflictIsStatedOnEachAttributeItConcerns) {
  int declared = 0;
  for (const auto& page : pages_) {
    if (page.kind.empty()) continue;
    std::string error;
    const docs::ApiWords api = docs::LoadApiWords(VELMORA_SOURCE_DIR, page.kind, page.short_name, error);
    const docs::TypeWords words = docs::LoadTypeWords(VELMORA_SOURCE_DIR, page.kind, page.short_name, error);
    ASSERT_EQ(error, "") << page.type;
    std::set<std::string> paths;
    Walk(page.schema.attributes, "",
         [&](const std::string& path, const tf::schema::Attribute&) { paths.insert(path); });
    for (const auto& [path, sentence] : words.rules) {
      EXPECT_TRUE(paths.contains(path)) << page.type << ": pages/ states a rule of " << path << ", which it lacks";
    }
    std::vector<std::pair<std::string, std::string>> spellings;
    if (page.kind == "resources") {
      const fs::path description = fs::path(VELMORA_SOURCE_DIR) / "codegen" / (page.short_name + ".yaml");
      if (fs::exists(description)) SpellingPairs(YAML::LoadFile(description.string()), spellings);
      std::ranges::sort(spellings);
      spellings.erase(std::unique(spellings.begin(), spellings.end()), spellings.end());
    }
    if (api.refused_beside.empty() && spellings.empty()) continue;
    const auto entries = Entries(ReadFile(page.page));
    auto states = [&](const std::string& path, const std::vector<std::string>& others) {
      auto it = entries.find(path);
      if (it == entries.end()) {
        ADD_FAILURE() << page.type << ": no entry for " << path;
        return;
      }
      // The sentences that speak of a conflict: each must name every other
      // side in one of them.
      std::string lower = it->second;
      std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
      std::vector<std::string> sentences;
      for (auto at = lower.find("conflict"); at != std::string::npos; at = lower.find("conflict", at + 1)) {
        const auto stop = lower.rfind(". ", at);
        const auto begin = stop == std::string::npos ? 0 : stop + 2;
        sentences.push_back(it->second.substr(begin, lower.find(". ", at) - begin));
      }
      EXPECT_FALSE(sentences.empty()) << page.type << "." << path << " states no conflict: " << it->second;
      for (const auto& other : others) {
        EXPECT_TRUE(std::ranges::any_of(sentences, [&](const std::string& sentence) {
          return sentence.find("`" + other + "`") != std::string::npos;
        })) << page.type << "." << path << " does not state its conflict with " << other << ": " << it->second;
      }
    };
    for (const auto& [text, refused] : api.refused_beside) {
      ++declared;
      states(text, refused);
      for (const auto& a : refused) states(a, {text});
    }
    for (const auto& [current, alias] : spellings) {
      ++declared;
      states(current, {alias});
      states(alias, {current});
    }
  }
  EXPECT_GT(declared, 0) << "no description declares a conflict: the test reads none";
}

TEST_F(DocsPages, NoPageHoldsATrackingCodeOrARestPath) {
  static const std::regex code(R"(\b(?:SPEC|VLM)-\d+|\bD-[A-Z][A-Z0-9]*-\d+\b)");
  static const std::regex rest(R"(\b(?:GET|POST|PUT|PATCH|DELETE|HEAD) /|/v\d+/)");
  const std::vector<fs::path> files = RenderedPages();
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    std::istringstream lines(ReadFile(file));
    int n = 0;
    for (std::string line; std::getline(lines, line);) {
      ++n;
      std::smatch m;
      if (std::regex_search(line, m, code)) {
        ADD_FAILURE() << file.filename() << ":" << n << " holds " << m[0] << ": " << line;
      }
      if (std::regex_search(line, m, rest)) {
        ADD_FAILURE() << file.filename() << ":" << n << " holds a REST path: " << line;
      }
    }
  }
}

TEST_F(DocsPages, EveryTypeNamedOnAPageExists) {
  static const std::regex named(R"((?:^|[^A-Za-z0-9_/.-])(velmora_[a-z0-9_]*[a-z0-9])\b)");
  static const std::regex declared(R"re(\b(?:resource|data)\s+"(velmora_[a-z0-9_]+)")re");
  const std::vector<fs::path> files = RenderedPages();
  for (const auto& file : files) {
    std::istringstream lines(ReadFile(file));
    bool code = false;
    int n = 0;
    for (std::string line; std::getline(lines, line);) {
      ++n;
      if (line.starts_with("```")) {
        code = !code;
        continue;
      }
      std::smatch m;
      if (code) {
        // In a configuration, only what it declares is a type (not its
        // variables or a metric's name).
        if (std::regex_search(line, m, declared) && !types_.contains(m[1].str())) {
          ADD_FAILURE() << file.filename() << ":" << n << " declares " << m[1] << ", which does not exist";
        }
        continue;
      }
      for (std::sregex_iterator it(line.begin(), line.end(), named), end; it != end; ++it) {
        const std::string type = (*it)[1].str();
        if (!types_.contains(type)) {
          ADD_FAILURE() << file.filename() << ":" << n << " names " << type << ", which does not exist";
        }
        if (types_.contains(type) && line.find("forthcoming") != std::string::npos) {
          ADD_FAILURE() << file.filename() << ":" << n << " calls " << type << " forthcoming, which exists";
        }
      }
    }
  }
}

}  // namespace
