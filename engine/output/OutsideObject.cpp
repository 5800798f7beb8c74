/*
 * Builds the parameter block sent to outside object makers. For measuring, it also sends the block
 * and reads back the size the maker answers; placement code sends the same block in create mode.
 */
#include "engine/output/OutsideObject.h"

#include "frame/Channels.h"
#include "frame/Suites.h"
#include "sdk/FourCC.h"

const char* OutsideObjectChannel(int16_t objectKind) {
  // Kind 1 goes to the shape channel and every other kind, including 0, to the text channel.
  return objectKind == 1 ? ShapeObjectNotifierType : TextObjectNotifierType;
}

ActionParamBlock NewOutsideObjectRequest(const LayoutElement& element, double width, double height, int32_t mode) {
  ActionParamBlock block = nullptr;
  if (sAIActionManager->NewParamBlock(&block) != kNoErr || block == nullptr) return nullptr;
  const ObjectTagBody& o = element.object;
  // A null source is sent as an empty name.
  sAIActionManager->SetString(block, FourCC("name"), o.source != nullptr ? o.source : "");
  // Data is added only for text blocks with non-empty text.
  if (o.block == ObjectBlock::kText && o.text_data != nullptr && o.text_data[0] != '\0')
    sAIActionManager->SetString(block, FourCC("data"), o.text_data);
  sAIActionManager->SetReal(block, FourCC("wdth"), width);
  sAIActionManager->SetReal(block, FourCC("heit"), height);
  sAIActionManager->SetInteger(block, FourCC("mode"), mode);
  return block;
}

bool MeasureOutsideObject(const LayoutElement& element, double* width, double* height) {
  // *width and *height carry the asked size into the request and receive the answer in place.
  ActionParamBlock block = NewOutsideObjectRequest(element, *width, *height, kOutsideMeasure);
  if (block == nullptr) return false;
  sAINotifier->Notify(OutsideObjectChannel(element.object.object_kind), block);
  // The GetReal results are not checked, so a key the maker left alone keeps the value that was
  // sent.
  sAIActionManager->GetReal(block, FourCC("wdth"), width);
  sAIActionManager->GetReal(block, FourCC("heit"), height);
  // The block is deleted once both values are read; the caller owns nothing afterwards.
  sAIActionManager->DeleteParamBlock(block);
  return true;
}
