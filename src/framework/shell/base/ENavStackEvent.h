#pragma once
// Events the navigation stack delivers to its components: TOP when one becomes
// the top of the stack, REMOVE when it is taken off, BACK_KEY_DOWN (to the top
// only) when the back key goes down.

enum class ENavStackEvent {
  NONE = -1,
  TOP,
  REMOVE,
  BACK_KEY_DOWN,
  MAX_VALUE
};
