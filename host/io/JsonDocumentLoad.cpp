// The document file read into a new document: parsed whole, checked as it is built, and
// refused with the place and the reason of the first fault.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/io/JsonDocument.h"
#include "host/io/JsonNames.h"
#include "host/io/JsonRead.h"

namespace host::io {

namespace {

using namespace reader;

// Every fault is thrown (through fail or the JSON library) and caught by LoadDocument. The format
// and version are checked before anything is made, so a wrong header touches no store. Once the
// new document exists, any throw in the body closes it, restores the document that was current
// before, and rethrows. The order of sections is needed: patterns are made before any paint can
// name them, stories are read before any art refers to them, and threads and plug-in bases are
// finished only after all art is in.
Document* load(const json& j, Store& store) {
  if (!j.is_object()) fail("a document must be an object");
  if (!j.contains("format") || j["format"] != "standin-document") fail("not a \"standin-document\"");
  if (!j.contains("version") || j["version"] != 1) fail("unsupported version");
  // Kept only so the catch below can make it current again.
  Document* previous = store.current();
  Document* doc = store.newDocument();
  try {
    if (j.contains("artboard")) doc->artboard = rectFrom(j["artboard"]);
    // The view defaults to the artboard, so a file with no "view" or no "view.bounds" shows
    // exactly the artboard.
    doc->viewBounds = doc->artboard;
    if (j.contains("view")) {
      const json& v = j["view"];
      if (v.contains("bounds")) doc->viewBounds = rectFrom(v["bounds"]);
      if (v.contains("zoom")) doc->zoom = num(v["zoom"]);
    }
    if (j.contains("mojiKumiSets")) {
      if (!j["mojiKumiSets"].is_array()) fail("\"mojiKumiSets\" must be a list");
      for (const auto& n : j["mojiKumiSets"]) doc->mojiKumiSets.push_back(unitsFrom(n));
    }
    // Lives to the end of the try block, so it spans every colour read below: gradient stops,
    // paints in art and pattern art.
    ColorDocumentScope colorScope(doc);
    if (j.contains("customColors")) {
      if (!j["customColors"].is_array()) fail("\"customColors\" must be a list");
      for (const auto& c : j["customColors"]) {
        CustomColor color{};
        std::string kind = text(need(c, "kind"));
        if (kind == "cmyk") {
          const json& v = need(c, "cmyk");
          if (!v.is_array() || v.size() != 4) fail("\"cmyk\" has four numbers");
          color.kind = kCustomFourColor;
          color.cyan = num(v[0]), color.magenta = num(v[1]), color.yellow = num(v[2]), color.black = num(v[3]);
        } else if (kind == "rgb") {
          const json& v = need(c, "rgb");
          if (!v.is_array() || v.size() != 3) fail("\"rgb\" has three numbers");
          color.kind = kCustomThreeColor;
          color.red = num(v[0]), color.green = num(v[1]), color.blue = num(v[2]);
        } else {
          fail("unknown custom colour kind \"" + kind + "\"");
        }
        color.flags = flag(c, "spot") ? kCustomSpotColor : 0;
        // A false from newCustomColor stops the load as a name that is not the colour's own.
        if (!doc->newCustomColor(bytesFrom(need(c, "name")), color)) fail("a custom colour needs a name of its own");
      }
    }
    // Patterns are made first and their art read once the stories are: paints anywhere may name
    // a pattern, and a pattern's art may hold texts.
    const json* patterns = nullptr;
    if (j.contains("patterns")) {
      patterns = &j["patterns"];
      if (!patterns->is_array()) fail("\"patterns\" must be a list");
      // Patterns are made in file order, so entry n of the list is doc->patterns[n] when its art
      // is attached after the stories.
      for (size_t n = 0; n < patterns->size(); ++n) {
        PatternEntry* p = doc->newPattern();
        if ((*patterns)[n].contains("name")) p->name = bytesFrom((*patterns)[n]["name"]);
      }
    }
    if (j.contains("gradients")) {
      if (!j["gradients"].is_array()) fail("\"gradients\" must be a list");
      const json& gradients = j["gradients"];
      // at names the place of any fault as "gradients[n]" and returns what the lambda returns,
      // hence the unused 0.
      for (size_t n = 0; n < gradients.size(); ++n) at("gradients[" + std::to_string(n) + "]", [&] {
        const json& g = gradients[n];
        GradientEntry* entry = doc->newGradient();
        // Any type other than "radial" reads as linear.
        entry->type = text(need(g, "type")) == "radial" ? kRadialGradient : kLinearGradient;
        // Cleared so the gradient holds exactly the file's stops, whatever newGradient put there;
        // an empty list is accepted.
        entry->stops.clear();
        const json& stops = need(g, "stops");
        if (!stops.is_array() || stops.size() > static_cast<size_t>(kMaxGradientStops))
          fail("a gradient has at most 32 stops");
        for (const auto& stop : stops)
          entry->stops.push_back({num(need(stop, "mid")), num(need(stop, "ramp")), colorFrom(need(stop, "color")),
                                  num(need(stop, "opacity"))});
        return 0;
      });
    }
    if (j.contains("pluginGroups")) {
      if (!j["pluginGroups"].is_array()) fail("\"pluginGroups\" must be a list");
      for (const auto& g : j["pluginGroups"]) store.pluginGroup(bytesFrom(g));
    }
    // ctx gathers, while art is read, the stories by index, the frames found for each story
    // (chains) and the plug-in art (plugins), all finished after the layers.
    LoadContext ctx{*doc, {}, {}, {}};
    if (j.contains("stories")) {
      if (!j["stories"].is_array()) fail("\"stories\" must be a list");
      const json& stories = j["stories"];
      // Stories go into ctx.stories in file order, so a frame's "story" number is an index into
      // this list.
      for (size_t n = 0; n < stories.size(); ++n)
        at("stories[" + std::to_string(n) + "]", [&] { return ctx.stories.emplace_back(storyFrom(stories[n], store.config)); });
    }
    // A pattern with no "art" keeps none.
    if (patterns)
      for (size_t n = 0; n < patterns->size(); ++n)
        if ((*patterns)[n].contains("art"))
          doc->patterns[n].art = at("patterns[" + std::to_string(n) + "].art", [&] { return artFrom((*patterns)[n]["art"], ctx); });
    // "layers" is the one section the file must have.
    const json& layers = need(j, "layers");
    if (!layers.is_array()) fail("\"layers\" must be a list");
    for (std::size_t n = 0; n < layers.size(); ++n) at("layers[" + std::to_string(n) + "]", [&] {
      const json& l = layers[n];
      if (!l.is_object()) fail("a layer must be an object");
      uint64_t forced = forcedHandle(l, *doc);
      // Each layer is added at the end, so layers keep their file order.
      Layer* layer = doc->addLayer(doc->layers.size(), l.contains("title") ? bytesFrom(l["title"]) : std::string(), forced);
      if (!layer) fail("layer cannot be made");
      // A missing "visible" or "editable" means true.
      layer->visible = l.contains("visible") ? flag(l, "visible") : true;
      layer->editable = l.contains("editable") ? flag(l, "editable") : true;
      attributesFrom(l, layer->group);
      if (l.contains("art")) childrenFrom(l["art"], layer->group, ctx);
      return 0;
    });
    if (j.contains("currentLayer")) {
      // The index must name an existing layer: with two layers, 0 and 1 pass and 2 is refused.
      int32_t i = integer(j["currentLayer"]);
      if (i < 0 || static_cast<size_t>(i) >= doc->layers.size()) fail("current layer outside the layers");
      doc->currentLayer = doc->layers[static_cast<size_t>(i)].get();
    }
    // Threads: the frames of a story in frame order share it.
    for (auto& [index, chain] : ctx.chains) {
      // One thread per story that has frames; its frames are taken in the chain's order, and each
      // frame's text is pointed at the shared thread.
      auto thread = std::make_shared<Thread>();
      thread->story = ctx.stories[static_cast<size_t>(index)];
      for (auto& [pos, frame] : chain) {
        frame->text.edit().thread = thread;
        thread->frames.push_back(frame);
      }
    }
    // The store hears of the document before the check below; if a story has no frame the load
    // still fails and the catch closes the document.
    doc->changed();
    for (size_t i = 0; i < ctx.stories.size(); ++i)
      if (!ctx.chains.count(static_cast<int64_t>(i))) fail("story " + std::to_string(i) + " has no frame");
    // A saved result is taken as made from the saved edit group (copied once its text is in).
    for (Art* a : ctx.plugins) {
      // Done last, after the threads, so the copy of the edit group has its text in place.
      a->plugin.edit().basis = doc->duplicate(a->plugin.edit().edit);
      a->plugin->basis->ownerPlugin = a;
    }
  } catch (...) {
    store.close(doc);
    store.setCurrent(previous);
    throw;
  }
  return doc;
}

// Deeper text than any saved document is refused before parsing, and deeper art while it is
// read, so that neither the parser nor the loader recurses without bound.

bool shallow(const std::string& text) {
  // Counts bracket depth outside strings. A backslash skips the next character so an escaped quote
  // does not end the string, and brackets inside strings are not counted. With a limit of 2,
  // "[[1]]" passes and "[[[1]]]" fails at the third "[".
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace

Document* LoadDocument(const std::string& text, std::string* error) {
  try {
    if (!shallow(text)) fail("the document nests too deeply");
    // Called only after the depth scan, so the parser never meets text nested past kMaxJsonDepth.
    json j = json::parse(text);
    return load(j, documents());
  } catch (const json::exception& e) {
    if (error) *error = std::string("not a JSON document: ") + e.what();
  } catch (const BadDocument& e) {
    if (error) *error = e.where.empty() ? std::string(e.what()) : e.where + ": " + e.what();
  }
  return nullptr;
}

Document* LoadDocumentFile(const std::filesystem::path& file, std::string* error) {
  // A folder would read as an empty document, and a FIFO would wait for a writer.
  std::error_code ec;
  // The error_code form is used so a missing file does not throw; it falls through and the open
  // below fails with "cannot read".
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    const char* what = std::filesystem::is_directory(status) ? ": it is a folder" : ": it is no file";
    if (error) *error = "cannot read " + file.string() + what;
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + file.string();
    return nullptr;
  }
  std::stringstream ss;
  // The whole file is read into memory before parsing.
  ss << in.rdbuf();
  Document* d = LoadDocument(ss.str(), error);
  // The path is set only on success; on failure the reason is prefixed with the file's name.
  if (d) d->path = file.string();
  else if (error) *error = file.string() + ": " + *error;
  return d;
}

}  // namespace host::io
