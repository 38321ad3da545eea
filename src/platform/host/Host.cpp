/*
 * Builds everything a World needs to be shown on screen or run headless, and drives it frame by
 * frame until something asks to quit. Create makes the window and graphics device first, then the
 * renderers, physics and event system; the destructor takes them down so that nothing outlives
 * what it uses. Run hands the host to a MainLoop as its presenter: PumpEvents handles window
 * events and frame hooks, and Present takes due screenshots, swaps and records the frame's time.
 * Screen size and safe area are published through AppFacts. Quit requests go to the running loop,
 * or are kept for Run when no loop is active.
 */
#include "platform/host/Host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include <SDL.h>

#include "platform/anim/AnimComponents.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AppFacts.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/GlGraphicsDevice.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/NullGraphicsDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiRenderer.h"
#include "platform/render/Window.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiComponents.h"

namespace eng {

namespace {

// The innermost live host. Each host keeps the one before it in previous_, so hosts can nest.
Host* g_host = nullptr;

// Milliseconds since this process started (10 ms steps), from /proc; -1 unknown.
double ProcessAgeMs() {
  std::FILE* stat = std::fopen("/proc/self/stat", "r");
  std::FILE* up = std::fopen("/proc/uptime", "r");
  double result = -1;
  char buf[1024] = {};
  double uptime = 0;
  if (stat && up && std::fgets(buf, sizeof buf, stat) && std::fscanf(up, "%lf", &uptime) == 1) {
    // Field 22 (start time in clock ticks since boot) follows the ')' closing the name.
    const char* p = std::strrchr(buf, ')');
    unsigned long long start = 0;
    // p starts at the ')' that ends field 2 and each pass moves it to the next space, so after 20
    // passes it stands just before field 22. A line that is too short leaves p null and the result
    // at -1.
    for (int field = 2; p && field < 22; ++field) p = std::strchr(p + 1, ' ');
    if (p && std::sscanf(p + 1, "%llu", &start) == 1)
      result = (uptime - static_cast<double>(start) / static_cast<double>(sysconf(_SC_CLK_TCK))) * 1000.0;
  }
  if (stat) std::fclose(stat);
  if (up) std::fclose(up);
  return result;
}

// Nearest rank, by rounding the position. For 10 values, q = 0.95 gives 0.95 * 9 + 0.5 = 9.05, so
// index 9, the largest. v is a copy, so sorting it leaves the caller's frame order alone.
double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

}  // namespace

void RegisterEngineComponents() {
  RegisterCoreComponents();
  RegisterPhysicsComponents();
  RegisterUiComponents();
  RegisterRenderComponents();
  RegisterAudioComponents();
  RegisterAnimComponents();
  InstallUiSpriteInfoProvider();
}

Host::Host(World& world, const HostOptions& options)
    : world_(world), options_(options), previous_(g_host), created_(std::chrono::steady_clock::now()),
      lastPresent_(created_) {
  g_host = this;
}

Host* Host::Current() { return g_host; }

// Returns null when the window or the graphics device cannot be made. The half-built host is then
// destroyed and g_host restored, which is why the destructor must cope with members that were
// never set.
std::unique_ptr<Host> Host::Create(World& world, const HostOptions& options) {
  RegisterEngineComponents();
  std::unique_ptr<Host> h(new Host(world, options));
  // The devices are the only difference between the two modes.
  if (options.headless) {
    // Without a given size, the null window takes the size AppFacts already holds.
    if (options.sizeGiven) {
      AppFacts::Instance().screenWidth = options.width;
      AppFacts::Instance().screenHeight = options.height;
    }
    h->window_ = CreateNullWindow(AppFacts::Instance().screenWidth, AppFacts::Instance().screenHeight);
    h->device_ = CreateNullGraphicsDevice();
    h->audio_ = CreateNullAudioDevice();
    AppFacts::Instance().headless = true;
  } else {
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen;
    wo.hidden = options.hidden;
    wo.gles = options.gles;
    wo.vsync = options.paced && options.benchFrames <= 0;
    wo.pointer = options.windowPointer;
    h->window_ = CreateSdlWindow(wo);
    if (!h->window_) return nullptr;
    h->device_ = CreateGlGraphicsDevice();
    if (!h->device_) return nullptr;
    // Probing for a sound card can take a fifth of a second; the device opens
    // right after the first frame is shown instead, so the window appears at once.
    h->audioPending_ = options.audio;
    AppFacts::Instance().headless = false;
    AppFacts::Instance().dpi = h->window_->Dpi();
    AppFacts::Instance().refreshRate = h->window_->RefreshRate();
  }
  // Benchmarks measure how fast frames can go, not the pacing.
  if (options.benchFrames > 0) {
    h->options_.paced = false;
    Time::Instance().SetTargetFrameRate(-1);
  }
  h->renderer_ = std::make_unique<Renderer>(*h->device_);
  h->ui_ = std::make_unique<UiRenderer>(*h->renderer_);
  // Physics and the event system are created, and so owned, only when none exists yet; otherwise
  // physics_ or events_ stays null and the destructor leaves the existing one alone.
  if (!PhysicsWorld::Of(&world)) h->physics_ = std::make_unique<PhysicsWorld>(world);
  if (!EventSystem::Current()) {
    h->events_ = std::make_unique<EventSystem>();
    world.AddSystem(h->events_.get());
  }
  // Needs window_ and renderer_ in place, since it reads the size from one and passes it to the
  // other.
  h->UpdateScreenFacts();
  world.AddSystem(h->renderer_.get());
  return h;
}

Host::~Host() {
  // A benchmark that ended early still reports the frames it has. This comes first because
  // printing reads device_ and renderer_.
  if (options_.benchFrames > 0 && !benchPrinted_ && renderer_) PrintBenchFigures();
  // The world keeps plain pointers to its systems, so each is removed before it is freed;
  // otherwise the next Step would call a dead object.
  if (events_) world_.RemoveSystem(events_.get());
  events_.reset();
  ui_.reset();
  if (renderer_) {
    world_.RemoveSystem(renderer_.get());
    renderer_->ReleaseAll();
  }
  renderer_.reset();
  device_.reset();  // while the context is current
  audio_.reset();
  physics_.reset();
  // Worked out before window_.reset() clears the pointer. It is false when the window never
  // opened.
  bool hadSdl = !options_.headless && window_ != nullptr;
  window_.reset();
  // A windowed host owns SDL for the process: this also ends what SDL started on
  // its own (its D-Bus connection).
  if (hadSdl) SDL_Quit();
  if (g_host == this) g_host = previous_;
}

int Host::Run() {
  if (quitBeforeRun_) return *quitBeforeRun_;
  std::int64_t frames = options_.frames;
  // One extra frame, because the first is timed separately: 100 benchmark frames means 101
  // presented.
  if (options_.benchFrames > 0) frames = options_.benchFrames + 1;
  MainLoop loop(world_, {frames, options_.virtualFps});
  loop.SetPresenter(this);
  if (beforeFrame_) loop.SetFrameHook(beforeFrame_);
  // The loop lives on this stack frame, so loop_ is set only while it runs. RequestQuit uses that
  // to choose between stopping the loop and storing the code.
  loop_ = &loop;
  int code = loop.Run();
  loop_ = nullptr;
  return code;
}

void Host::RequestQuit(int exitCode) {
  if (loop_)
    loop_->RequestQuit(exitCode);
  else
    quitBeforeRun_ = exitCode;
}

int Host::AddFrameHook(FrameHook hook) {
  int id = nextHookId_++;
  hooks_.push_back({id, std::move(hook)});
  return id;
}

void Host::RemoveFrameHook(int id) {
  // Only cleared here, since erasing during PumpEvents would shift the indices it is walking. A
  // hook removed by an earlier one in the same frame is skipped.
  for (Hook& h : hooks_)
    if (h.id == id) h.fn = nullptr;  // erased after the frame's hooks ran
}

// Queued until the next Present. done is optional and is also called, with false, when reading or
// saving fails.
void Host::RequestScreenshot(std::string file, std::function<void(bool)> done) {
  shots_.push_back({std::move(file), std::move(done)});
}

void Host::UpdateScreenFacts() {
  AppFacts& app = AppFacts::Instance();
  if (!options_.headless) {
    int w = 0, h = 0;
    window_->GetDrawableSize(w, h);
    app.screenWidth = w;
    app.screenHeight = h;
  }
  renderer_->SetFramebufferSize(app.screenWidth, app.screenHeight);
  if (options_.safeAreaInsets) {
    const glm::ivec4& in = *options_.safeAreaInsets;  // left, top, right, bottom
    app.safeArea.x = static_cast<float>(in.x);
    // The rectangle is measured from the bottom left, so y is the bottom inset. On a 1080x1920
    // screen, insets of 100 at the top and 50 at the bottom give y = 50 and height 1770.
    app.safeArea.y = static_cast<float>(in.w);
    app.safeArea.width = static_cast<float>(std::max(0, app.screenWidth - in.x - in.z));
    app.safeArea.height = static_cast<float>(std::max(0, app.screenHeight - in.y - in.w));
    app.safeAreaOverridden = true;
  } else if (!app.safeAreaOverridden) {
    app.safeArea = SafeArea{0, 0, static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)};
  }
  app.orientation = app.screenHeight >= app.screenWidth ? Orientation::Portrait : Orientation::LandscapeLeft;
}

bool Host::PumpEvents() {
  WindowEvents e = window_->PumpEvents();
  if (e.resized) UpdateScreenFacts();
  // audio_ can still be null here, as a windowed host opens sound only after its first frame.
  if (audio_ && (e.focusLost || e.focusGained)) audio_->SetFocusPaused(e.focusLost);
  // Index loop: a hook may add hooks (they run from the next frame on).
  std::size_t count = hooks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The copy also keeps the function alive if a hook adds another and hooks_ reallocates.
    FrameHook fn = hooks_[i].fn;  // a copy: the hook may remove itself
    if (fn) fn(*this);
  }
  std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
  return !e.closed;
}

double Host::PaceInterval() const {
  if (!options_.paced) return 0;
  double target = Time::Instance().TargetFrameInterval();
  if (target > 0) return target;
  // Falls back to the display's rate: 60 Hz gives about 0.0167 s. The max avoids dividing by zero
  // when the rate is reported as 0.
  return 1.0 / std::max(1, window_->RefreshRate());
}

bool Host::ReadFrame(Bitmap& out) { return device_->ReadPixels(out); }

void Host::TakeScreenshots() {
  // presented_ already counts the current frame, so frame 1 is the first, and a setting of 0 or
  // less also means 1. The run ends after this shot, with exit code 1 if it could not be written.
  if (!options_.screenshotFile.empty() && presented_ == std::max(1, options_.screenshotFrame)) {
    Bitmap frame;
    if (!device_->ReadPixels(frame))
      LogError("screenshot " + options_.screenshotFile + ": no pixels to save (headless mode draws none)");
    else
      screenshotWritten_ = SavePng(frame, options_.screenshotFile);
    if (screenshotWritten_) std::printf("screenshot: frame %d written to %s\n", presented_, options_.screenshotFile.c_str());
    RequestQuit(screenshotWritten_ ? 0 : 1);
  }
  if (shots_.empty()) return;
  std::vector<Shot> due;
  // Swapping the queue out first lets a done callback request another shot without disturbing the
  // loop below; that one waits for the next frame.
  due.swap(shots_);
  Bitmap frame;
  bool read = device_->ReadPixels(frame);
  for (Shot& s : due) {
    bool ok = false;
    if (!read)
      LogError("screenshot " + s.file + ": no pixels to save (headless mode draws none)");
    else
      ok = SavePng(frame, s.file);
    if (s.done) s.done(ok);
  }
}

void Host::Present() {
  ++presented_;
  // Runs before the swap, after which the back buffer's contents can no longer be relied on.
  TakeScreenshots();
  // A software rasteriser queues frames; benchmarks time finished ones. An
  // offscreen window's swap shows nothing and so never ends a frame: without
  // the wait the driver keeps every frame's commands, and memory grows.
  if (options_.benchFrames > 0 || window_->IsOffscreen()) device_->Finish();
  window_->Swap();
  auto now = std::chrono::steady_clock::now();
  double ms = std::chrono::duration<double, std::milli>(now - lastPresent_).count();
  // lastPresent_ starts at the host's creation, so the first figure covers startup and is kept out
  // of frameMs_, where it would skew the mean and percentiles.
  if (presented_ == 1) {
    firstFrameMs_ = ms;
    firstFrameProcessMs_ = ProcessAgeMs();
  } else {
    frameMs_.push_back(ms);
  }
  if (audioPending_) {
    audioPending_ = false;
    audio_ = AudioDevice::Open();
    if (!audio_) audio_ = CreateNullAudioDevice();
    now = std::chrono::steady_clock::now();  // the next frame's time starts after the probe
  }
  if (audio_) audio_->CollectGarbage();
  lastPresent_ = now;
  if (options_.benchFrames > 0 && presented_ == options_.benchFrames + 1 && !benchPrinted_) {
    PrintBenchFigures();
    RequestQuit(0);
  }
}

Host::FrameTimes Host::Timing() const {
  FrameTimes t;
  t.frames = static_cast<int>(frameMs_.size());
  t.firstFrameMs = firstFrameMs_;
  // With only the first frame shown, the other figures keep their defaults, and the mean is not
  // divided by zero.
  if (frameMs_.empty()) return t;
  double sum = 0;
  for (double v : frameMs_) {
    sum += v;
    t.maxMs = std::max(t.maxMs, v);
  }
  t.meanMs = sum / static_cast<double>(frameMs_.size());
  t.p50Ms = Percentile(frameMs_, 0.5);
  t.p95Ms = Percentile(frameMs_, 0.95);
  return t;
}

void Host::PrintBenchFigures() {
  FrameTimes t = Timing();
  std::printf("bench: %s, %dx%d, %d frames after the first: mean %.2f ms (%.1f fps), p50 %.2f ms, p95 %.2f ms, max %.2f ms; "
              "first frame %.1f ms after the host started, %.0f ms after the process started; "
              "last frame %d draw calls\n",
              device_->Name(), AppFacts::Instance().screenWidth, AppFacts::Instance().screenHeight, t.frames, t.meanMs,
              t.meanMs > 0 ? 1000.0 / t.meanMs : 0.0, t.p50Ms, t.p95Ms, t.maxMs, t.firstFrameMs, firstFrameProcessMs_,
              renderer_->LastFrame().drawCalls);
  std::fflush(stdout);
  benchPrinted_ = true;
}

}  // namespace eng
