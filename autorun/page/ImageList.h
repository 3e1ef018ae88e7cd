#pragma once
// A strip of pictures in one file, showing one frame at a time: the frames
// are rectangles of the picture ("<section>_Frame_0", "_Frame_1", ...), and
// scripts switch between them through the "frame" property (hover buttons).

#include <string>
#include <vector>

#include "Element.h"
#include "Picture.h"
#include "ScriptableObject.h"

namespace autorun {

class CImageList : public CScriptableObject {
 public:
  // Reads "src", "frame", "transX", "transY" and the frames up to the first
  // frame section that lacks one of "left", "top", "right" and "bottom". Only
  // when the current frame exists are the scripts, common keys and the
  // picture loaded; otherwise the load fails.
  bool Load(CDataFile& data) override;
  // The current frame, unscaled, at the element's position.
  bool Paint(CPaintContext& context) override;
  // The element's position and the current frame's size.
  void GetRect(CRect& rect) const override;
  bool HitTest(CPoint point) const override;
  // After a property put: the picture is loaded again; a frame beyond the
  // list falls back to frame 0.
  void Refresh() override;

  const std::vector<CRect>& Frames() const { return m_frames; }
  int CurrentFrame() const { return m_nFrame; }
  const CPicture& Picture() const { return m_picture; }
  const std::string& Source() const { return m_strSrc; }

 protected:
  std::span<const CProperty> Properties() const override;

 private:
  bool FrameExists() const { return m_nFrame >= 0 && static_cast<size_t>(m_nFrame) < m_frames.size(); }
  void LoadPicture();
  QRect Rect() const;

  std::string m_strSrc;
  int m_nFrame = 0;
  int m_nTransX = -1;
  int m_nTransY = -1;
  std::vector<CRect> m_frames;
  CPicture m_picture;
};

}  // namespace autorun
