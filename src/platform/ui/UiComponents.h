#pragma once
// Registers the UI component types under the names template and scene files use:
// RectTransform, Canvas, CanvasScaler, Image, Text, RectMask, Mask, Button,
// Toggle, ToggleGroup, Slider, Scrollbar, ScrollRect, Dropdown, InputField.
// Idempotent. Main thread only.
namespace eng {

void RegisterUiComponents();

}  // namespace eng
