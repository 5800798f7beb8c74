/*
 * Tests the engine's file helpers against the scripted Windows layer: appending to the error log
 * in the data folder, finding or creating the art database folder, reading a whole file into a
 * NUL-terminated block, and the beep. Each test starts from a reset script, with engine globals
 * set to their start-up values and installed as the plug-in globals. Teardown requires every file
 * handle the engine opened to be closed again.
 */
#include "engine/requests/EngineFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/requests/EngineGlobals.h"
#include "engine/requests/EngineMemory.h"
#include "win/testing/WinScript.h"
#include "HostFile.h"

namespace {

// The data folder the scripted layer reports; the error log and the default art database folder
// are both placed beneath it.
const std::string kData = "C:\\Users\\standin\\Documents\\Adobe\\Illustrator";

class EngineFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::WinScript::Reset();
    SetEngineStartupValues(*g);
    // The globals are filled before they are published, so engine code reading gPluginGlobals only
    // ever sees start-up values.
    gPluginGlobals = g.get();
  }
  void TearDown() override {
    gPluginGlobals = nullptr;
    // A handle left open on any path, including a failed write, fails the test here.
    EXPECT_EQ(win::WinScript::OpenHandleCount(), 0u);
  }
  std::unique_ptr<EngineGlobals> g = std::make_unique<EngineGlobals>();
};

TEST_F(EngineFilesTest, ErrorLogAppends) {
  EXPECT_EQ(AppendErrorLog("first\r\n"), 0);
  EXPECT_EQ(AppendErrorLog("second"), 0);
  // The two appends are joined as written, with no separator added between them.
  EXPECT_EQ(ReadHostFile(win::WinScript::HostPath(kData + "\\QWG\\ERROR MSG.TXT")),
            "first\r\nsecond");

  // Both opening and creating the log fail, so the append has nowhere to go and must report a
  // nonzero error.
  win::WinScript::FailFiles("*ERROR MSG.TXT", ERROR_ACCESS_DENIED, 0, win::kFileOpen | win::kFileCreate);
  EXPECT_NE(AppendErrorLog("lost"), 0);
  win::WinScript::ClearFailures();

  // Without a data folder nothing is written anywhere.
  win::WinScript::SetSpecialFolder(0x0005, std::nullopt);
  EXPECT_NE(AppendErrorLog("nowhere"), 0);
  // The missing data folder must not fall back to the root of the drive.
  EXPECT_FALSE(std::filesystem::exists(win::WinScript::HostPath("C:\\ERROR MSG.TXT")));
}

TEST_F(EngineFilesTest, ArtDatabaseFolder) {
  char folder[256];
  ASSERT_EQ(GetArtDatabaseFolder(folder), kNoErr);
  // With no folder configured, the default is the data folder plus ORBA, and the call creates it.
  EXPECT_EQ(std::string(folder), kData + "\\ORBA");
  EXPECT_TRUE(std::filesystem::is_directory(win::WinScript::HostPath(folder)));

  // A configured orba_folder wins over the default; only its parent exists, so the call has to
  // create the last level itself.
  std::strcpy(g->orba_folder, "C:\\Shared\\Art");
  std::filesystem::create_directories(win::WinScript::HostPath("C:\\Shared"));
  ASSERT_EQ(GetArtDatabaseFolder(folder), kNoErr);
  EXPECT_STREQ(folder, "C:\\Shared\\Art");
  EXPECT_TRUE(std::filesystem::is_directory(win::WinScript::HostPath(folder)));
}

TEST_F(EngineFilesTest, WholeFileIsNulTerminated) {
  // A missing file gives null rather than an empty block.
  EXPECT_EQ(ReadWholeFile("C:\\missing.txt"), nullptr);
  std::ofstream(win::WinScript::HostPath("C:\\a.txt"), std::ios::binary) << "abc";
  uint32_t size = 0;
  char* text = ReadWholeFile("C:\\a.txt", &size);
  ASSERT_NE(text, nullptr);
  // The size counts the three content bytes only; the extra NUL is what lets the block be compared
  // as a C string.
  EXPECT_EQ(size, 3u);
  EXPECT_STREQ(text, "abc");
  // The block came from the engine's allocator and goes back through FreeMemory.
  FreeMemory(text);
}

TEST_F(EngineFilesTest, BeepIsTheSimpleBeep) {
  Beep();
  EXPECT_EQ(win::WinScript::Beeps(), std::vector<UINT>{0xFFFFFFFFu});
}

}  // namespace
