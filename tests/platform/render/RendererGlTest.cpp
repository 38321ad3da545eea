// The renderer drawing real pixels with OpenGL (llvmpipe through the offscreen
// video driver when there is no display).
#include <gtest/gtest.h>

#include "platform/anim/ParticleEmitter.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/render/RenderTestScene.h"

namespace eng {
namespace {

using test::AddCamera;
using test::AddMesh;

// The channels are widened to int before adding, so the sum runs from 0 to 765 without wrapping.
int Brightness(glm::u8vec4 p) { return p.r + p.g + p.b; }

// Opens a 96 by 96 target for each test. The World and Renderer are locals of the test body, so
// they are gone before target_ closes the device they draw with.
class RendererGl : public ::testing::Test, private FreshServices {
 protected:
  void SetUp() override {
    if (!target_.Open(96, 96)) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
  }
  test::GlTarget target_;
};

TEST(Shaders, BuildAsGl33CoreAndAsGles30) {
  for (bool gles : {false, true}) {
    SCOPED_TRACE(gles ? "GLES 3.0" : "GL 3.3 core");
    test::GlTarget t;
    WindowOptions o;
    o.hidden = true;
    o.gles = gles;
    o.width = o.height = 16;
    // Compiling needs a current context but no graphics device, so only the window is made. Each
    // pass of the loop has its own target and so compiles its dialect in a matching context.
    t.window = CreateSdlWindow(o);
    if (!t.window) GTEST_SKIP() << "no context";
    ShaderDialect dialect = gles ? ShaderDialect::Gles30 : ShaderDialect::Gl33Core;
    for (unsigned features = 0; features < kShaderVariants; ++features) {
      // Declared inside the loop, so a failure prints only the message of its own variant.
      std::string error;
      EXPECT_TRUE(CompileShaderProgram(ShaderProgramKind::Mesh, dialect, features, error)) << features << ": " << error;
    }
    std::string error;
    EXPECT_TRUE(CompileShaderProgram(ShaderProgramKind::Triangles, dialect, 0, error)) << error;
  }
}

TEST_F(RendererGl, LitBoxIsShadedRedOverTheClearColour) {
  World world;
  Renderer renderer(*target_.device);
  Camera* cam = AddCamera(world, {0, 0, -4});
  cam->backgroundColor = {0, 0, 0.5f, 1};
  Node* light = world.CreateNode("Light");
  light->SetEulerAngles({50, -30, 0});
  light->AddComponent<DirectionalLight>();
  MeshRenderer* box = AddMesh(world, "Primitive/Box", {0, 0, 0}, {0.9f, 0.1f, 0.1f, 1});
  box->GetNode()->SetEulerAngles({30, 45, 0});
  box->GetNode()->SetLocalScale(glm::vec3(1.6f));

  Bitmap img = target_.Frame(renderer);
  ASSERT_EQ(img.width, 96);
  glm::u8vec4 centre = img.At(48, 48);
  // Lighting changes the exact colour, so the test asks only for red to lead clearly. The corner
  // pixel shows the unlit background and can be exact: 0.5 * 255 rounds to 128.
  EXPECT_GT(centre.r, centre.g + 40);
  EXPECT_GT(centre.r, centre.b + 40);
  EXPECT_EQ(img.At(2, 2), glm::u8vec4(0, 0, 128, 255));
  // Faces at different angles to the light: the top face (upper part of the
  // picture) and a side face differ in brightness.
  int top = Brightness(img.At(48, 28)), side = Brightness(img.At(38, 60));
  EXPECT_GT(std::abs(top - side), 20) << top << " vs " << side;
  EXPECT_EQ(renderer.LastFrame().drawCalls, 1);
  renderer.ReleaseAll();
}

TEST_F(RendererGl, CamerasDrawInDepthOrderIntoTheirViewports) {
  World world;
  Renderer renderer(*target_.device);
  Camera* inset = AddCamera(world, {0, 0, -4});
  // The inset is created before the main camera but has the higher depth, so drawing in creation
  // order would let the main view paint over it.
  inset->depth = 5;
  inset->viewportRect = {0.5f, 0.5f, 0.5f, 0.5f};
  inset->backgroundColor = {0, 1, 0, 1};
  Camera* main = AddCamera(world, {0, 0, -4});
  main->backgroundColor = {0, 0, 1, 1};
  // A depth-only camera on top draws its box without clearing what is below.
  Camera* overlay = AddCamera(world, {0, 0, -4});
  overlay->depth = 10;
  overlay->clearFlags = CameraClear::DepthOnly;
  // Culling masks hold one bit per layer. The box is on layer 8, which the overlay alone draws and
  // the other two cameras exclude, so the frame counts one mesh renderer.
  overlay->cullingMask = 1 << 8;
  MeshRenderer* box = AddMesh(world, "Box", {0, 0, 0}, {1, 1, 1, 1});
  // Unlit, so the box's pixels are exactly its colour and can be compared for equality.
  box->material.lit = false;
  box->GetNode()->SetLayer(8);
  main->cullingMask = ~(1 << 8);
  inset->cullingMask = ~(1 << 8);

  Bitmap img = target_.Frame(renderer);
  EXPECT_EQ(img.At(5, 90), glm::u8vec4(0, 0, 255, 255));   // bottom left: main
  // The viewport's origin is at the bottom left, but rows of the bitmap count from the top, so a
  // small y lands in the inset's upper right quarter.
  EXPECT_EQ(img.At(90, 5), glm::u8vec4(0, 255, 0, 255));   // top right: inset
  EXPECT_EQ(img.At(48, 48), glm::u8vec4(255, 255, 255, 255));  // overlay's box
  EXPECT_EQ(renderer.LastFrame().cameras, 3);
  EXPECT_EQ(renderer.LastFrame().meshRenderers, 1);
  renderer.ReleaseAll();
}

TEST_F(RendererGl, AFullScreenViewOnTopLeavesTheViewsBelowItUndrawn) {
  World world;
  Renderer renderer(*target_.device);
  Camera* main = AddCamera(world, {0, 0, -4});
  main->backgroundColor = {0, 0, 1, 1};
  Camera* chase = AddCamera(world, {0, 0, -4});
  chase->depth = 10;
  chase->backgroundColor = {0, 1, 0, 1};
  Camera* overlay = AddCamera(world, {0, 0, -4});
  overlay->depth = 20;
  // The overlay does not clear colour, so the view beneath it shows through and still has to be
  // drawn. The chase camera clears the whole screen, which makes the main view below it pointless
  // to draw.
  overlay->clearFlags = CameraClear::DepthOnly;
  AddMesh(world, "Box", {0, 0, 0}, {1, 1, 1, 1})->material.lit = false;

  Bitmap img = target_.Frame(renderer);
  EXPECT_EQ(img.At(5, 90), glm::u8vec4(0, 255, 0, 255));
  EXPECT_EQ(img.At(48, 48), glm::u8vec4(255, 255, 255, 255));
  EXPECT_EQ(renderer.LastFrame().cameras, 2);  // the chase view and the overlay
  // One box, drawn once by each of the two remaining cameras.
  EXPECT_EQ(renderer.LastFrame().meshRenderers, 2);
  // A chase view in a corner leaves the main view to be drawn.
  chase->viewportRect = {0.5f, 0.5f, 0.5f, 0.5f};
  // The same renderer draws again after the viewport change, so the choice of which views to skip
  // must be made anew for each frame.
  img = target_.Frame(renderer);
  EXPECT_EQ(img.At(5, 90), glm::u8vec4(0, 0, 255, 255));
  EXPECT_EQ(renderer.LastFrame().cameras, 3);
  renderer.ReleaseAll();
}

TEST_F(RendererGl, AlphaBlendedMeshesAndParticlesShowTheSceneBehind) {
  World world;
  Renderer renderer(*target_.device);
  Camera* cam = AddCamera(world, {0, 0, -4});
  cam->backgroundColor = {0, 0, 0, 1};
  // White at half alpha over the black background gives 0.5 * 255, about 128, in each channel.
  MeshRenderer* glass = AddMesh(world, "Quad", {0, 0, 0}, {1, 1, 1, 0.5f});
  glass->material.lit = false;
  glass->material.blend = BlendMode::Alpha;
  glass->GetNode()->SetLocalScale(glm::vec3(3));
  Node* fx = world.CreateNode("Sparks");
  // Lies between the camera at z -4 and the glass at z 0, so the particle must appear in front of
  // the glass.
  fx->SetPosition({0, 0, -1});
  auto* emitter = fx->AddComponent<ParticleEmitter>();
  // With automatic play off, Emit(1) makes the only particle, and zero speed keeps it in the
  // middle of the picture.
  emitter->playOnAwake = false;
  emitter->startSpeed = {0, 0};
  emitter->startSize = {0.5f, 0.5f};
  emitter->startColor = {1, 0, 0, 1};
  emitter->Emit(1);

  Bitmap img = target_.Frame(renderer);
  glm::u8vec4 grey = img.At(20, 20);
  EXPECT_NEAR(grey.r, 128, 3);
  EXPECT_NEAR(grey.b, 128, 3);
  glm::u8vec4 spark = img.At(48, 48);
  EXPECT_GT(spark.r, 200);
  // The glass alone would give about 128 here, so a low green shows that the opaque red particle
  // covers it.
  EXPECT_LT(spark.g, 30);
  EXPECT_EQ(renderer.LastFrame().particles, 1);
  renderer.ReleaseAll();
}

TEST_F(RendererGl, ScreenshotRoundTripsThroughPng) {
  World world;
  Renderer renderer(*target_.device);
  AddCamera(world, {0, 0, -4})->backgroundColor = {1, 0.5f, 0, 1};
  Bitmap img = target_.Frame(renderer);
  auto decoded = DecodeBitmap(EncodePng(img), "frame");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 96);
  // PNG is lossless, so every pixel must come back equal, not merely close.
  EXPECT_EQ(decoded->pixels, img.pixels);
  EXPECT_EQ(decoded->At(0, 0), glm::u8vec4(255, 128, 0, 255));
}

}  // namespace
}  // namespace eng
