// The record index's block walk against the record-at-a-time reading, on whole texts and on
// texts that grow piece by piece as a file is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "datamerge/common/CsvRecordIndex.h"

namespace datamerge {
namespace {

// What an indexer ends with: whether it took the text, where it stopped, its records, and how
// many it held after each piece.
struct Outcome {
  bool ok = true;
  std::size_t tooLong = 0;
  std::vector<std::pair<std::size_t, std::size_t>> records;
  std::vector<std::size_t> counts;
  bool operator==(const Outcome& o) const {
    return ok == o.ok && tooLong == o.tooLong && records == o.records && counts == o.counts;
  }
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  os << (o.ok ? "ok" : "too long at " + std::to_string(o.tooLong)) << ", records";
  for (const auto& [begin, end] : o.records) os << " [" << begin << ", " << end << ")";
  os << ", held after each piece";
  for (std::size_t count : o.counts) os << " " << count;
  return os;
}

// Feeds text as it would arrive in pieces ending at cuts (the whole text comes last), each
// call seeing all the text so far; a refusal ends the feeding, as it ends a load.
template <bool kPlain>
Outcome Index(std::string_view text, const std::vector<std::size_t>& cuts) {
  CsvRecordIndexer indexer;
  Outcome out;
  for (std::size_t cut : cuts) {
    out.ok = kPlain ? indexer.ExtendPlain(text.substr(0, cut), false) : indexer.Extend(text.substr(0, cut), false);
    out.counts.push_back(indexer.Records().size());
    if (!out.ok) break;
  }
  if (out.ok) out.ok = kPlain ? indexer.ExtendPlain(text, true) : indexer.Extend(text, true);
  if (!out.ok) out.tooLong = indexer.TooLongRecord();
  for (std::size_t r = 0; r < indexer.Records().size(); ++r) {
    const CsvRecordSpan span = indexer.Records().Span(r, text);
    out.records.emplace_back(span.begin, span.rawEnd);
  }
  return out;
}

void ExpectSameIndex(std::string_view text, const std::vector<std::size_t>& cuts) {
  ASSERT_EQ(Index<false>(text, cuts), Index<true>(text, cuts))
      << ::testing::PrintToString(std::string(text.substr(0, 300))) << " (" << text.size() << " bytes), "
      << cuts.size() << " pieces";
}

// Cuts every step bytes, starting at first.
std::vector<std::size_t> Cuts(std::size_t size, std::size_t first, std::size_t step) {
  std::vector<std::size_t> cuts;
  for (std::size_t at = first; at < size; at += step) cuts.push_back(at);
  return cuts;
}

// Each fixture is placed at every offset around the ends of the first and second 64-byte
// blocks (behind a title line and filler), and fed whole, a byte at a time, and in pieces
// that end at each of its bytes in turn.
TEST(CsvRecordIndex, BlockWalkAgreesAtEveryPlaceOfABlock) {
  const std::string fixtures[] = {
      "a,b\r\nc\r\n",                          // CR LF, also split by a block or piece end
      "a\rb\nc\r\n\r\n\n\rd",                  // every kind of break and empty records
      "\"x\r\ny\",\"z\"\r\nw\n",               // breaks inside quotes
      "\"a\"\"b\r\n\"\"\"\"\",\"\"\r\nc\n",    // doubled quotes around and inside quoted text
      "\"\"\"\r\nopen\"\r\nshut\n",            // three quotes open a quote
      "\"C:\\\\dir\\\\\",x\r\ny\\\"\r\n\"\n",  // escaped backslash before a closing quote, escaped quote
      "a\\\nb\\\r\nc\\\"d\n",                  // a backslash before a break escapes nothing
      "\"\\\\\\\"\r\n\\\\\\\\\"\r\n\"q\n",     // runs of three and four backslashes before a quote
      "\xC3\r\nz\n\xC3\nq\n",                  // a lead byte takes the CR, or the LF
      "\xE3\"\n\"\n\xE3\x81\"\nk\n",           // a lead byte takes the quote that would open
      "\xC3\\\"\n\"\n",                     // a lead byte takes the backslash: the quote opens
      "\xFC\n\n\n\n\nq\n\xF8\"\r\n\r\nr\n",    // long lead bytes take several specials
      "\xE3\x81\x82\",\"\xE3\x81\x82\r\n",     // valid UTF-8 next to specials
      "\"unclosed\r\nto the end",              // an open quote holds the rest
      "last record without a break",
      "ends with CR\r",
  };
  for (const std::string& fixture : fixtures) {
    for (std::size_t before = 0; before <= 140; ++before) {
      std::string text = "t\n";
      text.resize(std::max(text.size(), before), 'x');
      text += fixture;
      const std::size_t from = text.size() - fixture.size();
      ExpectSameIndex(text, {});
      ExpectSameIndex(text, Cuts(text.size(), 1, 1));
      for (std::size_t cut = from; cut <= text.size(); ++cut) ExpectSameIndex(text, {from, cut});
      if (HasFatalFailure()) return;
    }
  }
}

// Random texts of specials, lead bytes and runs of plain bytes several blocks long, fed whole
// and in random pieces.
TEST(CsvRecordIndex, BlockWalkAgreesOnRandomTexts) {
  std::mt19937 random(28);
  const std::string pieces[] = {"\"", "\"\"", "\\", "\\\"", "\\\\", ",", "\r", "\n", "\r\n", "ab", "\xE3\x81\x82",
                                "\xC3", "\xE3", "\xF0\x9F\x98\x80", "\xFC", "\"x\"", std::string(40, 'y'),
                                std::string(70, 'z')};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1), length(0, 60), step(1, 150);
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    for (std::size_t i = length(random); i > 0; --i) text += pieces[pick(random)];
    std::vector<std::size_t> cuts;
    for (std::size_t at = step(random) % 9; at < text.size(); at += step(random)) cuts.push_back(at);
    ExpectSameIndex(text, {});
    ExpectSameIndex(text, cuts);
    if (HasFatalFailure()) return;
  }
}

// Records of the longest length taken and one byte longer, ended or not, their length made of
// plain bytes, quoted line breaks or escapes, at different places: refused at the same record,
// whole or as the text grows.
TEST(CsvRecordIndex, BlockWalkRefusesTheSameTooLongRecord) {
  const std::string bodies[] = {"x", "\"a\r\nb\"", "\\\"", "\xE3\x81\x82", "\"\"", "\xC3"};
  for (const std::string& body : bodies) {
    for (const std::size_t extra : {0, 1}) {
      for (const std::string_view tail : {"", "\n", "\r\n", "\r", "\"\n"}) {
        for (const std::size_t records : {1, 3}) {
          std::string text = "t\r\n\r\n";
          std::string record;
          while (record.size() + body.size() <= kCsvRecordLimit) record += body;
          record.resize(kCsvRecordLimit + extra, 'y');
          for (std::size_t r = 0; r < records; ++r) text += "r" + std::to_string(r) + "\n";
          text += record;
          text += tail;
          text += "next\n";
          ExpectSameIndex(text, {});
          ExpectSameIndex(text, Cuts(text.size(), 3, 4096));
          ExpectSameIndex(text, Cuts(text.size(), 1, 997));
          if (HasFatalFailure()) return;
        }
      }
    }
  }
  // Refused as soon as the record's first bytes are over the limit, before the rest comes.
  CsvRecordIndexer indexer;
  const std::string open = "t\n" + std::string(kCsvRecordLimit + 1, 'x');
  EXPECT_FALSE(indexer.Extend(open, false));
  EXPECT_EQ(indexer.TooLongRecord(), 1u);
}

}  // namespace
}  // namespace datamerge
