#include "platform/render/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"

namespace eng {

namespace {

glm::u8vec4 ToBytes(const Color& c) {
  glm::vec4 v = glm::clamp(c.ToVec4(), 0.0f, 1.0f) * 255.0f + 0.5f;
  return glm::u8vec4(v);
}

// Where a texture region's sub-rectangle (0..1 of the sprite) lies in the texture.
glm::vec2 Lerp2(const AtlasRegion& r, glm::vec2 t) { return r.uvMin + (r.uvMax - r.uvMin) * t; }

void AddQuad(std::vector<Vertex2D>& vertices, std::vector<std::uint32_t>& indices, const glm::mat4& model,
             glm::u8vec4 color, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, float shear) {
  auto base = static_cast<std::uint32_t>(vertices.size());
  auto at = [&](float x, float y, float u, float v) {
    vertices.push_back({glm::vec3(model * glm::vec4(x, y, 0.0f, 1.0f)), {u, v}, color});
  };
  at(p0.x, p0.y, uv0.x, uv0.y);
  at(p1.x, p0.y, uv1.x, uv0.y);
  at(p1.x + shear, p1.y, uv1.x, uv1.y);
  at(p0.x + shear, p1.y, uv0.x, uv1.y);
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

void InstallUiSpriteInfoProvider() {
  // Sprite files answer for themselves; bare sprite names resolve through the
  // bitmaps already loaded.
  SetSpriteInfoProvider([](const std::string& path) -> std::optional<SpriteInfo> {
    if (auto info = ReadSpriteInfoFromAssets(path)) return info;
    std::shared_ptr<const Bitmap> bitmap = LoadBitmapResource(path);
    if (!bitmap) return std::nullopt;
    SpriteInfo info;
    info.size = glm::vec2(bitmap->width, bitmap->height);
    info.found = true;
    return info;
  });
}

UiRenderer::UiRenderer(Renderer& renderer) : renderer_(renderer) { renderer_.AddPass(this); }

UiRenderer::~UiRenderer() {
  LogInfo("UI atlas: " + atlas_.Summary());
  renderer_.RemovePass(this);
  Release();
}

void UiRenderer::Release() {
  if (atlasTexture_) renderer_.Device().DestroyTexture(atlasTexture_);
  atlasTexture_ = {};
}

void UiRenderer::BeginFrame(Renderer&) {
  graphicsDrawn_ = 0;
  BuildUiDrawList(list_);
  if (!atlasTexture_) {
    atlasTexture_ = renderer_.Device().CreateTexture(atlas_.Width(), atlas_.Height(), TextureFormat::Rgba8, nullptr, true);
    // A texture made again after Release starts a new page; the first one
    // gets what was written since.
    if (atlasUploaded_) atlas_.ContentsLost();
  }
  textScales_.clear();
  atlas_.BeginFrame();
  BuildAll();
  lastTextScales_.swap(textScales_);
  atlas_.Upload(renderer_.Device(), atlasTexture_);
  atlasUploaded_ = true;
  // Drawn one texel to one pixel, nearest sampling looks the same as linear and
  // costs a quarter less on a software rasteriser; anything scaled or turned
  // gets linear sampling.
  if (atlasLinear_ != needsLinear_) {
    renderer_.Device().SetTextureFilter(atlasTexture_, needsLinear_);
    atlasLinear_ = needsLinear_;
  }
}

void UiRenderer::BuildAll() {
  for (int attempt = 0; attempt < 2; ++attempt) {
    int resets = atlas_.Resets();
    graphicsDrawn_ = 0;
    needsLinear_ = false;
    built_.clear();
    built_.reserve(list_.canvases.size());
    for (const UiCanvasDraw& canvas : list_.canvases) {
      BuiltUnit b;
      b.canvas = &canvas;
      for (const UiDrawItem& item : canvas.items) {
        if (item.clipped) {
          const Rect& c = item.clipRect;
          int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
          int x1 = static_cast<int>(std::ceil(c.XMax())), y1 = static_cast<int>(std::ceil(c.YMax()));
          currentScissor_ = PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        } else {
          currentScissor_.reset();
        }
        if (item.kind == UiDrawItem::Kind::Image)
          BuildImage(item, canvas, b);
        else
          BuildText(item, canvas, b);
        ++graphicsDrawn_;
      }
      built_.push_back(std::move(b));
    }
    // A page reset in the middle moved entries already used: build once more.
    if (atlas_.Resets() == resets) return;
  }
}

UiRenderer::Segment& UiRenderer::SegmentFor(BuiltUnit& out, TextureHandle texture) {
  if (out.segments.empty() || !(out.segments.back().texture == texture) || out.segments.back().scissor != currentScissor_) {
    out.segments.emplace_back();
    out.segments.back().texture = texture;
    out.segments.back().scissor = currentScissor_;
  }
  return out.segments.back();
}

// True when the item's sprite texels meet screen pixels one to one: an overlay
// canvas, no rotation, and a scale that maps the sprite's pixels to as many
// screen pixels (sliced borders and simple images at native size).
bool UiRenderer::DrawnOneToOne(const UiDrawItem& item, const UiCanvasDraw& canvas) const {
  if (canvas.mode != RenderMode::ScreenSpaceOverlay) return false;
  const glm::mat4& m = item.localToWorld;
  if (std::abs(m[0][1]) > 1e-4f || std::abs(m[1][0]) > 1e-4f) return false;
  float screenPerLocal = std::abs(m[0][0]);
  if (std::abs(std::abs(m[1][1]) - screenPerLocal) > 1e-3f * screenPerLocal) return false;
  float texelsPerLocal = item.pixelsPerUnit;
  if (std::abs(screenPerLocal - texelsPerLocal) > 0.01f * texelsPerLocal) return false;
  // Stretched simple images are scaled even at the right pixels per unit.
  if (item.imageType == ImageType::Simple || item.imageType == ImageType::Filled) {
    glm::vec2 native = item.spriteSize / std::max(texelsPerLocal, 1e-6f);
    if (std::abs(item.localRect.width - native.x) > 0.5f || std::abs(item.localRect.height - native.y) > 0.5f) return false;
  }
  return true;
}

void UiRenderer::BuildImage(const UiDrawItem& item, const UiCanvasDraw& canvas, BuiltUnit& out) {
  if (item.localRect.width <= 0.0f || item.localRect.height <= 0.0f) return;
  std::shared_ptr<const Bitmap> bitmap = item.sprite.empty() ? nullptr : LoadBitmapResource(item.sprite);
  AtlasRegion region = atlas_.White();
  TextureHandle texture = atlasTexture_;
  if (bitmap) {
    region = atlas_.Sprite(bitmap);
    if (!region.valid) {
      texture = renderer_.TextureFor(bitmap);
      region = AtlasRegion{{0, 0}, {1, 1}, true};
      // Too big for the atlas, it is drawn from its own texture only: its
      // decoded copy goes (read again if the texture is ever made anew).
      if (texture && !bitmap->pixels.empty()) DropBitmapPixels(bitmap);
    }
  }
  mesh_.vertices.clear();
  mesh_.indices.clear();
  BuildImageMesh(item, mesh_);
  if (mesh_.indices.empty()) return;
  if (bitmap && !needsLinear_ && texture == atlasTexture_) needsLinear_ = !DrawnOneToOne(item, canvas);
  Segment& seg = SegmentFor(out, texture);
  glm::u8vec4 color = ToBytes(item.color);
  auto base = static_cast<std::uint32_t>(seg.vertices.size());
  for (const UiVertex& v : mesh_.vertices)
    seg.vertices.push_back({glm::vec3(item.localToWorld * glm::vec4(v.position, 0.0f, 1.0f)), Lerp2(region, v.uv), color});
  for (std::uint32_t i : mesh_.indices) seg.indices.push_back(base + i);
}

int UiRenderer::MovingGlyphSize(int pixelSize) {
  // Four sizes an octave, rounded up: a text on its way from scale 0 to 1 meets
  // about 30 sizes instead of one per pixel.
  if (pixelSize <= 4) return std::max(1, pixelSize);
  const double steps = std::ceil(std::log2(static_cast<double>(pixelSize)) * 4.0 - 1e-9);
  return std::clamp(static_cast<int>(std::lround(std::exp2(steps / 4.0))), pixelSize, 512);
}

void UiRenderer::BuildText(const UiDrawItem& item, const UiCanvasDraw& canvas, BuiltUnit& out) {
  if (!item.text || item.text->runs.empty()) return;
  // Screen pixels per local unit: the canvas's pixels per canvas unit times the
  // node's scale within the canvas, so glyphs are rasterised at the size they show.
  float scale = canvas.pixelsPerUnit;
  if (canvas.canvas) {
    const glm::mat4& root = canvas.canvas->GetNode()->GetLocalToWorldMatrix();
    float rootScale = glm::length(glm::vec3(root[0]));
    float nodeScale = std::max(glm::length(glm::vec3(item.localToWorld[0])), glm::length(glm::vec3(item.localToWorld[1])));
    if (rootScale > 1e-9f) scale *= nodeScale / rootScale;
  }
  if (!(scale > 1e-4f) || !std::isfinite(scale)) scale = 1.0f;
  // A text whose size on screen changed since the last frame is being scaled
  // (a popup growing, a pressed button): its glyphs come from a coarse ladder
  // of sizes, drawn a little smaller with linear filtering, so the animation
  // does not fill the atlas with a size per frame. Held still, it is rasterised
  // at its exact size again.
  textScales_[item.id] = scale;
  const auto last = lastTextScales_.find(item.id);
  const bool moving = last != lastTextScales_.end() && std::abs(last->second - scale) > 1e-4f * scale;
  Segment& seg = SegmentFor(out, atlasTexture_);
  float inv = 1.0f / scale;
  for (const GlyphRun& run : item.text->runs) {
    Color c = RunColor(item, run);
    if (c.a <= 0.0f) continue;
    glm::u8vec4 color = ToBytes(c);
    int pixelSize = std::clamp(static_cast<int>(std::lround(run.fontSize * scale)), 1, 512);
    float perTexel = inv;  // local units per glyph texel
    if (moving) {
      const int shown = pixelSize;
      pixelSize = MovingGlyphSize(shown);
      if (pixelSize != shown) {
        perTexel = run.fontSize / static_cast<float>(pixelSize);
        needsLinear_ = true;
      }
    }
    for (const PlacedGlyph& pg : run.glyphs) {
      AtlasGlyph g = atlas_.Glyph(run.font, pg.glyphId, pixelSize);
      if (!g.region.valid) continue;
      glm::vec2 p0(pg.position.x + static_cast<float>(g.left) * perTexel,
                   pg.position.y + static_cast<float>(g.top - g.height) * perTexel);
      glm::vec2 p1 = p0 + glm::vec2(g.width, g.height) * perTexel;
      float shear = run.italic ? 0.2f * (p1.y - p0.y) : 0.0f;
      AddQuad(seg.vertices, seg.indices, item.localToWorld, color, p0, p1, g.region.uvMin, g.region.uvMax, shear);
      if (run.bold)
        AddQuad(seg.vertices, seg.indices, item.localToWorld, color, p0 + glm::vec2(inv, 0), p1 + glm::vec2(inv, 0),
                g.region.uvMin, g.region.uvMax, shear);
    }
  }
}

void UiRenderer::DrawUnit(const BuiltUnit& b, const glm::mat4& vp, bool depthTest) {
  TriangleBatch& batch = renderer_.Batch();
  batch.SetTransform(vp, depthTest);
  for (const Segment& s : b.segments) {
    batch.SetScissor(s.scissor);
    batch.Add(s.texture, BlendMode::Alpha, s.vertices.data(), s.vertices.size(), s.indices.data(), s.indices.size());
  }
  batch.SetScissor(std::nullopt);
}

void UiRenderer::DrawForCamera(Renderer& renderer, const Camera& camera) {
  glm::mat4 vp = camera.ViewProjection(renderer.FramebufferWidth(), renderer.FramebufferHeight());
  for (const BuiltUnit& b : built_) {
    const UiCanvasDraw& c = *b.canvas;
    bool mine = c.mode == RenderMode::ScreenSpaceCamera && c.camera == &camera;
    bool world = c.mode == RenderMode::WorldSpace && c.canvas &&
                 camera.DrawsLayer(c.canvas->RootCanvas()->GetNode()->GetLayer());
    if (mine || world) DrawUnit(b, vp, true);
  }
  renderer.Batch().Flush();
}

void UiRenderer::DrawOverlay(Renderer& renderer) {
  auto w = static_cast<float>(renderer.FramebufferWidth()), h = static_cast<float>(renderer.FramebufferHeight());
  glm::mat4 vp = glm::ortho(0.0f, w, 0.0f, h, -100000.0f, 100000.0f);
  for (const BuiltUnit& b : built_) {
    const UiCanvasDraw& c = *b.canvas;
    bool overlay = c.mode == RenderMode::ScreenSpaceOverlay || (c.mode == RenderMode::ScreenSpaceCamera && !c.camera);
    if (overlay) DrawUnit(b, vp, false);
  }
  renderer.Batch().Flush();
}

}  // namespace eng
