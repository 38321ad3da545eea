#pragma once
// Colour parsing of the UI toolkit (rich-text tags, template fields) on top of
// the engine's colour type.
#include <optional>
#include <string_view>

#include "platform/core/Color.h"

namespace eng {

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or one of the usual colour names
// ("red", "white", ...); nullopt when it is neither.
std::optional<Color> ParseUiColor(std::string_view text);

}  // namespace eng
