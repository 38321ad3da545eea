#pragma once
// Device vibration on the desktop. A request is logged and, when a game
// controller is plugged in, rumbles it for the duration at the strength. A
// headless run only logs. A listener sees every request (tests, the driver).
// Main thread only.
#include <functional>

namespace eng {

struct VibrationRequest {
  float seconds = 0.0f;   // clamped to 0..10
  float strength = 1.0f;  // 0..1
};

// True when a game controller rumbled.
bool VibrateDevice(const VibrationRequest& request);
// Null removes the listener.
void SetVibrationListener(std::function<void(const VibrationRequest&)> listener);
// Closes the controller opened for rumbling (shutdown, tests).
void CloseVibrationDevice();

}  // namespace eng
