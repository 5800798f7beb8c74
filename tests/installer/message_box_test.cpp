// The text table, the catalogue block and the installer's own message box.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "SetupFixture.h"
#include "installer/wizard/MessageBox.h"
#include "installer/script/MessageCatalog.h"

namespace cairnset {
namespace {

using win::DialogStep;
using win::WindowScript;

// Only adds the shared setup state to the catalogue tests.
class MessageCatalogTest : public testing::SetupFixture {};

// Keys passed here already carry the language offset. A key with no row, such as 0, 1030 or 9999,
// gives an empty string.
std::string Lookup(int key) {
  char text[kCatalogTextSize];
  LookupMessage(key, text, sizeof text);
  return text;
}

TEST_F(MessageCatalogTest, EnglishTextsMatchByteForByte) {
  EXPECT_EQ(Lookup(1104), "'%s' to '%s' copying...");
  EXPECT_EQ(Lookup(1113), "%sB of disk space required.\n(Free Space=%sB)\nInstall?");
  EXPECT_EQ(Lookup(1114), "%sB of disk space required.\n(Free Space=%sB)\nCan't install.");
  EXPECT_EQ(Lookup(1115), "Deleting the Software will free approximately %sB on disk.\n(Free Space=%sB)\nDelete?");
  EXPECT_EQ(Lookup(418), ">%s is Failed. \nERRCODE = %d");
  EXPECT_EQ(Lookup(1137), "%s registry key(REZ_DWORD) set value.");
  EXPECT_EQ(Lookup(1139), "'%s' to '%s' moveing...");
  EXPECT_EQ(Lookup(1134), "%s\\%s registry key open.");
  // Japanese in Shift-JIS: "%s を %s にコピー中です。"
  EXPECT_EQ(Lookup(1004), "%s \x82\xF0 %s \x82\xC9\x83R\x83s\x81[\x92\x86\x82\xC5\x82\xB7\x81\x42");
  EXPECT_EQ(Lookup(0), "");
  EXPECT_EQ(Lookup(1030), "");
  EXPECT_EQ(Lookup(9999), "");
}

// Three equal blocks of kCatalogRows/3 = 72 rows, in Japanese, English and Korean order. Each
// block holds the 70 keys in the listed order, then two rows with key 0 at 70 and 71. Every text
// is non-empty and at most 127 bytes.
TEST_F(MessageCatalogTest, EveryRowFitsAndEveryBlockHasItsKeys) {
  std::vector<int> keys;
  for (int k = 101; k <= 106; ++k) keys.push_back(k);
  for (int k = 303; k <= 318; ++k) keys.push_back(k);
  for (int k = 1001; k <= 1029; ++k) keys.push_back(k);
  // The order is 101–106, 303–318, 1001–1029, then 1040 and 1041 ahead of 1031–1039, then
  // 1042–1049, with no 1030. That is 6+16+29+2+9+8 = 70 keys.
  keys.push_back(1040);
  keys.push_back(1041);
  for (int k = 1031; k <= 1039; ++k) keys.push_back(k);
  for (int k = 1042; k <= 1049; ++k) keys.push_back(k);
  ASSERT_EQ(keys.size(), 70u);
  const int block = kCatalogRows / 3;
  ASSERT_EQ(block, 72);
  const int offsets[] = {kJapanese, kEnglish, kKorean};
  for (int b = 0; b < 3; ++b) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const CatalogRow& row = MessageCatalog[b * block + static_cast<int>(i)];
      EXPECT_EQ(row.key, keys[i] + offsets[b]);
      EXPECT_LE(std::strlen(row.text), 127u) << row.key;
      EXPECT_NE(row.text[0], 0) << row.key;  // the Korean texts left open are written too
    }
    EXPECT_EQ(MessageCatalog[b * block + 70].key, 0);
    EXPECT_EQ(MessageCatalog[b * block + 71].key, 0);
  }
  // Placeholders of the Korean renderings follow the English ones.
  for (int key : keys) {
    // Collects the letter after each % in order. A Korean row that drops, adds or reorders a
    // placeholder against its English row therefore fails.
    std::string english = Lookup(key + kEnglish), korean = Lookup(key + kKorean), a, b;
    for (std::size_t p = english.find('%'); p != std::string::npos; p = english.find('%', p + 1)) a += english[p + 1];
    for (std::size_t p = korean.find('%'); p != std::string::npos; p = korean.find('%', p + 1)) b += korean[p + 1];
    EXPECT_EQ(a, b) << key;
  }
}

// With 6 bytes of room the result is "B" plus two double-byte characters: 1+2+2 = 5 bytes and the
// terminator. With 5 bytes there is room for only 4, and half a character is never kept, so 3 is
// returned.
TEST_F(MessageCatalogTest, LookupCutsWholeCharacters) {
  g_setup->languageOffset = kJapanese;
  char text[6];
  EXPECT_EQ(LookupMessage(304, text, sizeof text), 5);  // "B" and two of its characters
  EXPECT_EQ(std::string(text), "B\x83L\x83\x83");
  EXPECT_EQ(LookupMessage(304, text, 5), 3);
}

// LoadCatalogMessages stores the chosen language's rows by their base key, without the offset. So
// 1004 now gives the English text, and the return value is its length: 23.
TEST_F(MessageCatalogTest, CatalogueBlockHoldsTheChosenLanguageByKey) {
  g_setup->languageOffset = kEnglish;
  LoadCatalogMessages();
  char text[kTextSize];
  EXPECT_EQ(GetMessageText(1004, text), 23);
  EXPECT_STREQ(text, "'%s' to '%s' copying...");
  GetMessageText(105, text);
  EXPECT_STREQ(text, "[ TOTAL:%7.1f MB / AVAIL:%7.1f MB ]");
  GetMessageText(1042, text);
  EXPECT_STREQ(text, "Under reference.");
  // A key with an empty text and the button keys are absent from the block, and GetMessageText
  // returns 0 for them.
  EXPECT_EQ(GetMessageText(1030, text), 0);  // no text: not stored
  EXPECT_EQ(GetMessageText(303, text), 0);   // buttons are not in the block
  // A repeated key is accepted but lookups return its first record. AddCatalogMessage also
  // succeeds for a key with no text.
  EXPECT_TRUE(AddCatalogText(2001, "SI,0,-1"));
  EXPECT_TRUE(AddCatalogText(2001, "later"));
  GetMessageText(2001, text);
  EXPECT_STREQ(text, "SI,0,-1");  // the first record of a key
  EXPECT_TRUE(AddCatalogMessage(1030));
}

// The Korean block keeps some English rows, such as 1042. The button texts are in the Korean code
// page, and the agree and disagree texts are decoded through code page 949 to check them.
TEST_F(MessageCatalogTest, KoreanBlockIsTheKoreanCodePage) {
  g_setup->languageOffset = kKorean;
  LoadCatalogMessages();
  LoadButtonTexts();
  char text[kTextSize];
  GetMessageText(1042, text);
  EXPECT_STREQ(text, "Under reference.");
  EXPECT_STREQ(g_setup->buttonTexts[0], "B\xC8\xAE\xC0\xCE");  // "B확인"
  // The Japanese words, in the bytes a Korean system shows as those words.
  auto korean = [](const char* bytes) {
    WCHAR wide[kTextSize] = {};
    MultiByteToWideChar(949, MB_ERR_INVALID_CHARS, bytes, -1, wide, kTextSize);
    return std::u16string(reinterpret_cast<const char16_t*>(wide));
  };
  EXPECT_EQ(korean(g_setup->agreeText), u"B同意する");
  EXPECT_EQ(korean(g_setup->disagreeText), u"B同意しない");
}

// Holds, for one box type, the expected button ids, captions, left edges in client coordinates,
// the window width and the id that starts with the focus.
struct BoxCase {
  MessageBoxType type;
  std::vector<int> ids;
  std::vector<std::string> captions;
  std::vector<int> xs;
  int width;
  int focus;
};

class MessageBoxTest : public testing::SetupFixture {
 protected:
  // Loads the English button texts before each test, so the captions in the table are the English
  // ones.
  void SetUp() override {
    SetupFixture::SetUp();
    g_setup->languageOffset = kEnglish;
    LoadButtonTexts();
  }

  // Holds what the scripted callback saw on the next box; it is filled only once that box runs.
  struct Seen {
    std::vector<int> ids;
    std::vector<std::string> captions;
    std::vector<int> xs;
    int width = 0;
    int height = 0;
    int focus = 0;
    std::string title;
  };

  // Answers the next box with Escape after looking at it.
  Seen* LookThenEscape() {
    // Resets the record each time, so values from a previous box cannot carry over. The returned
    // pointer stays valid for the fixture's life.
    seen_ = Seen{};
    WindowScript::AnswerDialog({DialogStep::Call([this](HWND dialog) {
                                  RECT r;
                                  GetWindowRect(dialog, &r);
                                  seen_.width = r.right - r.left;
                                  seen_.height = r.bottom - r.top;
                                  char title[64] = {};
                                  GetWindowTextA(dialog, title, sizeof title);
                                  seen_.title = title;
                                  // Every child must sit at y 136, be 100 by 26 and be a tab stop,
                                  // so this walk treats every child of the box as a button.
                                  for (HWND c = GetWindow(dialog, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
                                    char text[32] = {};
                                    GetWindowTextA(c, text, sizeof text);
                                    RECT cr;
                                    GetWindowRect(c, &cr);
                                    POINT p{cr.left, cr.top};
                                    ScreenToClient(dialog, &p);
                                    seen_.ids.push_back(GetDlgCtrlID(c));
                                    seen_.captions.push_back(text);
                                    seen_.xs.push_back(p.x);
                                    EXPECT_EQ(p.y, 136);
                                    EXPECT_EQ(cr.right - cr.left, 100);
                                    EXPECT_EQ(cr.bottom - cr.top, 26);
                                    EXPECT_TRUE(GetWindowLongW(c, GWL_STYLE) & WS_TABSTOP);
                                  }
                                  seen_.focus = GetDlgCtrlID(GetFocus());
                                }),
                                DialogStep::Escape()},
                               kMessageBoxTemplate);
    return &seen_;
  }

  Seen seen_;
};

TEST_F(MessageBoxTest, EveryTypeShowsItsButtons) {
  // The buttons are 100 wide with a 12 gap, so they step by 112: 17, 129, 241, 353. One button is
  // centred at 129 and two at 73 and 185. The fourth button widens the box from 358 to 470.
  const BoxCase cases[] = {
      {0x40, {1}, {"B&OK"}, {129}, 358, 1},
      {0x41, {1, 2}, {"B&OK", "B&Cancel"}, {73, 185}, 358, 1},
      {0x42, {3, 4, 5}, {"B&Abort", "B&Retry", "B&Ignore"}, {17, 129, 241}, 358, 3},
      {0x43, {1, 1702, 2}, {"B&OK", "B&Yes All", "B&Cancel"}, {17, 129, 241}, 358, 1},
      {0x46, {1, 2, 3}, {"B&OK", "B&Cancel", "B&Abort"}, {17, 129, 241}, 358, 1},
      {0x47, {1, 1702, 2, 3}, {"B&OK", "B&Yes All", "B&Cancel", "B&Abort"}, {17, 129, 241, 353}, 470, 1},
      {0x112, {3, 4, 5}, {"B&Abort", "B&Retry", "B&Ignore"}, {17, 129, 241}, 358, 4},
      {0x144, {6, 7}, {"B&Yes", "B&No"}, {73, 185}, 358, 7},
      {0x45, {4, 2}, {"B&Retry", "B&Cancel"}, {73, 185}, 358, 4},
  };
  for (const BoxCase& c : cases) {
    Seen* seen = LookThenEscape();
    // Escape ends every type with 2, even the types that have no Cancel button.
    EXPECT_EQ(ShowMessageBox("Text", "Message", c.type), 2) << std::hex << c.type;
    EXPECT_EQ(seen->ids, c.ids) << std::hex << c.type;
    EXPECT_EQ(seen->captions, c.captions) << std::hex << c.type;
    EXPECT_EQ(seen->xs, c.xs) << std::hex << c.type;
    EXPECT_EQ(seen->width, c.width) << std::hex << c.type;
    EXPECT_EQ(seen->height, GetSystemMetrics(SM_CYCAPTION) + 180);
    EXPECT_EQ(seen->focus, c.focus) << std::hex << c.type;
    EXPECT_EQ(seen->title, "Message");
  }
  // g_setup keeps the type and text of the last box shown, which here is the final case.
  EXPECT_EQ(g_setup->boxType, 0x45u);
  EXPECT_STREQ(g_setup->boxText, "Text");
}

TEST_F(MessageBoxTest, ButtonsEndTheBoxWithTheirValue) {
  const std::pair<MessageBoxType, int> cases[] = {{0x47, 1702}, {0x144, 6}, {0x144, 7}, {0x112, 5}, {0x40, 1}};
  for (const auto& [type, id] : cases) {
    WindowScript::AnswerDialog({DialogStep::Click(id)}, kMessageBoxTemplate);
    // A click ends the box with that button's id, including 1702 for "Yes All".
    EXPECT_EQ(ShowMessageBox("q", nullptr, type), id);
  }
  // Enter presses the focused button: No for the abort question.
  WindowScript::AnswerDialog({DialogStep::Enter()}, kMessageBoxTemplate);
  EXPECT_EQ(ShowMessageBox("q", nullptr, 0x144), 7);
  // Without a caption the template's stays.
  Seen* seen = LookThenEscape();
  // A null text leaves boxText empty, and a null caption keeps the template's title.
  ShowMessageBox(nullptr, nullptr, 0x40);
  EXPECT_EQ(seen->title, "ERROR");
  EXPECT_STREQ(g_setup->boxText, "");
}

// Only ShowPromptBox ends on a device arrival, returning 1. ShowMessageBox ignores it, so that
// scripted step stays unanswered. The prompt is 7 pixels shorter than a message box.
TEST_F(MessageBoxTest, OnlyThePromptEndsWhenAMediumArrives) {
  WindowScript::AnswerDialog({DialogStep::DeviceArrival()}, kMessageBoxTemplate);
  EXPECT_EQ(ShowPromptBox("Please change disk", "Message", 0x41), 1);
  EXPECT_FALSE(WindowScript::Dialogs().back().unanswered);
  WindowScript::AnswerDialog({DialogStep::DeviceArrival()}, kMessageBoxTemplate);
  ShowMessageBox("Notice", "Message", 0x41);
  EXPECT_TRUE(WindowScript::Dialogs().back().unanswered);
  Seen* seen = LookThenEscape();
  EXPECT_EQ(ShowPromptBox("p", "Message", 0x41), 2);
  EXPECT_EQ(seen->height, GetSystemMetrics(SM_CYCAPTION) + 173);
}

TEST_F(MessageBoxTest, TheVisibleMainWindowOwnsTheBox) {
  MakeWindows();
  // A non-null start value proves the callback ran and wrote a null owner.
  HWND owner = reinterpret_cast<HWND>(1);
  WindowScript::AnswerDialog({DialogStep::Call([&](HWND dialog) { owner = GetWindow(dialog, GW_OWNER); }), DialogStep::Escape()},
                             kMessageBoxTemplate);
  ShowMessageBox("x", "y", 0x40);
  EXPECT_EQ(owner, nullptr);
  // Once main_ is visible it becomes the owner. While it is hidden the box has none.
  ShowWindow(main_, SW_SHOW);
  WindowScript::AnswerDialog({DialogStep::Call([&](HWND dialog) { owner = GetWindow(dialog, GW_OWNER); }), DialogStep::Escape()},
                             kMessageBoxTemplate);
  ShowMessageBox("x", "y", 0x40);
  EXPECT_EQ(owner, main_);
}

}  // namespace
}  // namespace cairnset
