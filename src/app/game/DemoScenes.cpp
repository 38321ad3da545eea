/*
 * Builds three scenes in code and registers their builders by name, so a later load by one of
 * those names runs the matching builder. A builder places a camera first, then lit meshes, then a
 * canvas. The two demo scenes share MakeStage and BuildHud; the stress one adds a crowd of objects
 * and passes a flag for the extra UI. Scene parts find one another at tap time: the HUD's
 * listeners look up the "Sparks" node by name and the spinners through the root nodes, so renaming
 * or reparenting those nodes cuts the buttons off from them.
 */
#include "app/game/DemoScenes.h"

#include <cstdio>
#include <string>

#include "platform/anim/ParticleEmitter.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace app {
namespace {

using eng::Color;
using eng::Node;

// Turns its node steadily.
class DemoSpinner : public eng::Component {
 public:
  glm::vec3 degreesPerSecond{0.0f, 45.0f, 0.0f};
  bool spinning = true;
  // The base call comes first so that the fields Component exposes are still visited. A new
  // setting has to be added here as well, or the visitor does not see it.
  void VisitFields(eng::FieldVisitor& v) override {
    Component::VisitFields(v);
    v.Field("degreesPerSecond", degreesPerSecond);
    v.Field("spinning", spinning);
  }

 protected:
  // The step is scaled by the frame's delta time, so the turn rate does not depend on the frame
  // rate: at 45 degrees per second a 0.02 s frame turns the node 0.9 degrees.
  void Update() override {
    if (spinning) GetNode()->Rotate(degreesPerSecond * eng::Time::Instance().DeltaTime());
  }
};

// Shows the frame rate over the last half second of real time.
class DemoFpsLabel : public eng::Component {
 protected:
  // Uses unscaled time, so changing the game's time scale does not distort the reading.
  void Update() override {
    elapsed_ += eng::Time::Instance().UnscaledDeltaTime();
    ++frames_;
    // Frames are averaged over the time that really passed, not over a nominal half second: 33
    // frames in 0.55 s give "60 fps".
    if (elapsed_ < 0.5f) return;
    if (auto* text = GetNode()->GetComponent<eng::Text>()) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.0f fps", static_cast<double>(frames_) / static_cast<double>(elapsed_));
      text->SetText(buf);
    }
    // Reset even when the node has no Text, so a label added later starts from a fresh window, not
    // from a long average.
    elapsed_ = 0.0f;
    frames_ = 0;
  }

 private:
  float elapsed_ = 0.0f;
  int frames_ = 0;
};

// --- 3D helpers -------------------------------------------------------------------

eng::Camera* MakeCamera(eng::World& world, glm::vec3 position, glm::vec3 euler, glm::vec4 background) {
  Node* n = world.CreateNode("Main Camera");
  n->SetTag("MainCamera");
  n->SetPosition(position);
  n->SetEulerAngles(euler);
  auto* cam = n->AddComponent<eng::Camera>();
  cam->backgroundColor = background;
  // The listener sits on the camera node. Each builder calls MakeCamera once, which gives a scene
  // one listener; a second camera made this way would bring a second one.
  n->AddComponent<eng::AudioListener>();
  return cam;
}

void MakeLight(eng::World& world, glm::vec3 euler) {
  Node* n = world.CreateNode("Directional Light");
  n->SetEulerAngles(euler);
  n->AddComponent<eng::DirectionalLight>();
}

eng::MeshRenderer* MakeMesh(eng::World& world, const std::string& name, const std::string& mesh, glm::vec3 position,
                            glm::vec4 color, glm::vec3 scale = glm::vec3(1.0f), Node* parent = nullptr) {
  // Without a parent the node becomes a root of the scene, which the HUD's spin button relies on
  // to find the stage props.
  Node* n = world.CreateNode(name, parent);
  n->SetPosition(position);
  n->SetLocalScale(scale);
  auto* r = n->AddComponent<eng::MeshRenderer>();
  r->SetMeshName(mesh);
  r->material.color = color;
  return r;
}

DemoSpinner* Spin(Node* n, glm::vec3 degreesPerSecond) {
  auto* s = n->AddComponent<DemoSpinner>();
  s->degreesPerSecond = degreesPerSecond;
  return s;
}

void MakeStage(eng::World& world) {
  MakeLight(world, {50, -35, 0});
  auto* floor = MakeMesh(world, "Floor", "Primitive/Plane", {0, 0, 4}, {0.9f, 0.9f, 0.92f, 1}, {2, 1, 2});
  floor->material.texture = "Sprites/Demo/Checker";
  const struct {
    const char* name;
    const char* mesh;
    glm::vec3 position;
    glm::vec4 color;
    glm::vec3 scale;
  } props[] = {
      {"Box", "Primitive/Box", {-2.4f, 0.5f, 2}, {0.85f, 0.2f, 0.2f, 1}, glm::vec3(1)},
      {"Sphere", "Primitive/Sphere", {-0.8f, 0.5f, 2}, {0.95f, 0.6f, 0.15f, 1}, glm::vec3(1)},
      {"Cylinder", "Primitive/Cylinder", {0.8f, 0.75f, 2}, {0.25f, 0.7f, 0.35f, 1}, {0.8f, 0.75f, 0.8f}},
      {"Capsule", "Primitive/Capsule", {2.4f, 0.9f, 2}, {0.25f, 0.45f, 0.9f, 1}, {0.8f, 0.9f, 0.8f}},
      {"Cone", "Primitive/Cone", {-1.6f, 0.5f, 4.5f}, {0.95f, 0.85f, 0.2f, 1}, glm::vec3(1)},
      {"Torus", "Primitive/Torus", {0.0f, 1.2f, 4.5f}, {0.6f, 0.3f, 0.8f, 1}, glm::vec3(2.2f)},
      {"Bottle", "Models/Bottle", {1.6f, 0.0f, 4.5f}, {0.3f, 0.75f, 0.55f, 1}, glm::vec3(1.4f)},
  };
  for (const auto& p : props) {
    auto* r = MakeMesh(world, p.name, p.mesh, p.position, p.color, p.scale);
    // The torus is tipped by 90 degrees about x, so it also gets its own spin axis below: 60
    // degrees per second about z, where the other props turn at 40 about y. The name in the table
    // selects both, so renaming the entry loses them.
    if (std::string(p.name) == "Torus") r->GetNode()->SetEulerAngles({90, 0, 0});
    Spin(r->GetNode(), {0, std::string(p.name) == "Torus" ? 0.0f : 40.0f, std::string(p.name) == "Torus" ? 60.0f : 0.0f});
  }
  // A target on a post at the back.
  MakeMesh(world, "Post", "Primitive/Cylinder", {0, 1.0f, 8}, {0.45f, 0.3f, 0.2f, 1}, {0.15f, 1.0f, 0.15f});
  const glm::vec4 ringColors[] = {{1, 1, 1, 1}, {0.9f, 0.15f, 0.15f, 1}, {1, 1, 1, 1}, {0.9f, 0.15f, 0.15f, 1}};
  for (int i = 0; i < 4; ++i) {
    // Outer radii shrink by 0.22 a ring: 1.0, 0.78, 0.56 and 0.34. The scale below divides by 0.5,
    // giving 2.0, 1.56, 1.12 and 0.68.
    float outer = 1.0f - 0.22f * static_cast<float>(i);
    Node* ring = world.CreateNode("Ring" + std::to_string(i));
    // The camera looks from negative z, so each smaller ring is set 0.01 nearer to it (7.9, 7.89,
    // 7.88, 7.87). In one shared plane the overlapping rings would fight for the same depth.
    ring->SetPosition({0, 2.6f, 7.9f - 0.01f * static_cast<float>(i)});
    ring->SetLocalScale(glm::vec3(outer / 0.5f));
    auto* r = ring->AddComponent<eng::MeshRenderer>();
    r->SetMeshName("Primitive/Ring");
    r->material.color = ringColors[i];
    r->material.doubleSided = true;
  }
  // A fountain of sparks.
  Node* fx = world.CreateNode("Sparks");
  fx->SetPosition({0, 0.2f, 6});
  fx->SetEulerAngles({-90, 0, 0});
  auto* e = fx->AddComponent<eng::ParticleEmitter>();
  e->rateOverTime = 40;
  e->startSpeed = {3, 5};
  e->startLifetime = {1.0f, 1.6f};
  e->startSize = {0.15f, 0.3f};
  e->startColor = {1.0f, 0.8f, 0.3f, 1};
  // Alpha ends at 0, so a spark fades out over its life and does not vanish at once.
  e->endColor = {1, 0.3f, 0.1f, 0};
  e->gravity = 0.6f;
  e->shapeAngle = 20;
  e->texture = "Sprites/Particles/SoftDot";
  e->blend = 2;
}

// --- UI helpers -------------------------------------------------------------------

Node* MakeCanvas(eng::World& world, bool scaled) {
  Node* n = world.CreateNode("Canvas");
  eng::RectTransform::Of(n);
  n->SetLayer(5);
  n->AddComponent<eng::Canvas>();
  // Without the scaler, sizes and positions are not fitted to the 720 x 1280 reference. The smoke
  // scene needs that, because its places are checked on a screen of known size.
  if (scaled) {
    auto* s = n->AddComponent<eng::CanvasScaler>();
    s->uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
    s->referenceResolution = {720, 1280};
    s->screenMatchMode = eng::ScreenMatchMode::Expand;
  }
  return n;
}

Node* MakeUiNode(Node* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  Node* n = parent->CreateChild(name);
  n->SetLayer(5);
  auto* rt = eng::RectTransform::Of(n);
  // Both anchors are the same point, so the size delta is the node's full size and the position is
  // an offset from that point of the parent. Callers that want stretching spread the anchors
  // afterwards and must then set the size delta again.
  rt->SetAnchors(anchor, anchor);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return n;
}

eng::Image* MakeImage(Node* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                      const std::string& sprite, Color color = Color::White()) {
  auto* img = MakeUiNode(parent, name, anchor, position, size)->AddComponent<eng::Image>();
  img->SetSprite(sprite);
  img->SetColor(color);
  // A sprite with a border is drawn sliced, so its corners keep their shape when the image is
  // resized. An empty name is tested first, which skips the sprite lookup and leaves the default
  // type.
  if (!sprite.empty() && eng::GetSpriteInfo(sprite).border != glm::vec4(0.0f)) img->type = eng::ImageType::Sliced;
  return img;
}

eng::Text* MakeText(Node* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                    const std::string& text, int fontSize, Color color = Color::White(),
                    eng::TextAnchor align = eng::TextAnchor::MiddleCenter) {
  auto* t = MakeUiNode(parent, name, anchor, position, size)->AddComponent<eng::Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->SetColor(color);
  t->settings.alignment = align;
  // Text does not take pointer hits, so a label lying over a button leaves the tap to the button's
  // image.
  t->SetRaycastTarget(false);
  return t;
}

eng::Button* MakeButton(Node* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                        const std::string& label, const std::string& sprite = "Sprites/UI/Button") {
  eng::Image* bg = MakeImage(parent, name, anchor, position, size, sprite);
  auto* button = bg->GetNode()->AddComponent<eng::Button>();
  button->targetGraphic = eng::Handle<eng::Graphic>(bg);
  // The font size follows the button height, cut to a whole number: a height of 96 gives 40.32, so
  // 40. The label is then stretched over the button, where a zero size delta means exactly the
  // parent's size.
  eng::Text* t = MakeText(bg->GetNode(), "txt_label", {0.5f, 0.5f}, {0, 0}, size, label, static_cast<int>(size.y * 0.42f));
  t->GetRectTransform()->SetAnchors({0, 0}, {1, 1});
  t->GetRectTransform()->SetSizeDelta({0, 0});
  return button;
}

std::shared_ptr<const eng::AudioClip> Clip(const char* path) { return eng::LoadAudioClip(path); }

void BuildHud(eng::World& world, bool stress) {
  Node* canvas = MakeCanvas(world, true);
  Node* audio = world.CreateNode("HUD Audio");
  auto* speaker = audio->AddComponent<eng::AudioSource>();
  // Loaded once and shared by the three listeners; their captured pointers keep the clip alive
  // after this function returns.
  auto click = Clip("Sounds/Demo/Click");

  if (stress) {
    // A frame over the whole screen and bars top and bottom, as a game HUD has.
    auto* frame = MakeImage(canvas, "img_frame", {0.5f, 0.5f}, {0, 0}, {0, 0}, "Sprites/UI/Panel", Color(1, 1, 1, 0.12f));
    frame->GetRectTransform()->SetAnchors({0, 0}, {1, 1});
    // With the anchors at opposite corners the size delta is added to the parent's size, so the
    // frame is 24 units narrower and shorter than the canvas.
    frame->GetRectTransform()->SetSizeDelta({-24, -24});
    // The frame covers nearly the whole screen and would otherwise compete with the buttons for
    // taps.
    frame->SetRaycastTarget(false);
  }
  auto* top = MakeImage(canvas, "img_top", {0.5f, 1.0f}, {0, -90}, {680, 150}, "Sprites/UI/Panel", Color(0.05f, 0.08f, 0.15f, 0.7f));
  top->SetRaycastTarget(false);
  MakeText(top->GetNode(), "txt_title", {0.5f, 0.5f}, {0, 22}, {640, 70}, "LONGSHOT", 56, Color(1, 0.85f, 0.3f, 1));
  MakeText(top->GetNode(), "txt_sub", {0.5f, 0.5f}, {0, -38}, {640, 40},
           stress ? "300 lit objects, full-screen UI" : "engine demo: <color=#7FD0FF>tap a button</color>", 28);
  auto* fps = MakeText(canvas, "txt_fps", {1, 1}, {-80, -200}, {150, 40}, "", 26, Color(0.8f, 1, 0.8f, 1),
                       eng::TextAnchor::MiddleRight);
  fps->GetNode()->AddComponent<DemoFpsLabel>();
  auto* star = MakeImage(canvas, "img_star", {0, 1}, {70, -200}, {64, 64}, "Sprites/UI/Star");
  star->SetRaycastTarget(false);

  auto* chime = MakeButton(canvas, "btn_chime", {0.5f, 0}, {-230, 110}, {200, 96}, "Chime");
  auto* burst = MakeButton(canvas, "btn_burst", {0.5f, 0}, {0, 110}, {200, 96}, "Burst", "Sprites/UI/ButtonGreen");
  // Labelled with what a tap does: the stage spins at first.
  auto* spin = MakeButton(canvas, "btn_spin", {0.5f, 0}, {230, 110}, {200, 96}, "Stop");
  // The listeners outlive this call, so they hold handles and test them at each tap instead of
  // keeping raw pointers.
  eng::Handle<eng::AudioSource> sp(speaker);
  chime->onClick.AddListener([sp, click] {
    // The comma joins both sounds into one statement, so the test guards the second call too.
    if (sp) sp->PlayOneShot(click), sp->PlayOneShot(eng::LoadAudioClip("Sounds/Demo/Chime"), 0.8f);
  });
  burst->onClick.AddListener([sp, click] {
    if (sp) sp->PlayOneShot(click), sp->PlayOneShot(eng::LoadAudioClip("Sounds/Demo/Pop"));
    if (Node* fx = eng::World::Current()->FindNode("Sparks"))
      if (auto* e = fx->GetComponent<eng::ParticleEmitter>()) e->Emit(120);
  });
  eng::Handle<eng::Text> spinLabel(spin->GetNode()->GetComponentInChildren<eng::Text>());
  spin->onClick.AddListener([sp, click, spinLabel] {
    if (sp) sp->PlayOneShot(click);
    bool spinning = false;
    // Flips each spinner found on a root node and keeps the last new state for the label. The
    // stage's spinners all start on and flip together, so one state stands for them all; with none
    // found the label becomes "Spin".
    for (Node* root : eng::World::Current()->GetActiveScene()->GetRootNodes())
      if (auto* s = root->GetComponent<DemoSpinner>()) spinning = s->spinning = !s->spinning;
    if (spinLabel) spinLabel->SetText(spinning ? "Stop" : "Spin");
  });
  if (stress) {
    // A grid of labelled buttons fills the middle of the screen.
    for (int i = 0; i < 12; ++i) {
      // Three columns at x -220, 0 and 220, and four rows from y 260 down to -130. Item index 7 is
      // in column 1, row 2, at (0, 0). Buttons of 190 x 100 leave gaps of 30 both ways.
      glm::vec2 at(-220.0f + static_cast<float>(i % 3) * 220.0f, 260.0f - static_cast<float>(i / 3) * 130.0f);
      MakeButton(canvas, "btn_item" + std::to_string(i), {0.5f, 0.5f}, at, {190, 100}, "Item " + std::to_string(i + 1),
                 i % 2 ? "Sprites/UI/Button" : "Sprites/UI/ButtonGreen");
    }
  }
}

void BuildDemo(eng::World& world, eng::Scene&) {
  MakeCamera(world, {0, 3.4f, -7.5f}, {14, 0, 0}, {0.45f, 0.62f, 0.85f, 1});
  MakeStage(world);
  BuildHud(world, false);
}

void BuildDemoStress(eng::World& world, eng::Scene&) {
  MakeCamera(world, {0, 3.4f, -7.5f}, {14, 0, 0}, {0.45f, 0.62f, 0.85f, 1});
  MakeStage(world);
  const char* meshes[] = {"Primitive/Box", "Primitive/Sphere", "Primitive/Cylinder", "Primitive/Capsule", "Primitive/Cone",
                          "Primitive/Torus"};
  Node* crowd = world.CreateNode("Crowd");
  int made = 0;
  // 5 layers of 10 rows of 6 make exactly 300, the number the HUD text names. The test on `made`
  // caps the total if a loop bound is raised.
  for (int z = 0; z < 5 && made < 300; ++z)
    for (int y = 0; y < 10 && made < 300; ++y)
      for (int x = 0; x < 6 && made < 300; ++x, ++made) {
        glm::vec3 p(-2.5f + static_cast<float>(x), 0.4f + 0.55f * static_cast<float>(y), 1.0f + 1.6f * static_cast<float>(z));
        // Colours come from the running index, so they are the same on each run: index 10 has hue
        // 3/7 and gives about (0.66, 0.64, 0.55).
        float hue = static_cast<float>(made % 7) / 7.0f;
        glm::vec4 c(0.4f + 0.6f * hue, 0.9f - 0.6f * hue, 0.3f + 0.5f * static_cast<float>(made % 3) / 2.0f, 1);
        auto* r = MakeMesh(world, "Obj" + std::to_string(made), meshes[(x + y + z) % 6], p, c, glm::vec3(0.38f), crowd);
        Spin(r->GetNode(), {0, 30.0f + static_cast<float>(made % 5) * 10.0f, 0});
      }
  BuildHud(world, true);
}

// Layout for a 360 x 640 screen; the smoke test checks these places.
void BuildRenderSmoke(eng::World& world, eng::Scene&) {
  MakeCamera(world, {0, 0, -6}, {0, 0, 0}, {0.1f, 0.1f, 0.1f, 1});
  MakeLight(world, {40, -40, 0});
  auto* box = MakeMesh(world, "RedBox", "Primitive/Box", {0, 1.5f, 0}, {0.9f, 0.1f, 0.1f, 1}, glm::vec3(1.2f));
  box->GetNode()->SetEulerAngles({25, 35, 0});

  Node* canvas = MakeCanvas(world, false);
  MakeImage(canvas, "img_green", {0.5f, 0.5f}, {-90, -150}, {100, 100}, "Sprites/Test/Green");
  MakeText(canvas, "txt_smoke", {0.5f, 0.5f}, {90, -30}, {160, 60}, "Smoke 42", 30);
  // A scroll view: a masked viewport whose content holds a visible blue child
  // and a magenta one placed outside the viewport.
  auto* view = MakeImage(canvas, "scroll_view", {0.5f, 0.5f}, {90, -220}, {120, 120}, "", Color(0.2f, 0.2f, 0.25f, 1));
  view->GetNode()->AddComponent<eng::RectMask>();
  Node* content = MakeUiNode(view->GetNode(), "Content", {0.5f, 0.5f}, {0, 0}, {120, 400});
  MakeImage(content, "img_inside", {0.5f, 0.5f}, {0, 0}, {60, 60}, "", Color(0.2f, 0.4f, 1, 1));
  // The viewport reaches 60 units above and below its centre; this child spans 90 to 150 above it,
  // so the mask must hide all of it. The blue one spans -30 to 30 and stays in view.
  MakeImage(content, "img_masked", {0.5f, 0.5f}, {0, 120}, {60, 60}, "", Color(1, 0, 1, 1));
  auto* scroll = view->GetNode()->AddComponent<eng::ScrollRect>();
  scroll->content = eng::Handle<eng::RectTransform>(content->GetComponent<eng::RectTransform>());
  scroll->horizontal = false;
  // Offsets run from the screen centre with y upwards, so on a 360 x 640 screen the button's
  // centre is 280 from the left and 70 from the top.
  auto* button = MakeButton(canvas, "btn_smoke", {0.5f, 0.5f}, {100, 250}, {120, 60}, "Click");
  button->onClick.AddListener([] {
    std::printf("smoke: button clicked\n");
    // Flushed before quitting, so a test reading a pipe gets the line at once even though stdout
    // is buffered there.
    std::fflush(stdout);
    if (eng::MainLoop* loop = eng::MainLoop::Current()) loop->RequestQuit(0);
  });
}

}  // namespace

// Call this before loading a scene by one of these names. The builders are only stored here;
// nothing is created yet.
void RegisterDemoScenes(eng::World& world) {
  eng::ComponentRegistry::Register<DemoSpinner>("DemoSpinner");
  eng::ComponentRegistry::Register<DemoFpsLabel>("DemoFpsLabel");
  world.RegisterSceneBuilder("Demo", BuildDemo);
  world.RegisterSceneBuilder("DemoStress", BuildDemoStress);
  world.RegisterSceneBuilder("RenderSmoke", BuildRenderSmoke);
}

}  // namespace app
