// The renderer's bookkeeping on the null device: batching, culling, and GPU
// copies made and freed in pairs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/SceneFile.h"
#include "platform/core/Services.h"
#include "platform/render/RenderTestScene.h"
#include "platform/render/TextureLibrary.h"

namespace eng {
namespace {

using test::AddCamera;
using test::AddMesh;

// Runs the renderer on a null graphics device, so draw calls, culling and live GPU copies are
// checked as counts instead of pixels. The fixture tests fill world_, call Frame() to render it
// and read that frame's counters, while device_ reports how many meshes and textures are live. The
// renderer is built on the device, so it is made after it and released before it. The other tests
// need no renderer: they cover components built from JSON, camera projection and order, and the
// bitmap cache. Screen facts and that cache are process-wide, so tests set or clear them before
// relying on them.
class NullRenderer : public ::testing::Test, private FreshServices {
 protected:
  void SetUp() override {
    AppFacts::Instance().screenWidth = 720;
    AppFacts::Instance().screenHeight = 1280;
    device_ = CreateNullGraphicsDevice();
    renderer_ = std::make_unique<Renderer>(*device_);
  }
  void TearDown() override { renderer_.reset(); }
  // Renders anew on each call, so two checks written with Frame() look at two different frames,
  // and a change to world_ shows up in the next call.
  const RenderStats& Frame() {
    renderer_->Render();
    return renderer_->LastFrame();
  }
  World world_;
  std::unique_ptr<GraphicsDevice> device_;
  std::unique_ptr<Renderer> renderer_;
};

// The grid is 20 columns by 15 rows, x from -10 to 9 and y from -7 to 7, in view of a camera 30
// units away. Red cycles through 0, 0.5 and 1, so the boxes share mesh and material state but not
// colour.
TEST_F(NullRenderer, RepeatedMeshesDrawInstancedPerMaterialState) {
  AddCamera(world_, {0, 0, -30});
  for (int i = 0; i < 300; ++i)
    AddMesh(world_, "Primitive/Box", {static_cast<float>(i % 20) - 10, static_cast<float>(i / 20) - 7, 0},
            {static_cast<float>(i % 3) / 2, 0.5f, 1, 1});
  EXPECT_EQ(Frame().drawCalls, 1) << "colours differ per instance, not per call";
  EXPECT_EQ(Frame().meshRenderers, 300);

  // Each of these four differs from the grid in one thing that cannot share its call: the mesh,
  // the lighting, the texture or the blend mode. With the 300 boxes still in one call that makes 1
  // + 4 = 5.
  AddMesh(world_, "Primitive/Sphere", {0, 0, 0});
  AddMesh(world_, "Primitive/Box", {1, 0, 0})->material.lit = false;
  AddMesh(world_, "Primitive/Box", {2, 0, 0})->material.texture = "Sprites/Test/Green";
  auto* glass = AddMesh(world_, "Primitive/Box", {3, 0, 0});
  glass->material.blend = BlendMode::Alpha;
  EXPECT_EQ(Frame().drawCalls, 5);
  // One mesh of the 304 names a texture, so one device texture is live.
  EXPECT_EQ(device_->Stats().liveTextures, 1);
}

// Each mesh but the first has its own reason to be skipped, so the first frame counts 1. Lifting
// the layer mask and enabling the last mesh adds two, giving 3; the one behind the camera and the
// one far to the side stay culled by the frustum.
TEST_F(NullRenderer, CullsByLayerMaskAndFrustum) {
  Camera* cam = AddCamera(world_, {0, 0, -10});
  AddMesh(world_, "Box", {0, 0, 0});
  AddMesh(world_, "Box", {0, 0, -20});  // behind the camera
  AddMesh(world_, "Box", {500, 0, 0});  // far off to the side
  MeshRenderer* hidden = AddMesh(world_, "Box", {0, 1, 0});
  hidden->GetNode()->SetLayer(9);
  MeshRenderer* off = AddMesh(world_, "Box", {0, -1, 0});
  off->SetEnabled(false);
  // Sets every layer bit except bit 9, the layer of `hidden`; the later -1 sets all bits.
  cam->cullingMask = ~(1 << 9);
  EXPECT_EQ(Frame().meshRenderers, 1);
  cam->cullingMask = -1;
  off->GetNode()->SetActive(true);
  off->SetEnabled(true);
  EXPECT_EQ(Frame().meshRenderers, 3);
  cam->GetNode()->SetActive(false);
  EXPECT_EQ(Frame().cameras, 0);
}

TEST_F(NullRenderer, GpuCopiesAreFreedWithTheirDataAndWithTheRenderer) {
  AddCamera(world_, {0, 0, -10});
  MeshRenderer* r = AddMesh(world_, "Box", {0, 0, 0});
  // The torus replaces the box before the first frame, so the box never gets a device copy. The
  // pointer is passed as a temporary, which leaves the test itself with no share in the mesh.
  r->SetMesh(std::make_shared<const MeshData>(MakeTorus(1.0f, 0.2f)));
  Frame();
  EXPECT_EQ(device_->Stats().liveMeshes, 1);
  // The renderer keeps no mesh alive on its own: once the component lets go of
  // its private mesh, the device copy goes too.
  r->SetMeshName("Primitive/Sphere");
  // The count is the same as before but stands for another mesh: this frame uploads the sphere and
  // frees the torus, 1 + 1 - 1 = 1.
  Frame();
  EXPECT_EQ(device_->Stats().liveMeshes, 1);
  world_.DestroyImmediate(r->GetNode());
  Frame();
  // The cached primitive stays alive in the mesh cache, so its copy stays.
  EXPECT_EQ(device_->Stats().liveMeshes, 1);
  // Releases the renderer while device_ is still alive, so that the device can still report what
  // is left.
  renderer_.reset();
  EXPECT_EQ(device_->Stats().liveMeshes, 0);
  EXPECT_EQ(device_->Stats().liveTextures, 0);
}

// The camera stands at z = -10, so the spheres are 3 and 210 units away. The distant one is drawn
// from the mesh's lowDetail version, which is a mesh of its own on the device: hence two live
// meshes for one mesh name.
TEST_F(NullRenderer, SmallCurvedPrimitivesUseTheirCoarseTwin) {
  AddCamera(world_, {0, 0, -10});
  MeshRenderer* near = AddMesh(world_, "Primitive/Sphere", {0, 0, -7});
  MeshRenderer* far = AddMesh(world_, "Primitive/Sphere", {0, 0, 200});
  Frame();
  EXPECT_EQ(device_->Stats().liveMeshes, 2);
  ASSERT_TRUE(near->GetMesh()->lowDetail);
  EXPECT_LT(near->GetMesh()->lowDetail->TriangleCount(), near->GetMesh()->TriangleCount());
  // Now 4 units from the camera, near enough for the full mesh, so both spheres can share one
  // instanced call again.
  far->GetNode()->SetPosition({0, 0, -6});
  Frame();
  EXPECT_EQ(Frame().drawCalls, 1) << "both close: one instanced draw of the full mesh";
}

TEST(RenderComponentsFromData, MeshRendererAndCameraReadTheirFields) {
  // Has to come before BuildNodeTree, which finds component types by the names given in the data.
  RegisterRenderComponents();
  World world;
  auto tree = nlohmann::json::parse(R"({
    "name": "Stage",
    "children": [
      { "name": "Cam", "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 3,
          "depth": 2, "clearFlags": 1, "cullingMask": 7, "viewportRect": [0, 0, 0.5, 1] } ] },
      { "name": "Bottle", "components": [ { "type": "MeshRenderer", "mesh": "Models/Bottle",
          "color": [1, 0, 0, 0.5], "lit": false, "blend": 1, "texture": "Sprites/Demo/Checker" } ] }
    ] })");
  // Starts before the tree is built, so that errors logged while reading the fields are caught.
  LogCapture log;
  Node* root = BuildNodeTree(world, tree, nullptr, "stage.json");
  ASSERT_TRUE(root);
  auto* cam = root->Find("Cam")->GetComponent<Camera>();
  ASSERT_TRUE(cam);
  EXPECT_TRUE(cam->orthographic);
  // Enums are written as plain numbers in the data: clearFlags 1 reads as DepthOnly, and blend 1
  // below as Alpha.
  EXPECT_EQ(cam->clearFlags, CameraClear::DepthOnly);
  EXPECT_EQ(cam->cullingMask, 7);
  EXPECT_EQ(cam->viewportRect, glm::vec4(0, 0, 0.5f, 1));
  auto* mr = root->Find("Bottle")->GetComponent<MeshRenderer>();
  ASSERT_TRUE(mr);
  ASSERT_TRUE(mr->GetMesh());
  // The mesh is asked for by its path, "Models/Bottle", but its own name is just the last part.
  EXPECT_EQ(mr->GetMesh()->name, "Bottle");
  EXPECT_GT(mr->GetMesh()->TriangleCount(), 100u);
  EXPECT_EQ(mr->material.blend, BlendMode::Alpha);
  EXPECT_FALSE(mr->material.lit);
  EXPECT_FALSE(log.Contains("", LogType::Error));
}

// Checks that the projection and its inverses agree, in perspective and orthographic mode, with a
// turned and shifted camera so that a mixed-up axis or sign would show.
TEST(CameraMaths, ScreenPointsAndRaysAgree) {
  AppFacts::Instance().screenWidth = 720;
  AppFacts::Instance().screenHeight = 1280;
  World world;
  Camera* cam = AddCamera(world, {1, 2, -10}, {10, 20, 0});
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    glm::vec3 world1(2, 3, 5);
    // The z of a screen point is the depth in front of the camera, which ScreenToWorldPoint needs
    // to get back to the same world point.
    glm::vec3 s = cam->WorldToScreenPoint(world1);
    EXPECT_NEAR(glm::distance(cam->ScreenToWorldPoint(s), world1), 0.0f, 1e-3f) << ortho;
    Ray ray = cam->ScreenPointToRay(glm::vec2(s));
    // Measured from the ray's own origin, not the camera's position, because orthographic rays
    // start at different places. Two unit vectors with a dot product of 1 point the same way.
    glm::vec3 toPoint = glm::normalize(world1 - ray.origin);
    EXPECT_NEAR(glm::dot(toPoint, ray.direction), 1.0f, 1e-4f) << ortho;
  }
  // Orthographic size is half the view's height: a point that far above the
  // centre lands on the top edge.
  cam->GetNode()->SetEulerAngles({0, 0, 0});
  // The loop ended with orthographic set, so this size takes effect. Screen y counts upwards: 4
  // units above the centre gives y = 1280, while x stays at 720 / 2 = 360.
  cam->orthographicSize = 4;
  glm::vec3 top = cam->WorldToScreenPoint(cam->GetNode()->GetPosition() + glm::vec3(0, 4, 5));
  EXPECT_NEAR(top.y, 1280.0f, 1e-2f);
  EXPECT_NEAR(top.x, 360.0f, 1e-2f);
  EXPECT_NEAR(top.z, 5.0f, 1e-4f);
  // The viewport rect maps viewport points into its part of the screen.
  cam->viewportRect = {0.5f, 0, 0.5f, 0.5f};
  // The rect starts at half the width and covers half of each side, so its centre is x = 720 *
  // (0.5 + 0.25) = 540 and y = 1280 * 0.25 = 320.
  glm::vec3 centre = cam->WorldToScreenPoint(cam->GetNode()->GetPosition() + glm::vec3(0, 0, 5));
  EXPECT_NEAR(centre.x, 540.0f, 1e-2f);
  EXPECT_NEAR(centre.y, 320.0f, 1e-2f);
  // This test has no fixture to put the process-wide screen size back.
  ResetAppFacts();
}

TEST(Camera, MainIsTheFirstActiveCameraTaggedMainCameraAndOrderFollowsDepth) {
  World world;
  Camera* a = AddCamera(world, {0, 0, 0});
  Camera* b = AddCamera(world, {0, 0, 0});
  b->GetNode()->SetTag("Untagged");
  // The lower depth puts b first in AllCameras(), yet Main() goes by the tag and still returns a.
  // Once a is disabled, Main() returns null rather than falling back to the untagged b.
  b->depth = -1;
  EXPECT_EQ(Camera::Main(), a);
  std::vector<Camera*> all = Camera::AllCameras();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], b);
  a->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(Bitmaps, FoundByPathThenByBareNameWithAWhiteDefault) {
  // A bare name is found only among bitmaps already loaded, so an image left in the cache by
  // another test would break the first check.
  ClearBitmapCache();
  LogCapture log;
  EXPECT_EQ(LoadBitmapResource("Checker"), nullptr);  // not loaded yet
  auto byPath = LoadBitmapResource("Sprites/Demo/Checker");
  ASSERT_TRUE(byPath);
  EXPECT_EQ(byPath->width, 64);
  EXPECT_EQ(LoadBitmapResource("Checker"), byPath);
  // Preloading a folder makes its images known by bare name too, which is why "Star" resolves on
  // the next line.
  EXPECT_GE(PreloadBitmapFolder("Sprites/UI"), 4);
  EXPECT_TRUE(LoadBitmapResource("Star"));
  EXPECT_EQ(WhiteBitmap()->width, 1);
  EXPECT_EQ(WhiteBitmap()->At(0, 0), glm::u8vec4(255));
  EXPECT_TRUE(log.Contains("'Checker'", LogType::Error));
  // Undecodable data gives no bitmap; the second argument is the name that the logged error
  // carries.
  EXPECT_EQ(DecodeBitmap("not a png", "junk.png"), std::nullopt);
  EXPECT_TRUE(log.Contains("junk.png", LogType::Error));
}

// An image read from a file can give up its decoded copy and read it again
// unchanged; images of other sources (made in memory) keep theirs.
TEST(Bitmaps, DroppedPixelsKeepTheSizeAndAreReadAgainFromTheFile) {
  ClearBitmapCache();
  auto image = LoadBitmapResource("Sprites/Demo/Checker");
  ASSERT_TRUE(image);
  // A real copy, since dropping empties the vector inside the shared bitmap that every holder
  // sees.
  const std::vector<std::uint8_t> decoded = image->pixels;
  const glm::u8vec4 corner = image->At(0, 0);
  ASSERT_TRUE(DropBitmapPixels(image));
  EXPECT_TRUE(image->pixels.empty());
  EXPECT_EQ(image->width, 64);
  EXPECT_EQ(image->At(0, 0), glm::u8vec4(0));  // no pixels to read: transparent, not out of bounds
  EXPECT_EQ(LoadBitmapResource("Checker"), image);  // the cache hands out the same image
  ASSERT_TRUE(RestoreBitmapPixels(image));
  EXPECT_EQ(image->pixels, decoded);
  EXPECT_EQ(image->At(0, 0), corner);
  EXPECT_TRUE(RestoreBitmapPixels(image));  // nothing to do

  EXPECT_FALSE(DropBitmapPixels(WhiteBitmap()));
  EXPECT_EQ(WhiteBitmap()->At(0, 0), glm::u8vec4(255));
  auto made = std::make_shared<const Bitmap>(Bitmap::Filled(2, 2, {1, 2, 3, 4}));
  EXPECT_FALSE(DropBitmapPixels(made));
  EXPECT_FALSE(DropBitmapPixels(nullptr));
  // A refused drop leaves the pixels alone: 2 x 2 pixels of 4 bytes are 16.
  EXPECT_EQ(made->pixels.size(), 16u);
  ClearBitmapCache();
}

}  // namespace
}  // namespace eng
