/*
 * Finds, in the current document, the groups a compose works on and the scripted text frames
 * inside them, naming each art by its path, such as layers[0].art[2].art[1]. Targets walks
 * visible, editable layers only; TargetNamed finds one top-level art by the low 32 bits of its
 * handle, whatever its layer's state. The remaining functions explain a compose that did nothing:
 * script tags of the wrong type and, when there are no targets, why no frame qualified.
 */
#include "host/tools/Targets.h"

#include <algorithm>

#include "frame/FrameScript.h"
#include "host/core/Text.h"
#include "host/doc/Document.h"

namespace folixhost {
namespace {

const host::doc::Tag* FindTag(const host::doc::Art& art, const std::string& name) {
  // Only tags of type "string" count, and the first with the name wins; a tag of another type is
  // as if absent.
  for (const auto& t : art.tags)
    if (t.name == name && t.type == "string") return &t;
  return nullptr;
}

// A text frame's script as the engine reads it: the tag pieces in order, else the comments of
// its text, else FXTag; "" for none.
std::string FrameScript(const host::doc::Art& frame) {
  if (const host::doc::Tag* first = FindTag(frame, kScriptTag)) {
    std::string script = first->value;
    // Pieces _1 to _9 follow in order and the first missing one ends the script, so with _1 and _3
    // only _1 is added.
    for (int n = 1; n <= 9; ++n) {
      const host::doc::Tag* piece = FindTag(frame, kScriptTag + ("_" + std::to_string(n)));
      if (piece == nullptr) break;
      script += piece->value;
    }
    return script;
  }
  // A tag script wins over comments in the text, and those over the old tag; both comment forms go
  // through ConvertTagCommentsText.
  const std::u16string text = frame.text->thread && frame.text->thread->story ? frame.text->thread->story->text() : u"";
  if (text.find(u"<!--") != std::u16string::npos) return ConvertTagCommentsText(host::Utf16ToUtf8(text));
  if (const host::doc::Tag* old = FindTag(frame, kOldScriptTag)) return ConvertTagCommentsText(old->value);
  return "";
}

bool HasScript(const host::doc::Art& frame) {
  // Tests the same three sources that FrameScript reads.
  if (FindTag(frame, kScriptTag) || FindTag(frame, kOldScriptTag)) return true;
  return frame.text->thread && frame.text->thread->story &&
         frame.text->thread->story->text().find(u"<!--") != std::u16string::npos;
}

std::string Place(const std::string& parent, std::size_t index) {
  return parent + ".art[" + std::to_string(index) + "]";
}

// What makes a top-level group a target of the compose: an unlocked scripted text frame or an
// earlier composition inside it. Its scripted frames are collected on the way.
bool HoldsTargets(const host::doc::Art& group, const std::string& place, std::vector<ScriptedFrame>& frames) {
  bool found = false;
  for (std::size_t i = 0; i < group.children.size(); ++i) {
    const host::doc::Art* child = group.children[i];
    // A locked child is skipped with everything under it.
    if (child->locked) continue;
    if (child->type == kGroupArt) {
      const host::doc::Tag* composed = FindTag(*child, "folix2_group");
      // A group with a non-empty folix2_group tag counts at once and is not descended, so its
      // frames are not collected; otherwise found stands last so every other group is still walked
      // for frames.
      found = (composed && !composed->value.empty()) || HoldsTargets(*child, Place(place, i), frames) || found;
    } else if (child->type == kTextFrameArt && HasScript(*child)) {
      found = true;
      frames.push_back({Place(place, i), FrameScript(*child), child->handle});
    }
  }
  return found;
}

std::string LayerPlace(std::size_t layer) { return "layers[" + std::to_string(layer) + "]"; }

// The text frames of a group at any depth, with their places.
void TextFrames(const host::doc::Art& group, const std::string& place,
                std::vector<std::pair<std::string, const host::doc::Art*>>& frames) {
  for (std::size_t i = 0; i < group.children.size(); ++i) {
    const host::doc::Art& child = *group.children[i];
    // Unlike HoldsTargets, locked art is included, so NothingComposed can name frames that a lock
    // keeps out.
    if (child.type == kGroupArt) TextFrames(child, Place(place, i), frames);
    if (child.type == kTextFrameArt) frames.push_back({Place(place, i), &child});
  }
}

}  // namespace

std::vector<Target> Targets() {
  std::vector<Target> targets;
  const host::doc::Document* doc = host::doc::documents().current();
  if (doc == nullptr) return targets;
  for (std::size_t l = 0; l < doc->layers.size(); ++l) {
    const host::doc::Layer& layer = *doc->layers[l];
    // Only top-level unlocked groups on visible, editable layers become targets; a text frame
    // straight on the layer never does.
    if (!layer.visible || !layer.editable || layer.group == nullptr) continue;
    for (std::size_t a = 0; a < layer.group->children.size(); ++a) {
      const host::doc::Art& art = *layer.group->children[a];
      Target target{Place(LayerPlace(l), a), {}};
      if (art.type == kGroupArt && !art.locked && HoldsTargets(art, target.place, target.frames))
        targets.push_back(std::move(target));
    }
  }
  return targets;
}

std::optional<Target> TargetNamed(uint32_t lowBits) {
  const host::doc::Document* doc = host::doc::documents().current();
  for (std::size_t l = 0; doc != nullptr && l < doc->layers.size(); ++l) {
    const host::doc::Art* top = doc->layers[l]->group;
    for (std::size_t a = 0; top != nullptr && a < top->children.size(); ++a) {
      const host::doc::Art& art = *top->children[a];
      // Only the low 32 bits of a handle are compared, and the first match on any layer is
      // returned, even one with no scripted frames.
      if (static_cast<uint32_t>(art.handle) != lowBits) continue;
      Target target{Place(LayerPlace(l), a), {}};
      // The result is ignored: the named group is returned as a target even when it holds no
      // scripted frame.
      if (art.type == kGroupArt) HoldsTargets(art, target.place, target.frames);
      if (art.type == kTextFrameArt && HasScript(art))
        target.frames.push_back({target.place, FrameScript(art), art.handle});
      return target;
    }
  }
  return std::nullopt;
}

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  // Items are joined by ", ", so {a, b} gives "a, b".
  for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

std::vector<std::string> ScriptTagsOfOtherTypes() {
  std::vector<std::string> told;
  const host::doc::Document* doc = host::doc::documents().current();
  for (std::size_t l = 0; doc != nullptr && l < doc->layers.size(); ++l) {
    if (doc->layers[l]->group == nullptr) continue;
    std::vector<std::pair<std::string, const host::doc::Art*>> frames;
    TextFrames(*doc->layers[l]->group, LayerPlace(l), frames);
    for (const auto& [place, frame] : frames)
      for (const host::doc::Tag& tag : frame->tags) {
        if (tag.type == "string") continue;
        std::string what;
        if (tag.name == kScriptTag || tag.name == kOldScriptTag) {
          // A wrong-typed script tag matters only when no other source gives the frame a script.
          what = HasScript(*frame) ? "" : ", so the frame is not composed";
        } else if (tag.name.rfind(kScriptTag + std::string("_"), 0) == 0 && tag.name.size() == sizeof kScriptTag + 1 &&
                   tag.name.back() >= '1' && tag.name.back() <= '9') {
          // The name test above accepts kScriptTag, "_" and one digit from 1 to 9: sizeof counts
          // the array's terminating NUL, so sizeof + 1 is the name's length plus two. Such a piece
          // cuts the script only when the first tag is a string one, since FrameScript reads no
          // pieces otherwise.
          what = FindTag(*frame, kScriptTag) != nullptr ? ", so the script ends before this piece" : "";
        } else {
          // Any other tag name is not a script tag and is not reported.
          continue;
        }
        told.push_back(place + ": its tag " + tag.name + " is of type \"" + tag.type +
                       "\", not \"string\": no script is read from it" + what);
      }
  }
  return told;
}

std::string NothingComposed() {
  // With targets there, FOLIX2 itself chose to name none (it tells why, by an alert).
  if (const std::vector<Target> targets = Targets(); !targets.empty()) {
    std::vector<std::string> places;
    for (const Target& target : targets) places.push_back(target.place);
    return "FOLIX2 named none of the targets " + Joined(places) + " to the engine";
  }
  std::vector<std::string> loose, lockedAway, tags;
  const host::doc::Document* doc = host::doc::documents().current();
  for (std::size_t l = 0; doc != nullptr && l < doc->layers.size(); ++l) {
    if (doc->layers[l]->group == nullptr) continue;
    const host::doc::Art& top = *doc->layers[l]->group;
    std::vector<std::pair<std::string, const host::doc::Art*>> frames;
    TextFrames(top, LayerPlace(l), frames);
    for (const auto& [place, frame] : frames) {
      if (HasScript(*frame)) {
        // With no targets, a scripted frame inside a top-level group can only have been left out
        // by a lock on it or a group above it, or by its layer being hidden or locked; one
        // directly in the layer's group is never a target.
        const bool straight = std::find(top.children.begin(), top.children.end(), frame) != top.children.end();
        (straight ? loose : lockedAway).push_back(place);
      }
      for (const host::doc::Tag& tag : frame->tags) {
        // Each tag name is listed once across all frames, with its type added when it is not
        // "string".
        const std::string named = tag.type == "string" ? tag.name : tag.name + " (of type \"" + tag.type + "\")";
        if (std::find(tags.begin(), tags.end(), named) == tags.end()) tags.push_back(named);
      }
    }
  }
  // Loose frames are named before locked ones, and the tag list only when no frame has a script.
  if (!loose.empty())
    return "the scripted text frames " + Joined(loose) + " lie straight on their layer: only a frame in a group is composed";
  if (!lockedAway.empty())
    return "the scripted text frames " + Joined(lockedAway) + " are locked, or in a locked group or on a hidden or locked layer";
  return "no text frame holds a script (the tag " + std::string(kScriptTag) + " or " + kOldScriptTag +
         ", or \"<!--\" in its text); the text frames hold " + (tags.empty() ? "no tags" : "the tags " + Joined(tags));
}

}  // namespace folixhost
