// Feature sets as the text model combines them: overlays, and effective sets shared between reads.
#include <gtest/gtest.h>

#include "host/doc/Features.h"

namespace {

using host::doc::FeatureSet;
using host::doc::overlaid;

FeatureSet Reals(std::initializer_list<std::pair<int32_t, Real>> values) {
  FeatureSet f;
  for (const auto& [id, v] : values) f.values[id] = v;
  return f;
}

TEST(FeatureSetsTest, AnOverlayReplacesAndJoinsInOrderOfIdentifier) {
  struct Case {
    const char* name;
    FeatureSet base, top, want;
  };
  const Case cases[] = {
      {"joins before, between and after", Reals({{2, 1}, {4, 1}}), Reals({{1, 5}, {3, 5}, {6, 5}}),
       Reals({{1, 5}, {2, 1}, {3, 5}, {4, 1}, {6, 5}})},
      {"replaces", Reals({{1, 1}, {2, 1}, {3, 1}}), Reals({{2, 7}}), Reals({{1, 1}, {2, 7}, {3, 1}})},
      {"onto nothing", FeatureSet{}, Reals({{3, 2}}), Reals({{3, 2}})},
      {"of nothing", Reals({{3, 2}}), FeatureSet{}, Reals({{3, 2}})},
  };
  for (const Case& c : cases) {
    FeatureSet f = c.base;
    f.overlay(c.top);
    EXPECT_EQ(f, c.want) << c.name;
    std::vector<int32_t> ids;
    for (const auto& entry : f.values) ids.push_back(entry.first);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << c.name;
    EXPECT_EQ(overlaid(c.base, c.top), c.want) << c.name;
  }
}

// An overlay that changes nothing leaves the map shared; one that does never reaches the copies.
TEST(FeatureSetsTest, AnOverlayEditsOnlyItsOwnSet) {
  const FeatureSet base = Reals({{1, 1}, {2, 2}});
  FeatureSet same = base;
  same.overlay(Reals({{2, 2}}));
  EXPECT_TRUE(same.values.shares(base.values));
  FeatureSet changed = base;
  changed.overlay(Reals({{2, 9}}));
  EXPECT_EQ(base, Reals({{1, 1}, {2, 2}}));
  EXPECT_EQ(changed, Reals({{1, 1}, {2, 9}}));
}

// Effective sets are kept between reads: a read after either set changed sees the change, and a
// kept result edited by its reader does not change what the next reader gets.
TEST(FeatureSetsTest, SharedEffectiveSetsFollowTheirSources) {
  FeatureSet defaults = Reals({{1, 12}, {2, 1}});
  FeatureSet local = Reals({{1, 20}});
  FeatureSet first = overlaid(defaults, local);
  EXPECT_EQ(first, Reals({{1, 20}, {2, 1}}));
  EXPECT_TRUE(overlaid(defaults, local).values.shares(first.values));

  first.values[2] = Real{5};  // the reader's own copy
  EXPECT_EQ(overlaid(defaults, local), Reals({{1, 20}, {2, 1}}));

  local.values[1] = Real{30};
  EXPECT_EQ(overlaid(defaults, local), Reals({{1, 30}, {2, 1}}));
  defaults.values[2] = Real{3};
  EXPECT_EQ(overlaid(defaults, local), Reals({{1, 30}, {2, 3}}));
  // Many distinct pairs, more than are kept, each read right.
  for (int i = 0; i < 40; ++i) {
    FeatureSet l = Reals({{1, static_cast<Real>(i)}});
    EXPECT_EQ(overlaid(defaults, l), Reals({{1, static_cast<Real>(i)}, {2, 3}})) << i;
  }
}

}  // namespace
