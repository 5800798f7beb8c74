// The registry's file in the sandbox root: what one run leaves there the next run on the same
// root finds, a file the layer wrote before reads back byte for byte, a damaged one is refused
// with its place and never written over, and a change that cannot be written is undone.
#include <windows.h>

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "win/testing/WinScript.h"

namespace {

namespace fs = std::filesystem;
using win::WinScript;

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class RegistryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WinScript::Reset();
    root_ = fs::temp_directory_path() / ("winshim-registry-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    EXPECT_EQ(WinScript::OpenRegistryKeyCount(), 0u);
    WinScript::Reset();
    fs::remove_all(root_);
  }

  // The same machine in a new run: the layer as a process starts it, then the root set.
  std::string NextRun() {
    WinScript::Reset();
    return WinScript::SetSandboxRoot(root_);
  }

  static LONG SetText(const char* key, const char* name, const std::string& text) {
    HKEY open = nullptr;
    LONG error = RegCreateKeyA(HKEY_CURRENT_USER, key, &open);
    if (error != ERROR_SUCCESS) return error;
    error = RegSetValueExA(open, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>(text.size() + 1));
    RegCloseKey(open);
    return error;
  }

  // Rewrites the file without changing the registry.
  static void Rewrite() {
    HKEY probe = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_USERS, "Probe", &probe), ERROR_SUCCESS);
    RegCloseKey(probe);
    ASSERT_EQ(RegDeleteKeyA(HKEY_USERS, "Probe"), ERROR_SUCCESS);
  }

  fs::path root_;
};

// An uninstall deletes what the install made, and a second install adds to the first.
TEST_F(RegistryFileTest, AnotherRunOnTheSameRootFindsWhatTheRunsBeforeLeft) {
  ASSERT_EQ(WinScript::SetSandboxRoot(root_), "");
  ASSERT_EQ(SetText("Software\\Badge", "Folder", "C:\\Badge"), ERROR_SUCCESS);
  ASSERT_EQ(NextRun(), "");
  ASSERT_EQ(SetText("Software\\Stamp", "Folder", "C:\\Stamp"), ERROR_SUCCESS);
  ASSERT_EQ(NextRun(), "");
  auto badge = WinScript::Registry("HKEY_CURRENT_USER\\SOFTWARE\\badge", "folder");
  ASSERT_TRUE(badge.has_value());
  EXPECT_EQ(badge->type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(badge->bytes, std::string("C:\\Badge", 9));  // with its NUL
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Badge"), ERROR_SUCCESS);
  ASSERT_EQ(NextRun(), "");
  EXPECT_FALSE(WinScript::Registry("HKEY_CURRENT_USER\\Software\\Badge", "*").has_value());
  EXPECT_TRUE(WinScript::Registry("HKEY_CURRENT_USER\\Software\\Stamp", "Folder").has_value());

  // A string the code page of a later run cannot hold reads as question marks there, as the
  // system gives it to such a program, and stays whole in the file.
  WinScript::SetCodePage(949);
  ASSERT_EQ(SetText("Software\\Stamp", "Name", "\xC7\xD1\xB1\xB9"), ERROR_SUCCESS);  // 한국
  ASSERT_EQ(NextRun(), "");
  EXPECT_EQ(WinScript::Registry("HKEY_CURRENT_USER\\Software\\Stamp", "Name")->bytes, std::string("??", 3));
  Rewrite();
  EXPECT_NE(FileText(WinScript::RegistryFile()).find("\"Name\": {\"type\": \"REG_SZ\", \"data\": \"한국\"}"),
            std::string::npos)
      << FileText(WinScript::RegistryFile());
}

// Every kind of value and name the writer gives, as it wrote them before: read back, and
// written again to the same bytes.
TEST_F(RegistryFileTest, AFileWrittenBeforeReadsBackAndIsWrittenTheSame) {
  const std::string written =
      "{\n"
      "  \"HKEY_CLASSES_ROOT\": {},\n"
      "  \"HKEY_CURRENT_USER\": {\n"
      "    \"Software\": {\n"
      "      \"Badge \\\"Tool\\\"\": {\n"
      "        \"@values\": {\n"
      "          \"\": {\"type\": \"REG_SZ\", \"data\": \"BadgeTool\"},\n"
      "          \"Blob\": {\"type\": \"REG_BINARY\", \"data\": \"00ff10\"},\n"
      "          \"Flags\": {\"type\": \"REG_DWORD\", \"data\": 4294967295},\n"
      "          \"Path\": {\"type\": \"REG_EXPAND_SZ\", \"data\": \"%WINDIR%\\\\バッジ\\u0001\"},\n"
      "          \"Raw\": {\"type\": \"REG_NONE\", \"data\": \"\"}\n"
      "        },\n"
      "        \"@values\": {},\n"
      "        \"Cache\": {}\n"
      "      }\n"
      "    }\n"
      "  },\n"
      "  \"HKEY_LOCAL_MACHINE\": {},\n"
      "  \"HKEY_USERS\": {}\n"
      "}\n";
  std::ofstream(root_ / "registry.json", std::ios::binary) << written;
  ASSERT_EQ(WinScript::SetSandboxRoot(root_), "");
  const std::string key = "HKEY_CURRENT_USER\\Software\\Badge \"Tool\"";
  EXPECT_EQ(WinScript::Registry(key, "")->bytes, std::string("BadgeTool", 10));
  EXPECT_EQ(WinScript::Registry(key, "Blob")->bytes, std::string("\x00\xFF\x10", 3));
  EXPECT_EQ(WinScript::Registry(key, "Flags")->bytes, std::string("\xFF\xFF\xFF\xFF", 4));
  EXPECT_EQ(WinScript::Registry(key, "Path")->bytes, std::string("%WINDIR%\\\x83o\x83" "b\x83W\x01", 17));
  EXPECT_EQ(WinScript::Registry(key, "Path")->type, static_cast<DWORD>(REG_EXPAND_SZ));
  EXPECT_EQ(WinScript::Registry(key, "Raw")->type, static_cast<DWORD>(REG_NONE));
  // A key named like the values' member keeps that name.
  EXPECT_TRUE(WinScript::Registry(key + "\\@values", "*").has_value());
  EXPECT_TRUE(WinScript::Registry(key + "\\Cache", "*").has_value());
  Rewrite();
  EXPECT_EQ(FileText(root_ / "registry.json"), written);
}

// A damaged file is named with the place of its fault; the registry starts empty, and no change
// writes over the file, which stays for mending.
TEST_F(RegistryFileTest, ADamagedFileIsRefusedWithItsPlaceAndLeftAsItIs) {
  const std::string value = "{\"HKEY_CURRENT_USER\": {\"Software\": {\"@values\": {\"V\": ";
  struct Case {
    const char* name;
    std::string text;
    const char* fault;
  } cases[] = {
      {"empty", "", "1:1: the file ends where \"{\" should stand"},
      {"cut short", "{\n  \"HKEY_CURRENT_USER\": {\n    \"Soft", "3:5: a string that never ends (in HKEY_CURRENT_USER)"},
      {"cut after a key", "{\n  \"HKEY_USERS\": {}", "2:19: the file ends where \",\" or \"}\" should stand"},
      {"more after the end", "{}\n{}", "2:1: something follows the registry's closing brace"},
      {"unknown root", "{\"HKEY_NOWHERE\": {}}", "1:2: \"HKEY_NOWHERE\" is no root of the registry"},
      {"root twice", "{\"HKEY_USERS\": {}, \"HKEY_USERS\": {}}", "1:20: the root HKEY_USERS stands twice"},
      {"key twice", "{\"HKEY_USERS\": {\"A\": {}, \"a\": {}}}",
       "1:26: a second key named \"a\" (case ignored) (in HKEY_USERS)"},
      {"key with a backslash", "{\"HKEY_USERS\": {\"A\\\\B\": {}}}", "1:17: a key name with a backslash (in HKEY_USERS)"},
      {"not a key", "{\"HKEY_USERS\": []}", "1:16: expected \"{\" (in HKEY_USERS)"},
      {"unknown type", value + "{\"type\": \"REG_QWORDS\", \"data\": 1}}}}}",
       "1:63: the type \"REG_QWORDS\" is none the registry knows (in HKEY_CURRENT_USER\\Software, value \"V\")"},
      {"no data", value + "{\"type\": \"REG_SZ\"}}}}}",
       "1:54: a value without its \"data\" (in HKEY_CURRENT_USER\\Software, value \"V\")"},
      {"double word as text", value + "{\"type\": \"REG_DWORD\", \"data\": \"16\"}}}}}",
       "1:84: a double word's data is a number, not a string (in HKEY_CURRENT_USER\\Software, value \"V\")"},
      {"double word too large", value + "{\"data\": 4294967296, \"type\": \"REG_DWORD\"}}}}}",
       "1:63: expected a whole number from 0 to 4294967295, not 4294967296 (in HKEY_CURRENT_USER\\Software, value \"V\")"},
      {"negative double word", value + "{\"type\": \"REG_DWORD\", \"data\": -1}}}}}",
       "1:84: expected a whole number from 0 to 4294967295, not -1 (in HKEY_CURRENT_USER\\Software, value \"V\")"},
      {"odd hex", value + "{\"type\": \"REG_BINARY\", \"data\": \"abc\"}}}}}",
       "1:85: the bytes' hex digits are not in pairs (in HKEY_CURRENT_USER\\Software, value \"V\")"},
      {"extra member", value + "{\"type\": \"REG_SZ\", \"data\": \"x\", \"size\": 2}}}}}",
       "1:86: a value has only a \"type\" and \"data\", not \"size\" (in HKEY_CURRENT_USER\\Software, value \"V\")"},
      {"not UTF-8", "{\"HKEY_USERS\": {\"\xFF\": {}}}", "1:17: a string that is no UTF-8 (in HKEY_USERS)"},
      {"half a surrogate pair", "{\"HKEY_USERS\": {\"\\ud800x\": {}}}", "1:18: half a surrogate pair (in HKEY_USERS)"},
      {"NUL", "{\"HKEY_USERS\": {\"a\\u0000\": {}}}", "1:19: a NUL inside a string (in HKEY_USERS)"},
  };
  for (const Case& c : cases) {
    WinScript::Reset();
    std::ofstream(root_ / "registry.json", std::ios::binary | std::ios::trunc) << c.text;
    EXPECT_EQ(WinScript::SetSandboxRoot(root_), (root_ / "registry.json").string() + ":" + c.fault) << c.name;
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyA(HKEY_USERS, "Probe", &key), ERROR_REGISTRY_CORRUPT) << c.name;
    EXPECT_FALSE(WinScript::Registry("HKEY_USERS\\Probe", "*").has_value()) << c.name;
    EXPECT_EQ(FileText(root_ / "registry.json"), c.text) << c.name;
  }
  // One that cannot be read at all: a folder, a FIFO (which is not waited on).
  WinScript::Reset();
  fs::remove(root_ / "registry.json");
  fs::create_directory(root_ / "registry.json");
  EXPECT_EQ(WinScript::SetSandboxRoot(root_), (root_ / "registry.json").string() + ": cannot be read as the registry's file");
  WinScript::Reset();
  fs::remove(root_ / "registry.json");
  ASSERT_EQ(::mkfifo((root_ / "registry.json").c_str(), 0600), 0);
  EXPECT_EQ(WinScript::SetSandboxRoot(root_),
            (root_ / "registry.json").string() + ": cannot be read as the registry's file");
}

// A change the file cannot take fails and is undone, so that the program's view and the next
// run's agree; nothing is left beside the file.
TEST_F(RegistryFileTest, AChangeThatCannotBeWrittenFailsAndIsUndone) {
  ASSERT_EQ(WinScript::SetSandboxRoot(root_), "");
  ASSERT_EQ(SetText("Software\\Badge", "Folder", "C:\\Badge"), ERROR_SUCCESS);
  const std::string before = FileText(root_ / "registry.json");
  WinScript::ClearChangeLog();
  // A folder in the file's place: the new file cannot be renamed over it.
  fs::remove(root_ / "registry.json");
  fs::create_directory(root_ / "registry.json");
  EXPECT_EQ(SetText("Software\\Stamp", "Folder", "C:\\Stamp"), ERROR_REGISTRY_IO_FAILED);
  EXPECT_FALSE(WinScript::Registry("HKEY_CURRENT_USER\\Software\\Stamp", "*").has_value());
  EXPECT_EQ(SetText("Software\\Badge", "Folder", "D:\\Elsewhere"), ERROR_REGISTRY_IO_FAILED);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Badge"), ERROR_REGISTRY_IO_FAILED);
  EXPECT_EQ(WinScript::Registry("HKEY_CURRENT_USER\\Software\\Badge", "Folder")->bytes, std::string("C:\\Badge", 9));
  EXPECT_TRUE(WinScript::ChangeLog().empty());
  for (const auto& entry : fs::directory_iterator(root_))
    EXPECT_TRUE(entry.is_directory()) << entry.path() << " left beside the file";
  fs::remove(root_ / "registry.json");
  ASSERT_EQ(SetText("Software\\Stamp", "Folder", "C:\\Stamp"), ERROR_SUCCESS);
  ASSERT_EQ(NextRun(), "");
  EXPECT_TRUE(WinScript::Registry("HKEY_CURRENT_USER\\Software\\Badge", "Folder").has_value()) << before;
  EXPECT_TRUE(WinScript::Registry("HKEY_CURRENT_USER\\Software\\Stamp", "Folder").has_value());
}

// A tree grows as deep as a registry's may, and what the layer made the next run reads.
TEST_F(RegistryFileTest, KeysGrowAsDeepAsARegistryHoldsAndReadBack) {
  ASSERT_EQ(WinScript::SetSandboxRoot(root_), "");
  std::string path = "K";
  for (int level = 2; level <= 512; ++level) path += "\\K";
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyA(HKEY_USERS, path.c_str(), &key), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(RegCreateKeyA(HKEY_USERS, (path + "\\K").c_str(), &key), ERROR_INVALID_PARAMETER);
  ASSERT_EQ(NextRun(), "");
  EXPECT_TRUE(WinScript::Registry("HKEY_USERS\\" + path, "*").has_value());
}

}  // namespace
