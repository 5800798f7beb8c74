// Gradient meshes: a grid of (i + 1) x (j + 1) vertices, each with a point and a colour.
#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

inline constexpr char kMeshSuiteName[] = "AI Mesh Suite";
inline constexpr int32_t kMeshSuiteVersions[] = {6};
inline constexpr char kMeshVertexSuiteName[] = "AI Mesh Vertex Suite";
inline constexpr int32_t kMeshVertexSuiteVersions[] = {4};
inline constexpr char kMeshSegmentSuiteName[] = "AI Mesh Segment Suite";
inline constexpr int32_t kMeshSegmentSuiteVersions[] = {3};

// Segments leave a vertex in four directions, k = 0 .. 3.
inline constexpr int32_t kMeshVertexSegments = 4;
// Control points a segment holds at most.
inline constexpr int32_t kMeshSegmentControls = 64;

enum MeshKind : int32_t { kCartesianMesh = 0, kPolarMesh = 1 };

// One vertex of a mesh: row i (0 .. size i), column j (0 .. size j).
typedef struct MeshVertex {
  ArtHandle mesh;
  int32_t i, j;
} MeshVertex;

// Segment k of a vertex.
typedef struct MeshSegment {
  ArtHandle mesh;
  int32_t i, j, k;
} MeshSegment;

typedef struct MeshSuite {
  // Lays a new grid over the bounds (y up), every vertex white; i and j at least 1.
  int32_t (*InitCartesian)(ArtHandle mesh, int32_t i, int32_t j, const RealRect* bounds);
  int32_t (*InitPolar)(ArtHandle mesh, int32_t i, int32_t j, const RealRect* bounds);
  int32_t (*GetKind)(ArtHandle mesh, int32_t* kind);
  // The number of patches across and down; vertices run 0 .. i and 0 .. j inclusive.
  int32_t (*GetSize)(ArtHandle mesh, int32_t* i, int32_t* j);
  // 'PARM' outside the grid.
  int32_t (*GetNode)(ArtHandle mesh, int32_t i, int32_t j, MeshVertex* vertex);
  int32_t (*CountVertices)(ArtHandle mesh, int32_t* count);
} MeshSuite;

typedef struct MeshVertexSuite {
  int32_t (*GetColor)(MeshVertex vertex, FxColor* color);
  int32_t (*SetColor)(MeshVertex vertex, const FxColor* color);
  int32_t (*GetPoint)(MeshVertex vertex, RealPoint* point);
  int32_t (*SetPoint)(MeshVertex vertex, const RealPoint* point);
  // Tangent and smoothness of segment k; 'PARM' for k outside 0 .. kMeshVertexSegments - 1.
  int32_t (*GetTangent)(MeshVertex vertex, int32_t k, RealPoint* tangent);
  int32_t (*SetTangent)(MeshVertex vertex, int32_t k, const RealPoint* tangent);
  int32_t (*GetSmooth)(MeshVertex vertex, int32_t k, uint8_t* smooth);
  int32_t (*SetSmooth)(MeshVertex vertex, int32_t k, uint8_t smooth);
  int32_t (*GetSegment)(MeshVertex vertex, int32_t k, MeshSegment* segment);
} MeshVertexSuite;

typedef struct MeshSegmentSuite {
  int32_t (*CountControls)(MeshSegment segment, int32_t* count);
  // 'PARM' outside 0 .. count - 1.
  int32_t (*GetControl)(MeshSegment segment, int32_t n, RealPoint* point);
  // The segment's control points become exactly these; 'PARM' past kMeshSegmentControls.
  int32_t (*SetControls)(MeshSegment segment, int32_t count, const RealPoint* points);
} MeshSegmentSuite;
