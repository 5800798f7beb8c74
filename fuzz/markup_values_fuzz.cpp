// Attribute values, data references (with their data-format and CSV texts) and the replacement
// table, fed with arbitrary bytes in both engine charsets.
// Checked: a colour written as hex digits or percentages of the input's bytes reads back as
// those values; the value pass never passes its limit, and without a replacement table it gives
// a value back as it was and leaves a character list as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/markup/AttributeValues.h"
#include "engine/markup/ChikanTable.h"
#include "engine/markup/ColorValue.h"
#include "engine/markup/DataFormat.h"
#include "engine/markup/DataReference.h"
#include "engine/markup/ReplaceRule.h"
#include "engine/markup/Replacement.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/PluginGlobals.h"

namespace {

EngineGlobals* Block() {
  static std::unique_ptr<EngineGlobals> block = [] {
    auto g = std::make_unique<EngineGlobals>();
    SetEngineStartupValues(*g);
    std::strcpy(g->opt_string[0], "opt\\none");
    std::strcpy(g->opt_string[4], "A\\tB\\\\C\x81\x40");
    return g;
  }();
  gPluginGlobals = block.get();
  return block.get();
}

// Splits the input at the first zero bytes into up to four texts.
std::string Part(const std::string& data, int index) {
  size_t begin = 0;
  for (int i = 0; i < index; ++i) {
    size_t zero = data.find('\0', begin);
    if (zero == std::string::npos) return std::string();
    begin = zero + 1;
  }
  size_t end = data.find('\0', begin);
  return data.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Colours made from the first bytes of the input read back exactly.
void CheckColours(const std::string& data) {
  unsigned char b[4] = {};
  for (size_t i = 0; i < 4 && i < data.size(); ++i) b[i] = static_cast<unsigned char>(data[i]);
  char text[32];
  ColourSpec c;
  std::snprintf(text, sizeof text, "#%02X%02x%02X", b[0], b[1], b[2]);
  ParseColorValue(text, &c, 0, 0);
  if (c.kind != kColourRgb) std::abort();
  for (int i = 0; i < 3; ++i)
    if (c.value[i + 1] != ScaleColourByte(b[i])) std::abort();
  std::snprintf(text, sizeof text, "#%02X%02X%02x%02X", b[0], b[1], b[2], b[3]);
  ParseColorValue(text, &c, 0, 0);
  if (c.kind != kColourCmyk) std::abort();
  for (int i = 0; i < 4; ++i)
    if (c.value[i] != ScaleColourByte(b[i])) std::abort();
  std::snprintf(text, sizeof text, "#(%d,%d,%d)", b[0] % 101, b[1] % 101, b[2] % 101);
  ParseColorValue(text, &c, 0, 0);
  if (c.kind != kColourRgb) std::abort();
  for (int i = 0; i < 3; ++i)
    if (c.value[i + 1] != ScaleColourPercent(b[i] % 101)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size < 1) return 0;
  EngineGlobals* g = Block();
  g->charset = static_cast<int16_t>(bytes[0] & 1);
  const std::string data(reinterpret_cast<const char*>(bytes + 1), size - 1);
  std::string value = Part(data, 0);
  std::string format = Part(data, 1);
  std::string csv = Part(data, 2);
  std::string table = Part(data, 3);

  g->data_format_text = format.data();
  g->csv_text[0] = csv.data();
  CsvRecordIndex index;
  g->csv_record_index[0] = &index;
  g->kumihan_text = table.data();
  ReadDataFormatHeader();
  IndexCsvRecords(g->data_format_record_commas);

  ColourSpec colour;
  ParseColorValue(value.c_str(), &colour, 1, 0x123456);
  ParseKeywordValue(value.c_str());
  ParseMeasure(value.c_str());
  double four[4];
  int16_t unit = 0;
  ParseMeasureList(value.c_str(), four, &unit);
  char attribute[kMarkupValueSize];
  GetMarkupAttribute(("X " + value).c_str(), "V", attribute, (bytes[0] & 2) != 0);

  for (size_t at = value.find('^'); at != std::string::npos; at = value.find('^', at + 1)) {
    int32_t input = 0, key = 0;
    char start[kSliceTextMax + 1], length[kSliceTextMax + 1];
    ParseDataReference(value.c_str() + at, &input, &key, start, length);
    std::string token = ReferenceTokenAt(value.c_str() + at);
    if (auto resolved = ResolveDataReference(input, key, token.c_str(), (bytes[0] & 4) != 0)) {
      std::string replaced = ApplyReplacementsToString(*resolved);
      SliceReferenceValue(replaced, start, length);
    }
  }
  std::string item;
  GetListItem(value.c_str(), bytes[0] >> 4, &item);
  GetCsvField(0, bytes[0] >> 5, bytes[0] & 7);

  CheckColours(data);

  ChikanTableReader reader(table.c_str());
  ChikanRule rule;
  bool rules = false;
  while (reader.Next(&rule)) rules = true;
  // REPLACE tags of the list pass bring rules of their own.
  const bool plain = !rules && g->active_rule_count == 0 && value.find('<') == std::string::npos;
  struct Entry {
    int16_t style;
    char character[4];
  };
  const std::string replaced = ApplyReplacementsToString(value);
  if (replaced.size() > kReplacedValueMax) std::abort();
  if (plain && value.size() <= kReplacedValueMax && replaced != value) std::abort();
  auto* list = static_cast<Entry*>(std::calloc(value.size() + 1, sizeof(Entry)));
  for (size_t i = 0; i < value.size(); ++i) list[i].character[0] = value[i];
  int32_t count = static_cast<int32_t>(value.size());
  ApplyReplacements(list, count);
  if (plain) {
    if (count != static_cast<int32_t>(value.size())) std::abort();
    for (int32_t i = 0; i < count; ++i)
      if (list[i].character[0] != value[static_cast<size_t>(i)]) std::abort();
  }
  std::free(list);

  ClearActiveRules();
  FreeReplaceRuleStore();
  g->data_format_text = nullptr;
  g->csv_text[0] = nullptr;
  g->csv_record_index[0] = nullptr;
  g->kumihan_text = nullptr;
  return 0;
}
