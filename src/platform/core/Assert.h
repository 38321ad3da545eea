#pragma once
// Assertions for programming bugs: a broken contract that no input can cause
// (a null handle dereferenced, a world used from another thread, a negative
// size). ENG_ASSERT logs the message as an Assert with the file and line, then
// aborts, in every build type. Bad input never asserts: it gets a logged error
// and a safe default.
#include <string_view>

namespace eng {

[[noreturn]] void AssertFailed(const char* condition, std::string_view message, const char* file, int line);

}  // namespace eng

#define ENG_ASSERT(condition, message)                                      \
  do {                                                                      \
    if (!(condition)) [[unlikely]]                                          \
      ::eng::AssertFailed(#condition, (message), __FILE__, __LINE__);       \
  } while (false)
