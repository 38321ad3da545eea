/*
 * A graphics device that draws nothing: it hands out handles, tracks which are alive and counts
 * draw calls. Create and destroy calls keep the sets and the live counts in step, while BeginFrame
 * restarts the per-frame counters. Callers reach it only through the GraphicsDevice interface
 * returned by the factory.
 */
#include "platform/render/NullGraphicsDevice.h"

#include <unordered_set>

#include "platform/core/Log.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Mesh.h"

namespace eng {

namespace {

// Keeps the bookkeeping of a real device (live handles, draw calls) so that
// headless tests can check pairing and batching.
class NullGraphicsDevice final : public GraphicsDevice {
 public:
  // Resources still alive at this point are only reported, so owners must destroy their handles
  // before the device goes.
  ~NullGraphicsDevice() override {
    if (!meshes_.empty() || !textures_.empty())
      LogError("graphics device: " + std::to_string(meshes_.size()) + " meshes and " +
               std::to_string(textures_.size()) + " textures were never destroyed");
  }
  const char* Name() const override { return "null"; }
  bool DrawsPixels() const override { return false; }

  MeshHandle CreateMesh(const MeshData&) override {
    MeshHandle h{next_++};
    meshes_.insert(h.id);
    stats_.liveMeshes = static_cast<int>(meshes_.size());
    return h;
  }
  void DestroyMesh(MeshHandle mesh) override {
    // Erasing an unknown id does nothing, and the count is taken from the set, so destroying a
    // handle twice cannot make it drift.
    meshes_.erase(mesh.id);
    stats_.liveMeshes = static_cast<int>(meshes_.size());
  }
  TextureHandle CreateTexture(int, int, TextureFormat, const void*, bool) override {
    TextureHandle h{next_++};
    textures_.insert(h.id);
    stats_.liveTextures = static_cast<int>(textures_.size());
    return h;
  }
  void UpdateTexture(TextureHandle, int, int, int, int, const void*) override {}
  void DestroyTexture(TextureHandle texture) override {
    textures_.erase(texture.id);
    stats_.liveTextures = static_cast<int>(textures_.size());
  }

  void BeginFrame(int, int) override {
    // The live counts are left alone because resources outlast a frame.
    stats_.drawCalls = 0;
    stats_.triangles = 0;
  }
  void SetViewport(const PixelRect&) override {}
  void Clear(bool, bool, const glm::vec4&) override {}
  void SetScissor(const PixelRect*) override {}
  void DrawMeshInstances(MeshHandle, const MeshDrawParams&, const MeshInstance*, std::size_t count) override {
    if (count == 0) return;
    // One call however many instances it carries: 50 boxes in a batch add 1. An empty batch adds
    // nothing.
    ++stats_.drawCalls;
  }
  void DrawTriangles(const Vertex2D*, std::size_t, const std::uint32_t*, std::size_t indexCount,
                     const TriangleDrawParams&) override {
    if (indexCount == 0) return;
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(indexCount / 3);
  }
  bool ReadPixels(Bitmap&) override { return false; }

 private:
  // Shared by meshes and textures, so a mesh with id 1 is followed by a texture with id 2.
  // Starting at 1 leaves 0 out of the ids handed out first.
  std::uint32_t next_ = 1;
  std::unordered_set<std::uint32_t> meshes_;
  std::unordered_set<std::uint32_t> textures_;
};

}  // namespace

std::unique_ptr<GraphicsDevice> CreateNullGraphicsDevice() { return std::make_unique<NullGraphicsDevice>(); }

}  // namespace eng
