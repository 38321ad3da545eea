#pragma once
// Events the navigation stack delivers to the component on its top.

enum class ENavStackEvent {
  NONE = -1,
  BACK_KEY_DOWN,
  MAX_VALUE
};
