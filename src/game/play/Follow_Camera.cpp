#include "game/play/Follow_Camera.h"

void Follow_Camera::Init() { is_hit = false; }
void Follow_Camera::Hit_Bullet() { is_hit = true; }
void Follow_Camera::Hit_Object() { is_hit = true; }
