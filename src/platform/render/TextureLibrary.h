#pragma once
// Images for textures and sprites, by resource path relative to the assets
// folder without extension ("Sprites/UI/btn_play", read from a .png or .jpg), or
// by bare sprite name ("btn_play") once an image of that file name has been
// loaded or its folder preloaded. Cached for the process; a missing or broken
// image logs once and reads as null. Main thread only.
#include <memory>
#include <string>

#include "platform/render/Bitmap.h"

namespace eng {

std::shared_ptr<const Bitmap> LoadBitmapResource(const std::string& pathOrName);
// Loads every image under the folder (a resource path, recursively) so that
// their bare names resolve. Returns how many were loaded.
int PreloadBitmapFolder(const std::string& folder);
// The 1 x 1 white image that stands in for "no texture".
const std::shared_ptr<const Bitmap>& WhiteBitmap();
void ClearBitmapCache();

}  // namespace eng
