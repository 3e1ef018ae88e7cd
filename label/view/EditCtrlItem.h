#pragma once
// The rich-text edit control laid over one text, price or barcode field of
// the label shown, so that the user types straight into the label. A
// barcode field shows its barcode except while the user types its text, and
// a red frame when its text can be no barcode. It shows what its
// field holds and what the user types; the text reaches the field only
// through the document, when the view commits it (the control never writes
// the field).

#include <QKeyEvent>
#include <QTextEdit>
#include <memory>

#include "RectTracker.h"
#include "TavikObj.h"

namespace label {

// What a pressed Tab key asks for (see CEditCtrlItem::tabReleased); 0 for
// any other key.
int tabStep(const QKeyEvent* event);

class CEditCtrlItem : public QTextEdit {
  Q_OBJECT
 public:
  // Paragraph alignments as the platform numbers them.
  static constexpr unsigned PFA_LEFT = 1, PFA_RIGHT = 2, PFA_CENTER = 3;

  // A hidden, disabled control over the field at its pixel rectangle that
  // shows the field; nullptr (after the message) when the field's alignment
  // is not 0, 1 or 2.
  static CEditCtrlItem* Create(CTavikObj* field, QWidget* parent, const QRect& pixelRect);
  ~CEditCtrlItem() override;

  CTavikObj* field() const { return m_pField; }

  unsigned ParagraphAlignment() const;
  // The text shown (or typed), as Windows-1252 bytes with CR LF line breaks.
  std::string Text() const;
  // The character format shown: the field's, at the screen's height.
  CHARFORMAT CharFormat() const { return m_cf; }

  // Shows the field's text (in its format's colour), its character format
  // and its alignment anew.
  void ShowText();
  void ShowFormat();
  void ShowAlignment();
  // The character height on screen, in twips (only the size changes).
  void SetCharHeight(int twips);
  void SetBackground(const QColor& color);
  // A text that does not fit into its field on paper: a red corner says so.
  void SetCut(bool cut);
  bool IsCut() const { return m_bCut; }

  // Size requests (the rectangle the text needs) are sent only while enabled
  // and visible.
  void EnableRequests(bool on) { m_bRequests = on; }
  void RequestResize();

  // The move/resize frame over the whole control, created by a double click.
  CRectTracker* Tracker() const { return m_pTracker.get(); }
  void DropTracker();

 signals:
  void focusGained();
  // The user left the field: the view commits its text.
  void focusLost();
  void sizeRequested(const QRect& pixelRect);
  // Tab released: 1 the next field, -1 (Shift+Tab) the one before, 2
  // (Ctrl+Tab) out of the label to the property bar.
  void tabReleased(int step);
  void pressed();
  void doubleClicked();
  // The tracker was dragged to a new rectangle (in the parent's pixels).
  void trackerDragged(const QRect& oldRect, const QRect& newRect);

 protected:
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  CEditCtrlItem(CTavikObj* field, QWidget* parent);
  void SetPlainFieldText(const std::string& bytes);
  void SetTextColor(uint32_t colorref);
  void applyFormat();
  // Stored texts and the control's text differ in their line breaks.
  static QString ToControlText(const std::string& bytes);
  static std::string FromControlText(QString text);

  CTavikObj* m_pField;
  CHARFORMAT m_cf;  // the control's default character format
  bool m_bRequests = false;
  bool m_bCut = false;
  int m_nTabStep = 0;  // what the Tab pressed here asks for (it acts on its release)
  int m_nRequestedHeight = -1;
  std::unique_ptr<CRectTracker> m_pTracker;
  QRect m_rectDragStart;
};

}  // namespace label
