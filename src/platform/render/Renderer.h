#pragma once
// The renderer: a frame system in the world's Render slot that draws the
// current world through a GraphicsDevice.
//
// Per frame: every active camera in depth order (see Camera) sets its viewport,
// clears as its flags say, and draws the enabled MeshRenderers of its layers:
// opaque ones grouped by mesh and material state into instanced draws, then
// alpha-blended ones back to front (consecutive equal ones still instanced),
// then particles as camera-facing quads, then the render passes attached for that
// camera (UI canvases in camera or world space). Cameras below one that clears
// colour over the whole screen are not drawn (nothing of theirs would show),
// so a full-screen view shown over another costs one view. Last come the overlay passes
// (screen-space canvases) over the whole framebuffer.
//
// GPU copies of meshes and images are made on first use and freed once the
// CPU-side data is gone (checked every frame) or when the renderer dies; the
// device must outlive the renderer. Main thread only.
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/World.h"
#include "platform/render/GraphicsDevice.h"

namespace eng {

class Camera;
struct MeshData;
struct Bitmap;
class Renderer;

// Accumulates triangles and draws them in as few calls as the state allows:
// a call per run of equal texture, blend, clip and transform.
class TriangleBatch {
 public:
  explicit TriangleBatch(GraphicsDevice& device) : device_(device) {}
  void SetTransform(const glm::mat4& transform, bool depthTest);
  void SetScissor(const std::optional<PixelRect>& rect);
  // Indices are relative to the first of these vertices.
  void Add(TextureHandle texture, BlendMode blend, const Vertex2D* vertices, std::size_t vertexCount,
           const std::uint32_t* indices, std::size_t indexCount);
  // A quad from four corners in order (bottom left, bottom right, top right, top left).
  void AddQuad(TextureHandle texture, BlendMode blend, const Vertex2D corners[4]);
  void Flush();
  // Forgets the clip state applied to the device (a new frame reset it).
  void Reset();

 private:
  GraphicsDevice& device_;
  std::vector<Vertex2D> vertices_;
  std::vector<std::uint32_t> indices_;
  TriangleDrawParams params_;
  std::optional<PixelRect> scissor_;
  std::optional<PixelRect> appliedScissor_;
  bool scissorApplied_ = false;
};

// Extra drawing attached to the renderer (the UI).
class RenderPass {
 public:
  virtual ~RenderPass() = default;
  // First thing in every frame, before any camera draws.
  virtual void BeginFrame(Renderer& /*renderer*/) {}
  // After the 3D content of `camera`, within its viewport.
  virtual void DrawForCamera(Renderer& /*renderer*/, const Camera& /*camera*/) {}
  // After all cameras, over the whole framebuffer.
  virtual void DrawOverlay(Renderer& /*renderer*/) {}
};

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int cameras = 0;          // drawn
  int meshRenderers = 0;   // drawn (after culling), summed over cameras
  int particles = 0;
};

class Renderer final : public FrameSystem {
 public:
  explicit Renderer(GraphicsDevice& device);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void Render() override;
  int Order() const override { return 100; }

  GraphicsDevice& Device() { return device_; }
  // Size of the framebuffer drawn into; defaults to the application's screen.
  void SetFramebufferSize(int width, int height);
  int FramebufferWidth() const { return fbWidth_; }
  int FramebufferHeight() const { return fbHeight_; }
  void AddPass(RenderPass* pass);
  void RemovePass(RenderPass* pass);

  // Device copies, made on first use.
  MeshHandle MeshFor(const std::shared_ptr<const MeshData>& mesh);
  TextureHandle TextureFor(const std::shared_ptr<const Bitmap>& image);
  // A texture mirrored from caller-owned pixels (glyph atlases): re-uploaded
  // whenever `version` changes, freed when `owner` expires.
  TextureHandle DynamicTexture(const std::weak_ptr<const void>& owner, const void* key, int width, int height,
                               TextureFormat format, const std::uint8_t* pixels, std::uint64_t version);
  TriangleBatch& Batch() { return batch_; }

  const RenderStats& LastFrame() const { return stats_; }
  // Frees device copies whose source is gone (Render does it every frame).
  void CollectGarbage();
  // Frees every device copy (before the device's context goes away).
  void ReleaseAll();

 private:
  void DrawCamera(Camera& camera);
  void DrawMeshes(Camera& camera, const glm::mat4& viewProjection);
  void DrawParticles(Camera& camera, const glm::mat4& viewProjection);

  GraphicsDevice& device_;
  TriangleBatch batch_;
  int fbWidth_ = 0, fbHeight_ = 0;
  bool fbSizeSet_ = false;
  std::vector<RenderPass*> passes_;
  RenderStats stats_;

  struct MeshEntry {
    std::weak_ptr<const MeshData> source;
    MeshHandle handle;
  };
  struct TextureEntry {
    std::weak_ptr<const void> source;
    TextureHandle handle;
    std::uint64_t version = 0;
  };
  std::unordered_map<const void*, MeshEntry> meshes_;
  std::unordered_map<const void*, TextureEntry> textures_;
  struct DrawItem;
  std::vector<DrawItem> items_;
  std::vector<MeshInstance> instances_;
};

}  // namespace eng
