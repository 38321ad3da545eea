#pragma once
// Text: a graphic that draws a string in a font (by name or resource path, see
// FontLibrary; empty = the default font) laid out in its rect.
//
// The shaped text and its layout are cached and rebuilt only when the string,
// font, size, settings or rect change, so an unchanged label costs nothing per
// frame. Colour tags set the colour of their runs (their alpha is multiplied by
// the label's alpha, so a fading label fades its tagged runs too); the rest of
// the text takes the label's colour. Preferred sizes are measured with real font
// metrics, without tags. Main thread only.
#include <memory>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace eng {

class Text final : public Graphic {
 public:
  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  const std::string& GetFont() const { return font_; }
  void SetFont(std::string nameOrPath) { font_ = std::move(nameOrPath); }
  int GetFontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size > 0 ? size : 1; }
  bool IsRichText() const { return richText_; }
  void SetRichText(bool rich) { richText_ = rich; }

  // Alignment, line spacing, wrap modes and best fit.
  TextLayoutSettings settings;

  // Width of the widest line without wrapping, at the font size.
  float GetPreferredWidth();
  // Height of the text wrapped at the rect's width (when wrapping), at the font size.
  float GetPreferredHeight();
  // The layout for the current rect (shared: stays valid while held).
  std::shared_ptr<const TextLayoutResult> GetLayout();
  FontId GetFontId();

  void VisitFields(FieldVisitor& v) override;

 private:
  const PreparedText& Prepared();

  std::string text_;
  std::string font_;
  int fontSize_ = 14;
  bool richText_ = true;

  std::shared_ptr<const PreparedText> prepared_;
  std::string preparedText_;
  FontId preparedFont_ = kNoFont;
  bool preparedRich_ = true;
  std::string resolvedFontName_;
  FontId resolvedFont_ = kNoFont;
  bool fontResolved_ = false;

  std::shared_ptr<const TextLayoutResult> layout_;
  std::shared_ptr<const PreparedText> layoutPrepared_;  // held, so identity is safe to compare
  Rect layoutRect_;
  int layoutSize_ = 0;
  TextLayoutSettings layoutSettings_;
};

}  // namespace eng
