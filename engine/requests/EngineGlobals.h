// The engine's one lasting state block. The frame allocates it at start-up, the host hands it
// back with every message, and every engine routine reaches it through Engine().
#pragma once

#include <cstdint>

#include "frame/PluginGlobals.h"
#include "sdk/Types.h"

typedef struct CustomColorOpaque* CustomColorHandle;

struct ReplaceRule;  // one replacement rule of the markup
struct RecolorPair;  // one colour replacement of a placed image
struct TagEntry;     // one stored tag line of the art database

inline constexpr int kCsvInputCount = 20;
inline constexpr int kOptionStringCount = 99;
inline constexpr int kCheckStateCount = 5;
inline constexpr int kHtmlStyleRowCount = 10;
inline constexpr int kFrameTableSize = 1000;
inline constexpr int kCsvIndexPairs = 1000;
inline constexpr int kOrbaCustomColorMax = 255;

// One art to compose: the art, its rotation and the rule and recolour slices in force for it.
struct ComposeSlot {
  ArtHandle art;
  int16_t rotation;
  int16_t first_rule;
  int16_t rule_count;
  int16_t first_pair;
  int16_t pair_count;
};

// Record start table of one CSV input.
struct CsvRecordPair {
  int32_t line;    // -1 when unused
  int32_t record;  // from 1, 0 when unused
};
struct CsvRecordIndex {
  int32_t first_line;
  int32_t last_line;
  CsvRecordPair pairs[kCsvIndexPairs];
};

struct FrameTableData {
  int16_t count;
  ComposeSlot slots[kFrameTableSize];
};

struct ReloadTableData {
  int16_t count;
  int16_t placed_count;  // objects placed for the frame being composed
  ComposeSlot* entries;
  // The entries recorded while the frame being composed was merged: its objects pair with
  // these only.
  int16_t frame_first;
  int16_t frame_end;
};

struct ReplaceRuleStoreData {
  ReplaceRule* rules;
  int32_t count;
};

struct RecolorPairStoreData {
  RecolorPair* pairs;
  int32_t count;
};

struct HtmlStyleRowData {
  char font[64];  // font-name prefix
  double scaling_h;
  double scaling_v;
};

struct TextRunStateData {
  int16_t last_text_element;  // -1 when none
  ArtHandle point_text;  // null when none
  int16_t first_element;       // -1 when none
  double pending_shift;        // 0 or negative
};

struct EngineGlobals {
  // Art database state.
  int16_t orba_sort_mode;
  int16_t orba_pseudo_folder;
  int16_t orba_alignment;
  double orba_place_x;
  double orba_place_y;
  int32_t orba_custom_color_count;
  CustomColorHandle orba_custom_colors[kOrbaCustomColorMax];
  void* orba_record;  // global memory block
  char orba_folder[256];
  char orba_database_name[256];
  int32_t orba_record_number;
  void* orba_item_list;  // global memory block
  int32_t orba_tag_count;
  TagEntry* orba_tag_table;

  double bezier_weights[2][65];
  NotifierHandle notifier_handle;

  // Per compose run.
  char* csv_text[kCsvInputCount];
  char* kumihan_text;
  char* data_format_text;
  CsvRecordIndex* csv_record_index[kCsvInputCount];
  int16_t data_format_header_count;
  int16_t data_format_record_commas;
  int16_t data_format_alt_commas;

  int16_t setbackup;
  char inport_path[kCsvInputCount][256];
  char export_path[256];
  char csvt_path[256];
  char aitp[256];
  char set_path[256];
  char pdf_comment[256];
  char pdfs[256];
  char opt_string[kOptionStringCount][1024];
  char report_cmd[256];
  int32_t report_cmd_show;
  int16_t fcsvauto;
  int16_t fcomment[kCheckStateCount];
  int16_t gera;
  int16_t freload;
  int16_t flinkimage;
  int16_t charset;  // 0 Shift-JIS, 1 or 2 UTF-8
  int32_t KumihanLimit;
  int32_t KumihanDelay;
  int16_t compose_rotation;
  FrameTableData FrameTable;
  ArtHandle ThreadFrameTable[kFrameTableSize];
  char dl_username[256];
  char dl_password[256];
  double linespacing;
  double indentwidth;
  int16_t wordbreak;
  int16_t kinsoku;
  int16_t mojitsume;
  int16_t download;
  int16_t lightmode;
  int32_t writing_direction;
  char burasagari[256];
  char oikomi[256];
  char tume_left[256];
  char tume_right[256];
  char tume_center[256];
  HtmlStyleRowData HtmlStyleRow[kHtmlStyleRowCount];
  char template_name[64];
  int16_t hinagata_type;
  int16_t kurikaesi;
  int16_t showitemname;
  int16_t repeate_minitems;
  int16_t repeate_minlines;
  int32_t startrecord;
  int16_t hgt_comp_head;
  int16_t hgt_comp_body;
  int16_t hgt_comp_tail;
  double hgt_objpos_x;
  double hgt_objpos_y;
  double hgt_objpos_w;
  double hgt_objpos_h;
  TextRunStateData TextRunState;
  double FontSizeList[7];
  double FontSizeStepList[7];
  RealRect frame_bounds;  // frame being composed, document co-ordinates
  double mmur;
  double inur;
  int32_t fxtg;
  int32_t fxcr;
  ReloadTableData ReloadTable;
  ReplaceRule* active_rules;
  int32_t active_rule_count;
  int16_t recolor_first;
  int16_t recolor_count;
  ReplaceRuleStoreData ReplaceRuleStore;
  RecolorPairStoreData RecolorPairStore;
  int16_t byte_order_flag;
  int16_t orba_name_limit;
  int16_t AIEPSFormat;
  int16_t AIEPSVersion;
  int16_t AIEPSScript;
  int16_t AIEPSIncludePlaced;
  int16_t AIEPSIncludeThumbnail;
  int16_t AIEPSImageFormat;
  int16_t AIEPSCMYKPostScript;
  int16_t AIEPSIncludeCJKFonts;
  int16_t AIEPSPostScriptLevel;
  int16_t AIEPSFlatteningOption;
  char AIPDFOptionSetName[80];
};

// The block of the running plug-in (null outside Startup..Shutdown).
inline EngineGlobals* Engine() { return static_cast<EngineGlobals*>(gPluginGlobals); }

// Fills every field that has a start-up value (the first step of start-up). Tests that need
// a ready block use it on a block of their own.
void SetEngineStartupValues(EngineGlobals& g);
