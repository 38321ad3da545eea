#pragma once
namespace eng {
class World;
}

namespace app {
// The scene "HeadlessDemo": a few nodes, a routine and a tween that print what
// they do. What `longshot --headless` opens until the game's own scenes exist.
void RegisterHeadlessDemo(eng::World& world);
}  // namespace app
