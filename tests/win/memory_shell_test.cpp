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
  EXPECT_TRUE(AllBytes(filled, 64, 0xA5));
  EXPECT_TRUE(AllBytes(zeroed, 64, 0));
  EXPECT_EQ(GlobalSize(filled), 64u);
  EXPECT_EQ(GlobalLock(zeroed), zeroed);
  EXPECT_EQ(WinScript::LiveBlockCount(), 2u);

  std::memset(zeroed, 7, 64);
  HGLOBAL grown = GlobalReAlloc(zeroed, 128, GMEM_MOVEABLE | GMEM_ZEROINIT);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(GlobalSize(grown), 128u);
  EXPECT_TRUE(AllBytes(grown, 64, 7));
  EXPECT_TRUE(AllBytes(static_cast<char*>(grown) + 64, 64, 0));
  EXPECT_EQ(GlobalReAlloc(grown, 256, 0), nullptr);  // a fixed block may not move
  EXPECT_EQ(GlobalSize(grown), 128u);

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
  p = HeapReAlloc(heap, HEAP_ZERO_MEMORY, p, 20);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(AllBytes(static_cast<char*>(p) + 10, 10, 0));
  EXPECT_EQ(HeapSize(heap, 0, p), 20u);
  EXPECT_TRUE(HeapFree(heap, 0, p));
}

TEST_F(MemoryShellTest, AllocationsFailOnTheNthOrEveryCall) {
  WinScript::FailAllocations(2);
  HGLOBAL a = GlobalAlloc(GPTR, 8);
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(GlobalAlloc(GPTR, 8), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  HGLOBAL c = GlobalAlloc(GPTR, 8);
  EXPECT_NE(c, nullptr);
  WinScript::FailAllocations();
  EXPECT_EQ(HeapAlloc(GetProcessHeap(), 0, 8), nullptr);
  EXPECT_EQ(GlobalReAlloc(a, 100, GMEM_MOVEABLE), nullptr);
  EXPECT_EQ(GlobalSize(a), 8u);  // a failed grow leaves the block as it was
  WinScript::ClearFailures();
  GlobalFree(a);
  GlobalFree(c);
}

std::string DocumentsPath(bool* ok = nullptr) {
  LPITEMIDLIST list = nullptr;
  HRESULT hr = SHGetSpecialFolderLocation(nullptr, CSIDL_PERSONAL, &list);
  if (ok) *ok = SUCCEEDED(hr);
  if (FAILED(hr)) return "<failed>";
  char path[MAX_PATH] = "junk";
  BOOL got = SHGetPathFromIDListA(list, path);
  CoTaskMemFree(list);
  return got ? path : "<no path>";
}

TEST_F(MemoryShellTest, DocumentsFolderCanMoveGrowLongAndFail) {
  EXPECT_EQ(DocumentsPath(), "C:\\Users\\standin\\Documents");

  WinScript::SetSpecialFolder(CSIDL_PERSONAL, std::string("D:\\マイ ドキュメント\\"));
  EXPECT_EQ(DocumentsPath(), "D:\\\x83\x7D\x83\x43 \x83\x68\x83\x4C\x83\x85\x83\x81\x83\x93\x83\x67\\");
  EXPECT_NE(GetFileAttributesA("D:\\\x83\x7D\x83\x43 \x83\x68\x83\x4C\x83\x85\x83\x81\x83\x93\x83\x67"),
            INVALID_FILE_ATTRIBUTES);

  std::string longPath = "C:\\" + std::string(240, 'd');
  WinScript::SetSpecialFolder(CSIDL_PERSONAL, longPath);
  EXPECT_EQ(DocumentsPath(), longPath);

  WinScript::SetSpecialFolder(CSIDL_PERSONAL, std::nullopt);
  bool ok = true;
  EXPECT_EQ(DocumentsPath(&ok), "<failed>");
  EXPECT_FALSE(ok);
  LPITEMIDLIST none = nullptr;
  EXPECT_TRUE(FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &none)));
  EXPECT_EQ(none, nullptr);
}

TEST_F(MemoryShellTest, ComIsCountedAndBeepsAreRecorded) {
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  CoUninitialize();
  EXPECT_EQ(WinScript::CoInitializeCount(), 2);
  EXPECT_EQ(WinScript::CoUninitializeCount(), 1);
  CoUninitialize();
  EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
  EXPECT_EQ(WinScript::Beeps(), std::vector<UINT>{0xFFFFFFFF});
}

}  // namespace
