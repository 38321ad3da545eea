// Drawn frames of a play in a real window at 720 x 1280 with OpenGL (on this
// machine Mesa's software renderer): the shipped main scene on stage 1's map
// with its targets, first while aiming (the main view and the play HUD), then
// with a sniper bullet in flight and the bullet camera drawn over the main
// view, then a shotgun shot's flash and puffs. Each frame waits until the GPU
// has finished it. Run under Xvfb or with SDL_VIDEODRIVER=offscreen; set
// LP_NUM_THREADS=2 for the two-core figure. The "fps" counter is frames per
// second of wall time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "MainSceneBench.h"
#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/base/FrameworkComponents.h"
#include "framework/shell/resource/CResManager.h"
#include "game/data/DataManager.h"
#include "game/main/MainComponents.h"
#include "game/main/SubMainSceneManager.h"
#include "game/play/Follow_Camera.h"
#include "game/play/Game_Play.h"
#include "game/play/Shot_Effects.h"
#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Node.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Renderer.h"

namespace {

struct Play_Window {
  Play_Window() {
    bench_support::Prepare_Main_Scene("/tmp/longshot-bench-play-render");
    eng::HostOptions o;
    o.width = 720;
    o.height = 1280;
    o.paced = false;
    o.audio = false;
    o.windowPointer = false;
    host = eng::Host::Create(world, o);
    if (!host) return;
    world.LoadScene(KDefine::B_SCENE_NAME_MAIN);
    Frames(30);
    main = SubMainSceneManager::instance;
  }
  ~Play_Window() {
    host.reset();
    eng::ResetServices();
    CSceneManager::ResetStatics();
  }
  void Frame() {
    host->PumpEvents();
    loop.Frame(1.0f / 60.0f);
    host->Present();
    host->Device().Finish();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Into stage `a_nStage`, past the loading overlay and the camera's glide.
  bool Play(int a_nStage) {
    if (main == nullptr) return false;
    main->Start_Game(a_nStage);
    Frames(300);
    main->m_stage_score = 1e6f;  // every shot's end check goes on to the next shot
    return Game_Play::instance && Game_Play::instance->eGame == EGameStat::PLAY;
  }
  // A sniper bullet towards the targets, followed by the bullet camera;
  // `a_oWithout` names a part of the bullet left out (to see what it costs).
  void Fire_Bullet(const std::string& a_oWithout = "") {
    auto oTemplate = CResManager::Inst().GetRes<STObjTemplate>("Prefabs/Play/Bullet");
    eng::Node* pBullet = oTemplate->Instantiate(world, CSceneManager::ObjRoot(), false);
    Scale_Particles(pBullet, Game_Play::Play_Scale());  // as the game places it
    if (eng::Node* pPart = a_oWithout.empty() ? nullptr : pBullet->FindInSubtree(a_oWithout)) pPart->SetActive(false);
    pBullet->SetPosition(glm::vec3(0.0f));
    pBullet->SetEulerAngles({-2.0f, 3.0f, 0.0f});
    pBullet->SetActive(true);
    if (auto* pBody = pBullet->GetComponent<eng::Rigidbody>()) pBody->SetVelocity(pBullet->Forward() * 38.0f * Game_Play::Play_Scale());
    main->Set_Target(pBullet);
    bullet = eng::Handle<eng::Node>(pBullet);
  }
  void Counters(benchmark::State& state) {
    const auto& stFrame = host->GetRenderer().LastFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = stFrame.drawCalls;
    state.counters["cameras"] = stFrame.cameras;
    state.counters["particles"] = stFrame.particles;
  }

  eng::World world;
  std::unique_ptr<eng::Host> host;
  eng::MainLoop loop{world, {}};
  SubMainSceneManager* main = nullptr;
  eng::Handle<eng::Node> bullet;
};

void BM_PlayAimingGl(benchmark::State& state) {
  Play_Window bench;
  if (!bench.host) return state.SkipWithError("no window");
  eng::LogCapture quiet;
  if (!bench.Play(1)) return state.SkipWithError("not in play");
  for (auto _ : state) bench.Frame();
  bench.Counters(state);
}
BENCHMARK(BM_PlayAimingGl)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument: 0 the whole bullet; 1 without its trail of haze, 2 without its
// light streak, 3 without its glow; 4 the whole bullet with the bullet view a
// pixel short of the full screen, so the main view under it is drawn too.
void BM_PlayBulletCameraGl(benchmark::State& state) {
  static const char* const WITHOUT[] = {"", "trail", "streak", "glow", ""};
  const std::string oWithout = WITHOUT[state.range(0)];
  Play_Window bench;
  if (!bench.host) return state.SkipWithError("no window");
  eng::LogCapture quiet;
  if (!bench.Play(1)) return state.SkipWithError("not in play");
  if (state.range(0) == 4)
    if (Follow_Camera* pChase = bench.main->Bullet_Camera.Get())
      if (auto* pCamera = pChase->GetNode()->GetComponent<eng::Camera>()) pCamera->viewportRect = {0.0f, 0.0f, 1.0f, 0.999f};
  for (auto _ : state) {
    if (!bench.bullet || bench.bullet->IsDestroyRequested()) {
      state.PauseTiming();
      bench.Fire_Bullet(oWithout);
      state.ResumeTiming();
    }
    bench.Frame();
  }
  bench.Counters(state);
}
BENCHMARK(BM_PlayBulletCameraGl)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
