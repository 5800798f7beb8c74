// The wizard's pages drawn as pictures, one golden SVG per kind of page (cover, agreement,
// set-up, options, progress) and one of a message box; FOLIX_REBASELINE=1 rewrites them.

#include <gtest/gtest.h>

#include <string>

#include "GoldenFile.h"
#include "WizardFixture.h"
#include "installer/wizard/MessageBox.h"
#include "win/testing/WindowPicture.h"
#include "win/testing/WindowScript.h"

namespace cairnset::testing {
namespace {

// A 40 x 24 picture of four colours: bands of red, green and blue on white, and a black
// diagonal; 8 bits a pixel, rows from the bottom.
std::string CoverBitmap() {
  // Builds a bottom-up 8-bit BMP in memory: two rows to y, with y counting from the top, so the
  // first row stored (y = 23) is the picture's bottom row. Each row is 40 bytes, a multiple of 4,
  // so no padding is needed.
  const int width = 40, height = 24;
  // Five palette entries of four bytes each, 20 in all, matching the colour count dword(5) written
  // in the header.
  std::string palette = std::string("\xFF\xFF\xFF\0", 4) + std::string("\x00\x00\xFF\0", 4) +
                        std::string("\x00\xC0\x00\0", 4) + std::string("\xFF\x00\x00\0", 4) + std::string("\0\0\0\0", 4);
  std::string rows;
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x) rows += static_cast<char>(x == y + 8 ? 4 : y < 8 ? 1 : y < 16 ? 2 : x < 20 ? 3 : 0);
  // Values are written little-endian, so dword(40) gives the bytes 28 00 00 00.
  auto dword = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto word = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string info = dword(40) + dword(width) + dword(height) + word(1) + word(8) + dword(0) +
                     dword(static_cast<uint32_t>(rows.size())) + dword(0) + dword(0) + dword(5) + dword(0);
  std::string body = info + palette + rows;
  // The pixel offset 74 is the 14-byte file header, plus the 40-byte info header, plus the 20-byte
  // palette.
  return "BM" + dword(static_cast<uint32_t>(14 + body.size())) + dword(0) + dword(14 + 40 + 20) + body;
}

class WizardPicturesTest : public WizardFixture {
 protected:
  // Takes the main window by default; the message box test passes the dialog's own handle instead.
  std::string Picture(HWND window = nullptr) {
    win::WizardScript::PaintPending();
    return win::WindowPicture::Svg(window != nullptr ? window : main_);
  }

  // Each golden file is read from FOLIX_TEST_DATA_DIR/pictures/<name>.svg.
  static void ExpectGolden(const std::string& name, const std::string& svg) {
    folix_testing::ExpectGoldenFile(std::string(FOLIX_TEST_DATA_DIR) + "/pictures/" + name + ".svg", svg);
  }

  static constexpr char kConfirm[] =
      "[COMMENT1]\nPlease read the licence agreement below.\n[COMMENT2]\nChoose Agree to install.\n"
      "[CONTENTS]\nThe plug-ins are licensed, not sold. You may install them on the computers of your office.\n";
};

TEST_F(WizardPicturesTest, CoverPage) {
  WriteFile("D:\\SETUP\\COVER.BMP", CoverBitmap());
  Start(English("COVERPAGE=TRUE\nINSTALLSET1=Plug-ins,CI"));
  // Checking the page first stops a picture of the wrong page from being compared or written over
  // a golden file.
  ASSERT_EQ(g_setup->page, 0);
  ExpectGolden("page-cover", Picture());
}

TEST_F(WizardPicturesTest, AgreementPage) {
  WriteFile("D:\\SETUP\\CONFIRM.TXT", kConfirm);
  Start(English("CONFIRM=TRUE\nINSTALLSET1=Plug-ins,CI"));
  ASSERT_EQ(g_setup->page, 4);
  ExpectGolden("page-agreement", Picture());
}

TEST_F(WizardPicturesTest, SetUpPage) {
  AddHost("C:\\Apps\\Illustrator 17\\Illustrator.exe", 17, 0, true);
  Start(English("SEARCHKEY=Illustrator.exe\nINSTALLDIR=$R\\\\Plug-ins\nINSTALLSET1=Plug-ins,CI\n"
                "INSTALLSET2=Samples only,CI\nSCOMMENT1=Installs the plug-ins into the host found."));
  ASSERT_EQ(g_setup->page, 1);
  ExpectGolden("page-set-up", Picture());
}

TEST_F(WizardPicturesTest, OptionsPage) {
  AddHost("C:\\Apps\\Illustrator 16\\Illustrator.exe", 16, 0, false);
  AddHost("C:\\Apps\\Illustrator 17\\Illustrator.exe", 17, 0, true);
  Start(English("SEARCHKEY=Illustrator.exe\nINSTALLSET1=Plug-ins,CI\nINSTALLMODE1=:16E32\nINSTALLMODE2=E64\n"
                "MCOMMENT1=For the 32-bit host\nMCOMMENT2=For the 64-bit host\n"
                "OPTION1=C&Samples,10\nOPTION2=Manual,2048"));
  // With two hosts the wizard starts on page 1, and one press of Forward reaches the options page.
  Command(kForwardButton);
  ASSERT_EQ(g_setup->page, 2);
  ExpectGolden("page-options", Picture());
}

TEST_F(WizardPicturesTest, ProgressPageAndTheQuestionBeforeIt) {
  std::string box;
  // The answer is queued before Start and Forward. The Call step pictures the question while it is
  // still open, and only then is OK clicked.
  win::WindowScript::AnswerDialog({win::DialogStep::Call([&](HWND dialog) { box = Picture(dialog); }),
                                   win::DialogStep::Click(IDOK)});
  Start(English("INSTALLSET1=Plug-ins,SI",
                "[INSTALL-SCRIPT]\nMKDIR C:\\\\PLUG\nMKDIR C:\\\\PLUG\\\\ONE\nMKDIR C:\\\\PLUG\\\\TWO\n"));
  Command(kForwardButton);
  ASSERT_EQ(g_setup->page, 3);
  // Two of the three commands run, one a tick: the bar two thirds full, the last status shown.
  SendMessageA(main_, WM_TIMER, 1, 0);
  SendMessageA(main_, WM_TIMER, 1, 0);
  ASSERT_EQ(g_setup->commandCounter, 2);
  ExpectGolden("box-question", box);
  ExpectGolden("page-progress", Picture());
}

}  // namespace
}  // namespace cairnset::testing
