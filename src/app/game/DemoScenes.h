#pragma once
// Scenes built in code to show and check the desktop backend:
//   "Demo"        a lit stage of primitives and a model, particles, a HUD with
//                 text and buttons that play sounds (what `longshot` shows until
//                 the game's own scenes exist)
//   "DemoStress"  the same stage with 300 lit objects under a full-screen UI (the
//                 frame-rate benchmark)
//   "RenderSmoke" fixed content at known places for the desktop smoke tests: a lit
//                 red box, a green image, a text, a scroll view with a masked
//                 child, and a button that reports its click on stdout and ends
//                 the run
namespace eng {
class World;
}

namespace app {
void RegisterDemoScenes(eng::World& world);
}  // namespace app
