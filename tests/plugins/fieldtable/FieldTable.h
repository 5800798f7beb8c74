// The table that the FieldTable test plug-in answers field requests from. Records 1 and 2
// exist; a later record gives empty values; a name that is no column gets no answer.
#pragma once

struct FieldTableColumn {
  const char* title;   // UTF-8
  const char* values[2];
};

inline constexpr FieldTableColumn kFieldTable[] = {
    {"x", {"1", "2"}},
    {"name", {"山田", "鈴木"}},
    {"price", {"¥100", "¥2,000"}},
    {"割引", {"50%引", "なし"}},
    {"open[", {"bracket", "bracket"}},
    {"A", {"あ", "あ>"}},
};
inline constexpr int kFieldTableRecords = 2;
