// The coding of strings on the field and batch-fill channels.
#include "frame/PercentCoding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(PercentCoding, EncodesHighBytesAndThePercentSignOnly) {
  const std::string plain = "A%[\xE5\x90\x8D]\x7F\x80\xFF z";
  const std::string coded = PercentEncodeText(plain);
  EXPECT_EQ(coded, "A%25[%e5%90%8d]\x7F%80%ff z");
  EXPECT_EQ(PercentDecodeText(coded), plain);

  char buffer[64];
  std::strcpy(buffer, plain.c_str());
  PercentEncode(buffer);
  EXPECT_STREQ(buffer, coded.c_str());
  PercentDecode(buffer);
  EXPECT_STREQ(buffer, plain.c_str());
}

TEST(PercentCoding, ALongNameFitsThreeTimesItsLengthInPlace) {
  EXPECT_EQ(PercentEncodeText("50%\xE5\xBC\x95"), "50%25%e5%bc%95");  // "50%引"
  std::string name;
  while (name.size() < 255) name += "\xE5\xBC\x95";
  // Room for three times the name and a NUL, and a guard byte after it.
  std::string buffer = name + std::string(2 * name.size() + 1, '\0') + "!";
  PercentEncode(buffer.data());
  EXPECT_EQ(std::string(buffer.c_str()).size(), 3 * name.size());
  EXPECT_EQ(buffer.back(), '!');
  PercentDecode(buffer.data());
  EXPECT_EQ(std::string(buffer.c_str()), name);
}

TEST(PercentCoding, DecodesWhatNoEncoderWrites) {
  struct Case {
    std::string coded, plain;
  } cases[] = {
      {"%41%4a%zz", "AJ?"},     // upper and lower case digits; no digits give the base "?"
      {"%z1", "?"},             // 0x3F | 1 stays 0x3F
      {"%4z", "\x40"},          // a second byte that is no digit adds nothing
      {"ab%4", "ab"},           // a "%" with fewer than two bytes after it ends the text
      {"ab%", "ab"},
      {"%E3%81%82", "\xE3\x81\x82"},
  };
  for (const Case& c : cases) EXPECT_EQ(PercentDecodeText(c.coded), c.plain) << c.coded;
}

}  // namespace
