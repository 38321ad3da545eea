/*
 * Turns a mesh name into shared triangle data, either by computing a primitive or by parsing a
 * text model, and remembers the outcome. A generator first appends vertices with finished normals
 * and then joins them by index, because the triangle helper reads those normals to settle the
 * winding; bounds are computed last, from the final positions. The parser pulls words through a
 * single line reader and gives up at the first mismatch. LoadMesh ties these together: cache
 * first, then primitives, then a resource file. The cache map is the only state that outlives a
 * call.
 */
#include "platform/render/Mesh.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include <glm/gtc/constants.hpp>

#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Services.h"

namespace eng {

namespace {

constexpr float kPi = glm::pi<float>();

// Returns the index of the new vertex, so callers can keep it for the triangles they add later.
// Vertices are only appended, which keeps earlier indices valid.
std::uint32_t AddVertex(MeshData& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
  m.vertices.push_back(Vertex{p, n, uv});
  return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// Generators build faces from grids whose orientation is easy to get wrong in
// one of seven shapes; each triangle is turned to face its vertex normals
// instead, and degenerate ones (grid cells at the poles) are dropped.
void AddTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const Vertex& va = m.vertices[a];
  const Vertex& vb = m.vertices[b];
  const Vertex& vc = m.vertices[c];
  // The cross product is twice the triangle's area along its facing direction. The test below
  // compares its squared length, so a triangle is dropped when the product is shorter than about
  // 1e-7.
  glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
  if (glm::dot(face, face) < 1e-14f) return;
  // The sum of the three normals is enough, since only the sign of the dot product matters. On a
  // curved surface one vertex normal may lean away from the flat face, while the sum still points
  // to the outside. Swapping b and c reverses the winding without moving a vertex.
  glm::vec3 normal = va.normal + vb.normal + vc.normal;
  if (glm::dot(face, normal) < 0.0f) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// Corners must be given in order around the outline, because the quad is split along the a-c
// diagonal. The two halves are oriented and tested separately, so a quad with two coinciding
// corners still yields its one real triangle.
void AddQuad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  AddTriangle(m, a, b, c);
  AddTriangle(m, a, c, d);
}

// Rows of (columns + 1) vertices, stitched into quads.
void StitchGrid(MeshData& m, std::uint32_t first, int rows, int columns) {
  // One more vertex than there are columns, so the grid needs (rows + 1) * (columns + 1)
  // consecutive vertices starting at first. With 24 columns the stride is 25, and the first cell
  // joins vertices 0, 1, 26 and 25.
  const auto stride = static_cast<std::uint32_t>(columns + 1);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) {
      std::uint32_t a = first + static_cast<std::uint32_t>(i) * stride + static_cast<std::uint32_t>(j);
      AddQuad(m, a, a + 1, a + stride + 1, a + stride);
    }
}

// A fan around a centre vertex. It makes its own rim vertices instead of reusing those of a side
// wall, because the cap needs a vertical normal there and sharing would smooth the edge away. With
// 24 segments it adds 26 vertices: the centre and 25 on the rim, the last repeating the first
// position.
void AddDisc(MeshData& m, float y, float radius, int segments, bool up) {
  glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
  std::uint32_t centre = AddVertex(m, {0.0f, y, 0.0f}, n, {0.5f, 0.5f});
  std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size());
  for (int j = 0; j <= segments; ++j) {
    float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
    float c = std::cos(phi), s = std::sin(phi);
    AddVertex(m, {radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
  }
  for (int j = 0; j < segments; ++j)
    AddTriangle(m, centre, first + static_cast<std::uint32_t>(j), first + static_cast<std::uint32_t>(j) + 1);
}

// Raises a requested tessellation to the least that still gives a solid shape. It also keeps the
// divisions by segments, rings or sides in the generators away from zero.
int AtLeast(int v, int minimum) { return v < minimum ? minimum : v; }

}  // namespace

void MeshData::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = Bounds{};
    return;
  }
  // Starting from a real vertex instead of zero keeps the origin out of the box when the mesh lies
  // away from it.
  bounds.min = bounds.max = vertices[0].position;
  for (const Vertex& v : vertices) {
    bounds.min = glm::min(bounds.min, v.position);
    bounds.max = glm::max(bounds.max, v.position);
  }
}

MeshData MakeBox(const glm::vec3& size) {
  MeshData m;
  m.name = "Box";
  const glm::vec3 h = size * 0.5f;
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    // u is an axis lying in the face: X for the top and bottom, Y for the other four, since Y
    // would be parallel to the normal on the top and bottom. With v = cross(n, u), cross(u, v)
    // gives n again, so the corners a, b, c, d already turn the right way.
    glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    glm::vec3 v = glm::cross(n, u);
    glm::vec3 centre = n * h;
    // Multiplying by h component by component scales the unit axes to the half size. For n = +X, u
    // is Y and v is Z, so corner(-1, -1) is (h.x, -h.y, -h.z). Four separate vertices per face
    // keep the normals flat and the edges hard.
    auto corner = [&](float su, float sv) { return centre + (u * su + v * sv) * h; };
    std::uint32_t a = AddVertex(m, corner(-1, -1), n, {0, 0});
    std::uint32_t b = AddVertex(m, corner(1, -1), n, {1, 0});
    std::uint32_t c = AddVertex(m, corner(1, 1), n, {1, 1});
    std::uint32_t d = AddVertex(m, corner(-1, 1), n, {0, 1});
    AddQuad(m, a, b, c, d);
  }
  m.RecalculateBounds();
  return m;
}

MeshData MakeSphere(float radius, int segments, int rings) {
  segments = AtLeast(segments, 3);
  rings = AtLeast(rings, 2);
  MeshData m;
  m.name = "Sphere";
  // Rows run from the north pole (theta 0) to the south pole (theta pi). The loops include both
  // ends, so the last column repeats the first position with u = 1 instead of 0; without it the
  // texture would run backwards across the closing strip. A pole is a whole row of coinciding
  // points, and one triangle of each cell there collapses. The defaults give 17 * 25 = 425
  // vertices and 768 - 48 = 720 triangles.
  for (int i = 0; i <= rings; ++i) {
    float theta = kPi * static_cast<float>(i) / static_cast<float>(rings);
    for (int j = 0; j <= segments; ++j) {
      float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
      glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      AddVertex(m, n * radius, n,
                {static_cast<float>(j) / static_cast<float>(segments), 1.0f - static_cast<float>(i) / static_cast<float>(rings)});
    }
  }
  StitchGrid(m, 0, rings, segments);
  m.RecalculateBounds();
  return m;
}

MeshData MakeCylinder(float radius, float height, int segments) {
  segments = AtLeast(segments, 3);
  MeshData m;
  m.name = "Cylinder";
  const float h = height * 0.5f;
  // Only two rows are needed, top then bottom, as the wall is straight. Its normals are
  // horizontal, and the caps bring vertices of their own.
  for (int i = 0; i <= 1; ++i)
    for (int j = 0; j <= segments; ++j) {
      float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
      glm::vec3 n(std::cos(phi), 0.0f, std::sin(phi));
      AddVertex(m, {radius * n.x, i == 0 ? h : -h, radius * n.z}, n,
                {static_cast<float>(j) / static_cast<float>(segments), i == 0 ? 1.0f : 0.0f});
    }
  StitchGrid(m, 0, 1, segments);
  AddDisc(m, h, radius, segments, true);
  AddDisc(m, -h, radius, segments, false);
  m.RecalculateBounds();
  return m;
}

MeshData MakeCapsule(float radius, float height, int segments, int rings) {
  segments = AtLeast(segments, 3);
  rings = AtLeast(rings, 1);
  MeshData m;
  m.name = "Capsule";
  // Distance from the middle to the centre of each hemisphere. The defaults give 2 * 0.5 - 0.5 =
  // 0.5. When the height is no more than the diameter it becomes 0 and the shape is a sphere of
  // the given radius, whatever the height.
  const float offset = std::max(0.0f, height * 0.5f - radius);
  // Two hemispheres of `rings` bands each; the band between their equators is the side.
  int rows = 0;
  for (int half = 0; half < 2; ++half)
    for (int i = 0; i <= rings; ++i) {
      // Half 0 sweeps theta from 0 to pi/2 and half 1 from pi/2 to pi. The equator is therefore
      // emitted twice, once at +offset and once at -offset, and stitching those two rows makes the
      // straight side. With offset 0 they coincide and the band between them is dropped as
      // degenerate.
      float theta = 0.5f * kPi * (static_cast<float>(i) / static_cast<float>(rings) + static_cast<float>(half));
      float y0 = half == 0 ? offset : -offset;
      for (int j = 0; j <= segments; ++j) {
        float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        glm::vec3 p = n * radius + glm::vec3(0.0f, y0, 0.0f);
        AddVertex(m, p, n, {static_cast<float>(j) / static_cast<float>(segments), 0.5f + p.y / std::max(height, 1e-6f)});
      }
      ++rows;
    }
  // There is one band fewer than there are rows: 8 rings give 18 rows and 17 bands.
  StitchGrid(m, 0, rows - 1, segments);
  m.RecalculateBounds();
  return m;
}

MeshData MakePlane(float width, float depth, int subdivisions) {
  subdivisions = AtLeast(subdivisions, 1);
  MeshData m;
  m.name = "Plane";
  for (int i = 0; i <= subdivisions; ++i)
    for (int j = 0; j <= subdivisions; ++j) {
      float u = static_cast<float>(j) / static_cast<float>(subdivisions);
      float v = static_cast<float>(i) / static_cast<float>(subdivisions);
      AddVertex(m, {(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
    }
  StitchGrid(m, 0, subdivisions, subdivisions);
  m.RecalculateBounds();
  return m;
}

MeshData MakeTorus(float majorRadius, float minorRadius, int segments, int sides) {
  segments = AtLeast(segments, 3);
  sides = AtLeast(sides, 3);
  MeshData m;
  m.name = "Torus";
  for (int i = 0; i <= segments; ++i) {
    float phi = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    // Centre of the tube at this angle. The inner loop goes round the tube in the plane spanned by
    // the outward direction and Y, so n is both the normal and the direction from this centre to
    // the surface. Both loops repeat their first position at the end to close the texture seams.
    glm::vec3 centre(majorRadius * std::cos(phi), 0.0f, majorRadius * std::sin(phi));
    for (int j = 0; j <= sides; ++j) {
      float theta = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(sides);
      glm::vec3 n(std::cos(theta) * std::cos(phi), std::sin(theta), std::cos(theta) * std::sin(phi));
      AddVertex(m, centre + n * minorRadius, n,
                {static_cast<float>(i) / static_cast<float>(segments), static_cast<float>(j) / static_cast<float>(sides)});
    }
  }
  StitchGrid(m, 0, segments, sides);
  m.RecalculateBounds();
  return m;
}

MeshData MakeCone(float radius, float height, int segments) {
  segments = AtLeast(segments, 3);
  MeshData m;
  m.name = "Cone";
  const float base = -0.5f * height;
  const float apexY = 0.5f * height;
  for (int j = 0; j < segments; ++j) {
    float phi0 = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
    float phi1 = 2.0f * kPi * static_cast<float>(j + 1) / static_cast<float>(segments);
    float mid = 0.5f * (phi0 + phi1);
    auto sideNormal = [&](float phi) {
      // Perpendicular to the slope: going down the side moves by (radius * cos, -height, radius *
      // sin), and its dot product with this vector is radius * height - height * radius = 0.
      return glm::normalize(glm::vec3(height * std::cos(phi), radius, height * std::sin(phi)));
    };
    // The tip has no single normal, so each segment gets its own apex vertex with the normal of
    // its middle angle. Sharing one vertex would shade the whole tip alike.
    std::uint32_t apex = AddVertex(m, {0.0f, apexY, 0.0f}, sideNormal(mid), {0.5f, 1.0f});
    std::uint32_t a = AddVertex(m, {radius * std::cos(phi0), base, radius * std::sin(phi0)}, sideNormal(phi0),
                                {static_cast<float>(j) / static_cast<float>(segments), 0.0f});
    std::uint32_t b = AddVertex(m, {radius * std::cos(phi1), base, radius * std::sin(phi1)}, sideNormal(phi1),
                                {static_cast<float>(j + 1) / static_cast<float>(segments), 0.0f});
    AddTriangle(m, apex, a, b);
  }
  AddDisc(m, base, radius, segments, false);
  m.RecalculateBounds();
  return m;
}

MeshData MakeRing(float innerRadius, float outerRadius, int segments) {
  segments = AtLeast(segments, 3);
  MeshData m;
  m.name = "Ring";
  const glm::vec3 n(0.0f, 0.0f, -1.0f);
  for (int i = 0; i <= 1; ++i) {
    float r = i == 0 ? outerRadius : innerRadius;
    for (int j = 0; j <= segments; ++j) {
      float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
      float c = std::cos(phi), s = std::sin(phi);
      // Texture coordinates are scaled by the outer radius, so an image covers the ring as if it
      // were a full disc with the middle cut out. With radii 0.3 and 0.5 the inner edge has k =
      // 0.6 and lies 0.3 from the image centre. The lower bound avoids dividing by zero.
      float k = r / std::max(outerRadius, 1e-6f);
      AddVertex(m, {r * c, r * s, 0.0f}, n, {0.5f + 0.5f * k * c, 0.5f + 0.5f * k * s});
    }
  }
  StitchGrid(m, 0, 1, segments);
  m.RecalculateBounds();
  return m;
}

MeshData MakeQuad() {
  MeshData m;
  m.name = "Quad";
  const glm::vec3 n(0.0f, 0.0f, -1.0f);
  std::uint32_t a = AddVertex(m, {-0.5f, -0.5f, 0.0f}, n, {0, 0});
  std::uint32_t b = AddVertex(m, {0.5f, -0.5f, 0.0f}, n, {1, 0});
  std::uint32_t c = AddVertex(m, {0.5f, 0.5f, 0.0f}, n, {1, 1});
  std::uint32_t d = AddVertex(m, {-0.5f, 0.5f, 0.0f}, n, {0, 1});
  AddQuad(m, a, b, c, d);
  m.RecalculateBounds();
  return m;
}

// --- model files --------------------------------------------------------------

namespace {

// Splits text into words without copying them: the views point into current and hold only until
// the next line is read. Setting pushedBack makes the following Next return the last line again,
// which gives one line of lookahead. source is a reference, so the string passed in must outlive
// the reader.
struct LineReader {
  std::istringstream in;
  const std::string& source;
  int line = 0;
  std::string current;
  std::vector<std::string_view> saved;
  bool pushedBack = false;

  LineReader(const std::string& text, const std::string& src) : in(text), source(src) {}

  // The next line that is not blank or a comment, split into words.
  bool Next(std::vector<std::string_view>& words) {
    if (pushedBack) {
      pushedBack = false;
      words = saved;
      return true;
    }
    while (std::getline(in, current)) {
      ++line;
      // Files with CRLF line ends leave a carriage return here, which would otherwise stick to the
      // last word and make its number fail to parse.
      if (!current.empty() && current.back() == '\r') current.pop_back();
      words.clear();
      std::size_t i = 0;
      while (i < current.size()) {
        while (i < current.size() && (current[i] == ' ' || current[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < current.size() && current[i] != ' ' && current[i] != '\t') ++i;
        if (i > start) words.emplace_back(current.data() + start, i - start);
      }
      // Only a # at the start of the first word marks a comment. Later in a line it is an ordinary
      // word, so "vertices 3 # note" fails on its word count.
      if (words.empty() || words[0][0] == '#') continue;
      saved = words;
      return true;
    }
    return false;
  }

  void Fail(const std::string& expected) const {
    LogError("model file " + source + ", line " + std::to_string(line > 0 ? line : 1) + ": expected " + expected);
  }
};

template <typename T>
bool ParseNumber(std::string_view s, T& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  // The number must fill the whole word: "12x" stops early and is refused. Values out of range for
  // T fail through ec, as does a minus sign when T is unsigned.
  return ec == std::errc() && ptr == end;
}

bool ParseCount(LineReader& r, std::vector<std::string_view>& w, std::string_view keyword, std::size_t limit,
                std::size_t& count) {
  // The order of the tests matters: w[0] and w[1] exist only once the word count is known to be 2.
  // A count equal to the limit is still accepted.
  if (!r.Next(w) || w.size() != 2 || w[0] != keyword || !ParseNumber(w[1], count) || count > limit) {
    r.Fail("'" + std::string(keyword) + " <count>'");
    return false;
  }
  return true;
}

}  // namespace

std::optional<MeshData> ParseModelFile(const std::string& text, const std::string& source) {
  // Far above any model we ship; keeps a corrupt count from asking for gigabytes.
  constexpr std::size_t kMaxElements = 4u << 20;
  LineReader r(text, source);
  std::vector<std::string_view> w;
  if (!r.Next(w) || w.size() != 2 || w[0] != "longshot-mesh") {
    r.Fail("the header 'longshot-mesh 1'");
    return std::nullopt;
  }
  if (w[1] != "1") {
    r.Fail("format version 1, found " + std::string(w[1]));
    return std::nullopt;
  }
  MeshData m;
  if (!r.Next(w)) {
    r.Fail("'vertices <count>'");
    return std::nullopt;
  }
  if (w[0] == "name") {
    std::string_view rest(r.current);
    // Taken from the raw line instead of the words, so spaces inside the name survive: "name Old
    // Barn" keeps both. Only blanks can come before the keyword, so the first match is the keyword
    // itself. A bare "name" gives an empty name.
    rest.remove_prefix(rest.find("name") + 4);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    m.name = std::string(rest);
  } else {
    r.pushedBack = true;  // not a name: the vertex count comes from this line
  }
  std::size_t vertexCount = 0, triangleCount = 0;
  if (!ParseCount(r, w, "vertices", kMaxElements, vertexCount)) return std::nullopt;
  m.vertices.resize(vertexCount);
  for (std::size_t i = 0; i < vertexCount; ++i) {
    float f[8];
    bool ok = r.Next(w) && w.size() == 8;
    // Stops at the first bad word. The finite check is needed because from_chars also accepts
    // "inf" and "nan", which would spoil the bounds.
    for (int k = 0; ok && k < 8; ++k) ok = ParseNumber(w[static_cast<std::size_t>(k)], f[k]) && std::isfinite(f[k]);
    if (!ok) {
      r.Fail("8 numbers 'px py pz nx ny nz u v' for vertex " + std::to_string(i));
      return std::nullopt;
    }
    m.vertices[i] = Vertex{{f[0], f[1], f[2]}, {f[3], f[4], f[5]}, {f[6], f[7]}};
  }
  if (!ParseCount(r, w, "triangles", kMaxElements, triangleCount)) return std::nullopt;
  m.indices.reserve(triangleCount * 3);
  for (std::size_t i = 0; i < triangleCount; ++i) {
    std::uint32_t idx[3];
    bool ok = r.Next(w) && w.size() == 3;
    // Indices count from 0, so with 4 vertices 0 to 3 are valid, and with none no triangle can be.
    // Later code can then index vertices without checking. The order is kept as written, so the
    // file must already follow the winding rule.
    for (int k = 0; ok && k < 3; ++k) ok = ParseNumber(w[static_cast<std::size_t>(k)], idx[k]) && idx[k] < vertexCount;
    if (!ok) {
      r.Fail("3 vertex indices below " + std::to_string(vertexCount) + " for triangle " + std::to_string(i));
      return std::nullopt;
    }
    m.indices.insert(m.indices.end(), {idx[0], idx[1], idx[2]});
  }
  // Leftover lines mean the declared count was too small, for instance "triangles 2" followed by
  // three index lines. Refusing them avoids returning a mesh with silently missing faces.
  if (r.Next(w)) {
    r.Fail("the end of the file after " + std::to_string(triangleCount) + " triangles");
    return std::nullopt;
  }
  m.RecalculateBounds();
  return m;
}

std::string WriteModelFile(const MeshData& mesh) {
  std::string out = "longshot-mesh 1\n";
  if (!mesh.name.empty()) out += "name " + mesh.name + "\n";
  out += "vertices " + std::to_string(mesh.vertices.size()) + "\n";
  char buf[256];
  for (const Vertex& v : mesh.vertices) {
    // Nine significant digits are enough to read a float back to the same value. One number takes
    // at most 15 characters for finite values, so a line of about 128 fits the buffer.
    std::snprintf(buf, sizeof buf, "%.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", v.position.x, v.position.y,
                  v.position.z, v.normal.x, v.normal.y, v.normal.z, v.uv.x, v.uv.y);
    out += buf;
  }
  out += "triangles " + std::to_string(mesh.indices.size() / 3) + "\n";
  // Visits whole triangles only, in step with the count written above: 7 indices give 2 triangles
  // and the last index is left out.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    std::snprintf(buf, sizeof buf, "%u %u %u\n", mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]);
    out += buf;
  }
  return out;
}

// --- cache ----------------------------------------------------------------------

namespace {

using MeshMap = std::map<std::string, std::shared_ptr<const MeshData>, std::less<>>;
struct MeshCacheService {  // a type of its own: service slots are per type
  MeshMap map;
};
MeshMap& MeshCache() {
  return ServiceInstance<MeshCacheService>("MeshCache", [] { return new MeshCacheService(); }).map;
}

// Curved primitives get a coarse twin for when they are small on screen: on a
// software rasteriser vertex work is a large share of a crowded frame.
constexpr float kLowDetailPixels = 90.0f;

// Both meshes are taken by value and moved along, so no vertex data is copied. The coarse one
// becomes const and shared here, so its name has to be set first.
std::optional<MeshData> WithLowDetail(MeshData full, MeshData low) {
  low.name = full.name;
  full.lowDetail = std::make_shared<const MeshData>(std::move(low));
  full.lowDetailBelowPixels = kLowDetailPixels;
  return full;
}

// Flat-sided shapes and the ring have no coarse twin. For the sphere the twin has 168 triangles
// against 720. Names are matched exactly, and nullopt lets LoadMesh go on to look for a file.
std::optional<MeshData> MakePrimitive(std::string_view name) {
  if (name == "Box" || name == "Cube") return MakeBox();
  if (name == "Sphere") return WithLowDetail(MakeSphere(), MakeSphere(0.5f, 12, 8));
  if (name == "Cylinder") return WithLowDetail(MakeCylinder(), MakeCylinder(0.5f, 2.0f, 12));
  if (name == "Capsule") return WithLowDetail(MakeCapsule(), MakeCapsule(0.5f, 2.0f, 12, 3));
  if (name == "Plane") return MakePlane();
  if (name == "Torus") return WithLowDetail(MakeTorus(), MakeTorus(0.5f, 0.1f, 16, 6));
  if (name == "Ring") return MakeRing();
  if (name == "Cone") return WithLowDetail(MakeCone(), MakeCone(0.5f, 1.0f, 12));
  if (name == "Quad") return MakeQuad();
  return std::nullopt;
}

}  // namespace

std::shared_ptr<const MeshData> LoadMesh(const std::string& name) {
  auto& cache = MeshCache();
  // A stored null counts as a hit, so a name that failed stays null until the cache is cleared.
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::string_view bare(name);
  constexpr std::string_view kPrefix = "Primitive/";
  // Only the lookup of primitives uses the shortened name; the cache key and the file path keep
  // the name as given. "Box" and "Primitive/Box" therefore occupy two entries.
  if (bare.substr(0, kPrefix.size()) == kPrefix) bare.remove_prefix(kPrefix.size());
  std::shared_ptr<const MeshData> mesh;
  // Primitives win over files, so a model file called Box.mesh at the top level is not reachable
  // as "Box". If a file is found but cannot be read or parsed, mesh simply stays null.
  if (auto p = MakePrimitive(bare)) {
    mesh = std::make_shared<const MeshData>(std::move(*p));
  } else if (auto path = ResolveResourcePath(name, {".mesh"})) {
    if (auto text = fs::ReadFile(*path))
      if (auto parsed = ParseModelFile(*text, *path)) mesh = std::make_shared<const MeshData>(std::move(*parsed));
  } else {
    LogError("mesh '" + name + "': no primitive of that name and no model file " + name + ".mesh under the assets folder");
  }
  // Failures are cached too, so a broken reference logs once, not every frame.
  cache.emplace(name, mesh);
  return mesh;
}

// Drops only the references held by the cache: meshes still in use elsewhere live on, and the next
// LoadMesh of the same name builds a new object. Remembered failures go too, so their files are
// tried again.
void ClearMeshCache() { MeshCache().clear(); }

}  // namespace eng
