/*
 * Turns a vibration request into a log line, a listener call and a controller rumble, in that
 * order, so the first two happen even when headless or without a controller. The opened controller
 * is kept between requests until it is unplugged or CloseVibrationDevice runs.
 */
#include "platform/audio/DeviceVibration.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/core/AppFacts.h"
#include "platform/core/Log.h"

namespace eng {

namespace {

std::function<void(const VibrationRequest&)>& Listener() {
  static std::function<void(const VibrationRequest&)> listener;
  return listener;
}

SDL_GameController*& Controller() {
  static SDL_GameController* controller = nullptr;
  return controller;
}

// The first plugged-in controller that can rumble, opened on first use.
SDL_GameController* RumbleController() {
  // A reference to the stored pointer, so the assignments below change what later calls and
  // CloseVibrationDevice see.
  SDL_GameController*& controller = Controller();
  if (controller && SDL_GameControllerGetAttached(controller)) return controller;
  if (controller) {
    SDL_GameControllerClose(controller);
    controller = nullptr;
  }
  // A failed start returns null and stores nothing, so the next request tries again.
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
      controller = c;
      break;
    }
  }
  return controller;
}

}  // namespace

bool VibrateDevice(const VibrationRequest& request) {
  VibrationRequest r{std::clamp(request.seconds, 0.0f, 10.0f), std::clamp(request.strength, 0.0f, 1.0f)};
  char text[96];
  std::snprintf(text, sizeof text, "Vibration: %.2f s at strength %.2f", r.seconds, r.strength);
  LogInfo(text);
  if (Listener()) Listener()(r);
  if (AppFacts::Instance().headless) return false;
  SDL_GameController* controller = RumbleController();
  if (!controller) return false;
  // Scales to SDL's 16-bit range: strength 0.5 gives 32767, the fraction being cut off.
  auto motor = static_cast<Uint16>(r.strength * 0xFFFF);
  return SDL_GameControllerRumble(controller, motor, motor, static_cast<Uint32>(r.seconds * 1000.0f)) == 0;
}

void SetVibrationListener(std::function<void(const VibrationRequest&)> listener) { Listener() = std::move(listener); }

void CloseVibrationDevice() {
  if (Controller()) SDL_GameControllerClose(Controller());
  // Cleared so that a second close does nothing and a later request opens a controller afresh.
  Controller() = nullptr;
}

}  // namespace eng
