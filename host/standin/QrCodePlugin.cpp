// Stand-in for the outside two-dimensional code maker: plays of "Dotquarry_QRCode" make a real QR
// symbol (libqrencode) as a group of CMYK-black paths, one per run of dark modules in a row, with its
// data as text under it when asked.
#include <qrencode.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "Caption.h"
#include "EventMaker.h"
#include "StandinArt.h"

namespace {

// eclv 0..3 are L, M, Q and H.
const QRecLevel kLevels[] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};

// The symbol as one group: the unpainted bounding box first, then the dark runs, and the data as
// text under the code when asked (the box then holds it too).
HostErr Draw(const QRcode& code, double x, double y, double cell, const standin::Caption* caption) {
  ArtHandle group = nullptr;
  if (HostErr e = standin::NewTopGroup(&group)) return e;
  const double side = code.width * cell;
  double left = x, right = x + side, bottom = y, lift = 0;
  if (caption != nullptr) {
    // The text lies one cell under the code; the code stands on it.
    const double width = standin::CaptionWidth(*caption);
    lift = cell + caption->size;
    left = std::min(left, x + (side - width) / 2);
    right = std::max(right, x + (side + width) / 2);
  }
  const double dx = x - left, codeBottom = bottom + lift;
  if (HostErr e = standin::AddRectangle(group, x, y, x + (right - left), codeBottom + side, standin::Unpainted()))
    return e;
  const PathStyle black = standin::BlackFill();
  for (int r = 0; r < code.width; ++r) {
    const unsigned char* row = code.data + r * code.width;
    double top = codeBottom + side - r * cell;
    for (int c = 0; c < code.width;) {
      if (!(row[c] & 1)) {
        ++c;
        continue;
      }
      int end = c;
      while (end < code.width && (row[end] & 1)) ++end;
      if (HostErr e = standin::AddRectangle(group, x + dx + c * cell, top - cell, x + dx + end * cell, top, black))
        return e;
      c = end;
    }
  }
  if (caption == nullptr) return kNoErr;
  standin::Caption c = *caption;
  c.slotLeft = x + dx;
  c.slotRight = x + dx + side;
  c.baseline = bottom + 0.25 * c.size;
  double l = 0, r = 0;
  return standin::AddCaption(group, c, &l, &r);
}

HostErr Make(ActionParamBlock block, const std::string& data, int copies) {
  int32_t level = standin::Integer(block, "eclv").value_or(1);
  int32_t version = standin::Integer(block, "vers").value_or(0);
  int32_t mode = standin::Integer(block, "enmd").value_or(0);
  double cell = standin::Real(block, "size").value_or(standin::kMillimetre);
  if (level < 0 || level > 3 || version < 0 || version > 40 || !(cell > 0)) return kBadParameterErr;
  // data arrives in CP932, which is what kanji mode reads; byte mode (3) takes the bytes as they
  // are; every other mode lets the encoder choose per run, kanji runs in kanji mode, so that a
  // reader gets Japanese text back and not its bytes.
  QRcode* raw = mode == 3 ? QRcode_encodeData(static_cast<int>(data.size()),
                                              reinterpret_cast<const unsigned char*>(data.data()), version,
                                              kLevels[level])
                          : QRcode_encodeString(data.c_str(), version, kLevels[level], QR_MODE_KANJI, 1);
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(raw, QRcode_free);
  if (!code) return kBadParameterErr;
  double x = standin::Real(block, "plcx").value_or(0), y = standin::Real(block, "plcy").value_or(0);
  std::optional<standin::Caption> caption;
  if (standin::Boolean(block, "shrt").value_or(false)) {
    caption.emplace();
    caption->text = data;
    caption->font = standin::Text(block, "font").value_or("");
    caption->size = std::max(5.0, 2.5 * cell);
  }
  for (int i = 0; i < copies; ++i)
    if (HostErr e = Draw(*code, x, y, cell, caption ? &*caption : nullptr)) return e;
  return kNoErr;
}

const bool kDefined = standin::DefineEventMaker(host::kQrCodeStandin, "QR Code", Make);

}  // namespace
