// FOLIX2Script.ini as text: the 18 lines written, the line rules of the reading, and the file
// replaced whole in the sandbox.
#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "datamerge/common/ScriptOptions.h"
#include "win/testing/WinScript.h"

namespace datamerge {
namespace {

// The Windows path of the options file in the sandbox; the write goes there, and ReadSandboxFile
// reads it back to compare the bytes.
const char kPath[] = "C:\\Users\\standin\\Documents\\Adobe\\Illustrator\\Prefs\\FOLIX2Script.ini";

// Reads in binary through the sandbox's host path so that the CR LF endings stay as written; a
// file that cannot be opened gives an empty string.
std::string ReadSandboxFile(const char* windowsPath) {
  std::ifstream in(win::WinScript::HostPath(windowsPath), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every line is "key = value" ended by CR LF, texts in double quotes and reals without trailing
// zeros, as 0.5.
TEST(ScriptOptionsText, TheDefaultsAreTheEighteenLinesInTheirOrder) {
  EXPECT_EQ(ScriptOptionsText(ScriptOptions{}),
            "objtype = 0\r\nhorizontal_alignment = 0\r\nvertical_alignment = 0\r\nplace_linkimage = 1\r\n"
            "barcode_barcode_type = 0\r\nbarcode_barcode_toji = 0\r\nbarcode_barcode_size = 1\r\n"
            "barcode_barcode_trunc_height = 5\r\nbarcode_barcode_option_text = \"\"\r\n"
            "barcode_barcode_fuse_ocr_text = 1\r\nbarcode_barcode_fuse_check_digit = 1\r\n"
            "barcode_barcode_fuse_trunc_height = 0\r\nqrcode_qr_ecclevel = 1\r\nqrcode_qr_version = 0\r\n"
            "qrcode_qr_encodemode = 0\r\nqrcode_qr_cellsize = 0.5\r\nqrcode_qr_option_text = \"\"\r\n"
            "qrcode_qr_showhrtext = 1\r\n");
}

// Sets every field away from its default, so that a value the reading dropped or misread would
// change the text written again.
TEST(ScriptOptionsText, EveryValueReadsBackAsItWasWritten) {
  ScriptOptions o;
  o.objtype = 1;
  o.horizontal_alignment = 2;
  // -1 checks that a negative integer survives the round trip.
  o.vertical_alignment = -1;  // a list without a selection
  o.place_linkimage = 0;
  o.qrcode_qr_ecclevel = 3;
  o.qrcode_qr_version = 40;
  o.qrcode_qr_encodemode = 5;
  o.qrcode_qr_showhrtext = 0;
  o.qrcode_qr_cellsize = 0.33f;
  SetOptionText(o.qrcode_qr_option_text, "品番 と 名前");
  o.barcode_barcode_type = 28;
  o.barcode_barcode_toji = 1;
  o.barcode_barcode_size = 1.1f;
  o.barcode_barcode_trunc_height = 15.9f;
  // Blanks, a comma and an equals sign survive only because the text is written inside quotes.
  SetOptionText(o.barcode_barcode_option_text, " a,b=c ");
  o.barcode_barcode_fuse_ocr_text = 0;
  o.barcode_barcode_fuse_check_digit = 0;
  o.barcode_barcode_fuse_trunc_height = 1;
  const std::string text = ScriptOptionsText(o);
  ScriptOptions back;
  ApplyScriptOptionsText(text, back);
  EXPECT_EQ(ScriptOptionsText(back), text);
  EXPECT_STREQ(back.barcode_barcode_option_text, " a,b=c ");
  EXPECT_STREQ(back.qrcode_qr_option_text, "品番 と 名前");
}

// Each case starts from the defaults, so a field the text does not set stays at 0, 0.5 or "".
TEST(ScriptOptionsText, LinesAreReadByTheSettingsRules) {
  struct Case {
    const char* what;
    std::string text;
    int16_t version;
    float cellsize;
    std::string option;
  } cases[] = {
      {"blanks, tabs and CR outside quotes", "\tqrcode_qr_version =  7 \r\nqrcode_qr_cellsize=\t0 . 7 5\r\n", 7, 0.75f,
       ""},
      {"a comma also splits, further fields are ignored", "qrcode_qr_version,12,13\n", 12, 0.5f, ""},
      {"integers are cut to 16 bits", "qrcode_qr_version = 70000\n", 4464, 0.5f, ""},
      {"a repeated key takes its last value", "qrcode_qr_version = 3\nqrcode_qr_version = 4\n", 4, 0.5f, ""},
      {"comments, unknown keys and lines without a key", "'qrcode_qr_version = 9\nunknown = 1\n=5\n", 0, 0.5f, ""},
      {"keys are compared exactly", "QRCODE_QR_VERSION = 9\n", 0, 0.5f, ""},
      {"a trailing unit is left out of a real", "qrcode_qr_cellsize = 0.2mm\n", 0, 0.2f, ""},
      {"a real beyond a float is held at its largest", "qrcode_qr_cellsize = 1e300\n", 0, FLT_MAX, ""},
      {"an option text takes 79 bytes", "qrcode_qr_option_text = \"" + std::string(100, 'x') + "\"\n", 0, 0.5f,
       std::string(79, 'x')},
      {"an option text is cut before a character that does not fit",
       "qrcode_qr_option_text = \"" + std::string(77, 'x') + "品\"\n", 0, 0.5f, std::string(77, 'x')},
      {"a double quote in a text ends the quoting", "qrcode_qr_option_text = \"a\"b c\"\n", 0, 0.5f, "abc"},
      {"a line keeps 255 characters", "qrcode_qr_option_text = \"" + std::string(300, 'y') + "\"\n", 0, 0.5f,
       std::string(79, 'y')},
      {"blanks outside quotes do not count against the 255", std::string(250, ' ') + "qrcode_qr_version = 5\n", 5,
       0.5f, ""},
  };
  // A fresh ScriptOptions per case keeps one case's values out of the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptOptions o;
    ApplyScriptOptionsText(c.text, o);
    EXPECT_EQ(o.qrcode_qr_version, c.version);
    EXPECT_FLOAT_EQ(o.qrcode_qr_cellsize, c.cellsize);
    EXPECT_EQ(o.qrcode_qr_option_text, c.option);
  }
}

// TearDown checks that every handle the write or read opened in the sandbox was closed, failed
// writes included.
class ScriptOptionsFile : public ::testing::Test {
 protected:
  void SetUp() override { win::WinScript::Reset(); }
  void TearDown() override { EXPECT_EQ(win::WinScript::OpenHandleCount(), 0u); }
};

// The order matters: the failing write must come after a good one, so that there is an old file to
// keep.
TEST_F(ScriptOptionsFile, IsReplacedWholeAndAFailedWriteKeepsTheOldFile) {
  ScriptOptions o;
  ASSERT_TRUE(WriteScriptOptionsFile(o));  // the Prefs folder is made
  EXPECT_EQ(ReadSandboxFile(kPath), ScriptOptionsText(o));

  o.objtype = 1;
  // Every file whose name contains FOLIX2Script.ini fails with a full disk; ClearFailures must
  // come before the file is read back.
  win::WinScript::FailFiles("*FOLIX2Script.ini*", ERROR_DISK_FULL);
  EXPECT_FALSE(WriteScriptOptionsFile(o));
  win::WinScript::ClearFailures();
  // The file still holds the defaults written first, not half of the new text.
  EXPECT_EQ(ReadSandboxFile(kPath), ScriptOptionsText(ScriptOptions{}));

  ScriptOptions read;
  read.objtype = 1;
  // objtype was set to 1 beforehand, so reading 0 shows that the file's value overwrote it.
  ReadScriptOptionsFile(read);
  EXPECT_EQ(read.objtype, 0);
  ASSERT_TRUE(WriteScriptOptionsFile(o));
  ReadScriptOptionsFile(read);
  EXPECT_EQ(read.objtype, 1);
}

// place_linkimage defaults to 1, so a read that reset the struct to its defaults would show here
// as 1.
TEST_F(ScriptOptionsFile, AMissingFileChangesNothing) {
  ScriptOptions o;
  o.place_linkimage = 0;
  ReadScriptOptionsFile(o);
  EXPECT_EQ(o.place_linkimage, 0);
}

}  // namespace
}  // namespace datamerge
