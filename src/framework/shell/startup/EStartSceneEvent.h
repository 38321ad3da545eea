#pragma once
// Progress of the start-up chain, announced to every loaded scene as the
// broadcast "OnReceiveStartSceneEvent" (the start scene turns it into its gauge).
enum class EStartSceneEvent : int {
  NONE = -1,
  LOAD_SETUP_SCENE = 0,
  LOAD_AGREE_SCENE = 1,
  LOAD_LATE_SETUP_SCENE = 2,
  LOAD_PERMISSION_SCENE = 3,
  LOAD_INTRO_SCENE = 4,
  MAX_VALUE = 5
};
