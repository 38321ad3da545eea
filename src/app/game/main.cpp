#include <cstdio>
#include <cstring>

#include "platform/core/AppFacts.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0) {
      std::printf("usage: longshot [--headless] [--frames N]\n");
      return 0;
    }
  eng::InitAppFacts();
  std::printf("longshot: assets at %s\n", eng::App().assetsPath.c_str());
  return 0;
}
