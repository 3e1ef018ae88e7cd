/*
 * Shows one rectangle of a strip picture at the element's position. Load reads the frame
 * rectangles from numbered sections, then loads the picture as GIF or BMP. GetRect and Paint use
 * only the current frame, whose index must pass FrameExists, and Paint copies only the part of the
 * frame that lies on the picture. Refresh gives the pixels back to the page's budget, reloads, and
 * repaints the new rectangle.
 */
#include "ImageList.h"

#include "AsciiCase.h"
#include "Browser.h"
#include "DataFile.h"
#include "PageWindow.h"
#include "PaintContext.h"
#include "ProjectPath.h"
#include "PushButton.h"

namespace autorun {

bool CImageList::Load(CDataFile& data) {
  data.GetString(m_strSection, "src", m_strSrc);
  data.GetDecimal(m_strSection, "frame", m_nFrame);
  if (data.GetInt(m_strSection, "transX", m_nTransX)) data.GetInt(m_strSection, "transY", m_nTransY);
  m_frames.clear();
  // The loop has no bound of its own: it ends at the first section missing any of the four edges,
  // so when _Frame_1 is incomplete, _Frame_2 is ignored.
  for (int n = 0;; ++n) {
    const std::string section = m_strSection + "_Frame_" + std::to_string(n);
    CRect frame;
    if (!data.GetInt(section, "left", frame.left) || !data.GetInt(section, "top", frame.top) ||
        !data.GetInt(section, "right", frame.right) || !data.GetInt(section, "bottom", frame.bottom))
      break;
    m_frames.push_back(frame);
  }
  // A negative frame number does not exist either.
  if (!FrameExists()) return false;
  CScriptableObject::Load(data);
  LoadPicture();
  return true;
}

void CImageList::LoadPicture() {
  const std::string path = ResolvePath(m_strSrc);
  const std::int64_t left = CBrowser::PicturePixelsLeft(this);
  // Only a name containing .gif, in any case, picks GIF; JPEG is not read here, so every other
  // name goes to the BMP loader.
  if (ascii::containsNoCase(m_strSrc, ".gif")) m_picture.LoadGif(path, 0, left);
  else m_picture.LoadBmp(path, left);
  if (CPictureBudget* budget = CBrowser::PicturesOf(this)) budget->Take(m_picture.Pixels());
  CBrowser::NotePictureFailure(*this, m_strSrc, m_picture);
  if (!m_picture.IsNull() && m_nTransX >= 0) m_picture.MaskColourAt(m_nTransX, m_nTransY);
}

// With no valid frame the rectangle is empty at the position; a frame 32 wide at xpos 100 gives
// right 132.
void CImageList::GetRect(CRect& rect) const {
  rect.left = m_nXPos;
  rect.top = m_nYPos;
  rect.right = m_nXPos;
  rect.bottom = m_nYPos;
  if (!FrameExists()) return;
  const QRect frame = toQRect(m_frames[static_cast<size_t>(m_nFrame)]);
  rect.right = addClamped(m_nXPos, frame.width());
  rect.bottom = addClamped(m_nYPos, frame.height());
}

QRect CImageList::Rect() const {
  CRect rect;
  GetRect(rect);
  return toQRect(rect);
}

bool CImageList::HitTest(CPoint point) const { return Rect().contains(point.x, point.y); }

bool CImageList::Paint(CPaintContext& context) {
  const QRect rect = Rect();
  if (!context.Meets(rect)) return true;
  if (m_picture.IsNull()) {
    DrawPushButton(context.Painter(), rect);
    return true;
  }
  // Only the part of the frame that lies on the picture is copied.
  const QRect frame = toQRect(m_frames[static_cast<size_t>(m_nFrame)]);
  // For a frame (40,0)-(80,20) on a picture 60 wide, the source is (40,0)-(60,20), drawn 20 by 20
  // at the element's corner; a frame starting 10 left of the picture shifts the target 10 right.
  const QRect source = frame & m_picture.Image().rect();
  const QRect target(rect.topLeft() + (source.topLeft() - frame.topLeft()), source.size());
  m_picture.Draw(context.Painter(), target, source);
  return true;
}

// Unlike Load, a frame outside the list is not an error here: it becomes 0 and no repaint is asked
// for. Only the new rectangle is invalidated, not the old one.
void CImageList::Refresh() {
  if (CPictureBudget* budget = CBrowser::PicturesOf(this)) budget->Give(m_picture.Pixels());
  m_picture.Clear();
  LoadPicture();
  if (!FrameExists()) {
    m_nFrame = 0;
    return;
  }
  const CBrowser* page = CBrowser::PageOf(this);
  if (page && page->Window()) page->Window()->InvalidateRect(Rect());
}

std::span<const CProperty> CImageList::Properties() const {
  static const auto self = [](CScriptableObject& o) -> CImageList& { return static_cast<CImageList&>(o); };
  static const CProperty table[] = {
      {"src", [](CScriptableObject& o) -> PropertyField { return &self(o).m_strSrc; }},
      {"frame", [](CScriptableObject& o) -> PropertyField { return &self(o).m_nFrame; }},
      {"xpos", [](CScriptableObject& o) -> PropertyField { return &o.m_nXPos; }},
      {"ypos", [](CScriptableObject& o) -> PropertyField { return &o.m_nYPos; }},
      {"cursor", [](CScriptableObject& o) -> PropertyField { return &o.m_strCursor; }},
      {"mouseMoveable", [](CScriptableObject& o) -> PropertyField { return &o.m_bMouseMoveable; }},
  };
  return table;
}

}  // namespace autorun
