// The registry: keys ignoring case, creation of the keys on the way, deletion rules, values
// and the file rewritten after each change.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "win/testing/WinScript.h"

namespace {

using win::WinScript;

// Each case starts from a fresh registry, and TearDown fails any case that leaves a key handle
// open.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { WinScript::Reset(); }
  void TearDown() override { EXPECT_EQ(WinScript::OpenRegistryKeyCount(), 0u); }
};

TEST_F(RegistryTest, CreateMakesTheKeysOnTheWayAndOpenIgnoresCase) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  // Maker and Folio are both made on the way in one call, and the disposition reports a new key.
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Maker\\Folio", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  const char path[] = "C:\\Tools\\Folio";
  DWORD flags = 16;
  ASSERT_EQ(RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path), sizeof path), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, "Flags", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&flags), 4), ERROR_SUCCESS);
  // A REG_DWORD is taken with 4 bytes and refused with 2.
  EXPECT_EQ(RegSetValueExA(key, "Bad", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&flags), 2), ERROR_INVALID_PARAMETER);
  RegCloseKey(key);

  HKEY again = nullptr;
  ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "software\\MAKER\\folio", &again), ERROR_SUCCESS);
  char text[64] = {};
  DWORD type = 0, size = 4;
  // A 4-byte buffer is too small: ERROR_MORE_DATA, with size set to the 15 bytes needed, 14
  // characters of path plus the NUL.
  EXPECT_EQ(RegQueryValueExA(again, "PATH", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, sizeof path);  // the NUL counts
  size = sizeof text;
  ASSERT_EQ(RegQueryValueExA(again, "PATH", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_STREQ(text, path);
  RegCloseKey(again);
  // Creating a key that already exists opens it and says so in the disposition.
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Maker", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  RegCloseKey(key);

  auto flagsValue = WinScript::Registry("HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker\\Folio", "Flags");
  ASSERT_TRUE(flagsValue.has_value());
  // The double word 16 is stored as its four little-endian bytes.
  EXPECT_EQ(flagsValue->bytes, std::string("\x10\0\0\0", 4));
  std::ifstream file(WinScript::RegistryFile());
  std::stringstream json;
  json << file.rdbuf();
  // The file keeps the names as created, lists values under "@values" in name order (Flags before
  // Path, though set after it), writes the double word as a decimal number and doubles backslashes
  // by JSON escaping.
  EXPECT_NE(json.str().find("\"Folio\": {\n"
                            "          \"@values\": {\n"
                            "            \"Flags\": {\"type\": \"REG_DWORD\", \"data\": 16},\n"
                            "            \"Path\": {\"type\": \"REG_SZ\", \"data\": \"C:\\\\Tools\\\\Folio\"}\n"),
            std::string::npos)
      << json.str();
  // Only the successful changes are logged; the refused "Bad" value, the opens and the closes are
  // not.
  EXPECT_EQ(WinScript::ChangeLog(),
            (std::vector<std::string>{"reg create HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker\\Folio",
                                      "reg set HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker\\Folio [Path] REG_SZ C:\\Tools\\Folio",
                                      "reg set HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker\\Folio [Flags] REG_DWORD 16"}));
}

TEST_F(RegistryTest, DeletionNeedsAKeyWithoutSubkeysAndDotsAreNames) {
  HKEY key = nullptr;
  // ".." is an ordinary key name here: the path makes A, a key named ".." under it and B under
  // that, and no B at the root.
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "A\\..\\B", &key), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_TRUE(WinScript::Registry("HKEY_CURRENT_USER\\A\\..\\B", "*").has_value());
  EXPECT_FALSE(WinScript::Registry("HKEY_CURRENT_USER\\B", "*").has_value());
  // A still has a subkey, so it cannot be deleted. The deepest key can be deleted once and is
  // missing after that.
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "A"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "A\\..\\B"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "A\\..\\B"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Missing", &key), ERROR_FILE_NOT_FOUND);
  // A failed open sets the out key to null.
  EXPECT_EQ(key, nullptr);
  // A handle the layer never gave out is refused with ERROR_INVALID_HANDLE.
  EXPECT_EQ(RegSetValueExA(reinterpret_cast<HKEY>(0x1234), "x", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1),
            ERROR_INVALID_HANDLE);
}

}  // namespace
