#pragma once
// A picture on the page: a BMP, GIF or JPEG file drawn into the element's
// rectangle (stretched when a size is given), optionally with one colour made
// transparent, or an animated GIF. Without a picture it is a push button
// labelled with its text.

#include <memory>
#include <string>

#include <QRect>

#include "Picture.h"
#include "ScriptableObject.h"

namespace autorun {

class CGifPlayer;

class CImageElement : public CScriptableObject {
 public:
  CImageElement();
  ~CImageElement() override;

  // Reads "src", "width", "height", "animated", "text", "transX" and "transY",
  // the scripts and common keys, then the picture. Always true.
  bool Load(CDataFile& data) override;
  bool Paint(CPaintContext& context) override;
  // A width or height of 0 or less takes the picture's.
  void GetRect(CRect& rect) const override;
  bool HitTest(CPoint point) const override;
  // After a property put: the picture is loaded again and both the old and
  // the new rectangle are drawn again.
  void Refresh() override;

  void StopAnimation();
  bool IsAnimating() const { return m_pAnimation != nullptr; }
  // False while an animation runs that has not shown its first frame yet.
  bool AnimationShown() const;
  const CPicture& Picture() const { return m_picture; }
  const std::string& Source() const { return m_strSrc; }
  const std::string& ButtonText() const { return m_strButtonText; }
  bool Animated() const { return m_bAnimated; }

 protected:
  std::span<const CProperty> Properties() const override;

 private:
  void LoadPicture();
  // Starts the animation; false when the file does not play.
  bool StartAnimation();
  void PaintAnimation(CPaintContext& context);
  QRect Rect() const;
  void Invalidate(const QRect& rect) const;

  std::string m_strSrc;
  int m_nWidth = 0;
  int m_nHeight = 0;
  bool m_bAnimated = false;
  std::string m_strButtonText;
  int m_nTransX = -1;
  int m_nTransY = -1;
  CPicture m_picture;
  std::unique_ptr<CGifPlayer> m_pAnimation;
  QRect m_lastRect;
};

}  // namespace autorun
