// The edit control of a field: what it shows of its field (text, format,
// alignment, default text), Tab and the frame's accelerators.

#include <QAction>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "EditCtrlItem.h"
#include "RecordingMessages.h"

using namespace label;

namespace {

// A field as a fresh label holds it: its default text shown in grey.
std::unique_ptr<CTavikObj> makeField(int32_t align = ALIGN_LEFT) {
  auto field = std::make_unique<CTavikObj>();
  field->m_nKind = FIELD_TEXT;
  field->m_nAlign = align;
  field->m_strStandardText = "Artikel";
  field->m_strText = "Artikel";
  field->m_crColor = 0x0000FF;
  field->m_cf.cbSize = CHARFORMAT::kSize;
  field->m_cf.SetFaceName("Arial");
  field->m_cf.yHeight = 240;
  field->m_cf.crTextColor = 0x888888;
  field->m_cf.bCharSet = CHARFORMAT::DEFAULT_CHARSET;
  field->m_cf.dwEffects = CHARFORMAT::CFE_BOLD;
  field->m_rect = {100, 100, 600, 300};
  return field;
}

}  // namespace

TEST(EditCtrlItem, ShowsItsFieldAndNeverWritesIt) {
  QWidget view;
  auto field = makeField(ALIGN_RIGHT);
  CEditCtrlItem* edit = CEditCtrlItem::Create(field.get(), &view, QRect(10, 10, 200, 40));
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->field(), field.get());
  EXPECT_FALSE(edit->isVisibleTo(&view));
  EXPECT_FALSE(edit->isEnabled());
  EXPECT_EQ(edit->Text(), "Artikel");
  EXPECT_EQ(edit->ParagraphAlignment(), CEditCtrlItem::PFA_RIGHT);
  const CHARFORMAT cf = edit->CharFormat();
  EXPECT_EQ(cf.FaceName(), "Arial");
  EXPECT_EQ(cf.dwEffects, CHARFORMAT::CFE_BOLD);
  EXPECT_EQ(cf.yHeight, 240);
  EXPECT_EQ(cf.crTextColor, 0x888888u);
  // Line breaks come back as the platform's CR LF; Windows-1252 survives.
  field->m_strText = "Zeile 1\r\nPreis \x80";
  edit->ShowText();
  EXPECT_EQ(edit->toPlainText(), QString::fromUtf8("Zeile 1\nPreis €"));
  EXPECT_EQ(edit->Text(), "Zeile 1\r\nPreis \x80");
  // A new format keeps the screen's height; typing reaches the field only through the document.
  edit->SetCharHeight(300);
  field->m_cf.dwEffects = CHARFORMAT::CFE_ITALIC | CHARFORMAT::CFE_STRIKEOUT;
  edit->ShowFormat();
  EXPECT_EQ(edit->CharFormat().yHeight, 300);
  EXPECT_TRUE(edit->document()->defaultFont().italic());
  EXPECT_TRUE(edit->document()->defaultFont().strikeOut());
  edit->setPlainText(QStringLiteral("getippt"));
  EXPECT_EQ(field->m_strText, "Zeile 1\r\nPreis \x80");
  EXPECT_EQ(field->m_cf.yHeight, 240);
}

// What the control draws: its colour while disabled (as fields are until
// clicked), its alignment for every line, also for text set later.
TEST(EditCtrlItem, DrawsEveryLineInTheFieldsColourAndAlignment) {
  QWidget view;
  view.resize(300, 100);
  auto field = makeField(ALIGN_RIGHT);
  field->m_cf.crTextColor = 0x0000FF;  // red
  CEditCtrlItem* edit = CEditCtrlItem::Create(field.get(), &view, QRect(0, 0, 300, 100));
  ASSERT_TRUE(edit);
  edit->SetBackground(Qt::white);
  field->m_strText = "WW\r\nWW";
  edit->ShowText();
  edit->show();
  view.show();
  const QImage image = edit->grab().toImage();
  int redLeft = 0, redRight = 0, other = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c == Qt::white) continue;
      if (c.red() > 150 && c.green() < 100 && c.blue() < 100) (x < image.width() / 2 ? redLeft : redRight)++;
      else if (c.red() < 150) ++other;
    }
  EXPECT_GT(redRight, 0);
  EXPECT_EQ(redLeft, 0);
  EXPECT_EQ(other, 0);  // no grey of a disabled control, no black
  // Two lines, both at the right.
  int rows = 0;
  bool inText = false;
  for (int y = 0; y < image.height(); ++y) {
    bool red = false;
    for (int x = image.width() / 2; x < image.width() && !red; ++x) {
      const QColor c = image.pixelColor(x, y);
      red = c.red() > 150 && c.green() < 100;
    }
    if (red && !inText) ++rows;
    inText = red;
  }
  EXPECT_EQ(rows, 2);
}

TEST(EditCtrlItem, BadAlignmentGivesTheMessageAndNoControl) {
  RecordingMessages recorder;
  QWidget view;
  auto field = makeField(7);
  EXPECT_EQ(CEditCtrlItem::Create(field.get(), &view, QRect(0, 0, 10, 10)), nullptr);
  EXPECT_EQ(recorder.texts(), QStringList({QString::fromUtf8("Fehler,/nDas Fenster konnte nicht geöffnet werden!")}));
}

// The user types over a default text in the field's own colour; leaving the
// field shows what the field holds again (here nobody commits the typing).
TEST(EditCtrlItem, DefaultTextClearsOnFocusAndComesBackWhenLeft) {
  QWidget view;
  view.resize(300, 100);
  view.setFocusPolicy(Qt::StrongFocus);
  auto field = makeField();
  CEditCtrlItem* edit = CEditCtrlItem::Create(field.get(), &view, QRect(10, 10, 200, 40));
  int left = 0;
  QObject::connect(edit, &CEditCtrlItem::focusLost, [&left] { ++left; });
  edit->setEnabled(true);
  edit->show();
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  edit->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(edit->Text(), "");
  EXPECT_EQ(edit->CharFormat().crTextColor, 0x0000FFu);  // the field's own colour
  QTest::keyClicks(edit, QStringLiteral("Birnen"));
  view.setFocus();
  QApplication::processEvents();
  EXPECT_EQ(left, 1);
  EXPECT_EQ(edit->Text(), "Artikel");
  EXPECT_EQ(edit->CharFormat().crTextColor, 0x888888u);
}

TEST(EditCtrlItem, TabActsOnReleaseAndFrameKeysPassThrough) {
  QMainWindow frame;
  auto* view = new QWidget;
  frame.setCentralWidget(view);
  frame.resize(400, 300);
  // Page Down and Ctrl+C act on whole labels even while a field has the focus.
  int fired = 0;
  for (QKeySequence key : {QKeySequence(Qt::Key_PageDown), QKeySequence(Qt::CTRL | Qt::Key_C)}) {
    auto* action = new QAction(&frame);
    action->setShortcut(key);
    frame.addAction(action);
    QObject::connect(action, &QAction::triggered, [&fired] { ++fired; });
  }
  auto field = makeField();
  CEditCtrlItem* edit = CEditCtrlItem::Create(field.get(), view, QRect(10, 10, 200, 40));
  int tabs = 0;
  QObject::connect(edit, &CEditCtrlItem::tabReleased, [&tabs] { ++tabs; });
  edit->setEnabled(true);
  edit->show();
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  frame.activateWindow();
  edit->setFocus();
  QApplication::processEvents();
  edit->setPlainText(QStringLiteral("Apfel"));
  QTest::keyPress(edit, Qt::Key_Tab);
  EXPECT_EQ(edit->Text(), "Apfel");  // no tab character typed
  EXPECT_EQ(tabs, 0);
  QTest::keyRelease(edit, Qt::Key_Tab);
  EXPECT_EQ(tabs, 1);
  QTest::keyClick(edit, Qt::Key_PageDown);
  QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(fired, 2);
}
