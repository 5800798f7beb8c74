#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/io/JsonWriter.h"

namespace {

using host::io::JsonWriter;
using nlohmann::json;

// The document file was laid out by nlohmann's dump(1) with sorted keys; stored files and their
// tests rely on those bytes, so the writer is held to the same text value by value.
template <class T>
std::string Written(const T& v) {
  std::ostringstream out;
  {
    JsonWriter w(out);
    w.beginArray();
    w.value(v);
    w.endArray();
  }
  return out.str();
}

TEST(JsonWriterTest, ScalarsReadAsTheTreeDumpWroteThem) {
  const double reals[] = {0.0,    -0.0,   1.0,     9.0,   0.1 + 0.2,  1.0 / 3,   -2.5,      1e15,
                          1e16,   1e17,   1e20,    1e-4,  1e-5,       1.5e-7,    123456.75, 6.02214076e23,
                          5e-324, 1.7976931348623157e308};
  for (double r : reals) EXPECT_EQ(Written(r), json::array({r}).dump(1)) << r;
  // The dump writes null for these, which reads back as no number at all.
  for (double r : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity()})
    EXPECT_THROW(Written(r), JsonWriter::NotFinite) << r;
  EXPECT_EQ(Written(int32_t{-7}), json::array({int32_t{-7}}).dump(1));
  EXPECT_EQ(Written(int16_t{255}), json::array({int16_t{255}}).dump(1));
  EXPECT_EQ(Written(uint8_t{1}), json::array({uint8_t{1}}).dump(1));
  EXPECT_EQ(Written(std::numeric_limits<uint64_t>::max()), json::array({std::numeric_limits<uint64_t>::max()}).dump(1));
  EXPECT_EQ(Written(std::numeric_limits<int64_t>::min()), json::array({std::numeric_limits<int64_t>::min()}).dump(1));
  EXPECT_EQ(Written(size_t{42}), json::array({size_t{42}}).dump(1));
  EXPECT_EQ(Written(true), json::array({true}).dump(1));
  EXPECT_EQ(Written(false), json::array({false}).dump(1));
  const std::string texts[] = {"", "plain", "quote \" and \\ backslash", "\b\f\n\r\t", std::string("nul \0 x", 7),
                               "\x01\x1f\x7f", "名前 <b> & 発送日", "\xf0\x9f\x98\x80 / slash"};
  for (const std::string& t : texts) EXPECT_EQ(Written(t), json::array({t}).dump(1)) << t;
}

TEST(JsonWriterTest, NestedContainersAreIndentedOneSpaceALevel) {
  std::ostringstream out;
  {
    JsonWriter w(out);
    w.beginObject();
    w.key("a");
    w.beginArray();
    w.value(1);
    w.beginArray();
    w.endArray();
    w.beginObject();
    w.endObject();
    w.beginArray();
    w.value(2.5);
    w.value("x");
    w.endArray();
    w.endArray();
    w.key("b");
    w.beginObject();
    w.field("c", false);
    w.key("d");
    w.beginObject();
    w.field("e", 0.0);
    w.endObject();
    w.endObject();
    w.key("f");
    w.beginObject();
    w.endObject();
    w.endObject();
  }
  const json tree = {{"a", json::array({1, json::array(), json::object(), json::array({2.5, "x"})})},
                     {"b", {{"c", false}, {"d", {{"e", 0.0}}}}},
                     {"f", json::object()}};
  EXPECT_EQ(out.str(), tree.dump(1));
}

// Long documents go out in pieces, not held whole; what reaches the stream is still the text.
TEST(JsonWriterTest, LongOutputReachesTheStreamWhole) {
  std::ostringstream out;
  json tree = json::array();
  {
    JsonWriter w(out);
    w.beginArray();
    for (int i = 0; i < 20000; ++i) {
      w.value(i * 0.25);
      tree.push_back(i * 0.25);
    }
    w.endArray();
  }
  EXPECT_EQ(out.str(), tree.dump(1));
}

}  // namespace
