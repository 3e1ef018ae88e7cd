// The key tables say what the loaders read: every key a loader looks up is
// in the table of its object with the way it is read, and every key of a
// table is looked up by its object in some project. Projects are made from
// the tables themselves: all keys, and all keys but one, for each object.

#include <map>
#include <set>

#include "MultiResolution.h"
#include "PageFixture.h"
#include "PageKeys.h"
#include "Script.h"
#include "ScriptKeys.h"
#include "WindowOptions.h"

using namespace autorun;

namespace {

// A value each key can take so that the object loads and reads the keys that
// depend on it.
std::string sample(const CKeyInfo& key) {
  static const std::map<std::string_view, std::string> special = {
      {"windowType", "3"}, {"flag", "registry"}, {"multi", "true"}, {"frame", "0"}, {"numParameters", "1"},
      {"controlName", "No.Such.Control"}, {"CLSID", "{00000000-0000-0000-0000-000000000000}"}, {"type", "x"},
      {"numScripts", "0"}, {"numElements", "0"}, {"numScriptItems", "0"}, {"xres", "640"}, {"yres", "480"},
      {"resize", "2"}, {"reposition", "2"}, {"valueType", "3"}};
  if (const auto it = special.find(key.name); it != special.end()) return it->second;
  switch (key.type) {
    case KeyType::Integer: case KeyType::Decimal: case KeyType::Short: return "1";
    case KeyType::Real: return "0.5";
    case KeyType::Boolean: return "true";
    default: return "value";
  }
}

// The sections of one object: its own keys, and those of its parts, but the ones left out.
std::string sections(const std::string& section, std::vector<KeyTable> tables, const std::set<std::string_view>& leftOut) {
  std::map<std::string, std::string> texts;  // by section
  for (const KeyTable& table : tables) {
    for (const CKeyInfo& key : table) {
      if (leftOut.count(key.name) || key.name == "type" || key.name == "name") continue;
      std::string part(key.section);
      if (const size_t n = part.find("%d"); n != std::string::npos) part.replace(n, 2, "0");
      texts[section + part] += std::string(key.name) + " = " + sample(key) + "\n";
    }
  }
  std::string out;
  for (const auto& [name, keys] : texts) out += "[" + name + "]\n" + keys;
  return out;
}

struct Read {
  std::string section, key;
  KeyType type;
};

class KeyTables : public PageTest {
 protected:
  // Loads the page as the window and the loaders read it, recording each lookup.
  void loadRecorded(const std::string& text) {
    document.Clear();
    data = CDataFile::FromText(text);
    data.SetObserver([this](const CDataFile::Lookup& lookup) {
      reads.push_back({lookup.section, lookup.key, lookup.type});
    });
    std::unique_ptr<CDataFile> copy = data.Copy();
    copy->SetObserver([this](const CDataFile::Lookup& lookup) {
      reads.push_back({lookup.section, lookup.key, lookup.type});
    });
    CMultiResolution().Apply(*copy, 800, 600);
    CWindowOptions().Read(data);
    document.Load(data);
    // Which tables each section's reader has.
    const CBrowser* page = document.Page();
    ASSERT_NE(page, nullptr);
    readers["Main"] = {"Main", {mainKeys(), scriptOwnerKeys(), commonKeys()}};
    const auto scripts = [this](const CScriptableObject& owner) {
      for (const auto& script : owner.Scripts()) {
        readers[script->m_strSection] = {"script", {scriptKeys(), commonKeys()}};
        for (const auto& item : script->Items())
          readers[item->m_strSection] = {item->m_strName, {itemKeys(item->m_strName), commonKeys()}};
      }
    };
    scripts(*page);
    for (const auto& child : page->LoadedChildren()) {
      const CElementKind* kind = elementKindOf(*child);
      ASSERT_NE(kind, nullptr);
      readers[child->m_strSection] = {std::string(kind->type), {kind->keys, scriptOwnerKeys(), commonKeys()}};
      scripts(dynamic_cast<const CScriptableObject&>(*child));
    }
  }

  struct Reader {
    std::string kind;
    std::vector<KeyTable> tables;
  };
  std::vector<Read> reads;
  std::map<std::string, Reader> readers;
};

TEST_F(KeyTables, HoldEveryKeyTheLoadersReadAndNoOther) {
  // The page with one element of each kind, and a script on it with one item of each type.
  std::vector<std::string> projects;
  const auto project = [&](const std::set<std::string_view>& leftOut) {
    std::string text = "[Main]\nnumElements = " + std::to_string(elementKinds().size()) + "\nnumScripts = 1\n" +
                       sections("Main", {mainKeys(), scriptOwnerKeys(), commonKeys()}, leftOut).substr(7);
    int n = 0;
    for (const CElementKind& kind : elementKinds()) {
      const std::string section = "Element_" + std::to_string(++n);
      text += "[" + section + "]\ntype = " + std::string(kind.type) + "\n" +
              sections(section, {kind.keys, scriptOwnerKeys(), commonKeys(), rescaleKeys()}, leftOut).substr(section.size() + 3);
    }
    const std::vector<std::string_view> items = itemTypeNames();
    text += "[Script_1]\nname = OnLoad\nnumScriptItems = " + std::to_string(items.size()) + "\n";
    n = 0;
    for (const std::string_view name : items) {
      const std::string section = "Script_1_ScriptItem_" + std::to_string(++n);
      text += "[" + section + "]\nname = " + std::string(name) + "\n" +
              sections(section, {itemKeys(name), commonKeys()}, leftOut).substr(section.size() + 3);
    }
    projects.push_back(text);
  };
  project({});
  // A condition read without a file test, and without a constant.
  project({"path", "constValue"});
  std::set<std::string_view> names;
  for (KeyTable table : {mainKeys(), scriptOwnerKeys(), commonKeys(), rescaleKeys(), scriptKeys()}) {
    for (const CKeyInfo& key : table) names.insert(key.name);
  }
  for (const CElementKind& kind : elementKinds()) {
    for (const CKeyInfo& key : kind.keys) names.insert(key.name);
  }
  for (const std::string_view item : itemTypeNames()) {
    for (const CKeyInfo& key : itemKeys(item)) names.insert(key.name);
  }
  for (const std::string_view name : names) project({name});

  std::set<std::pair<std::string, std::string>> used;  // (kind, key)
  for (const std::string& text : projects) {
    reads.clear();
    readers.clear();
    loadRecorded(text);
    for (const Read& read : reads) {
      // The rescaling reads its keys in every section.
      bool listed = false;
      for (const CKeyInfo& key : rescaleKeys()) {
        if (key.name == read.key && key.type == read.type) {
          listed = true;
          used.emplace("rescale", read.key);
        }
      }
      // The reader of the section, or of the object the section is a part of.
      std::string owner = read.section;
      std::string_view part;
      while (!readers.count(owner) && owner.find('_') != std::string::npos) {
        const size_t cut = owner.rfind('_', owner.rfind('_') - 1);
        if (cut == std::string::npos) break;
        part = std::string_view(read.section).substr(cut);
        owner = read.section.substr(0, cut);
      }
      const auto it = readers.find(owner);
      if (it == readers.end()) continue;  // a section no object was made for
      const std::string stem = part.empty() ? std::string() : std::string(part.substr(0, part.rfind('_') + 1));
      for (const KeyTable& table : it->second.tables) {
        for (const CKeyInfo& key : table) {
          const std::string keyStem = key.section.empty() ? std::string()
                                                          : std::string(key.section.substr(0, key.section.find("%d")));
          if (key.name != read.key || key.type != read.type || keyStem != stem) continue;
          listed = true;
          used.emplace(table.data() == commonKeys().data() ? "common"
                       : table.data() == scriptOwnerKeys().data() ? "owner"
                                                                  : it->second.kind,
                       std::string(key.section) + read.key);
        }
      }
      EXPECT_TRUE(listed) << it->second.kind << " reads " << read.section << " / " << read.key << " as "
                          << keyTypeName(read.type) << ", which its tables do not list";
    }
  }
  const auto expectUsed = [&](const std::string& kind, KeyTable table) {
    for (const CKeyInfo& key : table)
      EXPECT_TRUE(used.count({kind, std::string(key.section) + std::string(key.name)}))
          << kind << " never reads " << key.section << key.name << " as its table says";
  };
  expectUsed("Main", mainKeys());
  expectUsed("common", commonKeys());
  expectUsed("owner", scriptOwnerKeys());
  expectUsed("rescale", rescaleKeys());
  expectUsed("script", scriptKeys());
  for (const CElementKind& kind : elementKinds()) expectUsed(std::string(kind.type), kind.keys);
  for (const std::string_view item : itemTypeNames()) expectUsed(std::string(item), itemKeys(item));
}

TEST_F(KeyTables, NameEveryScriptItemTheFactoryMakes) {
  const std::vector<std::string_view> listed = itemTypeNames();
  const std::vector<std::string> made = document.Context().Items().Names();
  EXPECT_EQ(std::set<std::string>(made.begin(), made.end()), std::set<std::string>(listed.begin(), listed.end()));
}

}  // namespace
