#include "platform/core/Assert.h"

#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace eng {

void AssertFailed(const char* condition, std::string_view message, const char* file, int line) {
  // The log reaches stderr and every listener (the file log) before the abort.
  LogAssert(std::string(file) + ":" + std::to_string(line) + ": " + std::string(message) + " (" + condition +
            " is false)");
  std::abort();
}

}  // namespace eng
