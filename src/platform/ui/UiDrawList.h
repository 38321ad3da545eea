#pragma once
// What the render backend needs to draw the UI, without any GL here.
//
// BuildUiDrawList lays the canvases out and lists, for every canvas unit in
// drawing order (camera and world canvases by camera depth first, then overlays;
// within each by sorting layer and order, see Canvas), its visible graphics in
// drawing order: world transform and corners, final colour, clip rect, and
// either the image's sprite and type or the text's shaped glyph runs.
//
// Lifetime: `graphic` and `canvas` pointers are valid until the tree changes
// (use the list within the frame's render step); the text layouts are shared and
// stay valid while held. Glyph bitmaps come from FontLibrary::RenderGlyph with
// the run's font at fontSize * pixelsPerUnit (rounded) pixels. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextLayout.h"

namespace eng {

class Graphic;

struct UiDrawItem {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  const Graphic* graphic = nullptr;
  InstanceId id = 0;
  glm::mat4 localToWorld{1.0f};
  Rect localRect;             // what is drawn, in the node's local space
  glm::vec3 worldCorners[4];  // of localRect: bottom-left, top-left, top-right, bottom-right
  Color color = Color::White();  // colour x tint, alpha x alpha multiplier
  Color tint = Color::White();   // the selectable tint alone (for tagged text runs)
  bool clipped = false;
  Rect clipRect;  // screen pixels, origin bottom left; nothing outside is drawn

  // Images.
  std::string sprite;  // resource path; empty: a plain rectangle
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool fillCenter = true;
  glm::vec2 spriteSize{0.0f};    // pixels
  glm::vec4 spriteBorder{0.0f};  // left, bottom, right, top in pixels
  float pixelsPerUnit = 1.0f;    // sprite pixels per local unit (x multiplier)

  // Texts.
  std::shared_ptr<const TextLayoutResult> text;
};

// The colour of a glyph run: a tagged run keeps its colour (tinted), its alpha
// times the label's; an untagged run takes the label's colour.
Color RunColor(const UiDrawItem& item, const GlyphRun& run);

struct UiCanvasDraw {
  Canvas* canvas = nullptr;  // heads the unit
  RenderMode mode = RenderMode::ScreenSpaceOverlay;
  const Component* camera = nullptr;  // null for overlays
  int sortingLayer = 0;
  int sortingOrder = 0;
  float pixelsPerUnit = 1.0f;  // screen pixels per canvas unit (text rasterisation size)
  std::vector<UiDrawItem> items;
};

struct UiDrawList {
  std::vector<UiCanvasDraw> canvases;
  std::size_t ItemCount() const;
};

void BuildUiDrawList(UiDrawList& out);

// A triangle mesh of an image item in its node's local space; uv 0..1 over the
// whole sprite (bottom-left origin). Covers simple, sliced (nine-slice by the
// border, the centre left out without fillCenter), tiled (native-size tiles,
// clipped at the far edges) and filled images (horizontal, vertical and radial
// fills by origin, direction and amount).
struct UiVertex {
  glm::vec2 position;
  glm::vec2 uv;
};
struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  // Sum of the triangles' areas (tests, sanity checks).
  float Area() const;
};
void BuildImageMesh(const UiDrawItem& item, UiMesh& out);

}  // namespace eng
