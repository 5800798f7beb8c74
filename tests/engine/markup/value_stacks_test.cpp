#include <gtest/gtest.h>

#include "engine/markup/ValueStacks.h"

namespace {

ColourSpec Rgb(uint16_t r, uint16_t g, uint16_t b) { return {kColourRgb, {0, r, g, b}}; }
constexpr ColourSpec kNone{};

TEST(IntStackTest, DefaultEntriesAreTransparentAndPopsRestore) {
  IntStack* s = NewIntStack();
  ASSERT_NE(s, nullptr);
  s = PushInt(s, 0);
  s = PushInt(s, 5);
  s = PushInt(s, 0);
  EXPECT_EQ(IntStackCount(s), 3);
  EXPECT_EQ(TopInt(s, 0), 5);
  s = PopInt(s);
  EXPECT_EQ(TopInt(s, 0), 5);
  s = PopInt(s);
  EXPECT_EQ(TopInt(s, 0), 0);
  // Read against another default, the zero entry is a value of its own.
  EXPECT_EQ(TopInt(s, -1), 0);
  s = PopInt(s);
  s = PopInt(s);  // an end tag without its start tag changes nothing
  EXPECT_EQ(IntStackCount(s), 0);
  EXPECT_EQ(TopInt(s, -1), -1);
  FreeIntStack(s);
}

TEST(IntStackTest, BelowTopLeavesTheTopOut) {
  IntStack* s = PushInt(NewIntStack(), 7);
  EXPECT_EQ(IntBelowTop(s, 0), 0) << "one entry gives the default, whatever it is";
  s = PushInt(s, 9);
  EXPECT_EQ(IntBelowTop(s, 0), 7);
  s = PushInt(s, 0);
  EXPECT_EQ(IntBelowTop(s, 0), 9);
  FreeIntStack(s);
}

TEST(IntStackTest, MissingStackReadsAsEmpty) {
  EXPECT_EQ(TopInt(nullptr, 3), 3);
  EXPECT_EQ(IntBelowTop(nullptr, 3), 3);
  EXPECT_EQ(PopInt(nullptr), nullptr);
  IntStack* s = PushInt(nullptr, 4);  // a push on no stack starts one
  EXPECT_EQ(TopInt(s, 0), 4);
  FreeIntStack(s);
  FreeIntStack(nullptr);
}

TEST(ColorStackTest, TopSkipsEntriesEqualToTheDefault) {
  ColorStack* s = NewColorStack();
  ASSERT_NE(s, nullptr);
  ColourSpec out;
  TopColor(s, &out, kNone);
  EXPECT_TRUE(SameColour(out, kNone));

  s = PushColor(s, Rgb(65535, 0, 0));
  s = PushColor(s, kNone);
  EXPECT_EQ(ColorStackCount(s), 2);
  TopColor(s, &out, kNone);
  EXPECT_TRUE(SameColour(out, Rgb(65535, 0, 0)));
  // A colour differing in one word only is not the default.
  s = PushColor(s, Rgb(0, 0, 1));
  TopColor(s, &out, kNone);
  EXPECT_TRUE(SameColour(out, Rgb(0, 0, 1)));
  ColorBelowTop(s, &out, kNone);
  EXPECT_TRUE(SameColour(out, Rgb(65535, 0, 0)));

  s = PopColor(PopColor(PopColor(s)));
  EXPECT_EQ(ColorStackCount(s), 0);
  s = PopColor(s);
  EXPECT_EQ(ColorStackCount(s), 0);
  // The header stays zero apart from its count.
  EXPECT_EQ(s[0].kind, 0);
  EXPECT_EQ(s[0].value[1], 0);
  FreeColorStack(s);
}

TEST(ColorStackTest, BelowTopWithOneEntryGivesTheDefault) {
  ColorStack* s = PushColor(NewColorStack(), Rgb(1, 2, 3));
  ColourSpec out;
  ColourSpec fallback = Rgb(9, 9, 9);
  ColorBelowTop(s, &out, fallback);
  EXPECT_TRUE(SameColour(out, fallback));
  ColorBelowTop(nullptr, &out, fallback);
  EXPECT_TRUE(SameColour(out, fallback));
  FreeColorStack(s);
}

}  // namespace
