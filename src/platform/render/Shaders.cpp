/*
 * Assembles the source text of one shader stage from a dialect header, feature defines and a
 * shared body. The bodies carry no version line of their own, because GLSL wants it ahead of
 * everything else and it differs per dialect. Both stages of a program must be requested with the
 * same features, or their inputs and outputs no longer match.
 */
#include "platform/render/Shaders.h"

namespace eng {

namespace {

// Lambert lighting is evaluated per vertex: on a software rasteriser the
// fragment stage is what a frame costs, and the primitives are finely tessellated.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 11) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientColor;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
  vColor = iColor;
#ifdef LIT
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  vColor.rgb *= uAmbientColor + uLightColor * max(dot(n, -uLightDirection), 0.0);
#endif
#ifdef TEXTURED
  vUv = aUv;
#endif
}
)";

// Lighting is already in vColor, so LIT changes nothing here. TEXTURED must be defined in the
// vertex stage too, which otherwise writes no vUv.
const char* kMeshFragment = R"(
in vec4 vColor;
#ifdef TEXTURED
uniform sampler2D uTexture;
in vec2 vUv;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  fragColor = texture(uTexture, vUv) * vColor;
#else
  fragColor = vColor;
#endif
}
)";

// Has no feature switches, so the feature bits do not affect this program.
const char* kTrianglesVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = uTransform * vec4(aPosition, 1.0);
  vUv = aUv;
  vColor = aColor;
}
)";

// Samples in every case: geometry without an image needs a white texture bound to show its plain
// vertex colour.
const char* kTrianglesFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace

std::string ShaderSource(ShaderProgramKind program, ShaderStage stage, ShaderDialect dialect, unsigned features) {
  // GLSL ES has no default float precision in fragment shaders, so the header sets one; desktop
  // GLSL needs none.
  std::string src = dialect == ShaderDialect::Gl33Core ? "#version 330 core\n"
                                                       : "#version 300 es\nprecision highp float;\nprecision mediump int;\n";
  // Defines follow the version line and precede the body that tests them. Features of 3 set both,
  // 0 sets neither.
  if (features & kShaderLit) src += "#define LIT 1\n";
  if (features & kShaderTextured) src += "#define TEXTURED 1\n";
  bool vertex = stage == ShaderStage::Vertex;
  if (program == ShaderProgramKind::Mesh)
    src += vertex ? kMeshVertex : kMeshFragment;
  else
    src += vertex ? kTrianglesVertex : kTrianglesFragment;
  return src;
}

}  // namespace eng
