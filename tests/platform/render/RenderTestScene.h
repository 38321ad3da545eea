#pragma once
// Small helpers shared by the renderer tests: a window with a GL device drawn
// through the offscreen driver, and scene nodes in one line.
#include <memory>

#include "platform/core/AppFacts.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/GlGraphicsDevice.h"
#include "platform/render/Bitmap.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace eng::test {

inline Camera* AddCamera(World& world, const glm::vec3& position, const glm::vec3& euler = glm::vec3(0.0f)) {
  Node* n = world.CreateNode("Main Camera");
  n->SetTag("MainCamera");
  n->SetPosition(position);
  n->SetEulerAngles(euler);
  return n->AddComponent<Camera>();
}

inline MeshRenderer* AddMesh(World& world, const std::string& mesh, const glm::vec3& position,
                             const glm::vec4& color = glm::vec4(1.0f)) {
  Node* n = world.CreateNode(mesh);
  n->SetPosition(position);
  auto* r = n->AddComponent<MeshRenderer>();
  r->SetMeshName(mesh);
  r->material.color = color;
  return r;
}

// A screen-space overlay canvas covering the screen.
inline Node* AddOverlayCanvas(World& world) {
  Node* n = world.CreateNode("Canvas");
  RectTransform::Of(n);
  n->AddComponent<Canvas>();
  return n;
}

// A UI node centred at `centre` (pixels from the parent's centre) of `size`.
inline Node* AddUiNode(Node* parent, const std::string& name, glm::vec2 centre, glm::vec2 size) {
  Node* n = parent->CreateChild(name);
  RectTransform* rt = RectTransform::Of(n);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(centre);
  return n;
}

inline Image* AddUiImage(Node* parent, glm::vec2 centre, glm::vec2 size, const std::string& sprite,
                         const Color& color = Color::White()) {
  Image* img = AddUiNode(parent, "img", centre, size)->AddComponent<Image>();
  img->SetSprite(sprite);
  img->SetColor(color);
  return img;
}

inline Text* AddUiText(Node* parent, glm::vec2 centre, glm::vec2 size, const std::string& string, int fontSize,
                       const Color& color = Color::White()) {
  Text* t = AddUiNode(parent, "txt", centre, size)->AddComponent<Text>();
  t->SetText(string);
  t->SetFontSize(fontSize);
  t->SetColor(color);
  return t;
}

// A hidden window of the given size with a GL device; skips the test when no GL
// context can be had at all.
struct GlTarget {
  std::unique_ptr<Window> window;
  std::unique_ptr<GraphicsDevice> device;

  bool Open(int width, int height, bool gles = false) {
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.resizable = false;
    o.gles = gles;
    window = Window::Create(o);
    if (!window) return false;
    device = CreateGlGraphicsDevice();
    AppFacts::Instance().screenWidth = width;
    AppFacts::Instance().screenHeight = height;
    return device != nullptr;
  }
  Bitmap Frame(Renderer& renderer) {
    int w = 0, h = 0;
    window->GetDrawableSize(w, h);
    renderer.SetFramebufferSize(w, h);
    renderer.Render();
    Bitmap img;
    device->ReadPixels(img);
    return img;
  }
};

}  // namespace eng::test
