#pragma once
// The page: the element container of section "Main" with its background.
// A background is a picture (stretched or tiled), the screen under the window
// (a screen backdrop), or white; a shaped page cuts the window to the
// background's pixels that are not near its transparent colour.

#include <cstdint>
#include <string>

#include <QImage>

#include "ElementContainer.h"
#include "Picture.h"

namespace autorun {

class CPageWindow;

class CBrowser : public CElementContainer {
 public:
  // Pages larger than this on either side are cut to it: the page is painted
  // into a buffer of its size.
  static constexpr int kMaxSide = 8192;

  explicit CBrowser(CPageWindow* window = nullptr);

  // Reads the page keys, creates the elements by type, loads them, then the
  // page's scripts, and finally the background. Always true.
  bool Load(CDataFile& data) override;
  // The background, then the elements.
  bool Paint(CPaintContext& context) override;
  void SetSize(int width, int height) override;

  // Loads the watermark when there is no background yet; a screen backdrop
  // captures the screen again every time.
  void LoadBackground();
  // Once per load, a shaped page gives the window its outline, computed from
  // the background at the page's size.
  void ApplyRegion();
  // Stops the GIF animations of the image elements.
  void StopAnimations();
  // True when every running animation has shown a frame.
  bool AnimationsShown() const;

  // The page an element lives on, or null.
  static CBrowser* PageOf(const CElement* element);
  CPageWindow* Window() const { return m_pWindow; }
  // What the pictures of an element's page may still hold; null without a page.
  static CPictureBudget* PicturesOf(const CElement* element);
  // How many pixels the element's next picture may have.
  static std::int64_t PicturePixelsLeft(const CElement* element);
  // Tells an author tracing the project why the element's picture src did
  // not load: missing, too large, beyond the page's budget, or unreadable.
  static void NotePictureFailure(const CElement& element, const std::string& src, const CPicture& picture);

  bool MouseMove() const { return m_bMouseMove; }
  bool IsBackdrop() const { return m_bBackdrop; }
  bool IsShaped() const { return m_bShaped; }

 private:
  void CreateElements(CDataFile& data);
  // The background at the page's size, made once for each size.
  const QImage& Stretched();

  CPageWindow* const m_pWindow;
  std::string m_strWatermark;
  bool m_bTiled = false;
  bool m_bMouseMove = false;
  bool m_bBackdrop = false;
  bool m_bShaped = false;
  std::uint32_t m_crTransparent = 0xFF00FF;  // prepared: the low edge of the tolerance window
  std::int32_t m_nTolerance = 0;
  bool m_bRegionPending = false;
  CPictureBudget m_pictures;
  QImage m_background;
  QImage m_stretched;
};

}  // namespace autorun
