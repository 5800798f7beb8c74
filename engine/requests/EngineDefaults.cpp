/*
 * Gives the engine block its start-up state. The whole block is zeroed first, then each field that
 * needs a value other than zero is written. Texts go through SetText, which bounds them to their
 * field. The two Bezier weight rows are computed once here.
 */
#include <cstring>

#include "engine/requests/EngineGlobals.h"

namespace {

// Shift-JIS start-up texts (the engine starts with charset 0).
constexpr const char kBurasagari[] =
    ")]}\x81j\x81n\x81p\x81z\x81" "f\x81r\x81t\x81v\x81x\x81l\x81h.,\x81" "D\x81" "C\x81" "A\x81" "B";
// The literal is split after "\x81" because a hex escape would otherwise take the following
// hex-digit letter into itself; the same split appears in the other texts.
constexpr const char kOikomi[] = "([{\x81i\x81m\x81o\x81y\x81" "e\x81q\x81s\x81u\x81w\x81k\x81g";
constexpr const char kTumeLeft[] = "\x81i\x81m\x81o\x81y\x81" "e\x81q\x81s\x81u\x81w\x81k\x81g";
constexpr const char kTumeRight[] =
    "\x81j\x81n\x81p\x81z\x81" "f\x81r\x81t\x81v\x81x\x81l\x81h\x81" "D\x81" "C\x81" "A\x81" "B";
constexpr const char kTumeCenter[] = "\x81" "E";
constexpr const char kSetPath[] = "\x83J\x83X\x83^\x83\x80\x83Z\x83" "b\x83g.ini";
constexpr const char kPdfOptionSetName[] = "Illustrator \x8F\x89\x8A\xFA\x90\xDD\x92\xE8";

// strncpy copies at most N - 1 bytes and pads shorter texts with NULs. The explicit terminator
// covers longer texts: a 300-byte text in a 256-byte field keeps 255 bytes and the NUL.
template <size_t N>
void SetText(char (&field)[N], const char* text) {
  std::strncpy(field, text, N - 1);
  field[N - 1] = '\0';
}

}  // namespace

void SetEngineStartupValues(EngineGlobals& g) {
  // Fields without a start-up value are written by their owners before use; clearing the
  // block first keeps them from holding the allocator's fill.
  std::memset(&g, 0, sizeof g);

  g.orba_sort_mode = 0;
  g.orba_pseudo_folder = 0;
  g.orba_alignment = 0;
  g.orba_place_x = 2097152000.0;
  g.orba_place_y = 2097152000.0;
  g.orba_record = nullptr;
  g.orba_folder[0] = '\0';
  g.orba_database_name[0] = '\0';
  g.orba_record_number = -1;
  g.orba_item_list = nullptr;
  g.orba_tag_count = 0;
  g.orba_tag_table = nullptr;

  // There are 65 samples, i = 0 to 64, matching the rows' length, with t = i / 64. Only the first
  // two cubic Bernstein weights are tabled. For example, i = 32 gives t = u = 0.5, so the weights
  // are 0.125 and 0.375.
  for (int i = 0; i <= 64; ++i) {
    const double t = i / 64.0;
    const double u = 1.0 - t;
    g.bezier_weights[0][i] = u * u * u;
    g.bezier_weights[1][i] = 3.0 * t * u * u;
  }
  g.notifier_handle = nullptr;

  g.setbackup = 1;
  // All twenty inputs are blanked before the first one is named.
  for (auto& path : g.inport_path) path[0] = '\0';
  SetText(g.inport_path[0], "A28A03031101.csv");
  SetText(g.export_path, "A28A030311.pdf");
  SetText(g.csvt_path, "AA.ini");
  g.aitp[0] = '\0';
  SetText(g.set_path, kSetPath);
  g.pdf_comment[0] = '\0';
  g.pdfs[0] = '\0';
  for (auto& option : g.opt_string) option[0] = '\0';
  g.report_cmd[0] = '\0';
  g.report_cmd_show = 1;
  g.fcsvauto = 1;
  // At start-up every check is on, while a request reset turns every check off.
  for (auto& check : g.fcomment) check = 1;
  g.gera = 0;
  g.freload = 0;
  g.flinkimage = 0;
  g.charset = 0;
  g.KumihanLimit = 5;
  g.KumihanDelay = 0;
  g.FrameTable.count = 0;  // slots already cleared
  g.dl_username[0] = '\0';
  g.dl_password[0] = '\0';
  g.linespacing = 2.0;
  g.indentwidth = 48.0;
  g.wordbreak = 1;
  g.kinsoku = 1;
  g.mojitsume = 1;
  g.download = 1;
  g.lightmode = 0;
  SetText(g.burasagari, kBurasagari);
  SetText(g.oikomi, kOikomi);
  SetText(g.tume_left, kTumeLeft);
  SetText(g.tume_right, kTumeRight);
  SetText(g.tume_center, kTumeCenter);
  for (auto& row : g.HtmlStyleRow) {
    row.font[0] = '\0';
    row.scaling_h = 0.0;
    row.scaling_v = 0.0;
  }
  SetText(g.template_name, "QWG_UNTITLE");
  g.hinagata_type = 0;
  g.kurikaesi = 10;
  g.showitemname = 1;
  g.repeate_minitems = 5;
  g.repeate_minlines = 3;
  g.startrecord = 1;
  g.hgt_comp_head = 1;
  g.hgt_comp_body = 1;
  g.hgt_comp_tail = 1;
  g.hgt_objpos_x = g.hgt_objpos_y = g.hgt_objpos_w = g.hgt_objpos_h = 0.0;
  g.TextRunState.last_text_element = -1;
  g.TextRunState.point_text = nullptr;
  g.TextRunState.first_element = -1;
  g.TextRunState.pending_shift = 0.0;
  // Each step is its size minus 6, so the pairs run from 6 with step 0 to 48 with step 42.
  const double sizes[7] = {6, 9, 12, 18, 24, 36, 48};
  const double steps[7] = {0, 3, 6, 12, 18, 30, 42};
  for (int i = 0; i < 7; ++i) {
    g.FontSizeList[i] = sizes[i];
    g.FontSizeStepList[i] = steps[i];
  }
  g.mmur = 1.0;
  g.inur = 1.0;
  g.fxtg = 0;
  g.fxcr = 0;
  // Starting with no entries and a count of 0 means the first free or pass sees an empty table.
  g.ReloadTable = {0, 0, nullptr, 0, 0};
  g.byte_order_flag = 1;
  g.orba_name_limit = 63;
  g.AIEPSFormat = 1;
  g.AIEPSVersion = 10;
  g.AIEPSScript = 1;
  g.AIEPSIncludePlaced = 0;
  g.AIEPSIncludeThumbnail = 1;
  g.AIEPSImageFormat = 0;
  g.AIEPSCMYKPostScript = 1;
  g.AIEPSIncludeCJKFonts = 1;
  g.AIEPSPostScriptLevel = 3;
  g.AIEPSFlatteningOption = 0;
  SetText(g.AIPDFOptionSetName, kPdfOptionSetName);
}
