#pragma once
// The rich-text edit control laid over one text or price field of the label
// shown, so that the user types straight into the label. It is the field's
// m_pEdit: the model reads the text, character format and alignment back
// from it and deletes it when the label is left.

#include <QKeyEvent>
#include <QTextEdit>
#include <memory>

#include "FieldEdit.h"
#include "RectTracker.h"
#include "TavikObj.h"

namespace label {

// What a released Tab key asks for (see CEditCtrlItem::tabReleased); 0 for
// any other key.
int tabStep(const QKeyEvent* event);

class CEditCtrlItem : public QTextEdit, public CFieldEdit {
  Q_OBJECT
 public:
  // Paragraph alignments as the platform numbers them.
  static constexpr unsigned PFA_LEFT = 1, PFA_RIGHT = 2, PFA_CENTER = 3;
  // Strike-out is the fourth effect; the model's record names the first three.
  static constexpr uint32_t CFE_STRIKEOUT = 0x8, CFM_STRIKEOUT = 0x8;
  static constexpr uint32_t kDefaultTextColor = 0x888888;
  // The members a new control takes from its field's stored format.
  static constexpr uint32_t kCreateMask = CHARFORMAT::CFM_BOLD | CHARFORMAT::CFM_ITALIC |
                                          CHARFORMAT::CFM_UNDERLINE | CFM_STRIKEOUT | CHARFORMAT::CFM_SIZE |
                                          CHARFORMAT::CFM_COLOR | CHARFORMAT::CFM_FACE | CHARFORMAT::CFM_CHARSET;

  // A hidden, disabled control over the field at its pixel rectangle, with
  // the field's alignment, character format and text; nullptr (after the
  // message) when the field's alignment is not 0, 1 or 2.
  static CEditCtrlItem* Create(CTavikObj* field, QWidget* parent, const QRect& pixelRect);
  ~CEditCtrlItem() override;

  CTavikObj* field() const { return m_pField; }

  unsigned ParagraphAlignment() const override;
  std::string Text() const override;
  CHARFORMAT CharFormat() const override;

  // Sets the members of `base` named by mask from `cf`, as a control's default
  // format takes them; false when they cannot be taken (an empty face name).
  static bool MergeCharFormat(CHARFORMAT& base, const CHARFORMAT& cf, uint32_t mask);
  // Gives the field the character format, text and alignment that a control
  // created for it and given the screen height `twips` would report, without
  // creating one: loading a large stack lays out only the label shown.
  static void DeriveReported(CTavikObj& field, int twips);

  // Sets the members of the default character format named by mask; false
  // when the format cannot be applied (an empty face name).
  bool SetDefaultCharFormat(const CHARFORMAT& cf, uint32_t mask);
  // The character height of the default format, in twips (only the size changes).
  void SetCharHeight(int twips);
  void SetTextColor(uint32_t colorref);
  void SetFieldText(const std::string& bytes);
  void SetBackground(const QColor& color);
  void SetAlignment(int32_t nAlign);
  void SelectAllHidden();

  // The field shows its default text in grey when its text is empty or equals
  // the default text; true when it does (the field's text is then the default).
  bool ShowDefaultTextIfEmpty();

  // Size requests (the rectangle the text needs) are sent only while enabled
  // and visible.
  void EnableRequests(bool on) { m_bRequests = on; }
  void RequestResize();

  // The move/resize frame over the whole control, created by a double click.
  CRectTracker* Tracker() const { return m_pTracker.get(); }
  void DropTracker();

 signals:
  void focusGained();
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
  void applyFormat();
  // Stored texts and the control's text differ in their line breaks.
  static QString ToControlText(const std::string& bytes);
  static std::string FromControlText(QString text);

  CTavikObj* m_pField;
  CHARFORMAT m_cf;  // the control's default character format
  bool m_bRequests = false;
  int m_nRequestedHeight = -1;
  std::unique_ptr<CRectTracker> m_pTracker;
  QRect m_rectDragStart;
};

}  // namespace label
