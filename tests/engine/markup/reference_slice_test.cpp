#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "EngineBlock.h"
#include "engine/markup/DataReference.h"

namespace {

struct SliceCase {
  const char* value;
  const char* start;
  const char* length;
  const char* expected;
};

class SliceTest : public EngineBlockTest, public ::testing::WithParamInterface<SliceCase> {};

TEST_P(SliceTest, CutsTheValue) {
  g().charset = 0;  // the tume sets hold their Shift-JIS start-up values
  const SliceCase& c = GetParam();
  std::string value = c.value;
  SliceReferenceValue(value, c.start, c.length);
  EXPECT_EQ(value, c.expected) << "start \"" << c.start << "\" length \"" << c.length << '"';
}

constexpr char kLines[] = "L1\rL2\rL3";

std::string SliceName(const ::testing::TestParamInfo<SliceCase>& info) {
  return CaseName(info.index, {info.param.value, info.param.start, info.param.length});
}

INSTANTIATE_TEST_SUITE_P(
    Units, SliceTest,
    ::testing::Values(
        SliceCase{"ABCDEFG", "2", "3", "CDE"},
        SliceCase{"ABCDEFG", "-3", "", "EFG"},
        SliceCase{"ABCDEFG", "-3", "2", "CD"},
        SliceCase{"ABCDEFG", "", "", "ABCDEFG"},
        SliceCase{"ABCDEFG", "0", "2", "AB"},
        SliceCase{"ABCDEFG", "5", "10", "FG"},
        SliceCase{"ABCDEFG", "9", "", ""},
        SliceCase{"ABCDEFG", "-9", "", "ABCDEFG"},
        // Multi-byte characters count two units and are taken only whole.
        SliceCase{"A\x82\xA0" "B", "1", "2", "\x82\xA0"},
        SliceCase{"A\x82\xA0" "B", "2", "", "B"},
        SliceCase{"A\x82\xA0" "B", "0", "2", "A"},
        SliceCase{"A\x82\xA0" "B", "-2", "", "B"},
        // With T the characters of the tume sets count one unit in that slice.
        SliceCase{"\x81\x69" "AB", "2T", "", "B"},
        SliceCase{"\x81\x69" "AB", "2", "", "AB"},
        SliceCase{"\x81\x69\x81\x69" "A", "0", "2T", "\x81\x69\x81\x69"},
        SliceCase{"\x81\x69\x81\x69" "A", "0", "2", "\x81\x69"},
        SliceCase{"\x82\xA0" "AB", "2T", "", "AB"}),
    SliceName);

INSTANTIATE_TEST_SUITE_P(
    Searches, SliceTest,
    ::testing::Values(
        SliceCase{"ABCDEFG", "\"C", "", "DEFG"},
        SliceCase{"ABCDEFG", "\"C", "\"F", "DE"},
        SliceCase{"ABCDEFG", "\"c", "", "ABCDEFG"},
        SliceCase{"ABCDEFG", "\"Z", "2", "AB"},
        SliceCase{"ABCDEFG", "1", "\"Z", "BCDEFG"},
        // A search text that holds a B is still a search, not a bit test.
        SliceCase{"ABCABC", "\"B", "\"B", "CA"},
        SliceCase{"12AB34", "\"AB", "", "34"},
        // A search text is found only at character starts.
        SliceCase{"\x83\x41" "A", "\"A", "", ""},
        // A search text may end in a character whose second byte is a T's (サ is 0x83 0x54);
        // a T of its own is the tume flag.
        SliceCase{"\x83\x41\x83\x54\x83\x43", "\"\x83\x54", "", "\x83\x43"},
        SliceCase{"\x83\x41\x83\x54\x83\x43", "", "\"\x83\x54", "\x83\x41"},
        SliceCase{"AB\x83\x54" "C", "\"\x83\x54" "T", "", "C"}),
    SliceName);

INSTANTIATE_TEST_SUITE_P(
    Lines, SliceTest,
    ::testing::Values(
        SliceCase{kLines, "2L", "", "L2\rL3"},
        SliceCase{kLines, "2L", "1L", "L2"},
        SliceCase{kLines, "1L", "2L", "L1\rL2"},
        SliceCase{kLines, "1L", "9L", kLines},
        SliceCase{kLines, "-1L", "1L", "L3"},
        SliceCase{kLines, "-1L", "2L", "L2\rL3"},
        SliceCase{kLines, "-2L", "1L", "L2"},
        SliceCase{kLines, "-1L", "4L", ""},
        SliceCase{kLines, "4L", "", ""},
        SliceCase{kLines, "0L", "", ""},
        SliceCase{kLines, "-4L", "", ""},
        SliceCase{kLines, "2L1", "", "2\rL3"},
        SliceCase{kLines, "2L1", "1L", "2"},
        SliceCase{kLines, "2L-1", "1", "L"},
        SliceCase{"L1\r\nL2\r", "-1L", "1L", "L2"},
        SliceCase{"L1\r\nL2\r\n", "2L", "", "L2\r\n"}),
    SliceName);

INSTANTIATE_TEST_SUITE_P(
    Bits, SliceTest,
    ::testing::Values(
        SliceCase{"12", "3B", "", "1"},
        SliceCase{"12", "2B", "9", "1"},
        SliceCase{"12", "0B", "", "0"},
        SliceCase{"-1", "31B", "", "1"},
        SliceCase{"12", "32B", "", "12"},
        SliceCase{"12", "-1B", "", "12"}),
    SliceName);

}  // namespace
