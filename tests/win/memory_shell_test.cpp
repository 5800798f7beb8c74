/*
 * Exercises the layer's memory blocks, forced allocation failures, shell folder lookups, COM
 * counting and beeps against the scripted machine. The fixture resets the script before each test
 * and afterwards expects no live memory block and no live item ID list. Each test must therefore
 * free every block it allocates, and every list it gets from the shell. `ShellFolderPath` does
 * this for lists by releasing each one with `CoTaskMemFree` before it returns.
 */
#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "win/testing/WinScript.h"

namespace {

using win::WinScript;

class MemoryShellTest : public ::testing::Test {
 protected:
  void SetUp() override { WinScript::Reset(); }
  void TearDown() override {
    EXPECT_EQ(WinScript::LiveBlockCount(), 0u);
    EXPECT_EQ(WinScript::LiveIdListCount(), 0u);
  }
};

// Returns false at the first byte that differs, so `n` equal to 0 gives true.
bool AllBytes(const void* p, std::size_t n, unsigned char value) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (std::size_t i = 0; i < n; ++i) {
    if (b[i] != value) return false;
  }
  return true;
}

TEST_F(MemoryShellTest, GlobalBlocksAreFilledUnlessZeroed) {
  HGLOBAL filled = GlobalAlloc(GMEM_FIXED, 64);
  HGLOBAL zeroed = GlobalAlloc(GPTR, 64);
  ASSERT_NE(filled, nullptr);
  ASSERT_NE(zeroed, nullptr);
  // A plain fixed block comes filled with the 0xA5 pattern, while `GPTR` (fixed plus zero-init)
  // comes zeroed.
  EXPECT_TRUE(AllBytes(filled, 64, 0xA5));
  EXPECT_TRUE(AllBytes(zeroed, 64, 0));
  EXPECT_EQ(GlobalSize(filled), 64u);
  // Locking a fixed block hands back the block's own address.
  EXPECT_EQ(GlobalLock(zeroed), zeroed);
  EXPECT_EQ(WinScript::LiveBlockCount(), 2u);

  std::memset(zeroed, 7, 64);
  // Growing with `GMEM_ZEROINIT` keeps the first 64 bytes (set to 7 just above) and zeros the 64
  // new ones.
  HGLOBAL grown = GlobalReAlloc(zeroed, 128, GMEM_MOVEABLE | GMEM_ZEROINIT);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(GlobalSize(grown), 128u);
  EXPECT_TRUE(AllBytes(grown, 64, 7));
  EXPECT_TRUE(AllBytes(static_cast<char*>(grown) + 64, 64, 0));
  // Without `GMEM_MOVEABLE` the grow to 256 fails, and the size stays at 128.
  EXPECT_EQ(GlobalReAlloc(grown, 256, 0), nullptr);  // a fixed block may not move
  EXPECT_EQ(GlobalSize(grown), 128u);

  // `GlobalFree` returns null on success; on a handle already freed it returns the handle itself
  // and sets `ERROR_INVALID_HANDLE`.
  EXPECT_EQ(GlobalFree(filled), nullptr);
  EXPECT_EQ(GlobalFree(grown), nullptr);
  EXPECT_EQ(GlobalFree(grown), grown);  // already freed
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(MemoryShellTest, HeapBlocks) {
  HANDLE heap = GetProcessHeap();
  void* p = HeapAlloc(heap, 0, 10);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(AllBytes(p, 10, 0xA5));
  // `HEAP_ZERO_MEMORY` zeros only the 10 bytes added past the old size.
  p = HeapReAlloc(heap, HEAP_ZERO_MEMORY, p, 20);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(AllBytes(static_cast<char*>(p) + 10, 10, 0));
  EXPECT_EQ(HeapSize(heap, 0, p), 20u);
  EXPECT_TRUE(HeapFree(heap, 0, p));
}

TEST_F(MemoryShellTest, AllocationsFailOnTheNthOrEveryCall) {
  // With 2 only the second allocation fails, so the first and third succeed.
  WinScript::FailAllocations(2);
  HGLOBAL a = GlobalAlloc(GPTR, 8);
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(GlobalAlloc(GPTR, 8), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  HGLOBAL c = GlobalAlloc(GPTR, 8);
  EXPECT_NE(c, nullptr);
  // With no count every allocation fails, heap and global alike, grows included.
  WinScript::FailAllocations();
  EXPECT_EQ(HeapAlloc(GetProcessHeap(), 0, 8), nullptr);
  EXPECT_EQ(GlobalReAlloc(a, 100, GMEM_MOVEABLE), nullptr);
  EXPECT_EQ(GlobalSize(a), 8u);  // a failed grow leaves the block as it was
  // The failures are cleared before the frees, so the blocks can go and the teardown count reaches
  // zero.
  WinScript::ClearFailures();
  GlobalFree(a);
  GlobalFree(c);
}

// Gives `<failed>` when the location call fails, and `<no path>` when the list has no file path;
// `ok`, if given, reports only the location call. The list is freed before returning on both paths
// that got one.
std::string ShellFolderPath(int csidl, bool* ok = nullptr) {
  LPITEMIDLIST list = nullptr;
  HRESULT hr = SHGetSpecialFolderLocation(nullptr, csidl, &list);
  if (ok) *ok = SUCCEEDED(hr);
  if (FAILED(hr)) return "<failed>";
  char path[MAX_PATH] = "junk";
  BOOL got = SHGetPathFromIDListA(list, path);
  CoTaskMemFree(list);
  return got ? path : "<no path>";
}

std::string DocumentsPath(bool* ok = nullptr) { return ShellFolderPath(CSIDL_PERSONAL, ok); }

TEST_F(MemoryShellTest, DocumentsFolderCanMoveGrowLongAndFail) {
  EXPECT_EQ(DocumentsPath(), "C:\\Users\\standin\\Documents");

  // The A call is expected to give the moved folder in the multibyte form below, trailing
  // backslash kept, and the folder now exists.
  WinScript::SetSpecialFolder(CSIDL_PERSONAL, std::string("D:\\マイ ドキュメント\\"));
  EXPECT_EQ(DocumentsPath(), "D:\\\x83\x7D\x83\x43 \x83\x68\x83\x4C\x83\x85\x83\x81\x83\x93\x83\x67\\");
  EXPECT_NE(GetFileAttributesA("D:\\\x83\x7D\x83\x43 \x83\x68\x83\x4C\x83\x85\x83\x81\x83\x93\x83\x67"),
            INVALID_FILE_ATTRIBUTES);

  // The 243-character path stays under `MAX_PATH` (260), so the whole of it fits the buffer.
  std::string longPath = "C:\\" + std::string(240, 'd');
  WinScript::SetSpecialFolder(CSIDL_PERSONAL, longPath);
  EXPECT_EQ(DocumentsPath(), longPath);

  // An unset folder makes the location call fail.
  WinScript::SetSpecialFolder(CSIDL_PERSONAL, std::nullopt);
  bool ok = true;
  EXPECT_EQ(DocumentsPath(&ok), "<failed>");
  EXPECT_FALSE(ok);
  LPITEMIDLIST none = nullptr;
  // A failed lookup leaves the out pointer null.
  EXPECT_TRUE(FAILED(SHGetSpecialFolderLocation(nullptr, 0x03, &none)));  // the control panel: no folder
  EXPECT_EQ(none, nullptr);
}

// A setup script names shell folders by number; each one with a path is where a Japanese
// Windows keeps it, and is there.
TEST_F(MemoryShellTest, ShellFoldersLieAtTheirUsualPlacesAndExist) {
  const std::string roaming = "C:\\Users\\standin\\AppData\\Roaming";
  const std::string menu = roaming + "\\Microsoft\\Windows\\Start Menu";
  const std::string common = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu";
  struct Case {
    int csidl;
    std::string path;
  } cases[] = {
      {0x00, "C:\\Users\\standin\\Desktop"},
      {0x02, menu + "\\Programs"},
      {0x07, menu + "\\Programs\\Startup"},
      {0x0B, menu},
      {0x10, "C:\\Users\\standin\\Desktop"},
      {0x14, "C:\\WINDOWS\\Fonts"},
      {0x16, common},
      {0x17, common + "\\Programs"},
      {0x18, common + "\\Programs\\Startup"},
      {0x19, "C:\\Users\\Public\\Desktop"},
      {0x1A, roaming},
      {0x1C, "C:\\Users\\standin\\AppData\\Local"},
      {0x23, "C:\\ProgramData"},
      {0x24, "C:\\WINDOWS"},
      {0x25, "C:\\WINDOWS\\SYSTEM32"},
      // A 32-bit program's program files on a 64-bit Windows.
      {0x26, "C:\\Program Files (x86)"},
      {0x2A, "C:\\Program Files (x86)"},
      {0x2B, "C:\\Program Files (x86)\\Common Files"},
      {0x2C, "C:\\Program Files (x86)\\Common Files"},
      {0x28, "C:\\Users\\standin"},
      {0x2E, "C:\\Users\\Public\\Documents"},
  };
  // Each expected path must also exist as a folder, not merely be reported.
  for (const Case& c : cases) {
    EXPECT_EQ(ShellFolderPath(c.csidl), c.path) << c.csidl;
    DWORD a = GetFileAttributesA(c.path.c_str());
    EXPECT_TRUE(a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) << c.path;
  }
  // The shell's own places (printers, network, recycle bin, ...) and unused numbers have none.
  for (int csidl : {0x01, 0x03, 0x04, 0x0A, 0x0F, 0x11, 0x12, 0x31, 0x3D, 99}) {
    bool ok = true;
    // Every one of these numbers must make the location call fail.
    EXPECT_EQ(ShellFolderPath(csidl, &ok), "<failed>") << csidl;
  }
  // The system's folders follow the Windows folder, and are made where it went.
  WinScript::SetWindowsFolders("D:\\WINNT", "D:\\WINNT\\SYSTEM32");
  EXPECT_EQ(ShellFolderPath(0x14), "D:\\WINNT\\Fonts");
  EXPECT_NE(GetFileAttributesA("D:\\WINNT\\Fonts"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(ShellFolderPath(0x25), "D:\\WINNT\\SYSTEM32");
  // A moved folder is made where it went; the others stay.
  WinScript::SetSpecialFolder(0x02, std::string("E:\\Menu"));
  EXPECT_EQ(ShellFolderPath(0x02), "E:\\Menu");
  EXPECT_NE(GetFileAttributesA("E:\\Menu"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(ShellFolderPath(0x07), menu + "\\Programs\\Startup");
}

TEST_F(MemoryShellTest, ComIsCountedAndBeepsAreRecorded) {
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  // A second initialize on the same thread gives `S_FALSE` but is still counted, hence 2 calls;
  // the second uninitialize balances it.
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  CoUninitialize();
  EXPECT_EQ(WinScript::CoInitializeCount(), 2);
  EXPECT_EQ(WinScript::CoUninitializeCount(), 1);
  CoUninitialize();
  // `MessageBeep` succeeds and its argument is recorded as is.
  EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
  EXPECT_EQ(WinScript::Beeps(), std::vector<UINT>{0xFFFFFFFF});
}

}  // namespace
