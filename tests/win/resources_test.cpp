/*
 * Checks resources that a namespace-scope registration object records for the test module before
 * any test runs. The PiPL, strings and dialog are found again through the module handle that the
 * registration returns. LoadStringA copies into a caller's buffer in the code page and cuts to
 * fit, while LoadStringW copies UTF-16.
 */
#include <windows.h>
#include <win/Resources.h>

#include <gtest/gtest.h>

#include <string>

#include "win/testing/WinScript.h"

namespace {

// The fields in order are a PiPL, the string table by id, then the dialogs, each dialog with its
// own controls.
const win::ResourceRegistration registration{win::ModuleResources{
    win::PiPL{"SPEA", 2, std::string("PluginMain"), std::nullopt},
    {{100, u"Hello"}, {101, u"\u30C6\u30B9\u30C8"}},  // テスト
    {win::DialogTemplate{200, u"Options", u"MS UI Gothic", 9, {0, 0, 100, 50}, 0, 0,
                         {{"BUTTON", u"OK", 1, {5, 5, 45, 19}, 0, 0}}}}, {}, {}}};

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { win::WinScript::Reset(); }
};

TEST_F(ResourcesTest, RegisteredUnderTheModuleLoadBase) {
  HINSTANCE self = registration.module();
  ASSERT_NE(self, nullptr);
  // ModuleOf maps an address inside a module to that module's handle; an address from this test
  // binary shows the registration landed on it.
  EXPECT_EQ(self, win::ModuleOf(reinterpret_cast<const void*>(&ResourcesTest::SetUpTestSuite)));
  const win::PiPL* pipl = win::FindPiPL(self);
  ASSERT_NE(pipl, nullptr);
  EXPECT_EQ(pipl->kind, "SPEA");
  EXPECT_EQ(pipl->interfaceVersion, 2);
  EXPECT_EQ(pipl->windowsCode, "PluginMain");
  EXPECT_FALSE(pipl->name.has_value());
  ASSERT_NE(win::FindDialog(self, 200), nullptr);
  EXPECT_EQ(win::FindDialog(self, 200)->controls.at(0).text, u"OK");
  EXPECT_EQ(win::FindDialog(self, 201), nullptr);
  // The layer itself registered nothing.
  EXPECT_EQ(win::FindPiPL(win::ModuleOf(reinterpret_cast<const void*>(&LoadStringA))), nullptr);
}

TEST_F(ResourcesTest, LoadStringCutsToTheBufferAndConvertsToTheCodePage) {
  HINSTANCE self = registration.module();
  char buffer[16];
  // The result counts characters copied without the NUL, so a 3-byte buffer holds "He" plus the
  // NUL.
  EXPECT_EQ(LoadStringA(self, 100, buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "Hello");
  EXPECT_EQ(LoadStringA(self, 100, buffer, 3), 2);
  EXPECT_STREQ(buffer, "He");
  // The three characters come out as six bytes in the code page.
  EXPECT_EQ(LoadStringA(self, 101, buffer, sizeof buffer), 6);
  EXPECT_STREQ(buffer, "\x83\x65\x83\x58\x83\x67");
  EXPECT_EQ(LoadStringA(self, 101, buffer, 4), 2);  // never half a character
  EXPECT_STREQ(buffer, "\x83\x65");
  // An unknown id returns 0 and leaves an empty string in the buffer.
  EXPECT_EQ(LoadStringA(self, 999, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  WCHAR wide[8];
  // The wide form counts UTF-16 units: 3.
  EXPECT_EQ(LoadStringW(self, 101, wide, 8), 3);
  EXPECT_EQ(std::u16string(wide), u"\u30C6\u30B9\u30C8");
}

}  // namespace
