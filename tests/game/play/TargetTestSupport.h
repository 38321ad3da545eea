#pragma once
// Fixture of the target tests: a world with physics, driven by the main loop's
// frames (virtual clock), the shipped assets, the aiming component (for the
// shot's breakable points), and every process-wide instance reset around each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/base/FrameworkComponents.h"
#include "game/main/MainComponents.h"
#include "game/play/Game_Play.h"
#include "platform/core/AppFacts.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Node.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"
#include "platform/physics/PhysicsWorld.h"

namespace target_test {

class TargetsFixture : public ::testing::Test {
 protected:
  eng::FreshServices m_oFresh;
  eng::World m_oWorld;
  std::unique_ptr<eng::PhysicsWorld> m_pPhysics;
  std::unique_ptr<eng::MainLoop> m_pLoop;
  Game_Play* m_pPlay = nullptr;

  TargetsFixture() {
    static bool s_bRegistered = false;
    if (!s_bRegistered) {
      eng::RegisterEngineComponents();
      RegisterFrameworkComponents();
      RegisterMainComponents();
      s_bRegistered = true;
    }
    eng::AppFacts::Instance().assetsPath = std::string(LONGSHOT_SOURCE_DIR) + "/assets";
    CSceneManager::ResetStatics();
    m_pPhysics = std::make_unique<eng::PhysicsWorld>(m_oWorld);
    m_pLoop = std::make_unique<eng::MainLoop>(m_oWorld, eng::LoopOptions{});
    m_pPlay = m_oWorld.CreateNode("Game_Play")->AddComponent<Game_Play>();
  }
  ~TargetsFixture() override {
    m_pLoop.reset();
    m_pPhysics.reset();
    CSceneManager::ResetStatics();
    eng::ResetAppFacts();
  }

  void Seconds(float a_fSeconds) {
    for (int i = 0; i < static_cast<int>(a_fSeconds * 30.0f + 0.5f); ++i) m_pLoop->Frame(1.0f / 30.0f);
  }
};

}  // namespace target_test
