// The debug log's element lines keep their fixed format.
#include <gtest/gtest.h>

#include "LayoutFixture.h"

namespace layout_test {
namespace {

class ElementDumpTest : public LayoutTest {};

// The fixture builds a body, the text "a", a carriage return and a one-cell table, then lays them
// out at width 300. Element 0 is the body: its W follows the layout width, and the whole line is
// compared byte for byte, including the CRLF ending.
TEST_F(ElementDumpTest, LogLinesKeepTheirFormat) {
  Body(300);
  Text(0, "a");
  Cr(0);
  const int16_t t = Table(0, "TABLE");
  Cell(t, "TD", 1);
  LayOut(300);
  EXPECT_EQ(FormatElementLine(0, Element(0), ElementLineStyle::kLog),
            "  0,   1,   1,   0,  -1, \" --- \" W = 300.000000 H = 200.000000 X =   0.000000 Y =   0.000000\r\n");
  // Element 2's quoted field holds a raw CR followed by padding, and its Y of -14 is one 14-point
  // line height.
  EXPECT_EQ(FormatElementLine(2, Element(2), ElementLineStyle::kLog),
            "  2,   0,   0,   3,  -1, \"\r    \" W =   0.000000 H =  14.000000 X =   0.000000 Y = -14.000000\r\n");
  // Only element 4's first 30 characters are fixed here, so the rest of that line may change
  // without failing this test.
  EXPECT_EQ(FormatElementLine(4, Element(4), ElementLineStyle::kLog).substr(0, 30), "  4,   4,   0,   0,   0, \" 1: ");
}

}  // namespace
}  // namespace layout_test
