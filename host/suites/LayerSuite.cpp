/*
 * Implements the layer suite over the current document's layers vector, whose order is the order
 * reported by index. Titles, visibility and editability are read and written on a layer found by
 * handle. Making a layer current, and using one as the anchor for an insert, also require that the
 * current document holds it. With no current document the count is 0 and lookups fail.
 */
#include "sdk/suites/LayerSuite.h"

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Lookup.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

#define ENTER(op) \
  if (HostErr e_ = host::EnterCall(kAILayerSuite, op)) return e_

Document* Current() { return documents().current(); }

HostErr CountLayers(int32_t* count) {
  ENTER("CountLayers");
  if (!count) return kBadParameterErr;
  *count = Current() ? static_cast<int32_t>(Current()->layers.size()) : 0;
  return kNoErr;
}

HostErr GetNthLayer(int32_t index, LayerHandle* layer) {
  ENTER("GetNthLayer");
  Document* d = Current();
  // Index 0 is the first entry of the layers vector.
  if (!layer || !d || index < 0 || index >= static_cast<int32_t>(d->layers.size())) return kBadParameterErr;
  *layer = layerHandle(d->layers[static_cast<size_t>(index)].get());
  return kNoErr;
}

HostErr GetLayerByTitle(LayerHandle* layer, const char* title) {
  ENTER("GetLayerByTitle");
  if (!layer || !title) return kBadParameterErr;
  // The first layer whose title matches wins; with no document, or no match, the result is
  // kMissingErr.
  if (Document* d = Current())
    for (const auto& l : d->layers)
      if (l->title == title) {
        *layer = layerHandle(l.get());
        return kNoErr;
      }
  return kMissingErr;
}

HostErr GetLayerTitle(LayerHandle h, char* title, int32_t max) {
  ENTER("GetLayerTitle");
  Layer* l = findLayer(h);
  if (!l) return kBadParameterErr;
  // copyOut does the bounded copy and supplies the result.
  return copyOut(l->title, title, max);
}

HostErr SetLayerTitle(LayerHandle h, const char* title) {
  ENTER("SetLayerTitle");
  Layer* l = findLayer(h);
  if (!l || !title) return kBadParameterErr;
  l->title = title;
  return kNoErr;
}

HostErr GetLayerVisible(LayerHandle h, uint8_t* v) {
  ENTER("GetLayerVisible");
  return getFlag(findLayer(h), v, &Layer::visible);
}
HostErr SetLayerVisible(LayerHandle h, uint8_t v) {
  ENTER("SetLayerVisible");
  return setFlag(findLayer(h), v, &Layer::visible);
}
HostErr GetLayerEditable(LayerHandle h, uint8_t* v) {
  ENTER("GetLayerEditable");
  return getFlag(findLayer(h), v, &Layer::editable);
}
HostErr SetLayerEditable(LayerHandle h, uint8_t v) {
  ENTER("SetLayerEditable");
  return setFlag(findLayer(h), v, &Layer::editable);
}

HostErr GetCurrentLayer(LayerHandle* layer) {
  ENTER("GetCurrentLayer");
  if (!layer) return kBadParameterErr;
  // No document, or a document without a current layer, gives kMissingErr.
  if (!Current() || !Current()->currentLayer) return kMissingErr;
  *layer = layerHandle(Current()->currentLayer);
  return kNoErr;
}

HostErr SetCurrentLayer(LayerHandle h) {
  ENTER("SetCurrentLayer");
  Layer* l = findLayer(h);
  // findLayer alone does not establish that the layer is in the current document; the document's
  // own lookup must return the same layer.
  if (!l || !Current() || Current()->layer(l->handle) != l) return kBadParameterErr;
  Current()->currentLayer = l;
  return kNoErr;
}

HostErr GetFirstArtOfLayer(LayerHandle h, ArtHandle* group) {
  ENTER("GetFirstArtOfLayer");
  Layer* l = findLayer(h);
  if (!l || !group) return kBadParameterErr;
  *group = artHandle(l->group);
  return kNoErr;
}

HostErr InsertLayer(LayerHandle relative, int16_t order, LayerHandle* out) {
  ENTER("InsertLayer");
  Document* d = Current();
  if (!d || !out) return kBadParameterErr;
  // Without a relative layer, kPlaceBelow appends at the end and any other order inserts at the
  // front.
  size_t index = order == kPlaceBelow ? d->layers.size() : 0;
  // With a relative layer the new one goes just after it for kPlaceBelow, or at its index
  // otherwise: with [A,B,C] and relative B, below gives index 2 and any other order gives index 1.
  if (relative) {
    Layer* rel = findLayer(relative);
    if (!rel || d->layer(rel->handle) != rel) return kBadParameterErr;
    for (size_t i = 0; i < d->layers.size(); ++i)
      if (d->layers[i].get() == rel) index = i + (order == kPlaceBelow ? 1 : 0);
  }
  // The new layer gets an empty title; a refusal from addLayer becomes kBadParameterErr.
  Layer* l = d->addLayer(index, "");
  if (!l) return kBadParameterErr;
  *out = layerHandle(l);
  return kNoErr;
}

const LayerSuite kTable = {CountLayers,      GetNthLayer,     GetLayerByTitle, GetLayerTitle,
                           SetLayerTitle,    GetLayerVisible, SetLayerVisible, GetLayerEditable,
                           SetLayerEditable, GetCurrentLayer, SetCurrentLayer, GetFirstArtOfLayer,
                           InsertLayer};
const bool registered = host::RegisterSuite(kAILayerSuite, &kTable);

}  // namespace
