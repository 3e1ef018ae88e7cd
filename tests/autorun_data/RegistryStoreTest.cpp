/*
 * Checks a registry-like store read from an INI file, where each section header names a key path
 * and each entry is a named value, either text or a "dword:" number. The fixture writes one file
 * into a temporary folder and gives its path to the store. The tests then read it through
 * ReadString, ReadDword and HasKey, and a separate test checks where DefaultPath puts the file.
 */
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "RegistryStore.h"
#include "TempDir.h"

using namespace autorun;

namespace {

class IniRegistry : public ::testing::Test {
 protected:
  // The file mixes CR LF and LF line ends and has a comment and an entry before any section. It
  // also has a value with a trailing space and a second section written with slashes, lower case
  // and separators at both ends; the tests show each of these reads like a plainly written one.
  void SetUp() override {
    std::ofstream(dir.file("registry.ini"), std::ios::binary)
        << "; per-user values\r\n"
           "orphan=ignored\r\n"
           "[Software\\Vexo\\Demo]\r\n"
           "InstallDir=C:\\Programme\\Demo \r\n"
           "AppBar=dword:00000001\r\n"
           "Empty=\r\n"
           "[/software/vexo/other/]\n"
           "Position = top\n";
  }
  // Members are built before SetUp runs, so the store already exists when the file is written and
  // can only see its contents when asked for them.
  TempDir dir;
  CIniRegistryStore store{dir.file("registry.ini")};
};

// Key paths and value names match regardless of letter case and separator. A "dword:" value reads
// only as a number and text reads only as a string; each wrong pairing returns false.
TEST_F(IniRegistry, ReadsStringsAndDwordsByKeyPath) {
  std::string text;
  ASSERT_TRUE(store.ReadString("Software\\Vexo\\Demo", "installdir", text));
  EXPECT_EQ(text, "C:\\Programme\\Demo");
  ASSERT_TRUE(store.ReadString("SOFTWARE/VEXO/DEMO", "Empty", text));
  EXPECT_EQ(text, "");
  ASSERT_TRUE(store.ReadString("Software\\Vexo\\Other", "Position", text));
  EXPECT_EQ(text, "top");

  std::uint32_t dword = 0;
  ASSERT_TRUE(store.ReadDword("Software\\Vexo\\Demo", "AppBar", dword));
  EXPECT_EQ(dword, 1u);
  EXPECT_FALSE(store.ReadDword("Software\\Vexo\\Demo", "InstallDir", dword));
  EXPECT_FALSE(store.ReadString("Software\\Vexo\\Demo", "AppBar", text));  // not a string
}

// A whole section is a key, with a trailing separator ignored, but a prefix of one is not. A value
// outside every section is never found, and failed reads leave the output string as it was. A
// missing file reads as having no keys.
TEST_F(IniRegistry, MissingKeysFilesAndValuesReadNothing) {
  std::string text = "kept";
  EXPECT_TRUE(store.HasKey("Software\\Vexo\\Demo\\"));
  EXPECT_FALSE(store.HasKey("Software\\Vexo"));
  EXPECT_FALSE(store.ReadString("Software\\Vexo\\Demo", "Missing", text));
  EXPECT_FALSE(store.ReadString("", "orphan", text));
  EXPECT_EQ(text, "kept");
  CIniRegistryStore missing(dir.file("none.ini"));
  EXPECT_FALSE(missing.HasKey("Software"));
  EXPECT_FALSE(missing.ReadString("Software", "x", text));
}

// The environment variable is put back afterwards, or removed if it was unset, so later tests see
// it unchanged.
TEST(IniRegistryPath, FollowsXdgConfigHome) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const std::string previous = saved ? saved : "";
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(CIniRegistryStore::DefaultPath(), "/tmp/cfg/Vexo/registry.ini");
  if (saved) setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
