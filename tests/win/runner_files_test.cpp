// What the runners ask of the real machine's files (win/testing/RunnerFiles.h): every answer is
// a kind or a reason, never a thrown error.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "win/testing/NestedSandbox.h"
#include "win/testing/RunnerFiles.h"
#include "win/testing/WinScript.h"

namespace {

namespace fs = std::filesystem;
using win::WinScript;

// Each case resets the layer; the nested sandbox gives it a folder on the real disk to work in.
class RunnerFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { WinScript::Reset(); }
};

TEST_F(RunnerFilesTest, WhatCannotBeLookedAtIsToldWithItsReason) {
  win::NestedSandbox nest;
  const fs::path dir = nest.Folder();
  std::ofstream(dir / "file") << "x";
  fs::create_symlink("self", dir / "self");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::string why;
  // When KindAt cannot look, it gives nullopt and the system's error text in why: the link named
  // "self" points at itself, and the 300-character name is too long for the host.
  EXPECT_EQ(win::KindAt(dir / "self", &why), std::nullopt);
  EXPECT_EQ(why, "Too many levels of symbolic links");
  EXPECT_EQ(win::KindAt(dir / std::string(300, 'a'), &why), std::nullopt);
  EXPECT_EQ(why, "File name too long");
  // Nothing there, or a file above it, is an answer.
  EXPECT_EQ(win::KindAt(dir / "none", &why), fs::file_type::not_found);
  // A regular file standing where a folder is expected counts as not_found rather than as an
  // error.
  EXPECT_EQ(win::KindAt(dir / "file" / "x", &why), fs::file_type::not_found);

  // UnplayableFile returns the reason a path cannot be played, or an empty string when it can.
  EXPECT_EQ(win::UnplayableFile(dir), "it is a folder");
  EXPECT_EQ(win::UnplayableFile(dir / "none"), "No such file or directory");
  EXPECT_EQ(win::UnplayableFile(dir / "self"), "Too many levels of symbolic links");
  EXPECT_EQ(win::UnplayableFile(dir / "fifo"), "") << "a pipe may bring a scenario";

  // MakeFolder returns the system's reason or an empty string, making missing parents such as a on
  // the way to b.
  EXPECT_EQ(win::MakeFolder(dir / "file"), "Not a directory");
  EXPECT_EQ(win::MakeFolder(dir / "file" / "x"), "Not a directory");
  EXPECT_EQ(win::MakeFolder(dir / "a" / "b"), "");
  EXPECT_TRUE(fs::is_directory(dir / "a" / "b"));
  // MakeMachineFolder also tries to make an entry inside the folder and puts its own words before
  // the system's reason.
  EXPECT_EQ(win::MakeMachineFolder("/proc"), "nothing can be made in it: No such file or directory");
  EXPECT_EQ(win::MakeMachineFolder(dir / "machine"), "");
  EXPECT_TRUE(fs::is_empty(dir / "machine")) << "the trial entry is gone again";
}

TEST_F(RunnerFilesTest, APathTheSandboxCannotHoldIsToldWhy) {
  const struct {
    std::string path, why;
  } cases[] = {
      {"D:\\a<b", "a name holds one of < > : \" | ? *, a control character or a byte of no character, or it is a "
                  "network path"},
      {"C:\\" + std::string(257, 'x'), "it is longer than 259 characters"},
      {"C:\\..\\x", "\"..\" climbs above the drive's root"},
      {"", "it is empty"},
  };
  // Each refused path gives an empty fs::path and a reason that quotes the path. "C:\" plus 257
  // letters makes 260 characters, one over the limit.
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(win::SandboxPlace(c.path, &why), fs::path()) << c.path;
    EXPECT_EQ(why, "'" + c.path + "' is no path of the sandbox: " + c.why);
  }
  std::string why;
  // An accepted path maps the drive letter and each name to a folder under the sandbox root, and
  // why is cleared.
  EXPECT_EQ(win::SandboxPlace("D:\\SETUP\\A.EXE", &why), WinScript::SandboxRoot() / "D" / "SETUP" / "A.EXE");
  EXPECT_EQ(why, "");
}

}  // namespace
