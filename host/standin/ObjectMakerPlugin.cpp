// Stand-in for the outside object makers: listens on the shape-object and text-object channels.
// Mode 0 answers `wdth` and `heit` from the size table that tests and scenarios set; mode 1 makes
// a `wdth` x `heit` rectangle with its bottom-left at the origin (and, on the text channel, a
// point text of `data`) as one group on top of the current layer.
#include <win/Resources.h>

#include "StandinArt.h"
#include "frame/Channels.h"
#include "frame/PluginShell.h"
#include "sdk/Callers.h"
#include "sdk/FourCC.h"

namespace {

// The fill keeps BlackFill's four-colour kind but at 15% black, so objects read as light grey, and
// the stroke is switched on with its own four-colour kind set explicitly, because Plain
// value-initialises the stroke colour and only BlackFill sets a fill kind.
PathStyle ObjectStyle() {
  PathStyle s = standin::BlackFill();
  s.fill.color.black = 0.15;
  s.strokePaint = 1;
  s.stroke.color.kind = kFourColor;
  s.stroke.color.black = 1;
  s.stroke.width = 0.5;
  return s;
}

HostErr MakeObject(ActionParamBlock block, host::ObjectChannel channel) {
  // A missing or non-real `wdth` or `heit` reads as 0 rather than failing, so such a play still
  // makes a group holding a zero-sized rectangle at the origin.
  double w = standin::Real(block, "wdth").value_or(0), h = standin::Real(block, "heit").value_or(0);
  ArtHandle group = nullptr;
  if (HostErr e = standin::NewTopGroup(&group)) return e;
  if (HostErr e = standin::AddRectangle(group, 0, 0, w, h, ObjectStyle())) return e;
  // The shape channel ends here with the group and its one rectangle; only the text channel goes
  // on to add a text object.
  if (channel != host::ObjectChannel::kText) return kNoErr;
  ArtHandle frame = nullptr;
  // The point text is anchored on the rectangle's left edge halfway up, for example at (0, 10) for
  // a 40 x 20 object, and sits above the rectangle inside the group.
  if (HostErr e = sAITextFrame->NewPointText(kPlaceInsideOnTop, group, 0, RealPoint{0, h / 2}, &frame)) return e;
  std::string data = standin::Text(block, "data").value_or("");
  // With no `data` the empty point text frame is still left in the group.
  if (data.empty()) return kNoErr;
  TextRangeRef range = nullptr;
  if (HostErr e = sAITextFrame->GetTextRange(frame, &range)) return e;
  HostErr e = sATETextRange->InsertAfterPlatform(range, data.c_str(), static_cast<int32_t>(data.size()));
  // The range is released whether or not the insert failed, and the insert's own result is what
  // the play returns.
  sATETextRange->Release(range);
  return e;
}

HostErr Answer(const char* type, ActionParamBlock block) {
  const host::StandinSetting setting = host::GetStandinSetting(host::kObjectMakerStandin);
  if (setting.behaviour == host::StandinBehaviour::kAbsent) return kNoErr;
  standin::Record(host::kObjectMakerStandin, type, 0, block);
  if (!block) return kNoErr;
  if (setting.behaviour == host::StandinBehaviour::kFail) return setting.code;
  if (setting.behaviour == host::StandinBehaviour::kNothing) return kNoErr;
  // Any type other than the shape channel counts as text, which holds because OnMessage lets only
  // the two channel types through.
  const host::ObjectChannel channel =
      gBasicSuite->IsEqual(type, ShapeObjectNotifierType) ? host::ObjectChannel::kShape : host::ObjectChannel::kText;
  // A missing or non-integer `mode` becomes -1, which matches neither branch, so the play is
  // recorded but left unanswered.
  const int32_t mode = standin::Integer(block, "mode").value_or(-1);
  if (mode == 0) {
    std::optional<std::string> name = standin::Text(block, "name");
    // Without a `name` no size lookup is made, which leads to the same unanswered return as an
    // unknown name.
    std::optional<host::ObjectSize> size = name ? host::StandinObjectSize(channel, *name) : std::nullopt;
    if (!size) return kNoErr;  // unknown: the block stays as sent, as if nobody had answered
    if (HostErr e = sAIActionManager->SetReal(block, FourCC("wdth"), size->width)) return e;
    return sAIActionManager->SetReal(block, FourCC("heit"), size->height);
  }
  if (mode != 1) return kNoErr;
  // kTwo makes two identical groups at the same place; a failing copy stops the loop and leaves
  // any earlier copy in the document.
  int copies = setting.behaviour == host::StandinBehaviour::kTwo ? 2 : 1;
  for (int i = 0; i < copies; ++i)
    if (HostErr e = MakeObject(block, channel)) return e;
  return kNoErr;
}

// Both registrations write to the same handle, so only the second handle is kept; if the first
// fails the text channel is never registered.
HostErr Startup(MessageData* message) {
  NotifierHandle handle = nullptr;
  if (HostErr e = sAINotifier->AddNotifier(message->self, "ObjectMaker shapes", ShapeObjectNotifierType, &handle))
    return e;
  return sAINotifier->AddNotifier(message->self, "ObjectMaker texts", TextObjectNotifierType, &handle);
}

HostErr Nothing(MessageData*) { return kNoErr; }

// The cast to NotifierMessage is made only after the caller and selector checks, and the
// notification's notifyData is taken as the action block that Answer reads and writes.
HostErr OnMessage(const char* caller, const char* selector, MessageData* message) {
  const BasicSuite* basic = message->basic;
  if (!basic->IsEqual(caller, kCallerNotifier) || !basic->IsEqual(selector, kSelectorNotify)) return kNoErr;
  auto* notification = reinterpret_cast<NotifierMessage*>(message);
  if (!basic->IsEqual(notification->type, ShapeObjectNotifierType) &&
      !basic->IsEqual(notification->type, TextObjectNotifierType))
    return kNoErr;
  return Answer(notification->type, static_cast<ActionParamBlock>(notification->notifyData));
}

// Besides Startup, only the message hook does any work; the two neighbouring hooks are Nothing.
const PluginDefinition kDefinition = {
    standin::kSuites, standin::kSuiteCount, 8,
    {Startup, Nothing, Nothing, DefaultReloadHook, DefaultUnloadHook, OnMessage},
};

// The comma expression runs SetPluginDefinition during static initialisation and leaves a true
// value that nothing else reads.
const bool kRegistered = (SetPluginDefinition(&kDefinition), true);

const win::ResourceRegistration kResources{win::ModuleResources{
    win::PiPL{"SPEA", 2, std::string("PluginMain"), std::string(host::kObjectMakerStandin)}, {}, {}, {}, {}}};

}  // namespace
