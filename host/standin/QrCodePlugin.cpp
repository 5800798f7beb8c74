// Stand-in for the outside two-dimensional code maker: plays of "Dotquarry_QRCode" make a real QR
// symbol (libqrencode) as a group of CMYK-black paths, one per run of dark modules in a row.
#include <qrencode.h>

#include <memory>

#include "EventMaker.h"
#include "StandinArt.h"

namespace {

// eclv 0..3 are L, M, Q and H.
const QRecLevel kLevels[] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};

// The symbol as one group: the unpainted bounding square first, then the dark runs.
HostErr Draw(const QRcode& code, double x, double y, double cell) {
  ArtHandle group = nullptr;
  if (HostErr e = standin::NewTopGroup(&group)) return e;
  const double side = code.width * cell;
  if (HostErr e = standin::AddRectangle(group, x, y, x + side, y + side, standin::Unpainted())) return e;
  const PathStyle black = standin::BlackFill();
  for (int r = 0; r < code.width; ++r) {
    const unsigned char* row = code.data + r * code.width;
    double top = y + side - r * cell;
    for (int c = 0; c < code.width;) {
      if (!(row[c] & 1)) {
        ++c;
        continue;
      }
      int end = c;
      while (end < code.width && (row[end] & 1)) ++end;
      if (HostErr e = standin::AddRectangle(group, x + c * cell, top - cell, x + end * cell, top, black)) return e;
      c = end;
    }
  }
  return kNoErr;
}

HostErr Make(ActionParamBlock block, const std::string& data, int copies) {
  int32_t level = standin::Integer(block, "eclv").value_or(1);
  int32_t version = standin::Integer(block, "vers").value_or(0);
  int32_t mode = standin::Integer(block, "enmd").value_or(0);
  double cell = standin::Real(block, "size").value_or(standin::kMillimetre);
  if (level < 0 || level > 3 || version < 0 || version > 40 || !(cell > 0)) return kBadParameterErr;
  // data arrives in CP932, which is what kanji mode (4) reads; byte mode (3) takes the bytes as
  // they are; every other mode lets the encoder choose per run.
  QRcode* raw = mode == 3 ? QRcode_encodeData(static_cast<int>(data.size()),
                                              reinterpret_cast<const unsigned char*>(data.data()), version,
                                              kLevels[level])
                          : QRcode_encodeString(data.c_str(), version, kLevels[level],
                                                mode == 4 ? QR_MODE_KANJI : QR_MODE_8, 1);
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(raw, QRcode_free);
  if (!code) return kBadParameterErr;
  double x = standin::Real(block, "plcx").value_or(0), y = standin::Real(block, "plcy").value_or(0);
  for (int i = 0; i < copies; ++i)
    if (HostErr e = Draw(*code, x, y, cell)) return e;
  return kNoErr;
}

const bool kDefined = standin::DefineEventMaker(host::kQrCodeStandin, "QR Code", Make);

}  // namespace
