// The block tags over the inline fixture: a 10 pt source style (0.5 em single-byte glyphs, 1 em
// others), rule files in the Windows sandbox, and the alerts the engine shows recorded.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/text/CodePageText.h"
#include "inline_fixture.h"
#include "sdk/suites/UnicodeStringSuite.h"
#include "sdk/suites/UserSuite.h"
#include "win/testing/WinScript.h"

namespace block_test {

using inline_test::Output;

inline const std::string kData = "C:\\Users\\standin\\Documents\\Adobe\\Illustrator";

// Alerts as the user would read them (UTF-8). A "Unicode string" is the converted text.
inline std::vector<std::string>& Alerts() {
  static std::vector<std::string> alerts;
  return alerts;
}
inline HostErr FromPlatform(const char* bytes, int32_t, UnicodeStringRef* string) {
  std::string utf8;
  AppendShiftJisAsUtf8(bytes, std::strlen(bytes), utf8);
  *string = reinterpret_cast<UnicodeStringRef>(new std::string(utf8));
  return kNoErr;
}
inline HostErr Dispose(UnicodeStringRef string) {
  delete reinterpret_cast<std::string*>(string);
  return kNoErr;
}
inline HostErr ErrorAlert(UnicodeStringRef text) {
  Alerts().push_back(*reinterpret_cast<std::string*>(text));
  return kNoErr;
}
inline const UserSuite kUserSuite = {ErrorAlert, nullptr, nullptr, nullptr};
inline const UnicodeStringSuite kUnicodeSuite = {FromPlatform, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr,      nullptr, Dispose};

class BlockTest : public inline_test::InlineTest {
 protected:
  void SetUp() override {
    InlineTest::SetUp();
    win::WinScript::Reset();
    sAIUser = &kUserSuite;
    sAIUnicodeString = &kUnicodeSuite;
    Alerts().clear();
    source_style_ = SourceStyle(10.0f);
  }
  void TearDown() override {
    sAIUser = nullptr;
    sAIUnicodeString = nullptr;
    InlineTest::TearDown();
  }

  static void WriteFile(const std::string& windowsPath, const std::string& content) {
    std::filesystem::path path = win::WinScript::HostPath(windowsPath);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  static void WriteRule(const std::string& name, const std::string& content) {
    WriteFile(kData + "\\QWG\\RULEW_RULES\\" + name + ".ini", content);
  }

  // A script written in UTF-8, in the engine charset.
  std::string InCharset(const std::string& utf8) {
    if (g().charset != 0) return utf8;
    std::string out(utf8.size() + 1, '\0');
    out.resize(static_cast<size_t>(Utf8ToShiftJis(utf8.c_str(), out.data(), static_cast<int>(out.size()))));
    return out;
  }
  // The output text in UTF-8.
  std::string Utf8(const std::string& text) {
    if (g().charset != 0) return text;
    std::string out;
    AppendShiftJisAsUtf8(text.data(), text.size(), out);
    return out;
  }

  float Along(int style) {
    const InlineStyleRecord& s = Style(style);
    return g().writing_direction == 1 ? s.vertical_scale : s.horizontal_scale;
  }
  float Across(int style) {
    const InlineStyleRecord& s = Style(style);
    return g().writing_direction == 1 ? s.horizontal_scale : s.vertical_scale;
  }
};

inline std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace block_test
