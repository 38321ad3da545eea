#pragma once
// GLSL sources of the renderer's programs. One body per program, with a header
// chosen per dialect, so that every shader is valid both as GLSL 3.30 core and
// as GLSL ES 3.00 (the phone build).
#include <string>

namespace eng {

enum class ShaderDialect { Gl33Core, Gles30 };
enum class ShaderProgramKind { Mesh, Triangles };
enum class ShaderStage { Vertex, Fragment };

// Feature bits of the mesh program; each combination is its own program.
constexpr unsigned kShaderLit = 1;
constexpr unsigned kShaderTextured = 2;
constexpr unsigned kShaderVariants = 4;

std::string ShaderSource(ShaderProgramKind program, ShaderStage stage, ShaderDialect dialect, unsigned features = 0);

// Vertex attribute locations shared by the sources and the device.
namespace attrib {
constexpr unsigned kPosition = 0;
constexpr unsigned kNormal = 1;
constexpr unsigned kUv = 2;
constexpr unsigned kColor = 3;        // per-vertex colour of triangle batches
constexpr unsigned kModel0 = 4;       // four columns, 4..7
constexpr unsigned kNormalMat0 = 8;   // three columns, 8..10
constexpr unsigned kInstanceColor = 11;
}  // namespace attrib

}  // namespace eng
