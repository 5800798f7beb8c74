/*
 * Plugin group suite: group names live in documents().pluginGroups, and each group handle is built
 * from the id documents().pluginGroup gives for a name. Plugin art records its group name, an edit
 * group, a block of data bytes and two version numbers. NewPluginArt puts new art in the relative
 * art's document, or in the current document when there is no relative. The edit group is taken
 * out of its place and handed to setPluginEdit, and the result art is fetched from the document.
 */
#include "sdk/suites/PluginGroupSuite.h"

#include <algorithm>
#include <cstring>

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Lookup.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

#define ENTER(op) \
  if (HostErr e_ = host::EnterCall(kAIPluginGroupSuite, op)) return e_

// A kind's handle is its position in the store's list + 1.
const std::string* GroupName(PluginGroupHandle g) {
  uint64_t i = handleValue(g);
  auto& groups = documents().pluginGroups;
  // Handle 0, or one past the list's end, gives null; handle 1 maps to the first name.
  return i >= 1 && i <= groups.size() ? &groups[i - 1] : nullptr;
}

HostErr AddPluginGroup(PluginRef, const char* name, PluginGroupHandle* group) {
  ENTER("AddPluginGroup");
  // Names must be non-empty and new, so each name appears once in the list.
  if (!name || !*name || !group) return kBadParameterErr;
  auto& groups = documents().pluginGroups;
  if (std::find(groups.begin(), groups.end(), name) != groups.end()) return kBadParameterErr;
  *group = toHandle<PluginGroupHandle>(documents().pluginGroup(name));
  return kNoErr;
}

HostErr GetPluginGroupByName(const char* name, PluginGroupHandle* group) {
  ENTER("GetPluginGroupByName");
  if (!name || !group) return kBadParameterErr;
  auto& groups = documents().pluginGroups;
  // An unknown name gives kMissingErr, while null arguments give kBadParameterErr.
  if (std::find(groups.begin(), groups.end(), name) == groups.end()) return kMissingErr;
  *group = toHandle<PluginGroupHandle>(documents().pluginGroup(name));
  return kNoErr;
}

HostErr GetPluginGroupName(PluginGroupHandle group, char* name, int32_t max) {
  ENTER("GetPluginGroupName");
  const std::string* n = GroupName(group);
  if (!n) return kBadParameterErr;
  // copyOut writes the name into the caller's buffer of max bytes.
  return copyOut(*n, name, max);
}

HostErr NewPluginArt(PluginGroupHandle group, int16_t order, ArtHandle relative, ArtHandle* out) {
  ENTER("NewPluginArt");
  const std::string* name = GroupName(group);
  Art* rel = relative ? findArt(relative) : nullptr;
  // A relative handle that does not resolve is refused rather than falling back to the current
  // document.
  Document* doc = rel ? rel->doc : documents().current();
  if (!name || !out || !doc || (relative && !rel)) return kBadParameterErr;
  Art* a = doc->newPluginArt(*name);
  // If placement fails, the new art is disposed of so nothing is left outside the tree.
  if (!doc->place(a, order, rel)) {
    doc->dispose(a);
    return kBadParameterErr;
  }
  *out = artHandle(a);
  return kNoErr;
}

Art* FindPluginArt(ArtHandle h) { return findArtOfType(h, kPluginArt); }

HostErr GetPluginArtGroup(ArtHandle h, PluginGroupHandle* group) {
  ENTER("GetPluginArtGroup");
  Art* a = FindPluginArt(h);
  if (!a || !group) return kBadParameterErr;
  *group = toHandle<PluginGroupHandle>(documents().pluginGroup(a->plugin->group));
  return kNoErr;
}

HostErr GetPluginArtEditArt(ArtHandle h, ArtHandle* edit) {
  ENTER("GetPluginArtEditArt");
  Art* a = FindPluginArt(h);
  if (!a || !edit) return kBadParameterErr;
  *edit = artHandle(a->plugin->edit);
  return kNoErr;
}

HostErr SetPluginArtEditArt(ArtHandle h, ArtHandle edit) {
  ENTER("SetPluginArtEditArt");
  Art* a = FindPluginArt(h);
  Art* e = findArtOfType(edit, kGroupArt);
  // The edit art must be group art in the same document, not on a layer, not owned by a frame or
  // by other plugin art, and not already this art's edit group.
  if (!a || !e || e == a->plugin->edit || e->doc != a->doc || e->layer || e->ownerFrame || e->ownerPlugin) return kBadParameterErr;
  // Walks up from the plugin art; if the edit group is an ancestor, the change is refused.
  for (const Art* p = a; p; p = p->parent)
    if (p == e) return kBadParameterErr;  // the plug-in art inside its own edit group
  // The group is detached from where it sits before it becomes the edit group.
  a->doc->detach(e);
  a->doc->setPluginEdit(a, e);
  return kNoErr;
}

HostErr GetPluginArtResultArt(ArtHandle h, ArtHandle* result) {
  ENTER("GetPluginArtResultArt");
  Art* a = FindPluginArt(h);
  if (!a || !result) return kBadParameterErr;
  *result = artHandle(a->doc->pluginResult(a));
  return kNoErr;
}

HostErr GetPluginArtDataCount(ArtHandle h, uint32_t* count) {
  ENTER("GetPluginArtDataCount");
  Art* a = FindPluginArt(h);
  if (!a || !count) return kBadParameterErr;
  *count = static_cast<uint32_t>(a->plugin->data.size());
  return kNoErr;
}

HostErr GetPluginArtData(ArtHandle h, void* data, uint32_t count) {
  ENTER("GetPluginArtData");
  Art* a = FindPluginArt(h);
  // count may be less than the stored size, copying just the first count bytes; asking for more
  // fails. Use GetPluginArtDataCount to size the buffer.
  if (!a || (!data && count) || count > a->plugin->data.size()) return kBadParameterErr;
  if (count) std::memcpy(data, a->plugin->data.data(), count);
  return kNoErr;
}

HostErr SetPluginArtData(ArtHandle h, const void* data, uint32_t count) {
  ENTER("SetPluginArtData");
  Art* a = FindPluginArt(h);
  if (!a || (!data && count)) return kBadParameterErr;
  // The bytes are kept in a std::string of exactly count bytes, zero bytes included; a count of 0
  // clears the data.
  a->plugin.edit().data = count ? std::string(static_cast<const char*>(data), count) : std::string();
  return kNoErr;
}

HostErr GetPluginArtVersion(ArtHandle h, int32_t* version, int32_t* second) {
  ENTER("GetPluginArtVersion");
  Art* a = FindPluginArt(h);
  if (!a || !version) return kBadParameterErr;
  *version = a->plugin->version;
  // The second version is optional; a null pointer skips it.
  if (second) *second = a->plugin->secondVersion;
  return kNoErr;
}

HostErr SetPluginArtVersion(ArtHandle h, int32_t version, int32_t second) {
  ENTER("SetPluginArtVersion");
  Art* a = FindPluginArt(h);
  if (!a) return kBadParameterErr;
  auto& plugin = a->plugin.edit();
  plugin.version = version;
  plugin.secondVersion = second;
  return kNoErr;
}

const PluginGroupSuite kTable = {
    AddPluginGroup,        GetPluginGroupByName, GetPluginGroupName,    NewPluginArt,     GetPluginArtGroup,
    GetPluginArtEditArt,   SetPluginArtEditArt,  GetPluginArtResultArt, GetPluginArtDataCount,
    GetPluginArtData,      SetPluginArtData,     GetPluginArtVersion,   SetPluginArtVersion,
};
const bool registered = host::RegisterSuite(kAIPluginGroupSuite, &kTable);

}  // namespace
