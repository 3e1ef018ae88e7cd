/*
 * Loads, sizes and paints one picture element. Load reads the section's keys and then LoadPicture,
 * which either starts a GIF player for animated elements or decodes a still BMP, GIF or JPEG
 * picked by the file name. The pixels of each loaded picture or player are taken from the page's
 * picture budget, and given back in Refresh and StopAnimation, so Take and Give must stay paired.
 * Paint stretches the still picture to Rect, draws a push button when no picture loaded, or passes
 * to PaintAnimation. Refresh reloads after a property change and repaints both the old and the new
 * rectangle, tracked in m_lastRect.
 */
#include "ImageElement.h"

#include "AsciiCase.h"
#include "Browser.h"
#include "Cp1252.h"
#include "DataFile.h"
#include "GifPlayer.h"
#include "PageWindow.h"
#include "PaintContext.h"
#include "ProjectPath.h"
#include "PushButton.h"
#include "ScriptContext.h"

namespace autorun {

CImageElement::CImageElement() = default;
CImageElement::~CImageElement() = default;

// A missing key leaves its member as it was. m_lastRect is taken last, after LoadPicture may have
// filled a width or height of 0 from the picture.
bool CImageElement::Load(CDataFile& data) {
  data.GetString(m_strSection, "src", m_strSrc);
  data.GetInt(m_strSection, "width", m_nWidth);
  data.GetInt(m_strSection, "height", m_nHeight);
  int animated = 0;
  // Any value other than 0 turns animation on, e.g. "2" gives true; a missing key keeps the
  // current setting.
  if (data.GetDecimal(m_strSection, "animated", animated)) m_bAnimated = animated != 0;
  data.GetString(m_strSection, "text", m_strButtonText);
  if (data.GetInt(m_strSection, "transX", m_nTransX)) data.GetInt(m_strSection, "transY", m_nTransY);
  CScriptableObject::Load(data);
  LoadPicture();
  m_lastRect = Rect();
  return true;
}

// For animated elements only the player is started, and only when none runs; m_picture is not
// touched. A still picture is decoded only while m_picture is null.
void CImageElement::LoadPicture() {
  if (m_bAnimated) {
    if (!m_pAnimation && !StartAnimation() && Context() && Context()->Tracing())
      Context()->Note(m_strSection + ": the animation \"" + m_strSrc + "\" does not play (" + ResolvePath(m_strSrc) +
                      " is missing, no GIF, or larger than the page's pictures may still be)");
    return;
  }
  if (m_picture.IsNull()) {
    const std::string path = ResolvePath(m_strSrc);
    const std::int64_t left = CBrowser::PicturePixelsLeft(this);
    // The loader is chosen by searching anywhere in the name, ignoring case: "a.GIF.bmp" contains
    // .gif and goes to the GIF loader; a name with neither .gif nor .jpg goes to the BMP loader.
    if (ascii::containsNoCase(m_strSrc, ".gif")) m_picture.LoadGif(path, 0, left);
    else if (ascii::containsNoCase(m_strSrc, ".jpg")) m_picture.LoadJpeg(path, left);
    else m_picture.LoadBmp(path, left);
    // What is taken here is given back in Refresh before m_picture is cleared.
    if (CPictureBudget* budget = CBrowser::PicturesOf(this)) budget->Take(m_picture.Pixels());
    CBrowser::NotePictureFailure(*this, m_strSrc, m_picture);
  }
  if (m_picture.IsNull()) return;
  // Once filled from a picture, the size stays: a later Refresh with another file keeps the first
  // picture's width and height unless a script set them.
  if (m_nWidth <= 0) m_nWidth = m_picture.Width();
  if (m_nHeight <= 0) m_nHeight = m_picture.Height();
  // The default transX of -1 leaves the picture opaque; any transX of 0 or more masks the colour
  // at (transX, transY).
  if (m_nTransX >= 0) m_picture.MaskColourAt(m_nTransX, m_nTransY);
}

// The player sits at the element's position and repaints each area it reports through Invalidate;
// its pixels are charged only when it started, matching the Give in StopAnimation.
bool CImageElement::StartAnimation() {
  m_pAnimation = CGifPlayer::Start(ResolvePath(m_strSrc), QPoint(m_nXPos, m_nYPos),
                                   [this](const QRect& area) { Invalidate(area); }, CBrowser::PicturePixelsLeft(this));
  CPictureBudget* budget = CBrowser::PicturesOf(this);
  if (m_pAnimation && budget) budget->Take(m_pAnimation->Pixels());
  return m_pAnimation != nullptr;
}

void CImageElement::StopAnimation() {
  if (!m_pAnimation) return;
  if (CPictureBudget* budget = CBrowser::PicturesOf(this)) budget->Give(m_pAnimation->Pixels());
  m_pAnimation.reset();
}

// True with no player, so still pictures and failed starts count as shown.
bool CImageElement::AnimationShown() const { return !m_pAnimation || !m_pAnimation->Frame().isNull(); }

// The picture's size stands in only when a member is 0 or less and a picture is loaded; without
// one, xpos 10 and width 0 give left and right both 10, an empty rectangle. addClamped keeps the
// sums from overflowing.
void CImageElement::GetRect(CRect& rect) const {
  const bool picture = !m_picture.IsNull();
  rect.left = m_nXPos;
  rect.top = m_nYPos;
  rect.right = addClamped(m_nXPos, m_nWidth <= 0 && picture ? m_picture.Width() : m_nWidth);
  rect.bottom = addClamped(m_nYPos, m_nHeight <= 0 && picture ? m_picture.Height() : m_nHeight);
}

QRect CImageElement::Rect() const {
  CRect rect;
  GetRect(rect);
  return toQRect(rect);
}

bool CImageElement::HitTest(CPoint point) const { return Rect().contains(point.x, point.y); }

// Every branch returns true. Animated elements skip the Meets test here, since PaintAnimation
// tests the player's own area.
bool CImageElement::Paint(CPaintContext& context) {
  if (m_bAnimated) {
    PaintAnimation(context);
    return true;
  }
  const QRect rect = Rect();
  if (!context.Meets(rect)) return true;
  if (!m_picture.IsNull()) {
    m_picture.Draw(context.Painter(), rect, m_picture.Image().rect());
  } else {
    // The button text is kept as Windows-1252 and converted to UTF-16 for Qt.
    DrawPushButton(context.Painter(), rect, QString::fromStdU16String(cp1252::toUtf16(m_strButtonText)));
  }
  return true;
}

void CImageElement::PaintAnimation(CPaintContext& context) {
  if (!m_pAnimation) {
    // A file that does not play is tried again at the next paint, without
    // asking for one: that would repaint for ever.
    if (StartAnimation()) Invalidate(Rect());
    return;
  }
  // The player's area, not Rect(), is what gets drawn; an empty area paints nothing.
  const QRect area = m_pAnimation->Area();
  if (area.isEmpty() || !context.Meets(area)) return;
  if (m_pAnimation->WantsBackground()) {
    // Everything below the animation is drawn once the whole area is being painted.
    if ((QRegion(area) - context.UpdateRegion()).isEmpty()) m_pAnimation->GiveBackground(context.Buffer().copy(area));
    else Invalidate(area);
  }
  // The frame is drawn unscaled at the area's corner, so width and height do not stretch an
  // animation.
  if (!m_pAnimation->Frame().isNull()) context.Painter().drawImage(area.topLeft(), m_pAnimation->Frame());
}

// StopAnimation comes first, so the player's pixels are back in the budget before LoadPicture may
// start a new one.
void CImageElement::Refresh() {
  StopAnimation();
  if (CPictureBudget* budget = CBrowser::PicturesOf(this)) budget->Give(m_picture.Pixels());
  m_picture.Clear();
  LoadPicture();
  Invalidate(m_lastRect);
  m_lastRect = Rect();
  Invalidate(m_lastRect);
}

// Without a page or window, or for an empty rectangle, nothing is invalidated.
void CImageElement::Invalidate(const QRect& rect) const {
  const CBrowser* page = CBrowser::PageOf(this);
  if (page && page->Window() && !rect.isEmpty()) page->Window()->InvalidateRect(rect);
}

// Script property names mapped to member addresses. self casts without a check, so the table must
// only be used on CImageElement objects. transX and transY are not listed, so scripts cannot move
// the mask.
std::span<const CProperty> CImageElement::Properties() const {
  static const auto self = [](CScriptableObject& o) -> CImageElement& { return static_cast<CImageElement&>(o); };
  static const CProperty table[] = {
      {"src", [](CScriptableObject& o) -> PropertyField { return &self(o).m_strSrc; }},
      {"animated", [](CScriptableObject& o) -> PropertyField { return &self(o).m_bAnimated; }},
      {"xpos", [](CScriptableObject& o) -> PropertyField { return &o.m_nXPos; }},
      {"ypos", [](CScriptableObject& o) -> PropertyField { return &o.m_nYPos; }},
      {"width", [](CScriptableObject& o) -> PropertyField { return &self(o).m_nWidth; }},
      {"height", [](CScriptableObject& o) -> PropertyField { return &self(o).m_nHeight; }},
      {"cursor", [](CScriptableObject& o) -> PropertyField { return &o.m_strCursor; }},
      {"buttonText", [](CScriptableObject& o) -> PropertyField { return &self(o).m_strButtonText; }},
      {"mouseMoveable", [](CScriptableObject& o) -> PropertyField { return &o.m_bMouseMoveable; }},
  };
  return table;
}

}  // namespace autorun
