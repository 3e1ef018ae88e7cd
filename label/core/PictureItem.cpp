/*
 * Loads symbol pictures with QImage, sizes and draws them, and keeps each document's list of its
 * items. Each item registers with its document on construction and unregisters on destruction. A
 * document being destroyed nulls its items' back pointers, so those items skip unregistering.
 */
#include "PictureItem.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRectF>

#include "Document.h"
#include "MessageSeam.h"

namespace label {

bool CopyPictureFile(const QString& source, const QString& destination) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) {
    messages::inform(QStringLiteral("Die Datei konnte nicht geöffnet werden!\n") + source);
    return false;
  }
  QFile out(destination);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  char block[1024];
  for (;;) {
    const qint64 n = in.read(block, sizeof block);
    // A block shorter than 1024 bytes is taken as the end of the file.
    if (n > 0 && out.write(block, n) != n) return false;
    if (n < qint64(sizeof block)) break;
  }
  return out.flush();
}

CDocument::~CDocument() {
  // Items may outlive the document in the symbol cache; they forget it.
  for (CPictureItem* item : m_items) item->m_pDocument = nullptr;
}

void CDocument::AddItem(CPictureItem* item) { m_items.push_back(item); }

void CDocument::RemoveItem(CPictureItem* item) { std::erase(m_items, item); }

CPictureItem::CPictureItem(CDocument* doc) : m_pDocument(doc) {
  if (m_pDocument) m_pDocument->AddItem(this);
}

CPictureItem::~CPictureItem() {
  if (m_pDocument) m_pDocument->RemoveItem(this);
}

bool CPictureItem::Link(const QString& path) {
  // A named pipe or a device would never end.
  if (!QFileInfo(path).isFile()) return false;
  QImage image(path);
  if (image.isNull()) return false;
  // The previous picture is kept when the new file cannot be read.
  m_image = std::move(image);
  m_path = path;
  return true;
}

QSize CPictureItem::NaturalSize() const {
  // For example, 378 pixels at the 96 dpi default give 378 × 100000 / 3780 = 10000, that is 100
  // mm; the 64-bit product keeps large images from overflowing.
  constexpr int kDotsPerMeter96Dpi = 3780;
  const int dpmX = m_image.dotsPerMeterX() > 0 ? m_image.dotsPerMeterX() : kDotsPerMeter96Dpi;
  const int dpmY = m_image.dotsPerMeterY() > 0 ? m_image.dotsPerMeterY() : kDotsPerMeter96Dpi;
  // One metre is 100 000 hundredths of a millimetre.
  return QSize(static_cast<int>(m_image.width() * 100000LL / dpmX),
               static_cast<int>(m_image.height() * 100000LL / dpmY));
}

void CPictureItem::Draw(QPainter& painter, const QRectF& target) const {
  if (!m_image.isNull()) painter.drawImage(target, m_image);
}

}  // namespace label
