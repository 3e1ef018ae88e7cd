#pragma once
// The preview of a label sheet in the paper-format dialogs: the sheet in
// white on grey, uniformly scaled to fit, with its margins and the edges of
// every column and row drawn in blue.

#include <QFrame>

namespace label {

class CPapierFormat;

// The geometry the preview draws, in 0.1 mm.
struct CBogen {
  int nLabelsX = 0;
  int nLabelsY = 0;
  int nBreite = 0;
  int nHoehe = 0;
  int nPitchX = 0;
  int nPitchY = 0;
  int nRandLinks = 0;
  int nRandOben = 0;

  static CBogen Of(const CPapierFormat& format);
  bool operator==(const CBogen&) const = default;
};

class CBogenVorschau : public QFrame {
  Q_OBJECT
 public:
  explicit CBogenVorschau(QWidget* parent = nullptr);

  // The sheet to show; nothing but grey without one.
  void SetBogen(const CBogen& bogen);
  void Clear();
  bool HasBogen() const { return m_bBogen; }

  QSize sizeHint() const override { return QSize(320, 220); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CBogen m_Bogen;
  bool m_bBogen = false;
};

}  // namespace label
