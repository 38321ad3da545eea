/*
 * Turns a label's string and settings into a placed layout in three cached stages: font name to
 * font id, string to prepared text, prepared text to layout. Each stage, when asked, compares its
 * inputs with those of its last run, so the setters and direct writes to settings need no dirty
 * flag.
 */
#include "platform/ui/Text.h"

#include "platform/ui/RectTransform.h"

namespace eng {
namespace {

// Tells GetLayout whether the cached layout still applies. A setting left out here could change
// without the layout being rebuilt.
bool SameSettings(const TextLayoutSettings& a, const TextLayoutSettings& b) {
  return a.lineSpacing == b.lineSpacing && a.alignment == b.alignment &&
         a.horizontalOverflow == b.horizontalOverflow && a.verticalOverflow == b.verticalOverflow &&
         a.bestFit == b.bestFit && a.minSize == b.minSize && a.maxSize == b.maxSize;
}

}  // namespace

FontId Text::GetFontId() {
  // The flag is needed because an empty font name equals the initial resolvedFontName_ before
  // anything was resolved.
  if (!fontResolved_ || resolvedFontName_ != font_) {
    resolvedFont_ = FontLibrary::Instance().Resolve(font_);
    resolvedFontName_ = font_;
    fontResolved_ = true;
  }
  return resolvedFont_;
}

const PreparedText& Text::Prepared() {
  FontId font = GetFontId();
  if (!prepared_ || preparedFont_ != font || preparedRich_ != richText_ || preparedText_ != text_) {
    prepared_ = PrepareText(text_, font, richText_);
    preparedText_ = text_;
    preparedFont_ = font;
    preparedRich_ = richText_;
  }
  return *prepared_;
}

float Text::GetPreferredWidth() { return PreferredTextWidth(Prepared(), static_cast<float>(fontSize_)); }

float Text::GetPreferredHeight() {
  const PreparedText& p = Prepared();
  // Without wrapping, an infinite width leaves only hard breaks to end lines.
  float width = settings.horizontalOverflow == HorizontalWrapMode::Wrap ? GetRectTransform()->GetRect().width
                                                                         : std::numeric_limits<float>::infinity();
  return PreferredTextHeight(p, static_cast<float>(fontSize_), settings.lineSpacing, width);
}

std::shared_ptr<const TextLayoutResult> Text::GetLayout() {
  const PreparedText& p = Prepared();
  Rect rect = GetRectTransform()->GetRect();
  if (!layout_ || layoutPrepared_.get() != &p || !(layoutRect_ == rect) || layoutSize_ != fontSize_ ||
      !SameSettings(layoutSettings_, settings)) {
    // A new object replaces the old one, so a caller still holding the earlier layout sees it
    // unchanged.
    layout_ = std::make_shared<TextLayoutResult>(LayoutText(p, static_cast<float>(fontSize_), rect, settings));
    layoutPrepared_ = prepared_;
    layoutRect_ = rect;
    layoutSize_ = fontSize_;
    layoutSettings_ = settings;
  }
  return layout_;
}

void Text::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  v.Field("text", text_);
  v.Field("font", font_);
  int size = fontSize_;
  v.Field("fontSize", size);
  // Goes through a local so that SetFontSize raises a stored 0 or negative size to 1.
  if (v.IsReading()) SetFontSize(size);
  v.Field("richText", richText_);
  v.Field("alignment", settings.alignment);
  v.Field("lineSpacing", settings.lineSpacing);
  v.Field("horizontalOverflow", settings.horizontalOverflow);
  v.Field("verticalOverflow", settings.verticalOverflow);
  v.Field("bestFit", settings.bestFit);
  v.Field("minSize", settings.minSize);
  v.Field("maxSize", settings.maxSize);
}

}  // namespace eng
