/*
 * Sizes and places root canvases and works out the camera, scale and sorting that canvases draw
 * with. Enabling a canvas puts it in a registry; UpdateAllCanvases takes the roots from there, and
 * UpdateCanvas fits each root's rect and node to the screen or camera before laying out its tree.
 * Nested canvases use the root's mode, camera and scale, but sort by the nearest canvas that
 * overrides sorting. Cameras are reached through a resolver, which must be set before any camera
 * can be found. Registry, layers and resolver are shared statics without a lock.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/AppFacts.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiKinds.h"

namespace eng {
namespace {

// A function-local static is built on first use, so it is ready even for calls made during static
// initialisation. Layers and Registry rely on the same.
UiCameraResolver& Resolver() {
  static UiCameraResolver r;
  return r;
}

std::vector<std::string>& Layers() {
  static std::vector<std::string> layers{"Default"};
  return layers;
}

std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

std::uint64_t g_enableCounter = 0;

// A disabled canvas counts as none, so the walks up the tree pass over it.
Canvas* EnabledCanvasOn(Node* n) {
  Canvas* canvas = FindCanvas(n);
  return canvas && canvas->IsEnabled() ? canvas : nullptr;
}

// Places a root canvas in world space; a parent (a scene root) may carry a scale.
void SetIfDifferent(Node* n, const glm::vec3& worldPos, const glm::quat& rot, float scale) {
  // The wanted world scale divided by the parent's: 2 under a parent scaled by 4 gives a local
  // 0.5. Axes where the parent is almost zero are left undivided to avoid infinities.
  glm::vec3 local(scale);
  if (Node* p = n->GetParent()) {
    glm::vec3 ps = p->GetLossyScale();
    for (int i = 0; i < 3; ++i)
      if (std::abs(ps[i]) > 1e-12f) local[i] /= ps[i];
  }
  // Scale and position are written only when off by more than a small tolerance, so rounding noise
  // does not touch the node at every update.
  if (glm::any(glm::greaterThan(glm::abs(n->GetLocalScale() - local), glm::vec3(1e-7f)))) n->SetLocalScale(local);
  if (n->GetRotation() != rot) n->SetRotation(rot);
  if (glm::any(glm::greaterThan(glm::abs(n->GetPosition() - worldPos), glm::vec3(1e-4f)))) n->SetPosition(worldPos);
}

}  // namespace

// --- camera view -----------------------------------------------------------

glm::vec4 UiCameraView::PixelRect(glm::vec2 screen) const {
  // The viewport is in fractions of the screen: {0.5, 0, 0.5, 1} on 1920x1080 gives {960, 0, 960,
  // 1080}.
  return {viewportRect.x * screen.x, viewportRect.y * screen.y, viewportRect.z * screen.x, viewportRect.w * screen.y};
}

float UiCameraView::ViewHeightAt(float distance) const {
  // orthographicSize is half the view height, whatever the distance. In perspective the height
  // grows with distance: 60 degrees at distance 10 shows about 11.55 units.
  if (orthographic) return 2.0f * orthographicSize;
  return 2.0f * distance * std::tan(glm::radians(fieldOfView) * 0.5f);
}

bool UiCameraView::WorldToScreen(const glm::vec3& world, glm::vec2 screen, glm::vec2& out) const {
  glm::vec4 px = PixelRect(screen);
  if (px.z <= 0.0f || px.w <= 0.0f) return false;
  float aspect = px.z / px.w;
  // Into camera space, where +z points forward.
  glm::vec3 local = glm::inverse(rotation) * (world - position);
  glm::vec2 ndc;
  if (orthographic) {
    ndc = {local.x / (orthographicSize * aspect), local.y / orthographicSize};
  } else {
    // A point level with the camera or behind it has no projection; this also keeps the divisions
    // below away from zero.
    if (local.z <= 1e-6f) return false;
    float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    ndc = {local.x / (local.z * t * aspect), local.y / (local.z * t)};
  }
  // Maps -1..1 onto the pixel rect: x = 0 in the rect {960, 0, 960, 1080} lands at pixel 1440.
  out = glm::vec2(px.x, px.y) + (ndc * 0.5f + 0.5f) * glm::vec2(px.z, px.w);
  return true;
}

void UiCameraView::ScreenPointToRay(glm::vec2 pixel, glm::vec2 screen, glm::vec3& origin,
                                    glm::vec3& direction) const {
  glm::vec4 px = PixelRect(screen);
  float aspect = px.w > 0.0f ? px.z / px.w : 1.0f;
  // The reverse of the mapping in WorldToScreen. An empty pixel rect yields the ray through the
  // centre of the view.
  glm::vec2 ndc = px.z > 0.0f && px.w > 0.0f
                      ? (pixel - glm::vec2(px.x, px.y)) / glm::vec2(px.z, px.w) * 2.0f - 1.0f
                      : glm::vec2(0.0f);
  if (orthographic) {
    // Orthographic rays are parallel, so the pixel moves the origin; perspective rays share the
    // origin and differ in direction.
    origin = position + rotation * glm::vec3(ndc.x * orthographicSize * aspect, ndc.y * orthographicSize, 0.0f);
    direction = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  } else {
    float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    origin = position;
    direction = glm::normalize(rotation * glm::vec3(ndc.x * t * aspect, ndc.y * t, 1.0f));
  }
}

void SetUiCameraResolver(UiCameraResolver resolver) { Resolver() = std::move(resolver); }

bool ResolveUiCamera(const Component* camera, UiCameraView& out) {
  // With no camera or no resolver, `out` is left untouched.
  if (!camera || !Resolver()) return false;
  return Resolver()(*camera, out);
}

// --- sorting layers --------------------------------------------------------

void SetSortingLayers(const std::vector<std::string>& names) {
  auto& layers = Layers();
  layers = names;
  // SortingLayerIndex falls back to "Default", so it must be in the list. Added in front, it
  // shifts the rest by one: {"A", "B"} puts A at index 1.
  if (std::find(layers.begin(), layers.end(), "Default") == layers.end()) layers.insert(layers.begin(), "Default");
}

int SortingLayerIndex(const std::string& name) {
  auto& layers = Layers();
  auto it = std::find(layers.begin(), layers.end(), name);
  if (it != layers.end()) return static_cast<int>(it - layers.begin());
  static std::set<std::string> reported;
  // insert reports whether the name is new, so each unknown name is logged once, however often it
  // is asked for.
  if (reported.insert(name).second) LogError("unknown sorting layer '" + name + "'; drawn as \"Default\"");
  return static_cast<int>(std::find(layers.begin(), layers.end(), "Default") - layers.begin());
}

// --- canvas ----------------------------------------------------------------

Canvas::~Canvas() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Canvas::OnEnable() {
  // Enabling again takes a new, higher number, so the canvas counts as the latest enabled.
  enableOrder_ = ++g_enableCounter;
  auto& r = Registry();
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
  UpdateCanvas();
}

void Canvas::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

std::vector<Canvas*> Canvas::AllCanvases() {
  std::vector<Canvas*> out;
  // The registry spans worlds, so canvases outside the current one are filtered out here. The
  // result is a copy: enabling or disabling a canvas while walking it does not disturb the loop.
  World* w = World::Current();
  for (Canvas* c : Registry())
    if (c->GetNode() && c->GetNode()->GetWorld() == w && c->IsActiveAndEnabled() && !c->IsDestroyRequested())
      out.push_back(c);
  return out;
}

void Canvas::UpdateAllCanvases() {
  for (Canvas* c : AllCanvases())
    if (c->IsRootCanvas()) c->UpdateCanvas();
}

Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  // Does not stop at the first hit: the outermost enabled canvas wins. With none above, the canvas
  // is its own root, even when it is disabled itself.
  for (Node* n = GetNode() ? GetNode()->GetParent() : nullptr; n; n = n->GetParent())
    if (Canvas* c = EnabledCanvasOn(n)) root = c;
  return root;
}

bool Canvas::IsRootCanvas() { return RootCanvas() == this; }

Canvas* Canvas::SortingCanvas() {
  if (overrideSorting) return this;
  // Asks the nearest enabled canvas above, which asks on in turn. A plain canvas inside one that
  // overrides with order 5 sorts as 5, whatever the root's order; with no override on the way, the
  // root decides.
  for (Node* n = GetNode() ? GetNode()->GetParent() : nullptr; n; n = n->GetParent())
    if (Canvas* c = EnabledCanvasOn(n)) return c->SortingCanvas();
  return this;
}

RenderMode Canvas::EffectiveRenderMode() {
  Canvas* root = RootCanvas();
  if (root->renderMode == RenderMode::ScreenSpaceCamera) {
    UiCameraView v;
    // Without a usable camera the canvas is treated as an overlay, matching the placement in
    // UpdateCanvas.
    if (!ResolveUiCamera(root->worldCamera.Get(), v)) return RenderMode::ScreenSpaceOverlay;
  }
  return root->renderMode;
}

bool Canvas::CameraView(UiCameraView& out) {
  Canvas* root = RootCanvas();
  if (root->renderMode == RenderMode::ScreenSpaceOverlay) return false;
  return ResolveUiCamera(root->worldCamera.Get(), out);
}

int Canvas::SortingLayer() { return SortingLayerIndex(SortingCanvas()->sortingLayerName); }
int Canvas::EffectiveSortingOrder() { return SortingCanvas()->sortingOrder; }

glm::vec2 Canvas::PixelSize() {
  Canvas* root = RootCanvas();
  glm::vec2 screen(static_cast<float>(AppFacts::Instance().screenWidth), static_cast<float>(AppFacts::Instance().screenHeight));
  UiCameraView v;
  if (root->renderMode == RenderMode::ScreenSpaceCamera && ResolveUiCamera(root->worldCamera.Get(), v)) {
    // A camera canvas covers only its camera's viewport, not the whole screen.
    glm::vec4 px = v.PixelRect(screen);
    return {px.z, px.w};
  }
  return screen;
}

float Canvas::ScaleFactor() {
  Canvas* root = RootCanvas();
  // A world-space canvas is sized by its own node, so a scaler has no say.
  if (root->renderMode == RenderMode::WorldSpace) return 1.0f;
  auto* scaler = root->GetNode()->GetComponent<CanvasScaler>();  // once per canvas
  return scaler && scaler->IsEnabled() ? scaler->ComputeScaleFactor(PixelSize()) : 1.0f;
}

RectTransform* Canvas::GetRectTransform() { return RectTransform::Of(GetNode()); }

void Canvas::UpdateCanvas() {
  Node* n = GetNode();
  if (!n) return;
  Canvas* root = RootCanvas();
  // Layout starts at the root. The root has no enabled canvas above it, so this forwards once at
  // most.
  if (root != this) {
    root->UpdateCanvas();
    return;
  }
  RectTransform* rt = GetRectTransform();
  // World-space canvases keep the rect and transform they were given and are only laid out.
  if (renderMode != RenderMode::WorldSpace) {
    glm::vec2 pixels = PixelSize();
    float sf = ScaleFactor();
    // Pixels to canvas units: 1920x1080 at factor 1.5 is 1280x720.
    glm::vec2 size = pixels / sf;
    rt->Relayout(false);
    // The fields are written directly, so dirty_ has to be set by hand; an unchanged size skips
    // both. With both anchors at one point, sizeDelta_ is the whole size.
    if (rt->anchorMin_ != glm::vec2(0.0f) || rt->anchorMax_ != glm::vec2(0.0f) || rt->pivot_ != glm::vec2(0.5f) ||
        rt->sizeDelta_ != size) {
      rt->anchorMin_ = rt->anchorMax_ = glm::vec2(0.0f);
      rt->pivot_ = glm::vec2(0.5f);
      rt->sizeDelta_ = size;
      rt->dirty_ = true;
      rt->Relayout(false);
    }
    UiCameraView v;
    if (renderMode == RenderMode::ScreenSpaceCamera && ResolveUiCamera(worldCamera.Get(), v)) {
      // Makes the canvas height fill the view at planeDistance: a view 11.55 units high over 720
      // canvas units gives about 0.016 per unit.
      float scale = size.y > 0.0f ? v.ViewHeightAt(planeDistance) / size.y : 1.0f;
      SetIfDifferent(n, v.position + v.rotation * glm::vec3(0.0f, 0.0f, planeDistance), v.rotation, scale);
    } else {
      // Here one world unit is one pixel and the centred pivot sits at mid-screen, (960, 540) on
      // 1920x1080. A camera canvas whose camera does not resolve lands here too.
      SetIfDifferent(n, glm::vec3(pixels * 0.5f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), sf);
    }
  }
  rt->Relayout(false);
  // Comes last, once the root's rect has its final size.
  RectTransform::LayoutTree(n, rt);
}

void Canvas::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("renderMode", renderMode);
  v.Ref("worldCamera", worldCamera);
  v.Field("planeDistance", planeDistance);
  v.Field("sortingLayerName", sortingLayerName);
  v.Field("sortingOrder", sortingOrder);
  v.Field("overrideSorting", overrideSorting);
  v.Field("pixelPerfect", pixelPerfect);
}

// --- scaler ----------------------------------------------------------------

float CanvasScaler::ComputeScaleFactor(ScaleMode mode, float constantFactor, glm::vec2 reference,
                                       ScreenMatchMode match, float matchWidthOrHeight, glm::vec2 pixels) {
  float f = 1.0f;
  if (mode == ScaleMode::ConstantPixelSize) {
    f = constantFactor;
  } else if (reference.x > 0.0f && reference.y > 0.0f && pixels.x > 0.0f && pixels.y > 0.0f) {
    glm::vec2 ratio = pixels / reference;
    switch (match) {
      case ScreenMatchMode::MatchWidthOrHeight: {
        float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        // Blends in log space so that doubling and halving cancel out: ratios 2 and 0.5 at t = 0.5
        // give 1, where a plain average would give 1.25.
        f = std::exp2(std::log2(ratio.x) * (1.0f - t) + std::log2(ratio.y) * t);
        break;
      }
      case ScreenMatchMode::Expand:
        // The smaller ratio keeps the whole reference area visible: 1920x1080 against 1280x960 has
        // ratios 1.5 and 1.125 and takes 1.125. Shrink would take 1.5, leaving a 1280x720 canvas
        // that never exceeds the reference.
        f = std::min(ratio.x, ratio.y);
        break;
      case ScreenMatchMode::Shrink:
        f = std::max(ratio.x, ratio.y);
        break;
    }
  }
  // UpdateCanvas divides by this factor, so zero, negative and non-finite results become 1.
  return std::isfinite(f) && f > 0.0f ? f : 1.0f;
}

float CanvasScaler::ComputeScaleFactor(glm::vec2 pixels) const {
  return ComputeScaleFactor(uiScaleMode, scaleFactor, referenceResolution, screenMatchMode, matchWidthOrHeight,
                            pixels);
}

void CanvasScaler::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("uiScaleMode", uiScaleMode);
  v.Field("scaleFactor", scaleFactor);
  v.Field("referenceResolution", referenceResolution);
  v.Field("screenMatchMode", screenMatchMode);
  v.Field("matchWidthOrHeight", matchWidthOrHeight);
  v.Field("referencePixelsPerUnit", referencePixelsPerUnit);
}

}  // namespace eng
