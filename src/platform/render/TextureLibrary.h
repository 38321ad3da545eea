#pragma once
// Images for textures and sprites, by resource path relative to the assets
// folder without extension ("Sprites/UI/btn_play", read from a .png or .jpg), or
// by bare sprite name ("btn_play") once an image of that file name has been
// loaded or its folder preloaded. Cached for the process; a missing or broken
// image logs once and reads as null. An image whose pixels went to a texture of
// its own may drop its decoded copy (DropBitmapPixels); it keeps its size, and
// the pixels are read from the file again when a texture is made anew. Main
// thread only.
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
// Frees the decoded pixels of an image read from a file by LoadBitmapResource,
// keeping its size: for an image whose pixels went to its own GPU texture and
// that nothing else reads. False (nothing freed) for an image of another source.
bool DropBitmapPixels(const std::shared_ptr<const Bitmap>& image);
// Decodes the pixels of an image dropped by DropBitmapPixels again (a texture
// made anew); true when the image has its pixels.
bool RestoreBitmapPixels(const std::shared_ptr<const Bitmap>& image);

}  // namespace eng
