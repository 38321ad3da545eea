/*
 * Turns the world's cameras, meshes and particles into device calls and mirrors CPU-side meshes
 * and images as device copies, looked up by address. Render drives a frame: it resets the batch,
 * lets the passes begin, picks the cameras and hands each to DrawCamera, then runs the overlays.
 * Meshes go straight to the device as instanced draws, while particles go through the one shared
 * batch, which holds triangles back until its state changes or someone flushes. It must therefore
 * be flushed before the viewport changes. The copies hold weak references, so a frame ends by
 * freeing those whose source has gone.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <tuple>

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/anim/ParticleEmitter.h"
#include "platform/core/AppFacts.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextureLibrary.h"

namespace eng {

// --- TriangleBatch -------------------------------------------------------------

void TriangleBatch::SetTransform(const glm::mat4& transform, bool depthTest) {
  // Unchanged state returns early so the run keeps growing. Otherwise the held triangles are drawn
  // first, since they were added under the old transform and depth test.
  if (transform == params_.transform && depthTest == params_.depthTest) return;
  Flush();
  params_.transform = transform;
  params_.depthTest = depthTest;
}

// Only records the clip; Flush passes it to the device together with the triangles it applies to.
void TriangleBatch::SetScissor(const std::optional<PixelRect>& rect) {
  if (rect == scissor_) return;
  Flush();
  scissor_ = rect;
}

void TriangleBatch::Add(TextureHandle texture, BlendMode blend, const Vertex2D* vertices, std::size_t vertexCount,
                        const std::uint32_t* indices, std::size_t indexCount) {
  if (vertexCount == 0 || indexCount == 0) return;
  if (!(texture == params_.texture) || blend != params_.blend) {
    Flush();
    params_.texture = texture;
    params_.blend = blend;
  }
  // Incoming indices count from the caller's first vertex, so they are shifted past those already
  // held: with 4 vertices in the batch, a quad's 0,1,2,0,2,3 becomes 4,5,6,4,6,7.
  auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  for (std::size_t i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
}

void TriangleBatch::AddQuad(TextureHandle texture, BlendMode blend, const Vertex2D corners[4]) {
  // Two triangles sharing the diagonal from corner 0 to corner 2.
  static const std::uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
  Add(texture, blend, corners, 4, kQuad, 6);
}

void TriangleBatch::Flush() {
  if (indices_.empty()) return;
  // The clip is sent only when it differs from the device's, or when nothing has been sent since
  // Reset. An empty batch has already returned, so clip changes with nothing to draw cost no call.
  if (!scissorApplied_ || appliedScissor_ != scissor_) {
    device_.SetScissor(scissor_ ? &*scissor_ : nullptr);
    appliedScissor_ = scissor_;
    scissorApplied_ = true;
  }
  device_.DrawTriangles(vertices_.data(), vertices_.size(), indices_.data(), indices_.size(), params_);
  vertices_.clear();
  indices_.clear();
}

// Drops held triangles without drawing them. The transform, texture and blend stay, as each draw
// carries them in its parameters.
void TriangleBatch::Reset() {
  vertices_.clear();
  indices_.clear();
  scissor_.reset();
  appliedScissor_.reset();
  scissorApplied_ = false;
}

// --- Renderer -----------------------------------------------------------------------

struct Renderer::DrawItem {
  const MeshData* mesh;
  const Bitmap* texture;
  bool lit;
  BlendMode blend;
  bool doubleSided;
  float viewDepth;
  // The raw pointers above serve for comparison; these references keep the mesh and image alive
  // until the next DrawMeshes clears the list.
  std::shared_ptr<const MeshData> meshRef;
  std::shared_ptr<const Bitmap> textureRef;
  MeshInstance instance;

  bool SameState(const DrawItem& o) const {
    return mesh == o.mesh && texture == o.texture && lit == o.lit && blend == o.blend && doubleSided == o.doubleSided;
  }
  // Must cover the same fields as SameState, so that sorting by it puts items that can share a
  // draw next to each other. The order between different keys has no meaning of its own.
  auto StateKey() const { return std::make_tuple(mesh, texture, lit, static_cast<int>(blend), doubleSided); }
};

Renderer::Renderer(GraphicsDevice& device) : device_(device), batch_(device) {}

Renderer::~Renderer() { ReleaseAll(); }

// From the first call on, Render keeps this size and no longer takes the application's screen
// size.
void Renderer::SetFramebufferSize(int width, int height) {
  fbWidth_ = width;
  fbHeight_ = height;
  fbSizeSet_ = true;
}

// Passes run in the order they were added, and adding one twice has no effect. The pointer is not
// owned, so a pass must be removed before it dies.
void Renderer::AddPass(RenderPass* pass) {
  if (std::find(passes_.begin(), passes_.end(), pass) == passes_.end()) passes_.push_back(pass);
}

void Renderer::RemovePass(RenderPass* pass) { passes_.erase(std::remove(passes_.begin(), passes_.end(), pass), passes_.end()); }

MeshHandle Renderer::MeshFor(const std::shared_ptr<const MeshData>& mesh) {
  if (!mesh) return {};
  auto it = meshes_.find(mesh.get());
  if (it != meshes_.end()) {
    // Finding the address is not enough: the weak reference must still lead to this very mesh. An
    // expired one locks to null and fails the comparison.
    if (it->second.source.lock() == mesh) return it->second.handle;
    // The address was reused by a new mesh: the old copy is stale.
    device_.DestroyMesh(it->second.handle);
    meshes_.erase(it);
  }
  MeshHandle h = device_.CreateMesh(*mesh);
  meshes_.emplace(mesh.get(), MeshEntry{mesh, h});
  return h;
}

TextureHandle Renderer::TextureFor(const std::shared_ptr<const Bitmap>& image) {
  if (!image || image->Empty()) return {};
  auto it = textures_.find(image.get());
  if (it != textures_.end()) {
    // Sources are stored as untyped pointers because bitmaps and the owners given to
    // DynamicTexture share this map.
    if (it->second.source.lock() == std::static_pointer_cast<const void>(image)) return it->second.handle;
    device_.DestroyTexture(it->second.handle);
    textures_.erase(it);
  }
  // An image that gave its decoded pixels up after an earlier upload reads them again.
  if (!RestoreBitmapPixels(image)) return {};
  // Pixels are needed only here. A cached texture was returned above without looking at them, so
  // an image that dropped its pixels still draws.
  TextureHandle h = device_.CreateTexture(image->width, image->height, TextureFormat::Rgba8, image->pixels.data(), true);
  textures_.emplace(image.get(), TextureEntry{image, h, 0});
  return h;
}

TextureHandle Renderer::DynamicTexture(const std::weak_ptr<const void>& owner, const void* key, int width, int height,
                                       TextureFormat format, const std::uint8_t* pixels, std::uint64_t version) {
  auto it = textures_.find(key);
  // Two weak references have the same owner when neither orders before the other, which compares
  // them without locking. An expired owner never matches, even if the key does.
  if (it != textures_.end() && !it->second.source.expired() && !it->second.source.owner_before(owner) &&
      !owner.owner_before(it->second.source)) {
    // The texture is made anew, not updated in place, so a new version may change size or format.
    // The handle changes with it, so callers should ask again rather than keep it. A new size
    // under the same version goes unnoticed.
    if (it->second.version != version) {
      device_.DestroyTexture(it->second.handle);
      it->second.handle = device_.CreateTexture(width, height, format, pixels, true);
      it->second.version = version;
    }
    return it->second.handle;
  }
  // The key is known but its owner has died or is another one, so the old texture goes before the
  // key is used again.
  if (it != textures_.end()) {
    device_.DestroyTexture(it->second.handle);
    textures_.erase(it);
  }
  TextureHandle h = device_.CreateTexture(width, height, format, pixels, true);
  textures_.emplace(key, TextureEntry{owner, h, version});
  return h;
}

void Renderer::CollectGarbage() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      device_.DestroyMesh(it->second.handle);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      device_.DestroyTexture(it->second.handle);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// The maps end up empty, so a later request uploads again instead of returning a destroyed handle.
void Renderer::ReleaseAll() {
  for (auto& [key, e] : meshes_) device_.DestroyMesh(e.handle);
  for (auto& [key, e] : textures_) device_.DestroyTexture(e.handle);
  meshes_.clear();
  textures_.clear();
}

void Renderer::Render() {
  if (!fbSizeSet_) {
    fbWidth_ = AppFacts::Instance().screenWidth;
    fbHeight_ = AppFacts::Instance().screenHeight;
  }
  stats_ = RenderStats{};
  device_.BeginFrame(fbWidth_, fbHeight_);
  batch_.Reset();
  for (RenderPass* pass : passes_) pass->BeginFrame(*this);
  std::vector<Camera*> cameras = Camera::AllCameras();
  // Without a camera nothing else would clear the framebuffer.
  if (cameras.empty()) device_.Clear(true, true, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  // The last camera that clears colour over the whole screen hides every one before it.
  auto covers = [](const Camera* c) {
    // The rectangle is x, y, width, height in fractions of the screen: {0, 0, 1, 1} covers it, {0,
    // 0, 0.5, 1} does not.
    const glm::vec4& r = c->viewportRect;
    return c->clearFlags == CameraClear::Color && r.x <= 0.0f && r.y <= 0.0f && r.x + r.z >= 1.0f && r.y + r.w >= 1.0f;
  };
  // base() of a reverse iterator points one past its element, hence the step back. With cameras A,
  // B, C and B covering, base() is C, the step gives B, and only A is erased.
  if (auto last = std::find_if(cameras.rbegin(), cameras.rend(), covers); last != cameras.rend())
    cameras.erase(cameras.begin(), std::prev(last.base()));
  for (Camera* camera : cameras) DrawCamera(*camera);
  // The last camera may have left a smaller viewport, and overlays span the whole framebuffer.
  device_.SetViewport(PixelRect{0, 0, fbWidth_, fbHeight_});
  for (RenderPass* pass : passes_) pass->DrawOverlay(*this);
  // Must come before the device's counts are read, or triangles still held by the overlays would
  // be missing from them.
  batch_.Flush();
  batch_.SetScissor(std::nullopt);
  stats_.cameras = static_cast<int>(cameras.size());
  stats_.drawCalls = device_.Stats().drawCalls;
  stats_.triangles = device_.Stats().triangles;
  CollectGarbage();
}

void Renderer::DrawCamera(Camera& camera) {
  glm::vec4 r = camera.PixelRect(fbWidth_, fbHeight_);
  PixelRect rect{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                 static_cast<int>(std::lround(r.z)), static_cast<int>(std::lround(r.w))};
  // A view that rounds to nothing is skipped: a width of 0.4 pixels becomes 0.
  if (rect.width <= 0 || rect.height <= 0) return;
  device_.SetViewport(rect);
  switch (camera.clearFlags) {
    case CameraClear::Color:
      device_.Clear(true, true, camera.backgroundColor);
      break;
    // Keeps the colours of the cameras drawn before, so this one shows on top of them whatever
    // their depth.
    case CameraClear::DepthOnly:
      device_.Clear(false, true, camera.backgroundColor);
      break;
    case CameraClear::Nothing:
      break;
  }
  glm::mat4 vp = camera.ViewProjection(fbWidth_, fbHeight_);
  DrawMeshes(camera, vp);
  DrawParticles(camera, vp);
  for (RenderPass* pass : passes_) pass->DrawForCamera(*this, camera);
  // What the passes left in the batch belongs to this viewport and must be drawn before the next
  // camera sets its own.
  batch_.Flush();
}

namespace {

// The six planes of a view volume in world space, normals pointing inwards, for culling by
// bounding sphere.
struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    // Transposing makes the matrix rows addressable. A point is inside when -w <= x <= w in clip
    // space, and likewise for y and z, so each plane is the w row plus or minus another row.
    glm::mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    // Unit normals make the plane equation a distance in world units, comparable with a radius.
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  }
  // A sphere is rejected only when wholly behind one plane: at distance -2, radius 1 is out and
  // radius 3 stays. Some spheres near a corner pass though outside, which costs a draw but loses
  // nothing visible.
  bool IntersectsSphere(const glm::vec3& c, float radius) const {
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), c) + p.w < -radius) return false;
    return true;
  }
};

}  // namespace

void Renderer::DrawMeshes(Camera& camera, const glm::mat4& vp) {
  items_.clear();
  Frustum frustum(vp);
  glm::mat4 view = camera.ViewMatrix();
  // Screen pixels that one world unit covers at distance one.
  float pixelsPerUnitAtOne = static_cast<float>(fbHeight_) * camera.viewportRect.w /
                             (2.0f * std::tan(glm::radians(std::clamp(camera.fieldOfView, 0.01f, 179.0f)) * 0.5f));
  for (MeshRenderer* mr : MeshRenderer::AllEnabled()) {
    const Node* node = mr->GetNode();
    const std::shared_ptr<const MeshData>& mesh = mr->GetMesh();
    if (!mesh || mesh->indices.empty() || !camera.DrawsLayer(node->GetLayer())) continue;
    const glm::mat4& model = node->GetLocalToWorldMatrix();
    glm::vec3 centre = glm::vec3(model * glm::vec4(mesh->bounds.Center(), 1.0f));
    // The longest axis is used so the sphere still encloses a mesh scaled unevenly: a scale of (1,
    // 3, 1) gives 3.
    float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
    if (!frustum.IntersectsSphere(centre, glm::length(mesh->bounds.Extents()) * scale)) continue;
    DrawItem item;
    item.viewDepth = (view * glm::vec4(centre, 1.0f)).z;
    item.meshRef = mesh;
    if (mesh->lowDetail) {
      float radius = glm::length(mesh->bounds.Extents()) * scale;
      // Approximate height on screen. In perspective, radius 1 at depth 10 with a 90 degree view
      // over 1000 pixels gives 2 / 10 * 500 = 100. The lower limits avoid dividing by zero or by a
      // negative depth.
      float pixels = camera.orthographic ? radius / std::max(camera.orthographicSize, 1e-4f) * static_cast<float>(fbHeight_)
                                         : 2.0f * radius / std::max(item.viewDepth, 1e-3f) * pixelsPerUnitAtOne;
      if (pixels < mesh->lowDetailBelowPixels) item.meshRef = mesh->lowDetail;
    }
    item.mesh = item.meshRef.get();
    item.textureRef = mr->material.texture.empty() ? nullptr : LoadBitmapResource(mr->material.texture);
    item.texture = item.textureRef.get();
    item.lit = mr->material.lit;
    item.blend = mr->material.blend;
    item.doubleSided = mr->material.doubleSided;
    item.instance.model = model;
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale. Their
    // length may change, so the shader normalises them.
    glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
    item.instance.normal0 = normal[0];
    item.instance.normal1 = normal[1];
    item.instance.normal2 = normal[2];
    item.instance.color = mr->material.color;
    items_.push_back(std::move(item));
  }
  stats_.meshRenderers += static_cast<int>(items_.size());

  // Opaque runs of one state, each front to back and the runs ordered by their
  // nearest member, so the depth test rejects hidden pixels before shading them;
  // blended ones back to front.
  auto opaqueEnd = std::stable_partition(items_.begin(), items_.end(),
                                         [](const DrawItem& i) { return i.blend == BlendMode::Opaque; });
  std::sort(items_.begin(), opaqueEnd, [](const DrawItem& a, const DrawItem& b) {
    if (a.StateKey() != b.StateKey()) return a.StateKey() < b.StateKey();
    return a.viewDepth < b.viewDepth;
  });
  std::stable_sort(opaqueEnd, items_.end(), [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
  struct Run {
    std::size_t begin, end;
    float nearest;
  };
  std::vector<Run> runs;
  const auto opaqueCount = static_cast<std::size_t>(opaqueEnd - items_.begin());
  // Only neighbours merge. Blended items A, A, B, A make three runs, because pulling the last A
  // forward would break the back-to-front order.
  for (std::size_t i = 0; i < items_.size();) {
    std::size_t j = i + 1;
    while (j < items_.size() && (j != opaqueCount) && items_[j].SameState(items_[i])) ++j;
    // The first item of an opaque run is its nearest, thanks to the sort above. Blended runs are
    // not sorted again, so theirs is not used.
    runs.push_back({i, j, items_[i].viewDepth});
    i = j;
  }
  auto firstBlended = std::find_if(runs.begin(), runs.end(), [&](const Run& r) { return r.begin >= opaqueCount; });
  std::stable_sort(runs.begin(), firstBlended, [](const Run& a, const Run& b) { return a.nearest < b.nearest; });

  MeshDrawParams params;
  params.viewProjection = vp;
  if (DirectionalLight* light = DirectionalLight::Active()) {
    // Points the way the light travels; the shader negates it and expects unit length.
    params.lightDirection = glm::normalize(light->GetNode()->Forward());
    params.lightColor = glm::vec3(light->color) * light->intensity;
    params.ambientColor = glm::vec3(light->ambientColor);
  } else {
    params.lightDirection = glm::normalize(glm::vec3(0.3f, -1.0f, 0.6f));
    params.lightColor = glm::vec3(1.0f);
    params.ambientColor = glm::vec3(0.3f);
  }
  for (const Run& run : runs) {
    instances_.clear();
    for (std::size_t k = run.begin; k < run.end; ++k) instances_.push_back(items_[k].instance);
    // Everything in a run shares its state, so the first item speaks for all.
    const DrawItem& first = items_[run.begin];
    params.texture = first.textureRef ? TextureFor(first.textureRef) : TextureHandle{};
    params.lit = first.lit;
    params.blend = first.blend;
    params.doubleSided = first.doubleSided;
    device_.DrawMeshInstances(MeshFor(first.meshRef), params, instances_.data(), instances_.size());
  }
}

void Renderer::DrawParticles(Camera& camera, const glm::mat4& vp) {
  std::vector<ParticleEmitter*> emitters = ParticleEmitter::AllEnabled();
  if (emitters.empty()) return;
  const Node* camNode = camera.GetNode();
  // Using the camera's own axes keeps every quad parallel to the view plane.
  glm::vec3 right = camNode->Right();
  glm::vec3 up = camNode->Up();
  // Depth testing lets the meshes already drawn hide particles behind them.
  batch_.SetTransform(vp, true);
  for (ParticleEmitter* e : emitters) {
    if (e->Particles().empty() || !camera.DrawsLayer(e->GetNode()->GetLayer())) continue;
    auto image = e->texture.empty() ? nullptr : LoadBitmapResource(e->texture);
    TextureHandle tex = image ? TextureFor(image) : TextureHandle{};
    BlendMode blend = e->blend == 2 ? BlendMode::Additive : BlendMode::Alpha;
    for (const Particle& p : e->Particles()) {
      glm::vec3 c = e->WorldPositionOf(p);
      float h = 0.5f * e->SizeOf(p);
      // Clamped before scaling because a channel must fit in a byte. The conversion truncates, so
      // 0.5 gives 127.
      glm::vec4 col = glm::clamp(e->ColorOf(p), 0.0f, 1.0f) * 255.0f;
      glm::u8vec4 rgba(col);
      Vertex2D q[4] = {{c + (-right - up) * h, {0, 0}, rgba},
                       {c + (right - up) * h, {1, 0}, rgba},
                       {c + (right + up) * h, {1, 1}, rgba},
                       {c + (-right + up) * h, {0, 1}, rgba}};
      batch_.AddQuad(tex, blend, q);
      ++stats_.particles;
    }
  }
  // Draws the particles before any pass runs, so a pass that calls the device directly still lands
  // on top.
  batch_.Flush();
}

}  // namespace eng
