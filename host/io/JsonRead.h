// The document file's reader, shared by its parts: the faults it reports, the readers of
// values, stories and art from the parsed tree. Only the reader's own files include this.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/doc/Document.h"

namespace host::io::reader {

using nlohmann::json;
using namespace host::doc;

struct BadDocument : std::runtime_error {
  using std::runtime_error::runtime_error;
  std::string where;  // the art's place in the tree, e.g. layers[0].art[2].art[0]
};

[[noreturn]] inline void fail(const std::string& what) { throw BadDocument(what); }

// Runs load for the entry at `step` of the tree, naming it in what fails there.
template <class Load>
auto at(const std::string& step, Load load) {
  try {
    return load();
  } catch (const BadDocument& e) {
    BadDocument named(e.what());
    named.where = e.where.empty() ? step : step + "." + e.where;
    throw named;
  }
}

// ---- values (JsonValueRead.cpp) ---------------------------------------------

std::string bytesFrom(const json& j);
std::u16string unitsFrom(const json& j);
const json& need(const json& j, const char* key);
Real num(const json& j);
int32_t integer(const json& j);
bool flag(const json& j, const char* key);
std::string text(const json& j);
RealRect rectFrom(const json& j);
RealMatrix matrixFrom(const json& j);
std::string imageFrom(const json& j);

// Spot, pattern and gradient paints read while one is alive refer to the tables of d.
struct ColorDocumentScope {
  explicit ColorDocumentScope(Document* d);
  ~ColorDocumentScope();
  ColorDocumentScope(const ColorDocumentScope&) = delete;
  ColorDocumentScope& operator=(const ColorDocumentScope&) = delete;
  Document* previous;
};

FxColor colorFrom(const json& j);
std::shared_ptr<Story> storyFrom(const json& j, const HostConfig& config);
PathStyle styleFrom(const json& j);

// ---- art (JsonArtRead.cpp) ----------------------------------------------------

struct LoadContext {
  Document& doc;
  std::vector<std::shared_ptr<Story>> stories;
  // story index -> frames by frame index
  std::map<int64_t, std::map<int64_t, Art*>> chains;
  std::vector<Art*> plugins;  // plug-in art with both an edit and a result group
  int depth = 0;              // the level of the art being read
};

// The handle an entry asks for, or 0.
uint64_t forcedHandle(const json& j, Document& doc);
Art* artFrom(const json& j, LoadContext& ctx);
// What every art may have (flags, tags), also kept on a layer's group.
void attributesFrom(const json& j, Art* a);
void childrenFrom(const json& list, Art* parent, LoadContext& ctx);

}  // namespace host::io::reader
