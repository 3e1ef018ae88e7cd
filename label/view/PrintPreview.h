#pragma once
// "Druckvorschau": the sheets of a run as the printer gets them, with every
// label place framed, one page at a time, with page navigation and zoom.
// Pages are drawn when shown, so a long run costs no memory up front. The
// places before the run's start place ("Beginnen bei Etikette:") are greyed.

#include <QDialog>
#include <QSizeF>
#include <cstdint>

class QAction;
class QLabel;
class QScrollArea;
class QSpinBox;

namespace label {

class CPrintRun;

// One sheet on screen at a scale (pixels per 0.1 mm).
class CPreviewPage : public QWidget {
  Q_OBJECT
 public:
  CPreviewPage(const CPrintRun& run, QSizeF paper, QWidget* parent = nullptr);
  void SetPage(int64_t page);
  void SetScale(double pixelsPerUnit);
  int64_t Page() const { return m_nPage; }
  double Scale() const { return m_fScale; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const CPrintRun& m_Run;
  QSizeF m_Paper;
  int64_t m_nPage = 1;
  double m_fScale = 0.25;
};

class CPrintPreview : public QDialog {
  Q_OBJECT
 public:
  // Shows the run's sheets on paper of `paper` size (0.1 mm); the start
  // place chosen here becomes the run's.
  CPrintPreview(CPrintRun& run, QSizeF paper, QWidget* parent = nullptr);

  int64_t Pages() const { return m_nPages; }
  int64_t Page() const { return m_pPage->Page(); }
  void GoTo(int64_t page);
  double Zoom() const { return m_pPage->Scale(); }
  void SetZoom(double pixelsPerUnit);
  // The whole sheet in the window.
  void FitPage();
  // "Drucken..." closed the preview: the caller starts a normal print.
  bool PrintRequested() const { return m_bPrint; }
  QAction* action(const QString& text) const;
  CPreviewPage* pageWidget() const { return m_pPage; }
  QSpinBox* startBox() const { return m_pStartBox; }

 private:
  void UpdateNavigation();
  void OnStart(int place);

  CPrintRun& m_Run;
  int64_t m_nPages;
  bool m_bPrint = false;
  QSizeF m_Paper;
  CPreviewPage* m_pPage;
  QScrollArea* m_pScroll;
  QSpinBox* m_pPageBox;
  QLabel* m_pPageCount;
  QSpinBox* m_pStartBox;
};

}  // namespace label
