#pragma once
// Registers the dispatchers and touch components under their class names for
// template and scene files. Idempotent. Main thread only.

void RegisterInputComponents();
