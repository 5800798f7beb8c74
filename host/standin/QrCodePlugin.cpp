// Stand-in for the outside two-dimensional code maker: plays of "Dotquarry_QRCode" make a real QR
// symbol (libqrencode) as a group of CMYK-black paths, one per run of dark modules in a row.
#include <qrencode.h>
#include <win/Resources.h>

#include <memory>

#include "StandinArt.h"
#include "frame/PluginShell.h"
#include "sdk/Callers.h"

namespace {

constexpr double kMillimetre = 2.834646;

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

HostErr Make(ActionParamBlock block, int32_t dialogStatus) {
  const host::StandinSetting setting = host::GetStandinSetting(host::kQrCodeStandin);
  if (setting.behaviour == host::StandinBehaviour::kAbsent) return kUnknownEventErr;
  standin::Record(host::kQrCodeStandin, host::kQrCodeStandin, dialogStatus, block);
  if (dialogStatus != kActionDialogOff) return kCanceledErr;
  if (!block) return kBadParameterErr;
  std::optional<std::string> data = standin::Text(block, "data");
  if (!data || data->empty()) return kBadParameterErr;
  if (setting.behaviour == host::StandinBehaviour::kFail) return setting.code;
  if (setting.behaviour == host::StandinBehaviour::kNothing) return kNoErr;

  int32_t level = standin::Integer(block, "eclv").value_or(1);
  int32_t version = standin::Integer(block, "vers").value_or(0);
  int32_t mode = standin::Integer(block, "enmd").value_or(0);
  double cell = standin::Real(block, "size").value_or(kMillimetre);
  if (level < 0 || level > 3 || version < 0 || version > 40 || !(cell > 0)) return kBadParameterErr;
  // data arrives in CP932, which is what kanji mode (4) reads; byte mode (3) takes the bytes as
  // they are; every other mode lets the encoder choose per run.
  QRcode* raw = mode == 3 ? QRcode_encodeData(static_cast<int>(data->size()),
                                              reinterpret_cast<const unsigned char*>(data->data()), version,
                                              kLevels[level])
                          : QRcode_encodeString(data->c_str(), version, kLevels[level],
                                                mode == 4 ? QR_MODE_KANJI : QR_MODE_8, 1);
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(raw, QRcode_free);
  if (!code) return kBadParameterErr;
  double x = standin::Real(block, "plcx").value_or(0), y = standin::Real(block, "plcy").value_or(0);
  int copies = setting.behaviour == host::StandinBehaviour::kTwo ? 2 : 1;
  for (int i = 0; i < copies; ++i)
    if (HostErr e = Draw(*code, x, y, cell)) return e;
  return kNoErr;
}

HostErr Startup(MessageData* message) {
  return sAIActionManager->RegisterEvent(host::kQrCodeStandin, "QR Code", 1, 0, nullptr, message->self, nullptr,
                                         nullptr);
}

HostErr Nothing(MessageData*) { return kNoErr; }

HostErr OnMessage(const char* caller, const char* selector, MessageData* message) {
  const BasicSuite* basic = message->basic;
  if (!basic->IsEqual(caller, kCallerActionManager) || !basic->IsEqual(selector, kSelectorDoAction)) return kNoErr;
  auto* action = reinterpret_cast<DoActionMessage*>(message);
  return Make(action->parameters, action->dialogStatus);
}

const PluginDefinition kDefinition = {
    standin::kSuites, standin::kSuiteCount, 8,
    {Startup, Nothing, Nothing, DefaultReloadHook, DefaultUnloadHook, OnMessage},
};

const bool kRegistered = (SetPluginDefinition(&kDefinition), true);

const win::ResourceRegistration kResources{win::ModuleResources{
    win::PiPL{"SPEA", 2, std::string("PluginMain"), std::string(host::kQrCodeStandin)}, {}, {}}};

}  // namespace
