#pragma once
// Small helpers shared by the renderer tests: a window with a GL device drawn
// through the offscreen driver, and scene nodes in one line.
#include <memory>

#include "platform/core/AppFacts.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/GlGraphicsDevice.h"
#include "platform/render/Image.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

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
    App().screenWidth = width;
    App().screenHeight = height;
    return device != nullptr;
  }
  Image Frame(Renderer& renderer) {
    int w = 0, h = 0;
    window->GetDrawableSize(w, h);
    renderer.SetFramebufferSize(w, h);
    renderer.Render();
    Image img;
    device->ReadPixels(img);
    return img;
  }
};

}  // namespace eng::test
