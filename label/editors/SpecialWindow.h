#pragma once
// The drawing surface "Special" of the template editor, also the preview of
// the template dialogs: a working label (its own copies of a layout's
// fields) drawn with the view's screen mapping over the whole surface, grey
// around the label box. Text and price fields are shown by their edit
// controls (CEditCtrlItem), disabled, so that clicks reach the surface;
// symbols by their pictures from the symbol cache. The surface draws the
// selection's frame and reports the mouse; the editor decides what it does.

#include <QWidget>
#include <map>
#include <optional>

#include "Document.h"
#include "Etikette.h"
#include "ScreenMapping.h"

namespace label {

class CEditCtrlItem;
class CLayout;
class CTavikSorviaApp;

class CSpecialWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int IDC_SPECIAL = 50000;
  static constexpr int IDC_FELD = 1001;

  explicit CSpecialWindow(CTavikSorviaApp& app, QWidget* parent = nullptr);
  ~CSpecialWindow() override;

  // The label size of the paper format, in 0.1 mm.
  void SetLabelSize(const CSize& size);
  CSize LabelSize() const { return m_sizeEtikette; }
  CScreenMapping Mapping() const;
  QRect PixelRect(const CRect& rect) const;
  CRect LabelRect(const QRect& pixels) const;
  // Where a click selects an object: its pixel rectangle with the frame's handles.
  QRect TrackerRect(const CRect& rect) const;

  CEtikette& Etikette() { return m_Etikette; }
  CDocument* Document() { return &m_Doc; }

  // Builds the working label from a layout, in list order (symbols with the
  // fallback to "kein Symbol" or dropped, each with its message); the
  // previous fields are destroyed.
  void Build(const CLayout& layout);
  // Destroys every field of the working label.
  void Clear();
  // The working copy of a layout's text or price field, with its control.
  CTavikObj* CopyField(const CTavikObj& source);
  // A symbol field showing `name`, with the fallbacks; nullptr when even
  // "kein Symbol" has no picture (after "Das Symbol wird entfernt.").
  std::unique_ptr<COLEObj> MakeSymbol(const std::string& name, const CRect& rect, bool automatic);
  // Creates the control of a field of the working label; false after the message.
  bool CreateControl(CTavikObj* field);
  // The control that shows a text or price field, or nullptr.
  CEditCtrlItem* Control(const CTavikObj* field) const;
  // Takes a text or price field out of the working label (with its control)
  // and deletes it; `replacement` takes its place when given.
  void DeleteField(CTavikObj* field, CTavikObj* replacement = nullptr);
  // Gives a control the screen character height of its field's font size.
  void ApplyFontHeight(CTavikObj* field);
  // Moves every control over its field and shows it.
  void LayoutControls();

  // The selection, drawn with its frame.
  void SetSelection(const COLEObj* symbol, const CTavikObj* field);
  // The frame of an object being dragged, in pixels, or none.
  void SetDragFrame(const std::optional<QRect>& frame);
  // The previews of "Vorlage auswählen" and "Vorlage anzeigen" draw a
  // symbol's picture without its rectangle.
  void SetSymbolRectangles(bool on) { m_bSymbolRects = on; }

  QSize sizeHint() const override { return QSize(480, 320); }

 signals:
  void pressed(QPoint point);
  void dragged(QPoint point);
  void released(QPoint point);
  void doubleClicked(QPoint point);
  void keyPressed(int key);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The frame around an object; a text field's frame lies just outside its
  // control, which would cover it.
  QRect FrameRect(const CRect& rect, bool textField) const;
  void UpdateFrame(const std::optional<QRect>& before, const std::optional<QRect>& after);

  CTavikSorviaApp& m_App;
  CDocument m_Doc;  // the symbol fields take their pictures through it
  CSize m_sizeEtikette;
  CEtikette m_Etikette;
  std::map<const CTavikObj*, CEditCtrlItem*> m_Controls;
  const COLEObj* m_pSelSymbol = nullptr;
  const CTavikObj* m_pSelFeld = nullptr;
  std::optional<QRect> m_DragFrame;
  bool m_bSymbolRects = true;
};

}  // namespace label
