/*
 * Loads, sizes and paints the page held in section "Main". Load reads the page keys and chooses
 * backdrop or shaped mode from the window type. It then creates the elements by type name, loads
 * them and the container, clamps the size and finally loads the background. Paint draws the
 * background in the chosen mode, then the elements. On a stretched shaped page the first paint
 * after a load also cuts the window's region, guarded by m_bRegionPending. All pictures of a page
 * draw on one pixel budget, m_pictures, which the static helpers reach from any element by walking
 * its parents up to the page.
 */
#include "Browser.h"

#include <algorithm>

#include "AsciiCase.h"
#include "DataFile.h"
#include "ImageElement.h"
#include "PageKeys.h"
#include "PageWindow.h"
#include "PaintContext.h"
#include "Picture.h"
#include "ProjectPath.h"
#include "RegularFile.h"
#include "ScriptContext.h"
#include "ShapedRegion.h"
#include "WindowType.h"

namespace autorun {

CBrowser::CBrowser(CPageWindow* window) : m_pWindow(window) { m_strSection = "Main"; }

bool CBrowser::Load(CDataFile& data) {
  data.GetString("Main", "watermark", m_strWatermark);
  data.GetBool("Main", "tiled", m_bTiled);
  data.GetDecimal("Main", "width", m_nWidth);
  data.GetDecimal("Main", "height", m_nHeight);
  data.GetBool("Main", "mouseMove", m_bMouseMove);
  int windowType = 0;
  data.GetDecimal("Main", "windowType", windowType);
  // A screen backdrop drops the watermark because its background is the captured screen, never a
  // picture.
  if (windowTypeOf(windowType) == WindowType::ScreenBackdrop) {
    m_bBackdrop = true;
    m_strWatermark.clear();
  } else if (windowTypeOf(windowType) == WindowType::Shaped) {
    int colour = 0xFF00FF;
    data.GetInt("Main", "transColor", colour);
    // The tolerance is read before the colour is prepared, since the preparation takes it as an
    // argument.
    data.GetInt("Main", "tolerance", m_nTolerance);
    m_bShaped = true;
    m_crTransparent = PrepareTransparentColour(static_cast<std::uint32_t>(colour), m_nTolerance);
  }
  // Elements are created before LoadChildren so that each one finds its own section. The size is
  // clamped after everything is loaded, and the background comes last, once the size is known.
  CreateElements(data);
  LoadChildren(data);
  CElementContainer::Load(data);
  SetSize(m_nWidth, m_nHeight);
  LoadBackground();
  // Arms ApplyRegion, so the next stretched paint of a shaped page recomputes the window outline.
  m_bRegionPending = true;
  return true;
}

void CBrowser::CreateElements(CDataFile& data) {
  int count = 0;
  data.GetDecimal("Main", "numElements", count);
  for (const int n : data.NumberedSections("Element_", 1, count)) {
    std::string type;
    data.GetString("Element_" + std::to_string(n), "type", type);
    // A type name elementKindOf does not know adds no element and is skipped silently.
    if (const CElementKind* kind = elementKindOf(type)) AddElement(kind->create());
  }
}

void CBrowser::SetSize(int width, int height) {
  // Each side is clamped to 0..kMaxSide. For example, a width of -5 becomes 0 and a height of
  // 10000 becomes 8192.
  CElementContainer::SetSize(std::clamp(width, 0, kMaxSide), std::clamp(height, 0, kMaxSide));
}

void CBrowser::LoadBackground() {
  if (m_bBackdrop) {
    // Without a window the backdrop is a null image, which Paint fills with white.
    m_background = m_pWindow ? m_pWindow->GrabScreenUnderWindow().convertToFormat(QImage::Format_RGB32) : QImage();
  } else if (m_background.isNull() && !m_strWatermark.empty()) {
    CPicture picture;
    const std::string path = ResolvePath(m_strWatermark);
    // The GIF path is chosen when ".gif" appears anywhere in the name, in any case. The budget's
    // remaining pixels are passed as the limit.
    if (ascii::containsNoCase(m_strWatermark, ".gif")) picture.LoadGif(path, m_bShaped ? 4 : 0, m_pictures.Left());
    else picture.LoadBmp(path, m_pictures.Left());
    // Charges the loaded picture's pixels against the page budget.
    m_pictures.Take(picture.Pixels());
    m_background = picture.Image();
    if (m_background.isNull()) NotePictureFailure(*this, m_strWatermark, picture);
  }
  // Drops the cached stretched copy so that Stretched rebuilds it from the new background.
  m_stretched = QImage();
}

const QImage& CBrowser::Stretched() {
  // Rebuilds only when the page size changed. For example, a 100x50 picture on a 640x480 page is
  // scaled to 640x480, ignoring its aspect ratio. A null background leaves the cache empty.
  if (m_stretched.size() != QSize(m_nWidth, m_nHeight) && !m_background.isNull())
    m_stretched = m_background.scaled(m_nWidth, m_nHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  return m_stretched;
}

bool CBrowser::Paint(CPaintContext& context) {
  QPainter& painter = context.Painter();
  const QRect page(0, 0, m_nWidth, m_nHeight);
  if (m_background.isNull()) {
    painter.fillRect(page, Qt::white);
  } else if (m_bBackdrop) {
    painter.drawImage(0, 0, m_background);
  } else if (!m_bTiled) {
    painter.drawImage(0, 0, Stretched());
    // Only the stretched path reaches ApplyRegion, so backdrop and tiled pages keep their full
    // window.
    ApplyRegion();
  } else {
    // Copies at every multiple of the picture's size, as a brush lays them.
    painter.fillRect(page, QBrush(m_background));
  }
  return CElementContainer::Paint(context);
}

void CBrowser::ApplyRegion() {
  // The pending flag is cleared only when a region is actually computed. A shaped page whose
  // background is still null therefore stays pending.
  if (!m_bShaped || !m_bRegionPending || m_bTiled || m_background.isNull() || m_nWidth <= 0 || m_nHeight <= 0)
    return;
  m_bRegionPending = false;
  // The region is taken from the stretched image, so the outline matches the pixels as they are
  // painted.
  const QRegion region = RegionFromPicture(Stretched(), m_crTransparent, static_cast<std::uint32_t>(m_nTolerance));
  if (m_pWindow) m_pWindow->SetWindowRegion(region);
}

void CBrowser::StopAnimations() {
  for (const auto& child : Children()) {
    // The cheap type-name test runs before the cast. Only children whose type starts with "image",
    // in any case, are stopped.
    if (!ascii::startsWithNoCase(child->m_strType, "image")) continue;
    if (auto* image = dynamic_cast<CImageElement*>(child.get())) image->StopAnimation();
  }
}

CPictureBudget* CBrowser::PicturesOf(const CElement* element) {
  CBrowser* page = PageOf(element);
  return page ? &page->m_pictures : nullptr;
}

std::int64_t CBrowser::PicturePixelsLeft(const CElement* element) {
  const CPictureBudget* budget = PicturesOf(element);
  // An element that is not on a page is granted the whole per-picture limit.
  return budget ? budget->Left() : CPicture::kMaxPixels;
}

void CBrowser::NotePictureFailure(const CElement& element, const std::string& src, const CPicture& picture) {
  const CScriptContext* context = element.Context();
  // Notes only when the project is traced and the picture really is null.
  if (!context || !context->Tracing() || !picture.IsNull()) return;
  const std::string path = element.ResolvePath(src);
  const std::string what = element.m_strSection + ": the picture \"" + src + "\"";
  const std::int64_t left = PicturePixelsLeft(&element);
  if (src.empty()) {
    context->Note(element.m_strSection + ": no picture is named");
  } else if (!regularfile::isRegular(projectpath::nativeName(path))) {
    context->Note(what + " is missing (" + path + ")");
  } else if (picture.Refused() > CPicture::kMaxPixels) {
    context->Note(what + " is not shown: it has " + std::to_string(picture.Refused()) + " pixels, more than the " +
                  std::to_string(CPicture::kMaxPixels) + " a picture may have");
  } else if (picture.Refused() > 0) {
    context->Note(what + " is not shown: the page's pictures have used up their budget (" +
                  std::to_string(std::max<std::int64_t>(left, 0)) + " of " +
                  std::to_string(CPictureBudget::kPagePixels) + " pixels left, it needs " +
                  std::to_string(picture.Refused()) + ")");
  } else {
    context->Note(what + " cannot be read as the picture its name says (BMP, or GIF or JPEG by its extension)");
  }
}

bool CBrowser::AnimationsShown() const {
  for (const auto& child : Children()) {
    const auto* image = dynamic_cast<const CImageElement*>(child.get());
    // Non-image children are ignored, and a page with no image elements answers true.
    if (image && !image->AnimationShown()) return false;
  }
  return true;
}

CBrowser* CBrowser::PageOf(const CElement* element) {
  // The search starts at the element's parent, not the element itself. A null element yields null.
  for (CElement* parent = element ? element->m_pParent : nullptr; parent; parent = parent->m_pParent) {
    if (auto* page = dynamic_cast<CBrowser*>(parent)) return page;
  }
  return nullptr;
}

}  // namespace autorun
