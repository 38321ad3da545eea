#pragma once
// The graphics device: the one interface between the renderer and a GPU API.
//
// Every GPU object is named by a small handle from the device and is freed by
// the matching Destroy call (create and destroy in pairs); the renderer owns all
// handles, nodes and components never hold any. Two implementations exist: the
// OpenGL 3.3 core / GLES 3.0 device (GlGraphicsDevice) and the null device used
// headless, which hands out handles, counts draw calls and draws nothing.
//
// All calls come from the thread that owns the GL context: the main thread.
// Pixel rectangles are in framebuffer pixels with the origin at the bottom left.
#include <cstddef>
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

namespace eng {

struct MeshData;
struct Bitmap;

struct MeshHandle {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(MeshHandle a, MeshHandle b) { return a.id == b.id; }
};

struct TextureHandle {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(TextureHandle a, TextureHandle b) { return a.id == b.id; }
};

// Rgba8: 4 bytes a pixel. Alpha8: 1 byte a pixel, sampled as white with that alpha
// (glyph atlases).
enum class TextureFormat { Rgba8, Alpha8 };

enum class BlendMode { Opaque = 0, Alpha = 1, Additive = 2 };

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// One instance of an instanced mesh draw: world matrix, the matrix for normals
// (inverse transpose of the world matrix's upper 3 x 3, as three columns) and a
// colour multiplied into the material.
struct MeshInstance {
  glm::mat4 model{1.0f};
  glm::vec3 normal0{1, 0, 0};
  glm::vec3 normal1{0, 1, 0};
  glm::vec3 normal2{0, 0, 1};
  glm::vec4 color{1.0f};
};

struct MeshDrawParams {
  glm::mat4 viewProjection{1.0f};
  TextureHandle texture;          // null: plain white
  bool lit = true;
  BlendMode blend = BlendMode::Opaque;
  bool doubleSided = false;
  glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};  // the way the light travels, unit length
  glm::vec3 lightColor{1.0f};
  glm::vec3 ambientColor{0.25f};
};

// Vertices of UI, text, sprites and particles.
struct Vertex2D {
  glm::vec3 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::u8vec4 color{255};
};

struct TriangleDrawParams {
  glm::mat4 transform{1.0f};  // to clip space
  TextureHandle texture;      // null: plain white
  BlendMode blend = BlendMode::Alpha;
  bool depthTest = false;     // tested against the 3D scene, never written
};

struct DeviceStats {
  int drawCalls = 0;     // this frame
  int triangles = 0;     // this frame
  int liveMeshes = 0;    // created and not yet destroyed
  int liveTextures = 0;
};

class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;
  virtual const char* Name() const = 0;
  // False for the null device: it keeps no pixels.
  virtual bool DrawsPixels() const = 0;

  virtual MeshHandle CreateMesh(const MeshData& mesh) = 0;
  virtual void DestroyMesh(MeshHandle mesh) = 0;
  // `pixels` top row first (as Bitmap stores them); texture coordinate v = 0 is
  // the bottom row. Null pixels leave the contents undefined until updated.
  virtual TextureHandle CreateTexture(int width, int height, TextureFormat format, const void* pixels,
                                      bool linearFilter) = 0;
  // Replaces a sub-rectangle; (x, y) counted from the top left like the pixels.
  virtual void UpdateTexture(TextureHandle texture, int x, int y, int width, int height, const void* pixels) = 0;
  virtual void DestroyTexture(TextureHandle texture) = 0;
  // Linear or nearest sampling from now on.
  virtual void SetTextureFilter(TextureHandle /*texture*/, bool /*linear*/) {}

  // Starts a frame drawn into the default framebuffer of this size; resets stats.
  virtual void BeginFrame(int framebufferWidth, int framebufferHeight) = 0;
  virtual void SetViewport(const PixelRect& rect) = 0;
  // Clears within the current viewport.
  virtual void Clear(bool color, bool depth, const glm::vec4& clearColor) = 0;
  // Null switches clipping off.
  virtual void SetScissor(const PixelRect* rect) = 0;
  virtual void DrawMeshInstances(MeshHandle mesh, const MeshDrawParams& params, const MeshInstance* instances,
                                 std::size_t count) = 0;
  virtual void DrawTriangles(const Vertex2D* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                             std::size_t indexCount, const TriangleDrawParams& params) = 0;
  // The whole framebuffer as drawn so far, top row first. False without pixels.
  virtual bool ReadPixels(Bitmap& out) = 0;
  // Waits until everything submitted is drawn (for honest frame timing).
  virtual void Finish() {}

  const DeviceStats& Stats() const { return stats_; }

 protected:
  DeviceStats stats_;
};

}  // namespace eng
