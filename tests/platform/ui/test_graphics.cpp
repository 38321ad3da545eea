/*
 * Checks what the UI hands to a renderer: text measures and coloured runs, the order and contents
 * of the draw list, the triangles made for each image type, and the native size of sprites. The
 * scene tests build nodes under a canvas, call BuildUiDrawList and compare items with
 * hand-computed pixels, while the mesh test fills a draw item itself and needs no nodes. Sprite
 * lookups go through a process-wide provider and cache, which the tests set and reset around their
 * use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiFixture.h"

namespace eng {
namespace {

using testing::Near;

class GraphicsTest : public testing::UiFixture {
 protected:
  void TearDown() override {
    // The provider is global, so one installed by a test would go on answering sprite lookups in
    // the tests after it.
    SetSpriteInfoProvider(nullptr);
    UiFixture::TearDown();
  }
  Text* MakeText(Node* parent, const char* s, glm::vec2 size) {
    Node* n = MakeRect(parent, "text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, {0, 0});
    auto* t = n->AddComponent<Text>();
    t->SetText(s);
    t->SetFontSize(24);
    return t;
  }
};

TEST_F(GraphicsTest, TextComponentMeasuresWithoutTagsAndColoursRuns) {
  Node* canvas = MakeCanvas();
  Text* plain = MakeText(canvas, "BULLET FLIGHT SPEED 120m/s", {200, 100});
  Text* tagged = MakeText(canvas, "BULLET FLIGHT SPEED <color=#45FFD5>120m/s</color>", {200, 100});
  // The text has to be wider than its 200 unit box, or the two-line check below would have nothing
  // to wrap.
  EXPECT_GT(plain->GetPreferredWidth(), 200.0f);
  EXPECT_FLOAT_EQ(tagged->GetPreferredWidth(), plain->GetPreferredWidth());
  // Wrapped at 200 it needs two lines; unwrapped, one.
  FontMetrics metrics = FontLibrary::Instance().Metrics(tagged->GetFontId());
  EXPECT_NEAR(tagged->GetPreferredHeight(), TextBlockHeight(metrics, 24, 1, 2), 1e-3);
  // This field is written without a setter, so the next measure has to notice the change by
  // itself.
  tagged->settings.horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_NEAR(tagged->GetPreferredHeight(), TextBlockHeight(metrics, 24, 1, 1), 1e-3);

  tagged->SetColor(Color(0.5f, 0.5f, 0.5f, 0.5f));
  UiDrawList list;
  BuildUiDrawList(list);
  ASSERT_EQ(list.canvases.size(), 1u);
  const UiDrawItem* item = nullptr;
  for (auto& it : list.canvases[0].items)
    if (it.graphic == tagged) item = &it;
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->kind, UiDrawItem::Kind::Text);
  ASSERT_EQ(item->text->runs.size(), 2u);
  Color untagged = RunColor(*item, item->text->runs[0]);
  // A run's colour joins two sources: the tag gives red, green and blue, the label gives alpha.
  // For #45FFD5 on a label with alpha 0.5, green is FF / 255 = 1 and alpha stays 0.5, so fading a
  // label fades its tagged parts too.
  Color cyan = RunColor(*item, item->text->runs[1]);
  EXPECT_TRUE(untagged == Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_NEAR(cyan.g, 1.0f, 1e-6);       // the tag's colour
  EXPECT_NEAR(cyan.a, 0.5f, 1e-6);       // the label's alpha
  EXPECT_EQ(item->text->runs[1].glyphs.size(), 6u);  // "120m/s"
  EXPECT_NE(item->text->runs[1].fontFile.find("DejaVu"), std::string::npos);

  // The layout is cached until something it depends on changes.
  auto before = tagged->GetLayout();
  EXPECT_EQ(tagged->GetLayout(), before);
  tagged->SetText("other");
  EXPECT_NE(tagged->GetLayout(), before);
}

TEST_F(GraphicsTest, DrawListOrdersCanvasesAndCarriesClipAndImageData) {
  // Created in the order 5, -1, 0, so a list that merely kept creation order would fail.
  Node* top = MakeCanvas("Top", 5);
  Node* bottom = MakeCanvas("Bottom", -1);
  Node* mid = MakeCanvas("Mid", 0);
  MakeBox(top, "a", {0, 0}, {10, 10});
  MakeBox(bottom, "b", {0, 0}, {10, 10});
  Node* viewport = MakeRect(mid, "viewport", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0});
  viewport->AddComponent<RectMask>();
  Node* filled = MakeBox(viewport, "filled", {0, 0}, {50, 50});
  auto* image = filled->GetComponent<Image>();
  image->type = ImageType::Filled;
  image->SetFillAmount(0.25f);
  image->SetColor(Color(1, 0, 0, 1));
  Node* clear = MakeBox(mid, "clear", {0, 0}, {10, 10});
  clear->GetComponent<Image>()->SetColor(Color::Clear());  // catches hits, draws nothing

  // A nested canvas with override sorting is a unit of its own.
  Node* nested = MakeRect(bottom, "nested", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, 0});
  auto* nc = nested->AddComponent<Canvas>();
  // Sorting order 10 lifts this canvas above Top with its 5, although it hangs under Bottom, which
  // is drawn first.
  nc->overrideSorting = true;
  nc->sortingOrder = 10;
  MakeBox(nested, "n", {0, 0}, {5, 5});

  UiDrawList list;
  BuildUiDrawList(list);
  ASSERT_EQ(list.canvases.size(), 4u);
  EXPECT_EQ(list.canvases[0].canvas->GetNode(), bottom);
  EXPECT_EQ(list.canvases[1].canvas->GetNode(), mid);
  EXPECT_EQ(list.canvases[2].canvas->GetNode(), top);
  EXPECT_EQ(list.canvases[3].canvas->GetNode(), nested);
  EXPECT_EQ(list.canvases[0].items.size(), 1u);  // the nested box is not drawn twice
  ASSERT_EQ(list.canvases[1].items.size(), 1u);  // the clear image is skipped
  const UiDrawItem& it = list.canvases[1].items[0];
  EXPECT_TRUE(it.clipped);
  // The canvas centre is at pixel (360, 640). The 100 x 100 viewport starts 50 before it, at (310,
  // 590), and the 50 x 50 image starts 25 before it, at (335, 615). The viewport has no graphic,
  // so it clips without adding an item.
  EXPECT_EQ(it.clipRect, (Rect{310, 590, 100, 100}));
  EXPECT_EQ(it.imageType, ImageType::Filled);
  EXPECT_FLOAT_EQ(it.fillAmount, 0.25f);
  EXPECT_TRUE(it.color == Color(1, 0, 0, 1));
  EXPECT_TRUE(Near(it.worldCorners[0], {335, 615, 0}));
  EXPECT_TRUE(Near(it.worldCorners[2], {385, 665, 0}));
  EXPECT_EQ(list.ItemCount(), 4u);
}

TEST_F(GraphicsTest, ImageMeshesCoverTheRightArea) {
  UiDrawItem it;
  // With a 100 x 100 rect the whole area is 10000, so the expected area of a filled image is the
  // fill amount times 10000.
  it.localRect = Rect{-50, -50, 100, 100};
  it.sprite = "s";
  it.spriteSize = {64, 64};
  it.spriteBorder = {16, 16, 16, 16};
  it.pixelsPerUnit = 1.0f;
  UiMesh m;
  struct Case {
    ImageType type;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;
  };
  const Case cases[] = {
      {ImageType::Simple, FillMethod::Radial360, 0, true, 1, 10000},
      {ImageType::Sliced, FillMethod::Radial360, 0, true, 1, 10000},
      {ImageType::Tiled, FillMethod::Radial360, 0, true, 1, 10000},
      {ImageType::Filled, FillMethod::Horizontal, 0, true, 0.3f, 3000},
      {ImageType::Filled, FillMethod::Vertical, 1, true, 0.6f, 6000},
      {ImageType::Filled, FillMethod::Radial360, 0, true, 0.25f, 2500},
      {ImageType::Filled, FillMethod::Radial360, 2, false, 0.5f, 5000},
      {ImageType::Filled, FillMethod::Radial360, 1, true, 1.0f, 10000},
      {ImageType::Filled, FillMethod::Radial180, 0, true, 0.5f, 5000},
      {ImageType::Filled, FillMethod::Radial90, 0, true, 0.5f, 5000},
      {ImageType::Filled, FillMethod::Radial90, 3, false, 1.0f, 10000},
  };
  // The radial rows use amounts where symmetry makes the share of the angle equal the share of the
  // area. Elsewhere they differ: a 36 degree wedge from the middle of this square, measured from
  // an axis, covers about 908 and not a tenth, 1000.
  for (const Case& c : cases) {
    it.imageType = c.type;
    it.fillMethod = c.method;
    it.fillOrigin = c.origin;
    it.fillClockwise = c.clockwise;
    it.fillAmount = c.amount;
    // The same mesh is passed in each round, so the build has to replace the old triangles;
    // otherwise the areas would add up.
    BuildImageMesh(it, m);
    EXPECT_NEAR(m.Area(), c.area, 1.0f) << static_cast<int>(c.type) << "/" << static_cast<int>(c.method) << "/"
                                        << c.origin;
    Rect loose{-50.001f, -50.001f, 100.002f, 100.002f};
    for (auto& v : m.vertices) {
      EXPECT_TRUE(loose.Contains(v.position));
      EXPECT_TRUE(v.uv.x >= -1e-5f && v.uv.y >= -1e-5f);
    }
  }
  // A radial quarter from the bottom, clockwise, covers the bottom-left quadrant.
  it.imageType = ImageType::Filled;
  it.fillMethod = FillMethod::Radial360;
  it.fillOrigin = 0;
  it.fillClockwise = true;
  it.fillAmount = 0.25f;
  BuildImageMesh(it, m);
  // The area alone can't tell one quadrant from another, so the positions are checked as well.
  for (auto& v : m.vertices) EXPECT_TRUE(v.position.x <= 1e-4f && v.position.y <= 1e-4f);

  // Sliced: nine quads, the corners keep their pixel size; without the centre, eight.
  it.imageType = ImageType::Sliced;
  BuildImageMesh(it, m);
  EXPECT_EQ(m.indices.size(), 9u * 6u);
  // Vertex 2 is the inner corner of the bottom-left quad: -50 + 16 = -34 in position and 16 / 64 =
  // 0.25 in texture space.
  EXPECT_TRUE(Near(m.vertices[2].position, {-34, -34}));
  EXPECT_TRUE(Near(m.vertices[2].uv, {0.25f, 0.25f}));
  it.fillCenter = false;
  BuildImageMesh(it, m);
  // The hole left in the middle is 100 - 2 * 16 = 68 on each side.
  EXPECT_NEAR(m.Area(), 10000 - 68 * 68, 1.0f);
}

TEST_F(GraphicsTest, NativeSizeComesFromThePngHeaderOrTheProvider) {
  // A PNG header is enough: signature, IHDR length and type, 48 x 20.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x30\0\0\0\x14\x08\x06\0\0\0", 29);
  // The string is built with its length of 29 because the header is full of zero bytes. Width is
  // at bytes 16 to 19 and height at 20 to 23, so the 20-byte cut below ends just before the
  // height.
  int w = 0, h = 0;
  ASSERT_TRUE(ReadPngSize(png, w, h));
  EXPECT_EQ(w, 48);
  EXPECT_EQ(h, 20);
  EXPECT_FALSE(ReadPngSize("GIF89a not a png at all....", w, h));
  EXPECT_FALSE(ReadPngSize(png.substr(0, 20), w, h));

  auto dir = std::filesystem::temp_directory_path() / ("ui_sprites_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Images");
  { std::ofstream(dir / "Images" / "bar.png", std::ios::binary) << png; }
  { std::ofstream(dir / "Images" / "bar.sprite.json") << R"({"border": [4, 4, 4, 4], "pixelsPerUnit": 50})"; }
  AppFacts::Instance().assetsPath = dir.string();
  // Drops sizes remembered from other asset folders before the first lookup in this one.
  ClearSpriteInfoCache();

  Node* canvas = MakeCanvas();
  Node* n = MakeBox(canvas, "img", {0, 0}, {10, 10});
  auto* image = n->GetComponent<Image>();
  image->SetSprite("Images/bar");
  SpriteInfo info = image->GetSpriteInfo();
  EXPECT_TRUE(info.found);
  EXPECT_EQ(info.border, glm::vec4(4));
  image->SetNativeSize();  // 48 x 20 pixels at 50 pixels per unit against the scaler's 100
  // 48 * 100 / 50 = 96 and 20 * 100 / 50 = 40.
  EXPECT_TRUE(Near(RectTransform::Of(n)->GetSize(), {96, 40}));

  {
    LogCapture log;
    image->SetSprite("Images/missing");
    image->SetNativeSize();
    // An image that can't be found gets 100 x 100 and does not keep the 96 x 40 of the sprite
    // before it.
    EXPECT_TRUE(Near(RectTransform::Of(n)->GetSize(), {100, 100}));
    EXPECT_TRUE(log.Contains("Images/missing", LogType::Warning));
  }

  SetSpriteInfoProvider([](const std::string& path) -> std::optional<SpriteInfo> {
    if (path != "atlas/icon") return std::nullopt;
    SpriteInfo s;
    s.size = {30, 60};
    s.found = true;
    return s;
  });
  image->SetSprite("atlas/icon");
  image->SetNativeSize();
  EXPECT_TRUE(Near(RectTransform::Of(n)->GetSize(), {30, 60}));
  image->preserveAspect = true;
  RectTransform::Of(n)->SetSizeDelta({100, 100});
  // A 30 x 60 sprite is half as wide as high, so in a 100 x 100 rect it keeps the full height,
  // takes 50 of the width and is centred, from -25 to 25.
  EXPECT_EQ(image->GetDrawingRect(), (Rect{-25, -50, 50, 100}));

  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng
