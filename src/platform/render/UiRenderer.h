#pragma once
// Draws the UI toolkit's canvases: a render pass of the Renderer.
//
// Each frame it takes the UI toolkit's draw list (BuildUiDrawList: canvases in
// sorting order, graphics in hierarchy order with colours, clip rectangles,
// image meshes and glyph runs) and draws it:
// screen-space overlay canvases over everything after the cameras, camera
// canvases after their camera's 3D content, world-space canvases for every camera
// that draws their layer. Images draw as simple, sliced, tiled or filled
// (horizontal, vertical, radial 90/180/360) geometry in their colour and tint;
// texts draw their glyph runs (rich-text colours included) from glyphs
// rasterised at the size they appear on screen. Sprites and glyphs share one
// atlas texture, so a canvas costs one draw call per clip rectangle (plus one
// per run of a sprite too big for the atlas). Masks clip with the scissor.
//
// Owns the atlas texture (created on first use, freed by Release or the
// destructor, before the device goes). Main thread only.
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/UiAtlas.h"
#include "platform/ui/UiDrawList.h"

namespace eng {

class Camera;

class UiRenderer final : public RenderPass {
 public:
  explicit UiRenderer(Renderer& renderer);
  ~UiRenderer() override;
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  void BeginFrame(Renderer& renderer) override;
  void DrawForCamera(Renderer& renderer, const Camera& camera) override;
  void DrawOverlay(Renderer& renderer) override;
  void Release();

  UiAtlas& Atlas() { return atlas_; }
  // The glyph size a text being scaled is rasterised at for `pixelSize` on
  // screen: the next of four sizes an octave, never smaller.
  static int MovingGlyphSize(int pixelSize);
  int GraphicsDrawn() const { return graphicsDrawn_; }

 private:
  // Geometry of one unit in world space, in runs of one texture and one clip.
  struct Segment {
    TextureHandle texture;
    std::optional<PixelRect> scissor;
    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;
  };
  struct BuiltUnit {
    const UiCanvasDraw* canvas = nullptr;
    std::vector<Segment> segments;
  };
  void BuildAll();
  void BuildImage(const UiDrawItem& item, const UiCanvasDraw& canvas, BuiltUnit& out);
  bool DrawnOneToOne(const UiDrawItem& item, const UiCanvasDraw& canvas) const;
  void BuildText(const UiDrawItem& item, const UiCanvasDraw& canvas, BuiltUnit& out);
  Segment& SegmentFor(BuiltUnit& out, TextureHandle texture);
  void DrawUnit(const BuiltUnit& unit, const glm::mat4& viewProjection, bool depthTest);

  Renderer& renderer_;
  UiAtlas atlas_;
  TextureHandle atlasTexture_;
  bool atlasUploaded_ = false;
  bool atlasLinear_ = true;
  bool needsLinear_ = false;
  // Screen pixels per local unit of each text drawn, by graphic: this frame's
  // and the last one's (a text whose scale changed is moving).
  std::unordered_map<InstanceId, float> textScales_, lastTextScales_;
  UiDrawList list_;
  UiMesh mesh_;
  std::vector<BuiltUnit> built_;
  std::optional<PixelRect> currentScissor_;
  int graphicsDrawn_ = 0;
};

// Installs the sprite facts provider that also knows sprites by bare name.
void InstallUiSpriteInfoProvider();

}  // namespace eng
