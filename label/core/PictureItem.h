#pragma once
// The picture of a symbol: a bitmap file read with QImage. It reports its
// natural size in hundredths of a millimetre and draws itself into a
// rectangle. Items are shared through the symbol cache of the application.

#include <QImage>
#include <QSize>
#include <QString>

class QPainter;
class QRectF;

namespace label {

class CDocument;

// Copies a picture file in blocks of 1024 bytes. A source that cannot be
// opened gives "Die Datei konnte nicht geöffnet werden!\n" and the path; a
// destination that cannot be created gives false without a message.
bool CopyPictureFile(const QString& source, const QString& destination);

class CPictureItem {
 public:
  explicit CPictureItem(CDocument* doc);
  ~CPictureItem();
  CPictureItem(const CPictureItem&) = delete;
  CPictureItem& operator=(const CPictureItem&) = delete;

  // Links the item to a picture file; false when it cannot be read.
  bool Link(const QString& path);

  const QString& Path() const { return m_path; }
  const QImage& Image() const { return m_image; }
  CDocument* Document() const { return m_pDocument; }

  // Size of the picture at its own resolution, in 0.01 mm (96 dpi when the
  // file names none).
  QSize NaturalSize() const;

  // Draws the picture scaled into `target`.
  void Draw(QPainter& painter, const QRectF& target) const;

 private:
  friend class CDocument;
  CDocument* m_pDocument;
  QString m_path;
  QImage m_image;
};

}  // namespace label
