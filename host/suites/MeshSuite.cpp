/*
 * Implements the mesh, mesh vertex and mesh segment suites over mesh art found by handle. Init
 * lays out a grid of (i+1) by (j+1) nodes in one row-major vector, and FindNode maps a vertex's
 * (i, j) back to a slot in it. Segment calls go through FindSegment, which resolves the node first
 * and then picks one of its kMeshVertexSegments slots. Vertices and segments handed out are plain
 * values (handle plus indices), so every call re-resolves and re-checks them against the current
 * grid. Each entry point first runs host::EnterCall and returns its error unchanged; the three
 * tables are registered as the file's statics are initialised.
 */
#include "sdk/suites/MeshSuite.h"

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Lookup.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

// A grid larger than this is refused.
constexpr int32_t kMaxMeshSize = 1000;

// Every mesh entry point resolves handles here, so art of any other type is turned away like an
// unknown handle.
Art* FindMesh(ArtHandle h) { return findArtOfType(h, kMeshArt); }

// i and j count cells, not nodes: a node sits at each cell corner. For i = 2, j = 3 and bounds
// left 0, right 300, bottom 0, top 200, the loop builds 3 rows of 4 nodes (12 in all); node row 1,
// column 2 lands at x = 0 + 300*2/3 = 200, y = 0 + 200*1/2 = 100.
HostErr Init(ArtHandle h, int32_t kind, int32_t i, int32_t j, const RealRect* bounds) {
  Art* a = FindMesh(h);
  // Both counts must lie in 1..kMaxMeshSize, which also keeps the division by i and j below away
  // from zero.
  if (!a || !bounds || i < 1 || j < 1 || i > kMaxMeshSize || j > kMaxMeshSize) return kBadParameterErr;
  MeshData& m = a->mesh.edit();
  m.kind = kind;
  m.i = i;
  m.j = j;
  // Old nodes are dropped so a re-init with a different size never keeps slots laid out for the
  // old column count.
  m.nodes.clear();
  // Every node starts with this colour: value-initialised, then set to the gray kind with an
  // identity matrix; the node's last member is value-initialised as well.
  FxColor white{};
  white.kind = kGrayColor;
  white.matrix = {1, 0, 0, 1, 0, 0};
  // Rows go up from the bottom edge, columns right from the left edge.
  for (int32_t r = 0; r <= i; ++r)
    for (int32_t c = 0; c <= j; ++c)
      m.nodes.push_back({{bounds->left + (bounds->right - bounds->left) * c / j,
                          bounds->bottom + (bounds->top - bounds->bottom) * r / i},
                         white, {}});
  return kNoErr;
}

HostErr InitCartesian(ArtHandle h, int32_t i, int32_t j, const RealRect* bounds) {
  if (HostErr e = host::EnterCall(kAIMeshSuite, "InitCartesian")) return e;
  return Init(h, kCartesianMesh, i, j, bounds);
}

// Only the stored kind differs; the node points are laid out on the same rectangular grid as
// InitCartesian.
HostErr InitPolar(ArtHandle h, int32_t i, int32_t j, const RealRect* bounds) {
  if (HostErr e = host::EnterCall(kAIMeshSuite, "InitPolar")) return e;
  return Init(h, kPolarMesh, i, j, bounds);
}

HostErr GetKind(ArtHandle h, int32_t* kind) {
  if (HostErr e = host::EnterCall(kAIMeshSuite, "GetKind")) return e;
  Art* a = FindMesh(h);
  if (!a || !kind) return kBadParameterErr;
  *kind = a->mesh->kind;
  return kNoErr;
}

// These are cell counts, so valid vertex indices run 0..i and 0..j inclusive.
HostErr GetSize(ArtHandle h, int32_t* i, int32_t* j) {
  if (HostErr e = host::EnterCall(kAIMeshSuite, "GetSize")) return e;
  Art* a = FindMesh(h);
  if (!a || !i || !j) return kBadParameterErr;
  *i = a->mesh->i;
  *j = a->mesh->j;
  return kNoErr;
}

// Returns null for an unknown mesh, an index outside 0..i or 0..j, or a mesh whose nodes were
// never built. The slot is i*(j+1)+j in size_t arithmetic; with j = 3, vertex (1, 2) is slot 1*4+2
// = 6.
MeshNode* FindNode(const MeshVertex& v) {
  Art* a = FindMesh(v.mesh);
  if (!a || v.i < 0 || v.j < 0 || v.i > a->mesh->i || v.j > a->mesh->j || a->mesh->nodes.empty()) return nullptr;
  return &a->mesh.edit().nodes[static_cast<size_t>(v.i) * static_cast<size_t>(a->mesh.edit().j + 1) + static_cast<size_t>(v.j)];
}

// Checks that the node exists, then returns only the coordinates, not a pointer to the node.
HostErr GetNode(ArtHandle h, int32_t i, int32_t j, MeshVertex* vertex) {
  if (HostErr e = host::EnterCall(kAIMeshSuite, "GetNode")) return e;
  MeshVertex v{h, i, j};
  if (!vertex || !FindNode(v)) return kBadParameterErr;
  *vertex = v;
  return kNoErr;
}

// Reports the node count, (i+1)*(j+1), for example 12 for i = 2, j = 3, and 0 before Init.
HostErr CountVertices(ArtHandle h, int32_t* count) {
  if (HostErr e = host::EnterCall(kAIMeshSuite, "CountVertices")) return e;
  Art* a = FindMesh(h);
  if (!a || !count) return kBadParameterErr;
  *count = static_cast<int32_t>(a->mesh->nodes.size());
  return kNoErr;
}

// Entries are positional, so their order must match the fields of MeshSuite.
const MeshSuite kMeshTable = {InitCartesian, InitPolar, GetKind, GetSize, GetNode, CountVertices};
const bool meshRegistered = host::RegisterSuite(kAIMeshSuite, &kMeshTable);

HostErr GetColor(MeshVertex v, FxColor* color) {
  if (HostErr e = host::EnterCall(kAIMeshVertexSuite, "GetColor")) return e;
  MeshNode* n = FindNode(v);
  if (!n || !color) return kBadParameterErr;
  *color = n->color;
  return kNoErr;
}

HostErr SetColor(MeshVertex v, const FxColor* color) {
  if (HostErr e = host::EnterCall(kAIMeshVertexSuite, "SetColor")) return e;
  MeshNode* n = FindNode(v);
  // The colour kind must lie in the range kNoColor..kGradientColor; the rest of the colour is
  // copied without checks.
  if (!n || !color || color->kind < kNoColor || color->kind > kGradientColor) return kBadParameterErr;
  n->color = *color;
  return kNoErr;
}

HostErr GetPoint(MeshVertex v, RealPoint* point) {
  if (HostErr e = host::EnterCall(kAIMeshVertexSuite, "GetPoint")) return e;
  MeshNode* n = FindNode(v);
  if (!n || !point) return kBadParameterErr;
  *point = n->point;
  return kNoErr;
}

HostErr SetPoint(MeshVertex v, const RealPoint* point) {
  if (HostErr e = host::EnterCall(kAIMeshVertexSuite, "SetPoint")) return e;
  MeshNode* n = FindNode(v);
  if (!n || !point) return kBadParameterErr;
  // Only this node moves; its segments and neighbouring nodes keep their values.
  n->point = *point;
  return kNoErr;
}

// k selects one of the node's kMeshVertexSegments segment slots; a bad vertex or a k outside
// 0..kMeshVertexSegments-1 yields null.
MeshNodeSegment* FindSegment(const MeshVertex& v, int32_t k) {
  MeshNode* n = FindNode(v);
  return n && k >= 0 && k < kMeshVertexSegments ? &n->segments[k] : nullptr;
}

HostErr GetTangent(MeshVertex v, int32_t k, RealPoint* tangent) {
  if (HostErr e = host::EnterCall(kAIMeshVertexSuite, "GetTangent")) return e;
  MeshNodeSegment* s = FindSegment(v, k);
  if (!s || !tangent) return kBadParameterErr;
  *tangent = s->tangent;
  return kNoErr;
}

HostErr SetTangent(MeshVertex v, int32_t k, const RealPoint* tangent) {
  if (HostErr e = host::EnterCall(kAIMeshVertexSuite, "SetTangent")) return e;
  MeshNodeSegment* s = FindSegment(v, k);
  if (!s || !tangent) return kBadParameterErr;
  s->tangent = *tangent;
  return kNoErr;
}

HostErr GetSmooth(MeshVertex v, int32_t k, uint8_t* smooth) {
  if (HostErr e = host::EnterCall(kAIMeshVertexSuite, "GetSmooth")) return e;
  // The segment pointer goes unchecked into the shared flag helper, which receives it along with
  // the member to read.
  return getFlag(FindSegment(v, k), smooth, &MeshNodeSegment::smooth);
}

HostErr SetSmooth(MeshVertex v, int32_t k, uint8_t smooth) {
  if (HostErr e = host::EnterCall(kAIMeshVertexSuite, "SetSmooth")) return e;
  return setFlag(FindSegment(v, k), smooth, &MeshNodeSegment::smooth);
}

// Like GetNode, this checks the segment exists and then returns its coordinates as a value.
HostErr GetSegment(MeshVertex v, int32_t k, MeshSegment* segment) {
  if (HostErr e = host::EnterCall(kAIMeshVertexSuite, "GetSegment")) return e;
  if (!segment || !FindSegment(v, k)) return kBadParameterErr;
  *segment = {v.mesh, v.i, v.j, k};
  return kNoErr;
}

const MeshVertexSuite kVertexTable = {GetColor,   SetColor,  GetPoint,  SetPoint,  GetTangent,
                                      SetTangent, GetSmooth, SetSmooth, GetSegment};
const bool vertexRegistered = host::RegisterSuite(kAIMeshVertexSuite, &kVertexTable);

// Rebuilds the vertex from the segment's fields, so every segment call re-checks mesh, node
// indices and k.
MeshNodeSegment* FindSegment(const MeshSegment& s) { return FindSegment(MeshVertex{s.mesh, s.i, s.j}, s.k); }

HostErr CountControls(MeshSegment segment, int32_t* count) {
  if (HostErr e = host::EnterCall(kAIMeshSegmentSuite, "CountControls")) return e;
  MeshNodeSegment* s = FindSegment(segment);
  if (!s || !count) return kBadParameterErr;
  *count = static_cast<int32_t>(s->controls.size());
  return kNoErr;
}

HostErr GetControl(MeshSegment segment, int32_t n, RealPoint* point) {
  if (HostErr e = host::EnterCall(kAIMeshSegmentSuite, "GetControl")) return e;
  MeshNodeSegment* s = FindSegment(segment);
  // n must lie in 0..count-1 of the controls currently stored.
  if (!s || !point || n < 0 || static_cast<size_t>(n) >= s->controls.size()) return kBadParameterErr;
  *point = s->controls[static_cast<size_t>(n)];
  return kNoErr;
}

HostErr SetControls(MeshSegment segment, int32_t count, const RealPoint* points) {
  if (HostErr e = host::EnterCall(kAIMeshSegmentSuite, "SetControls")) return e;
  MeshNodeSegment* s = FindSegment(segment);
  // count may be 0..kMeshSegmentControls; a count of 0 with null points is accepted and clears the
  // list.
  if (!s || count < 0 || count > kMeshSegmentControls || (count > 0 && !points)) return kBadParameterErr;
  // Replaces the whole control list rather than editing it in place.
  s->controls.assign(points, points + count);
  return kNoErr;
}

const MeshSegmentSuite kSegmentTable = {CountControls, GetControl, SetControls};
const bool segmentRegistered = host::RegisterSuite(kAIMeshSegmentSuite, &kSegmentTable);

}  // namespace
