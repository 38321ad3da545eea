#include "platform/render/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Node.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace eng {

namespace {

glm::u8vec4 ToBytes(const Color& c) {
  glm::vec4 v = glm::clamp(c.ToVec4(), 0.0f, 1.0f) * 255.0f + 0.5f;
  return glm::u8vec4(v);
}

// Where a texture region's sub-rectangle (0..1 of the sprite) lies in the texture.
glm::vec2 Lerp2(const AtlasRegion& r, glm::vec2 t) { return r.uvMin + (r.uvMax - r.uvMin) * t; }

struct QuadWriter {
  const glm::mat4& model;
  glm::u8vec4 color;
  std::vector<Vertex2D>& vertices;
  std::vector<std::uint32_t>& indices;

  void Quad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, float shear = 0.0f) {
    if (p1.x <= p0.x || p1.y <= p0.y) return;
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
  // A triangle fan from `centre` through the outline points.
  void Fan(glm::vec2 centre, const std::vector<glm::vec2>& outline, const Rect& r, const AtlasRegion& region) {
    if (outline.size() < 2) return;
    auto uvOf = [&](glm::vec2 p) {
      return Lerp2(region, {(p.x - r.x) / std::max(r.width, 1e-6f), (p.y - r.y) / std::max(r.height, 1e-6f)});
    };
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({glm::vec3(model * glm::vec4(centre, 0.0f, 1.0f)), uvOf(centre), color});
    for (glm::vec2 p : outline) vertices.push_back({glm::vec3(model * glm::vec4(p, 0.0f, 1.0f)), uvOf(p), color});
    for (std::uint32_t i = 1; i < outline.size(); ++i)
      indices.insert(indices.end(), {base, base + i, base + i + 1});
  }
};

// The point where a ray from `c` at `angle` (radians) leaves the rectangle.
glm::vec2 RectExit(const Rect& r, glm::vec2 c, float angle) {
  glm::vec2 d(std::cos(angle), std::sin(angle));
  float t = 1e30f;
  if (d.x > 1e-6f) t = std::min(t, (r.XMax() - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (r.x - c.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (r.YMax() - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (r.y - c.y) / d.y);
  if (t > 1e29f) t = 0.0f;
  glm::vec2 p = c + d * t;
  return glm::clamp(p, r.Min(), r.Max());
}

// Outline of the part of `r` swept from `start` by `sweep` radians around `c`
// (negative sweep: clockwise), corners included, for a fan from `c`.
std::vector<glm::vec2> SweepOutline(const Rect& r, glm::vec2 c, float start, float sweep) {
  std::vector<float> angles{start};
  const glm::vec2 corners[4] = {r.Min(), {r.XMax(), r.y}, r.Max(), {r.x, r.YMax()}};
  constexpr float kTwoPi = 6.28318531f;
  for (const glm::vec2& k : corners) {
    glm::vec2 d = k - c;
    if (glm::dot(d, d) < 1e-12f) continue;
    float a = std::atan2(d.y, d.x);
    // The corner's angle measured from `start` in the sweep's direction.
    float rel = sweep >= 0 ? a - start : start - a;
    rel = std::fmod(std::fmod(rel, kTwoPi) + kTwoPi, kTwoPi);
    if (rel > 1e-5f && rel < std::abs(sweep) - 1e-5f) angles.push_back(sweep >= 0 ? start + rel : start - rel);
  }
  std::sort(angles.begin() + 1, angles.end(), [&](float a, float b) { return sweep >= 0 ? a < b : a > b; });
  angles.push_back(start + sweep);
  std::vector<glm::vec2> out;
  for (float a : angles) out.push_back(RectExit(r, c, a));
  return out;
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

void InstallUiCameraResolver() {
  SetUiCameraResolver([](const Component& component, UiCameraView& out) {
    const auto* cam = dynamic_cast<const Camera*>(&component);
    if (!cam || !cam->IsActiveAndEnabled()) return false;
    const Node* n = cam->GetNode();
    out.position = n->GetPosition();
    out.rotation = n->GetRotation();
    out.orthographic = cam->orthographic;
    out.orthographicSize = cam->orthographicSize;
    out.fieldOfView = cam->fieldOfView;
    out.nearClip = cam->nearClip;
    out.farClip = cam->farClip;
    out.viewportRect = cam->viewportRect;
    out.depth = cam->depth;
    return true;
  });
}

UiRenderer::UiRenderer(Renderer& renderer) : renderer_(renderer) { renderer_.AddPass(this); }

UiRenderer::~UiRenderer() {
  renderer_.RemovePass(this);
  Release();
}

void UiRenderer::Release() {
  if (atlasTexture_) renderer_.Device().DestroyTexture(atlasTexture_);
  atlasTexture_ = {};
}

void UiRenderer::BeginFrame(Renderer&) {
  graphicsDrawn_ = 0;
  units_.clear();
  CollectUiUnits(units_);
  if (!atlasTexture_) {
    atlasTexture_ = renderer_.Device().CreateTexture(atlas_.Size(), atlas_.Size(), TextureFormat::Rgba8, nullptr, true);
    // A texture made again after Release gets the whole page; the first one
    // only ever needs the rows written since.
    if (atlasUploaded_) atlas_.MarkAllDirty();
  }
  BuildAll();
  atlas_.Upload(renderer_.Device(), atlasTexture_);
  atlasUploaded_ = true;
}

void UiRenderer::BuildAll() {
  for (int attempt = 0; attempt < 2; ++attempt) {
    int resets = atlas_.Resets();
    built_.clear();
    built_.reserve(units_.size());
    for (const UiCanvasUnit& unit : units_) {
      BuiltUnit b;
      b.unit = &unit;
      for (const UiUnitGraphic& g : unit.graphics) {
        Graphic* graphic = g.graphic;
        if (!graphic || !graphic->IsActiveAndEnabled()) continue;
        if (g.clip >= 0) {
          const Rect& c = unit.clips[static_cast<std::size_t>(g.clip)].screenRect;
          int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
          int x1 = static_cast<int>(std::ceil(c.XMax())), y1 = static_cast<int>(std::ceil(c.YMax()));
          currentScissor_ = PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
          if (currentScissor_->width == 0 || currentScissor_->height == 0) continue;  // fully clipped
        } else {
          currentScissor_.reset();
        }
        const glm::mat4& model = graphic->GetNode()->GetLocalToWorldMatrix();
        if (auto* image = dynamic_cast<Image*>(graphic))
          BuildImage(*image, model, b);
        else if (auto* text = dynamic_cast<Text*>(graphic))
          BuildText(*text, unit, model, b);
        ++graphicsDrawn_;
      }
      built_.push_back(std::move(b));
    }
    // A page reset in the middle moved entries already used: build once more.
    if (atlas_.Resets() == resets) return;
    graphicsDrawn_ = 0;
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

void UiRenderer::BuildImage(Image& image, const glm::mat4& model, BuiltUnit& out) {
  Color color = image.DrawColor();
  if (color.a <= 0.0f) return;
  Rect r = image.GetDrawingRect();
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  std::shared_ptr<const Bitmap> bitmap = image.HasSprite() ? LoadBitmapResource(image.GetSprite()) : nullptr;
  AtlasRegion region = atlas_.White();
  TextureHandle texture = atlasTexture_;
  if (bitmap) {
    region = atlas_.Sprite(bitmap);
    if (!region.valid) {
      texture = renderer_.TextureFor(bitmap);
      region = AtlasRegion{{0, 0}, {1, 1}, true};
    }
  }
  Segment& seg = SegmentFor(out, texture);
  QuadWriter w{model, ToBytes(color), seg.vertices, seg.indices};
  const glm::vec2 lo = r.Min(), hi = r.Max();
  SpriteInfo info = bitmap ? image.GetSpriteInfo() : SpriteInfo{};
  glm::vec2 spritePx = bitmap ? glm::vec2(bitmap->width, bitmap->height) : glm::vec2(1.0f);
  float ppu = std::max(image.PixelsPerUnit() * image.pixelsPerUnitMultiplier, 1e-4f);

  switch (bitmap ? image.type : (image.type == ImageType::Filled ? ImageType::Filled : ImageType::Simple)) {
    case ImageType::Simple:
      w.Quad(lo, hi, region.uvMin, region.uvMax);
      break;
    case ImageType::Sliced: {
      glm::vec4 b = info.border;  // left, bottom, right, top in pixels
      if (b == glm::vec4(0.0f)) {
        w.Quad(lo, hi, region.uvMin, region.uvMax);
        break;
      }
      glm::vec4 local = b / ppu;
      // Borders wider than the rect shrink together, as the engine does.
      float sx = local.x + local.z > r.width ? r.width / (local.x + local.z) : 1.0f;
      float sy = local.y + local.w > r.height ? r.height / (local.y + local.w) : 1.0f;
      float xs[4] = {lo.x, lo.x + local.x * sx, hi.x - local.z * sx, hi.x};
      float ys[4] = {lo.y, lo.y + local.y * sy, hi.y - local.w * sy, hi.y};
      float us[4] = {0, b.x / spritePx.x, 1 - b.z / spritePx.x, 1};
      float vs[4] = {0, b.y / spritePx.y, 1 - b.w / spritePx.y, 1};
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
          if (i == 1 && j == 1 && !image.fillCenter) continue;
          w.Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, Lerp2(region, {us[i], vs[j]}), Lerp2(region, {us[i + 1], vs[j + 1]}));
        }
      break;
    }
    case ImageType::Tiled: {
      glm::vec2 tile = spritePx / ppu;
      if (tile.x <= 0 || tile.y <= 0 || (r.width / tile.x) * (r.height / tile.y) > 4096.0f) {
        w.Quad(lo, hi, region.uvMin, region.uvMax);
        break;
      }
      for (float y = lo.y; y < hi.y - 1e-4f; y += tile.y)
        for (float x = lo.x; x < hi.x - 1e-4f; x += tile.x) {
          glm::vec2 p1 = glm::min(glm::vec2(x, y) + tile, hi);
          glm::vec2 t = (p1 - glm::vec2(x, y)) / tile;
          w.Quad({x, y}, p1, region.uvMin, Lerp2(region, t));
        }
      break;
    }
    case ImageType::Filled: {
      float amount = image.GetFillAmount();
      if (amount <= 0.0f) break;
      int origin = image.fillOrigin;
      auto uv = [&](glm::vec2 p) { return Lerp2(region, (p - lo) / glm::max(hi - lo, glm::vec2(1e-6f))); };
      if (image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical) {
        glm::vec2 p0 = lo, p1 = hi;
        if (image.fillMethod == FillMethod::Horizontal) {
          if (origin == 1) p0.x = hi.x - r.width * amount; else p1.x = lo.x + r.width * amount;
        } else {
          if (origin == 1) p0.y = hi.y - r.height * amount; else p1.y = lo.y + r.height * amount;
        }
        w.Quad(p0, p1, uv(p0), uv(p1));
        break;
      }
      constexpr float kPi = 3.14159265f;
      glm::vec2 centre = r.Center();
      float start = 0.0f, span = 2.0f * kPi;
      if (image.fillMethod == FillMethod::Radial90) {
        // The corner named by the origin; the quarter inside the rect.
        const glm::vec2 corners[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
        const float firstEdge[4] = {0.0f, -0.5f * kPi, kPi, 0.5f * kPi};
        centre = corners[origin & 3];
        span = 0.5f * kPi;
        start = firstEdge[origin & 3];
      } else if (image.fillMethod == FillMethod::Radial180) {
        const glm::vec2 edges[4] = {{centre.x, lo.y}, {lo.x, centre.y}, {centre.x, hi.y}, {hi.x, centre.y}};
        const float firstEdge[4] = {0.0f, -0.5f * kPi, kPi, 0.5f * kPi};
        centre = edges[origin & 3];
        span = kPi;
        start = firstEdge[origin & 3];
      } else {
        const float startAt[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};  // bottom, right, top, left
        start = startAt[origin & 3];
      }
      // Quarter and half fills are described counter-clockwise from their first
      // edge; clockwise ones start from the other edge.
      float sweep = span * amount;
      if (image.fillMethod != FillMethod::Radial360) {
        if (image.fillClockwise) {
          start += span;
          sweep = -sweep;
        }
      } else if (image.fillClockwise) {
        sweep = -sweep;
      }
      w.Fan(centre, SweepOutline(r, centre, start, sweep), r, region);
      break;
    }
  }
}

void UiRenderer::BuildText(Text& text, const UiCanvasUnit& unit, const glm::mat4& model, BuiltUnit& out) {
  Color label = text.DrawColor();
  if (label.a <= 0.0f || text.GetText().empty()) return;
  std::shared_ptr<const TextLayoutResult> layout = text.GetLayout();
  if (!layout || layout->runs.empty()) return;
  // Screen pixels per local unit, so glyphs are rasterised at the size they show.
  glm::vec2 s0, s1, s2;
  glm::vec3 o = glm::vec3(model * glm::vec4(0, 0, 0, 1));
  float scale = 1.0f;
  if (UnitWorldToScreen(unit, o, s0) && UnitWorldToScreen(unit, glm::vec3(model * glm::vec4(1, 0, 0, 1)), s1) &&
      UnitWorldToScreen(unit, glm::vec3(model * glm::vec4(0, 1, 0, 1)), s2))
    scale = std::max(glm::length(s1 - s0), glm::length(s2 - s0));
  if (!(scale > 1e-4f) || !std::isfinite(scale)) scale = 1.0f;
  Segment& seg = SegmentFor(out, atlasTexture_);
  Color tint = text.GetTint();
  for (const GlyphRun& run : layout->runs) {
    Color c = run.hasColor ? Color(run.color.r * tint.r, run.color.g * tint.g, run.color.b * tint.b, run.color.a * label.a)
                           : label;
    if (c.a <= 0.0f) continue;
    QuadWriter w{model, ToBytes(c), seg.vertices, seg.indices};
    int pixelSize = std::clamp(static_cast<int>(std::lround(run.fontSize * scale)), 1, 512);
    float inv = 1.0f / scale;
    for (const PlacedGlyph& pg : run.glyphs) {
      AtlasGlyph g = atlas_.Glyph(run.font, pg.glyphId, pixelSize);
      if (!g.region.valid) continue;
      glm::vec2 p0(pg.position.x + static_cast<float>(g.left) * inv, pg.position.y + static_cast<float>(g.top - g.height) * inv);
      glm::vec2 p1 = p0 + glm::vec2(g.width, g.height) * inv;
      float shear = run.italic ? 0.2f * (p1.y - p0.y) : 0.0f;
      w.Quad(p0, p1, g.region.uvMin, g.region.uvMax, shear);
      if (run.bold) w.Quad(p0 + glm::vec2(inv, 0), p1 + glm::vec2(inv, 0), g.region.uvMin, g.region.uvMax, shear);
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
    const UiCanvasUnit& u = *b.unit;
    bool mine = u.mode == RenderMode::ScreenSpaceCamera && u.hasCamera && u.cameraComponent == &camera;
    bool world = u.mode == RenderMode::WorldSpace && u.root && camera.DrawsLayer(u.root->GetNode()->GetLayer());
    if (mine || world) DrawUnit(b, vp, true);
  }
  renderer.Batch().Flush();
}

void UiRenderer::DrawOverlay(Renderer& renderer) {
  auto w = static_cast<float>(renderer.FramebufferWidth()), h = static_cast<float>(renderer.FramebufferHeight());
  glm::mat4 vp = glm::ortho(0.0f, w, 0.0f, h, -100000.0f, 100000.0f);
  for (const BuiltUnit& b : built_) {
    const UiCanvasUnit& u = *b.unit;
    bool overlay = u.mode == RenderMode::ScreenSpaceOverlay || (u.mode == RenderMode::ScreenSpaceCamera && !u.hasCamera);
    if (overlay) DrawUnit(b, vp, false);
  }
  renderer.Batch().Flush();
}

}  // namespace eng
