/*
 * Implements the graphics device on OpenGL. Init builds the shader programs, one vertex array for
 * 2D triangles, an instance buffer shared by the meshes and a 1 x 1 white texture; the create
 * calls then put GL objects in two maps keyed by handle id. A frame starts with BeginFrame, and
 * the two draw calls set the program, blend, depth and cull state they need, so they do not rely
 * on what the previous draw left behind. Scissor and viewport are remembered in members because
 * Clear borrows the scissor and must put it back. Pixel rows are flipped on the way in and out,
 * since callers count rows from the top and GL from the bottom.
 */
#include "platform/render/GlGraphicsDevice.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "platform/core/Log.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Mesh.h"

namespace eng {

namespace {

// Returns the shader name, or 0 with the stage and the compiler's log in `error`; a failed shader
// is deleted here, so the caller has nothing to free. The log is cut to what fits in 2047
// characters plus the terminator.
GLuint CompileStage(GLenum type, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Builds both stages and links them, returning a program the caller must delete, or 0 with `error`
// filled. Each early return first deletes what was made up to then.
GLuint LinkProgram(ShaderProgramKind kind, ShaderDialect dialect, unsigned features, std::string& error) {
  GLuint vs = CompileStage(GL_VERTEX_SHADER, ShaderSource(kind, ShaderStage::Vertex, dialect, features), error);
  if (!vs) return 0;
  GLuint fs = CompileStage(GL_FRAGMENT_SHADER, ShaderSource(kind, ShaderStage::Fragment, dialect, features), error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // The shaders are still attached, so GL only marks them for deletion and drops them together
  // with the program. Deleting them here, before the link check, covers the success and the
  // failure path at once.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("link: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// Asks about the current context, so a context must be current before this is called.
ShaderDialect CurrentDialect() { return epoxy_is_desktop_gl() ? ShaderDialect::Gl33Core : ShaderDialect::Gles30; }

// Sets the blend state for one draw. With Alpha, a source alpha of 0.5 over a framebuffer alpha of
// 1 gives 0.5 + 1 * 0.5 = 1, so an opaque background stays opaque.
void ApplyBlend(BlendMode mode) {
  switch (mode) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Colour blends by alpha; the framebuffer's alpha accumulates coverage so
      // that screenshots of translucent UI over the clear colour stay opaque.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    // Adds the source colour scaled by its alpha and leaves the framebuffer's alpha as it was
    // (source factor zero, destination factor one).
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
  }
}

class GlGraphicsDevice final : public GraphicsDevice {
 public:
  // Must succeed before any other call: CreateMesh needs the instance buffer and BindTexture needs
  // the white texture. After a false return the object can simply be destroyed, as the destructor
  // copes with members still at 0.
  bool Init() {
    dialect_ = CurrentDialect();
    std::string error;
    triProgram_ = LinkProgram(ShaderProgramKind::Triangles, dialect_, 0, error);
    // The lit untextured variant is what most meshes use; the others build on first use.
    if (!triProgram_ || !MeshProgram(kShaderLit)) {
      // `error` is filled only when the triangle program failed; MeshProgram logs its own failure,
      // so nothing is reported twice.
      if (!error.empty()) LogError("graphics device: the renderer's shaders do not build: " + error);
      return false;
    }
    uTriTransform_ = glGetUniformLocation(triProgram_, "uTransform");
    uTriTexture_ = glGetUniformLocation(triProgram_, "uTexture");

    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &triVao_);
    glGenBuffers(1, &triVbo_);
    glGenBuffers(1, &triIbo_);
    // The vertex array records the attribute layout, the buffer behind each attribute and the
    // index buffer binding. DrawTriangles therefore only has to bind triVao_ again and refill the
    // buffers.
    glBindVertexArray(triVao_);
    glBindBuffer(GL_ARRAY_BUFFER, triVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, triIbo_);
    glEnableVertexAttribArray(attrib::kPosition);
    glVertexAttribPointer(attrib::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(attrib::kUv);
    glVertexAttribPointer(attrib::kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(attrib::kColor);
    // Normalised: the bytes 0 to 255 reach the shader as 0.0 to 1.0.
    glVertexAttribPointer(attrib::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    // Unbinding keeps later index buffer binds from being recorded in this vertex array.
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, TextureFormat::Rgba8, white, false);
    // Rows are tightly packed. With GL's default alignment of 4, an Alpha8 row 5 pixels wide would
    // be read as 8 bytes instead of 5 and the image would shear. The white texture above is not
    // affected, its one row being 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFrontFace(GL_CW);  // see Mesh.h: front faces turn clockwise on screen
    glCullFace(GL_BACK);
    return true;
  }

  ~GlGraphicsDevice() override {
    // The device's own white texture is in the map too but is not a leak of the owner, so it is
    // left out of the count.
    std::size_t ownTextures = white_ ? 1 : 0;
    if (!meshes_.empty() || textures_.size() > ownTextures)
      LogError("graphics device: " + std::to_string(meshes_.size()) + " meshes and " +
               std::to_string(textures_.size() - ownTextures) + " textures were never destroyed");
    for (auto& [id, m] : meshes_) FreeMesh(m);
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.name);
    if (triVao_) glDeleteVertexArrays(1, &triVao_);
    // After a failed Init these may be 0, which glDeleteBuffers ignores.
    GLuint buffers[3] = {instanceBuffer_, triVbo_, triIbo_};
    glDeleteBuffers(3, buffers);
    for (const MeshProgramSlot& m : meshPrograms_)
      if (m.program) glDeleteProgram(m.program);
    if (triProgram_) glDeleteProgram(triProgram_);
  }

  const char* Name() const override { return epoxy_is_desktop_gl() ? "OpenGL 3.3 core" : "OpenGL ES 3.0"; }
  bool DrawsPixels() const override { return true; }

  // Uploads the vertices and 32-bit indices once and records the whole attribute setup, per vertex
  // and per instance, in the mesh's own vertex array. A draw then needs just that one bind.
  MeshHandle CreateMesh(const MeshData& mesh) override {
    GlMesh m;
    m.indexCount = static_cast<GLsizei>(mesh.indices.size());
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(attrib::kPosition);
    glVertexAttribPointer(attrib::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(attrib::kNormal);
    glVertexAttribPointer(attrib::kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(attrib::kUv);
    glVertexAttribPointer(attrib::kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // Per-instance attributes come from the shared instance buffer, refilled per draw.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A mat4 attribute takes four consecutive locations, one per column, at byte offsets 0, 16, 32
    // and 48 from `model`. The divisor of 1 makes it advance once per instance instead of once per
    // vertex.
    for (unsigned i = 0; i < 4; ++i) {
      glEnableVertexAttribArray(attrib::kModel0 + i);
      glVertexAttribPointer(attrib::kModel0 + i, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                            reinterpret_cast<void*>(offsetof(MeshInstance, model) + i * sizeof(glm::vec4)));
      glVertexAttribDivisor(attrib::kModel0 + i, 1);
    }
    const std::size_t normalOffsets[3] = {offsetof(MeshInstance, normal0), offsetof(MeshInstance, normal1),
                                          offsetof(MeshInstance, normal2)};
    for (unsigned i = 0; i < 3; ++i) {
      glEnableVertexAttribArray(attrib::kNormalMat0 + i);
      glVertexAttribPointer(attrib::kNormalMat0 + i, 3, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                            reinterpret_cast<void*>(normalOffsets[i]));
      glVertexAttribDivisor(attrib::kNormalMat0 + i, 1);
    }
    glEnableVertexAttribArray(attrib::kInstanceColor);
    glVertexAttribPointer(attrib::kInstanceColor, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(offsetof(MeshInstance, color)));
    glVertexAttribDivisor(attrib::kInstanceColor, 1);
    glBindVertexArray(0);
    // Ids start at 1, so 0 stays free as the null handle. Meshes and textures draw from the same
    // counter.
    MeshHandle h{next_++};
    meshes_.emplace(h.id, m);
    stats_.liveMeshes = static_cast<int>(meshes_.size());
    return h;
  }

  // An unknown or already destroyed handle is ignored.
  void DestroyMesh(MeshHandle mesh) override {
    auto it = meshes_.find(mesh.id);
    if (it == meshes_.end()) return;
    FreeMesh(it->second);
    meshes_.erase(it);
    stats_.liveMeshes = static_cast<int>(meshes_.size());
  }

  TextureHandle CreateTexture(int width, int height, TextureFormat format, const void* pixels,
                              bool linearFilter) override {
    TextureHandle h = MakeTexture(width, height, format, pixels, linearFilter);
    // Minus one for the white texture, which the owner never created and should not see in the
    // figures.
    stats_.liveTextures = static_cast<int>(textures_.size()) - 1;
    return h;
  }

  void UpdateTexture(TextureHandle texture, int x, int y, int width, int height, const void* pixels) override {
    auto it = textures_.find(texture.id);
    // An unknown texture, null pixels, an empty rectangle or one that reaches outside the texture
    // leaves the texture unchanged.
    if (it == textures_.end() || !pixels || width <= 0 || height <= 0) return;
    const GlTexture& t = it->second;
    if (x < 0 || y < 0 || x + width > t.width || y + height > t.height) return;
    std::vector<std::uint8_t> flipped = FlipRows(pixels, width, height, t.bytesPerPixel);
    glBindTexture(GL_TEXTURE_2D, t.name);
    // Turns the offset from the top into GL's offset from the bottom. In a texture 256 high, a
    // block at y = 10 with height 20 starts at GL row 256 - 10 - 20 = 226, and its rows are
    // flipped to match.
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, t.height - y - height, width, height, t.format, GL_UNSIGNED_BYTE,
                    flipped.data());
  }

  void SetTextureFilter(TextureHandle texture, bool linear) override {
    auto it = textures_.find(texture.id);
    if (it == textures_.end()) return;
    GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glBindTexture(GL_TEXTURE_2D, it->second.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  }

  void DestroyTexture(TextureHandle texture) override {
    auto it = textures_.find(texture.id);
    // The white texture must survive as long as the device, because BindTexture falls back to it
    // without a further check.
    if (it == textures_.end() || texture == white_) return;
    glDeleteTextures(1, &it->second.name);
    textures_.erase(it);
    stats_.liveTextures = static_cast<int>(textures_.size()) - 1;
  }

  // Besides resetting the counters, undoes state that outlives a frame: DrawTriangles leaves depth
  // writes off, and a scissor may still be set. The size given here is also the area ReadPixels
  // reads.
  void BeginFrame(int framebufferWidth, int framebufferHeight) override {
    stats_.drawCalls = 0;
    stats_.triangles = 0;
    fbWidth_ = framebufferWidth;
    fbHeight_ = framebufferHeight;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    scissorOn_ = false;
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    SetViewport(PixelRect{0, 0, fbWidth_, fbHeight_});
  }

  void SetViewport(const PixelRect& rect) override {
    // Kept because Clear uses it as its scissor rectangle.
    viewport_ = rect;
    glViewport(rect.x, rect.y, rect.width, rect.height);
  }

  void Clear(bool color, bool depth, const glm::vec4& clearColor) override {
    if (!color && !depth) return;
    // Clears ignore the viewport; the scissor keeps them inside it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    GLbitfield bits = 0;
    if (color) {
      glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
      // Depth clears obey the depth mask, and a translucent or 2D draw may have left it off;
      // without this the clear would do nothing. The draws set the mask themselves, so it need not
      // be restored.
      glDepthMask(GL_TRUE);
      if (epoxy_is_desktop_gl())
        glClearDepth(1.0);
      else
        glClearDepthf(1.0f);
      bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    glClear(bits);
    // Puts back the caller's clipping, which the clear rectangle replaced.
    RestoreScissor();
  }

  // Copies the rectangle, so the pointer need not stay valid after the call.
  void SetScissor(const PixelRect* rect) override {
    scissorOn_ = rect != nullptr;
    if (rect) scissor_ = *rect;
    RestoreScissor();
  }

  // Draws `count` copies of one mesh in a single call. The instance data is uploaded on each call,
  // so `instances` need only live until it returns. Nothing is drawn for an unknown mesh, a count
  // of zero or a shader variant that does not build.
  void DrawMeshInstances(MeshHandle mesh, const MeshDrawParams& p, const MeshInstance* instances,
                         std::size_t count) override {
    auto it = meshes_.find(mesh.id);
    if (it == meshes_.end() || count == 0) return;
    const GlMesh& m = it->second;
    // Picks the shader variant: a lit mesh without a texture uses kShaderLit alone, an unlit one
    // with a texture kShaderTextured alone.
    unsigned features = (p.lit ? kShaderLit : 0u) | (p.texture ? kShaderTextured : 0u);
    const MeshProgramSlot* prog = MeshProgram(features);
    if (!prog) return;
    glUseProgram(prog->program);
    glUniformMatrix4fv(prog->viewProjection, 1, GL_FALSE, &p.viewProjection[0][0]);
    // A variant may lack some of these uniforms. Their location is then -1, and GL silently
    // ignores a set to -1.
    glUniform1i(prog->texture, 0);
    glUniform3fv(prog->lightDirection, 1, &p.lightDirection[0]);
    glUniform3fv(prog->lightColor, 1, &p.lightColor[0]);
    glUniform3fv(prog->ambient, 1, &p.ambientColor[0]);
    if (p.texture) BindTexture(p.texture);
    ApplyBlend(p.blend);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Blended meshes are tested against the depth buffer but do not write to it, so they do not
    // hide what is drawn behind them later.
    glDepthMask(p.blend == BlendMode::Opaque ? GL_TRUE : GL_FALSE);
    if (p.doubleSided)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Gives the same buffer name new storage. The vertex arrays refer to the buffer by name, so
    // they stay valid whatever the count, and GL need not wait for earlier draws still reading the
    // old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(MeshInstance)), instances, GL_STREAM_DRAW);
    glBindVertexArray(m.vao);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    glBindVertexArray(0);
    ++stats_.drawCalls;
    // A mesh of 36 indices drawn 10 times counts 10 * (36 / 3) = 120 triangles.
    stats_.triangles += static_cast<int>(count) * (m.indexCount / 3);
  }

  // Draws one batch of 2D vertices, uploaded afresh on each call. Culling is off, so the winding
  // of the triangles does not matter.
  void DrawTriangles(const Vertex2D* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                     std::size_t indexCount, const TriangleDrawParams& p) override {
    if (vertexCount == 0 || indexCount == 0) return;
    glUseProgram(triProgram_);
    glUniformMatrix4fv(uTriTransform_, 1, GL_FALSE, &p.transform[0][0]);
    glUniform1i(uTriTexture_, 0);
    BindTexture(p.texture);
    ApplyBlend(p.blend);
    glDisable(GL_CULL_FACE);
    if (p.depthTest) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    // Depth writes are off even when the test is on, so draw order decides what lies on top within
    // 2D content.
    glDepthMask(GL_FALSE);
    // Must come before the index upload: GL_ELEMENT_ARRAY_BUFFER belongs to the bound vertex
    // array, so the glBufferData for the indices reaches triIbo_ only through this bind.
    glBindVertexArray(triVao_);
    glBindBuffer(GL_ARRAY_BUFFER, triVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(Vertex2D)), vertices, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(std::uint32_t)), indices,
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(indexCount / 3);
  }

  void Finish() override { glFinish(); }

  // Reads the area given to the last BeginFrame; false before the first frame or for an empty
  // framebuffer. `out` is filled before the error check, so its contents count only when this
  // returns true.
  bool ReadPixels(Bitmap& out) override {
    if (fbWidth_ <= 0 || fbHeight_ <= 0) return false;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(fbWidth_) * static_cast<std::size_t>(fbHeight_) * 4);
    glReadPixels(0, 0, fbWidth_, fbHeight_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    out.width = fbWidth_;
    out.height = fbHeight_;
    out.pixels = FlipRows(raw.data(), fbWidth_, fbHeight_, 4);
    return glGetError() == GL_NO_ERROR;
  }

 private:
  // One shader variant with its uniform locations, filled by MeshProgram. `program` at 0 with
  // `failed` false means it has not been tried yet.
  struct MeshProgramSlot {
    GLuint program = 0;
    bool failed = false;
    GLint viewProjection = -1, texture = -1, lightDirection = -1, lightColor = -1, ambient = -1;
  };

  // Builds the variant on first use and returns the stored slot afterwards. A failure is
  // remembered, so it is logged once and not compiled again at every draw; callers get null and
  // skip the draw.
  const MeshProgramSlot* MeshProgram(unsigned features) {
    // The remainder keeps the index inside the array whatever bits are passed.
    MeshProgramSlot& slot = meshPrograms_[features % kShaderVariants];
    if (slot.program) return &slot;
    if (slot.failed) return nullptr;
    std::string error;
    slot.program = LinkProgram(ShaderProgramKind::Mesh, dialect_, features, error);
    if (!slot.program) {
      slot.failed = true;
      LogError("graphics device: the mesh shader (features " + std::to_string(features) + ") does not build: " + error);
      return nullptr;
    }
    slot.viewProjection = glGetUniformLocation(slot.program, "uViewProjection");
    slot.texture = glGetUniformLocation(slot.program, "uTexture");
    slot.lightDirection = glGetUniformLocation(slot.program, "uLightDirection");
    slot.lightColor = glGetUniformLocation(slot.program, "uLightColor");
    slot.ambient = glGetUniformLocation(slot.program, "uAmbientColor");
    return &slot;
  }

  struct GlMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  struct GlTexture {
    GLuint name = 0;
    int width = 0, height = 0;
    GLenum format = GL_RGBA;
    int bytesPerPixel = 4;
  };

  // Copies an image with the order of its rows reversed; it serves uploads and read-back alike.
  // With a height of 3, source row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
  // `pixels` must hold width * height * bytesPerPixel bytes without padding.
  static std::vector<std::uint8_t> FlipRows(const void* pixels, int width, int height, int bytesPerPixel) {
    const std::size_t row = static_cast<std::size_t>(width) * static_cast<std::size_t>(bytesPerPixel);
    std::vector<std::uint8_t> out(row * static_cast<std::size_t>(height));
    const auto* src = static_cast<const std::uint8_t*>(pixels);
    for (int y = 0; y < height; ++y)
      std::memcpy(&out[static_cast<std::size_t>(height - 1 - y) * row], src + static_cast<std::size_t>(y) * row, row);
    return out;
  }

  // Shared by CreateTexture and Init, and leaves the statistics to the caller. A size that is not
  // positive gives the null handle, which draws as plain white.
  TextureHandle MakeTexture(int width, int height, TextureFormat format, const void* pixels, bool linear) {
    if (width <= 0 || height <= 0) return {};
    GlTexture t;
    t.width = width;
    t.height = height;
    t.format = format == TextureFormat::Rgba8 ? GL_RGBA : GL_RED;
    t.bytesPerPixel = format == TextureFormat::Rgba8 ? 4 : 1;
    GLenum internal = format == TextureFormat::Rgba8 ? GL_RGBA8 : GL_R8;
    std::vector<std::uint8_t> data;
    if (pixels) data = FlipRows(pixels, width, height, t.bytesPerPixel);
    glGenTextures(1, &t.name);
    glBindTexture(GL_TEXTURE_2D, t.name);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width, height, 0, t.format, GL_UNSIGNED_BYTE,
                 pixels ? data.data() : nullptr);
    GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    // There are no mipmaps, and GL's default minifying filter expects them; without a filter set
    // here the texture would be incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (format == TextureFormat::Alpha8) {
      // The single byte is stored in red, and sampling returns (1, 1, 1, red). A byte of 128 reads
      // as white with an alpha of about 0.5, so the shader needs no special case for glyphs.
      const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    }
    TextureHandle h{next_++};
    textures_.emplace(h.id, t);
    return h;
  }

  // Binds to unit 0, the unit the draws give to their sampler uniforms. A null or unknown handle
  // gets the white texture, which leaves the vertex colour unchanged when multiplied.
  void BindTexture(TextureHandle texture) {
    auto it = textures_.find(texture.id);
    if (it == textures_.end()) it = textures_.find(white_.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, it->second.name);
  }

  // Makes GL match scissorOn_ and scissor_; used by SetScissor and again by Clear after it has
  // borrowed the scissor.
  void RestoreScissor() {
    if (scissorOn_) {
      glEnable(GL_SCISSOR_TEST);
      // glScissor rejects a negative size with an error and would keep the old rectangle. Clamped
      // to 0, such a rectangle clips everything away.
      glScissor(scissor_.x, scissor_.y, std::max(0, scissor_.width), std::max(0, scissor_.height));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
  }

  // Frees the GL objects but leaves the map entry to the caller. The instance buffer is shared
  // with the other meshes and must not be deleted here.
  void FreeMesh(GlMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    GLuint buffers[2] = {m.vbo, m.ibo};
    glDeleteBuffers(2, buffers);
  }

  ShaderDialect dialect_ = ShaderDialect::Gl33Core;
  MeshProgramSlot meshPrograms_[kShaderVariants];
  GLuint triProgram_ = 0;
  GLint uTriTransform_ = -1, uTriTexture_ = -1;
  GLuint instanceBuffer_ = 0, triVao_ = 0, triVbo_ = 0, triIbo_ = 0;
  // Only ever counts up, so the handle of a destroyed object does not come to name a newer one
  // unless the 32 bits wrap.
  std::uint32_t next_ = 1;
  std::unordered_map<std::uint32_t, GlMesh> meshes_;
  std::unordered_map<std::uint32_t, GlTexture> textures_;
  TextureHandle white_;
  int fbWidth_ = 0, fbHeight_ = 0;
  // scissor_ has meaning only while scissorOn_ is true; it keeps its last value when clipping is
  // switched off.
  PixelRect viewport_, scissor_;
  bool scissorOn_ = false;
};

}  // namespace

// When Init fails, the half-built device is destroyed on return, which frees the programs that did
// build; the context must still be current then.
std::unique_ptr<GraphicsDevice> CreateGlGraphicsDevice() {
  auto device = std::make_unique<GlGraphicsDevice>();
  if (!device->Init()) return nullptr;
  return device;
}

// The program is deleted straight away, as only the outcome matters. `error` is written on failure
// and left alone on success.
bool CompileShaderProgram(ShaderProgramKind program, ShaderDialect dialect, unsigned features, std::string& error) {
  GLuint p = LinkProgram(program, dialect, features, error);
  if (!p) return false;
  glDeleteProgram(p);
  return true;
}

}  // namespace eng
