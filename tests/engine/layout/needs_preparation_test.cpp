// Which frame texts the merge sends through the inline side.
#include "engine/layout/MergeNeedsPreparation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CaseName.h"
#include "frame/text/UnicodeText.h"

namespace {

// The text as a list of UTF-8 characters, followed by one entry of junk that a scan reading
// past the count would take for more text.
std::vector<CharEntry> ListOf(const std::string& text) {
  std::vector<CharEntry> list;
  for (const char* p = text.c_str(); *p;) {
    int n = 1 + Utf8TrailCount(static_cast<unsigned char>(*p));
    list.push_back(MakeCharEntry(p, n, 0, 0));
    p += n;
  }
  list.push_back(MakeCharEntry("$", 1, 0, 0));
  return list;
}

bool Needs(const std::string& text, bool scriptTag) {
  std::vector<CharEntry> list = ListOf(text);
  return TextNeedsPreparation(list.data(), static_cast<int>(list.size()) - 1, scriptTag);
}

struct Case {
  const char* text;
  bool scriptTag;
  bool needs;
};

class NeedsPreparation : public ::testing::TestWithParam<Case> {};

TEST_P(NeedsPreparation, DecidesFromTheText) {
  const Case& c = GetParam();
  EXPECT_EQ(Needs(c.text, c.scriptTag), c.needs) << c.text << (c.scriptTag ? " (script tag)" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NeedsPreparation,
    ::testing::Values(
        // Plain text and named fields without arguments stay as they are.
        Case{"Dear customer", false, false}, Case{"a ^[name] b", false, false}, Case{"^name and more", false, false},
        // Option strings, check states and literal values anywhere.
        Case{"^$1", false, true}, Case{"x ^#literal", false, true}, Case{"^[a] then ^$C2", false, true},
        // CSV inputs 0..19 as the first argument, blanks and quotes left out.
        Case{"^[Name](3,1)", false, true}, Case{"^col( \"19\" ,2)", false, true}, Case{"^col(20,1)", false, false},
        Case{"^col(-1)", false, false}, Case{"^[open(3)", false, false}, Case{"^ (3)", false, false},
        // An IMG only counts inside HTML, in either case.
        Case{"<HTML><BODY><IMG SRC=a></BODY></HTML>", false, true}, Case{"<html ><img src=a>", false, true},
        Case{"<IMG SRC=a><HTML>", false, false}, Case{"<HTMLX><IMG SRC=a>", false, false},
        // With a script tag, any well-nested tag; without one, tags alone are not enough.
        Case{"<B>bold</B>", true, true}, Case{"<B>bold</B>", false, false}, Case{"</IF>", true, true},
        Case{"1 > 0 <B>x</B>", true, false}, Case{"<B<I>>", true, false}, Case{"\"<B>\" quoted", true, false},
        Case{"no tags at all", true, false}, Case{"<\xE3\x81\x82>", true, false},
        // The scan stops at the last entry: the entry beyond it is never read.
        Case{"^", false, false}, Case{"<HTML", false, false}),
    [](const ::testing::TestParamInfo<Case>& info) {
      return CaseName(info.index, {info.param.text, info.param.scriptTag ? "script tag" : ""});
    });

TEST(NeedsPreparationList, EmptyOrMissingListNeedsNothing) {
  EXPECT_FALSE(TextNeedsPreparation(nullptr, 0, true));
  CharEntry zero{};
  EXPECT_FALSE(TextNeedsPreparation(&zero, 0, true));
}

}  // namespace
