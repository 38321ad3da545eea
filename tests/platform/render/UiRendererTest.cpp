// UI drawing: real pixels through OpenGL, and batching counted on the null device.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Services.h"
#include "platform/render/RenderTestScene.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/UiAtlas.h"
#include "platform/render/UiRenderer.h"
#include "platform/ui/FontLibrary.h"

namespace eng {
namespace {

using namespace test;

bool IsBackground(glm::u8vec4 p) { return p == glm::u8vec4(0, 0, 0, 255); }

// Pixels of an image-space box (y from the top) that differ from the background.
int InkIn(const Bitmap& img, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += !IsBackground(img.At(x, y));
  return n;
}

// Headless UI drawing: bare sprite names resolve, a 720 x 1280 screen, the null
// device. The test resets the app facts at its end.
auto NullUiDevice() {
  InstallUiSpriteInfoProvider();
  AppFacts::Instance().screenWidth = 720;
  AppFacts::Instance().screenHeight = 1280;
  return CreateNullGraphicsDevice();
}

class UiGl : public ::testing::Test, private FreshServices {
 protected:
  void SetUp() override {
    InstallUiSpriteInfoProvider();
    if (!target_.Open(128, 128)) GTEST_SKIP() << "no OpenGL 3.3 context";
    AddCamera(world_, {0, 0, -5})->backgroundColor = {0, 0, 0, 1};
    canvas_ = AddOverlayCanvas(world_);
  }
  World world_;
  GlTarget target_;
  Node* canvas_ = nullptr;
};

TEST_F(UiGl, ImagesTextAndMasksDrawWhereTheirRectsAre) {
  Renderer renderer(*target_.device);
  UiRenderer ui(renderer);
  // Screen centre is (64, 64); image coordinates count y from the top.
  AddUiImage(canvas_, {-32, 32}, {40, 40}, "Sprites/Test/Green");
  AddUiImage(canvas_, {32, 32}, {40, 40}, "", Color(1, 0, 0, 0.5f));
  AddUiText(canvas_, {-32, -32}, {60, 40}, "Hi", 28);
  Node* view = AddUiNode(canvas_, "viewport", {32, -32}, {40, 40});
  view->AddComponent<RectMask>();
  AddUiImage(view, {10, 0}, {40, 20}, "", Color(1, 0, 1, 1));  // half of it sticks out to the right

  Bitmap img = target_.Frame(renderer);
  EXPECT_EQ(img.At(32, 32), glm::u8vec4(0, 255, 0, 255));
  glm::u8vec4 red = img.At(96, 32);
  EXPECT_NEAR(red.r, 128, 2);
  EXPECT_EQ(red.g, 0);
  EXPECT_GT(InkIn(img, 2, 66, 62, 126), 40);
  EXPECT_EQ(img.At(100, 96), glm::u8vec4(255, 0, 255, 255));  // inside the mask
  EXPECT_EQ(InkIn(img, 117, 86, 128, 106), 0);                 // outside it: clipped
  EXPECT_EQ(ui.GraphicsDrawn(), 4);
}

// A sprite too big for the atlas is drawn from its own texture and gives up its
// decoded copy; when the textures are made anew (a lost context), it reads the
// file again and draws the same.
TEST_F(UiGl, ASpriteOnItsOwnTextureDropsItsPixelsAndDrawsAgainAfterALostContext) {
  Renderer renderer(*target_.device);
  UiRenderer ui(renderer);
  // One frame first, as in a run of the game: the driver is set up before any
  // sprite loads. Loading first makes the leak checker crash at exit on a busy
  // machine (it cannot walk a dynamic-TLS entry the driver leaves behind).
  target_.Frame(renderer);
  const char* path = "Sprites/UI/Bg/Bg_Level_00";
  auto bitmap = LoadBitmapResource(path);
  ASSERT_TRUE(bitmap);
  ASSERT_GT(bitmap->height, ui.Atlas().MaxSpriteEdge());
  AddUiImage(canvas_, {0, 0}, {128, 128}, path);
  Bitmap before = target_.Frame(renderer);
  EXPECT_TRUE(bitmap->pixels.empty());
  EXPECT_EQ(bitmap->width, 360);
  EXPECT_GT(InkIn(before, 0, 0, 128, 128), 128 * 128 / 2);

  ui.Release();
  renderer.ReleaseAll();
  Bitmap after = target_.Frame(renderer);
  EXPECT_EQ(after.pixels, before.pixels);
  EXPECT_TRUE(bitmap->pixels.empty());  // given up again after the new upload
}

TEST_F(UiGl, FilledAndSlicedImagesCoverTheirParts) {
  Renderer renderer(*target_.device);
  UiRenderer ui(renderer);
  Image* pie = AddUiImage(canvas_, {0, 0}, {100, 100}, "");
  pie->type = ImageType::Filled;
  pie->fillMethod = FillMethod::Radial360;
  pie->fillOrigin = 2;  // from the top
  pie->fillClockwise = true;
  pie->SetFillAmount(0.25f);
  Bitmap img = target_.Frame(renderer);
  EXPECT_EQ(img.At(84, 44), glm::u8vec4(255));    // upper right quarter
  EXPECT_TRUE(IsBackground(img.At(44, 44)));      // upper left
  EXPECT_TRUE(IsBackground(img.At(84, 84)));      // lower right

  pie->fillMethod = FillMethod::Horizontal;
  pie->fillOrigin = 1;  // from the right
  pie->SetFillAmount(0.3f);
  img = target_.Frame(renderer);
  EXPECT_EQ(img.At(110, 64), glm::u8vec4(255));
  EXPECT_TRUE(IsBackground(img.At(70, 64)));

  // A sliced button keeps its rounded corners at any size: the corner pixel stays
  // clear while the middle is filled.
  pie->GetNode()->SetActive(false);
  Image* button = AddUiImage(canvas_, {0, 0}, {120, 40}, "Sprites/UI/Button");
  button->type = ImageType::Sliced;
  img = target_.Frame(renderer);
  EXPECT_TRUE(IsBackground(img.At(4, 44)));
  EXPECT_FALSE(IsBackground(img.At(64, 64)));
  EXPECT_FALSE(IsBackground(img.At(10, 64)));
}

TEST(UiBatching, FourHundredElementsDrawInAFewCalls) {
  World world;
  auto device = NullUiDevice();
  {
    Renderer renderer(*device);
    UiRenderer ui(renderer);
    Node* canvas = AddOverlayCanvas(world);
    const char* sprites[] = {"Sprites/UI/Button", "Sprites/UI/Panel", "Sprites/UI/Star", ""};
    for (int i = 0; i < 200; ++i) {
      glm::vec2 at(-300 + (i % 10) * 60, -600 + (i / 10) * 60);
      AddUiImage(canvas, at, {50, 50}, sprites[i % 4])->type = i % 3 == 0 ? ImageType::Sliced : ImageType::Simple;
      AddUiText(canvas, at, {50, 50}, std::to_string(i), 18);
    }
    renderer.Render();
    EXPECT_EQ(ui.GraphicsDrawn(), 400);
    EXPECT_LE(renderer.LastFrame().drawCalls, 20);
    EXPECT_GE(renderer.LastFrame().drawCalls, 1);
    // A mask splits the batch only around the clipped children.
    Node* view = AddUiNode(canvas, "view", {0, 0}, {200, 200});
    view->AddComponent<RectMask>();
    for (int i = 0; i < 20; ++i) AddUiImage(view, {i * 5.0f, 0}, {10, 10}, "");
    AddUiImage(canvas, {0, 300}, {10, 10}, "");
    renderer.Render();
    EXPECT_LE(renderer.LastFrame().drawCalls, 4);
  }
  EXPECT_EQ(device->Stats().liveTextures, 0);
  ResetAppFacts();
}

// A text being scaled (a popup growing from nothing) is rasterised at a few
// ladder sizes, not at every pixel size it passes; held still, it gets its exact
// size. The ladder never rasterises smaller than the text shows.
TEST(UiGlyphSizes, TextsBeingScaledShareAFewSizes) {
  std::set<int> ladder;
  for (int n = 1; n <= 512; ++n) {
    const int size = UiRenderer::MovingGlyphSize(n);
    ASSERT_GE(size, n);
    ASSERT_LE(size, std::max(n + 1, n * 6 / 5));
    ladder.insert(size);
  }
  EXPECT_LE(ladder.size(), 40u);

  World world;
  auto device = NullUiDevice();
  {
    Renderer renderer(*device);
    UiRenderer ui(renderer);
    Node* canvas = AddOverlayCanvas(world);
    Text* text = AddUiText(canvas, {0, 0}, {700, 200}, "0123456789", 96);
    renderer.Render();
    const std::size_t still = ui.Atlas().NumGlyphs();  // one size
    for (int frame = 1; frame <= 120; ++frame) {
      text->GetNode()->SetLocalScale(glm::vec3(0.05f + 0.95f * static_cast<float>(frame) / 120.0f));
      renderer.Render();
    }
    EXPECT_LE(ui.Atlas().NumGlyphs(), still * 24) << "a size per frame";
    EXPECT_EQ(ui.Atlas().Resets(), 0);
    text->GetNode()->SetLocalScale(glm::vec3(0.8f));
    renderer.Render();
    renderer.Render();  // still: the exact size
    const std::size_t held = ui.Atlas().NumGlyphs();
    renderer.Render();
    EXPECT_EQ(ui.Atlas().NumGlyphs(), held);
  }
  ResetAppFacts();
}

// A page with no room empties the shelves used least recently (never one used
// in this frame) instead of clearing everything: what a frame keeps drawing
// stays where it is, what was drawn long ago comes back when asked for.
// A page wider than tall: texture coordinates scale by each side, and the
// largest sprite it takes is bounded by the shorter one.
TEST(UiAtlasPage, AWidePageMapsEachSideByItsOwnLength) {
  UiAtlas atlas(256, 64);
  EXPECT_EQ(atlas.Width(), 256);
  EXPECT_EQ(atlas.Height(), 64);
  EXPECT_EQ(atlas.MaxSpriteEdge(), 32);
  atlas.BeginFrame();
  AtlasRegion r = atlas.Sprite(std::make_shared<const Bitmap>(Bitmap::Filled(16, 8, {1, 2, 3, 4})));
  ASSERT_TRUE(r.valid);
  EXPECT_FLOAT_EQ(r.uvMax.x - r.uvMin.x, 16.0f / 256.0f);
  EXPECT_FLOAT_EQ(r.uvMax.y - r.uvMin.y, 8.0f / 64.0f);
  EXPECT_FALSE(atlas.Sprite(std::make_shared<const Bitmap>(Bitmap::Filled(40, 8, {}))).valid);
  UiAtlas standard;
  EXPECT_EQ(standard.Width(), 2048);
  EXPECT_EQ(standard.Height(), 1536);
  EXPECT_EQ(standard.MaxSpriteEdge(), 512);
}

TEST(UiAtlasPage, FullPageReusesTheShelvesUsedLeastRecently) {
  FreshServices fresh;
  UiAtlas atlas(512);
  const FontId font = FontLibrary::Instance().DefaultFont();
  atlas.BeginFrame();
  const AtlasRegion kept = atlas.Glyph(font, 36, 20).region;
  ASSERT_TRUE(kept.valid);
  for (int frame = 0; frame < 60; ++frame) {
    atlas.BeginFrame();
    ASSERT_EQ(atlas.Glyph(font, 36, 20).region.uvMin, kept.uvMin) << "frame " << frame << ": " << atlas.Summary();
    for (std::uint32_t glyph = 36; glyph < 60; ++glyph) atlas.Glyph(font, glyph, 16 + frame % 30);
  }
  EXPECT_EQ(atlas.Resets(), 0);
  EXPECT_GT(atlas.Evictions(), 0);
  // One frame needing more than the whole page still clears it.
  atlas.BeginFrame();
  for (std::uint32_t glyph = 36; glyph < 200; ++glyph) atlas.Glyph(font, glyph, 90);
  EXPECT_GE(atlas.Resets(), 1);
}

}  // namespace
}  // namespace eng
