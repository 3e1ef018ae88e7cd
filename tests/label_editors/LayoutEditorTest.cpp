// "Vorlage Bearbeiten": the drawing surface's mapping, moving and resizing
// fields with the mouse and the value fields, new fields from the property
// dialogs, deleting, and what OK writes into the layout.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "EditCtrlItem.h"
#include "EditorFixture.h"
#include "FeldDlg.h"
#include "LayoutBearbeiten.h"
#include "NameEingabe.h"
#include "SpecialWindow.h"
#include "SymbolFeldDlg.h"

using namespace label;
using messages::Answer;

namespace {

// The event carries both the local and the global position. sendEvent delivers it at once, so the
// widget has handled it by the time send returns.
void send(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

// Presses the left button at `from`, moves to `to` and lets go.
void drag(QWidget* w, QPoint from, QPoint to) {
  send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  // One move halfway and one at the end. Moves carry NoButton as the button that changed and
  // LeftButton as the buttons held.
  send(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
  send(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

class LayoutEditorTest : public EditorFixture {
 protected:
  // The first layout of the application, read back after the editor closes.
  CLayout* regal() { return app->m_pLayouts.front(); }

  // Runs the editor from the menu; `work` ends it.
  void edit(std::function<void(CLayoutBearbeiten*)> work) {
    // processEvents runs pending events before work, so the canvas has its size and controls in
    // place.
    runCommand<CLayoutBearbeiten>(ID_VORLAGE_BEARBEITEN, [&](CLayoutBearbeiten* d) {
      QApplication::processEvents();
      work(d);
    });
  }

  // Field texts in the layout's stored order.
  std::vector<std::string> texts(const CLayout* layout) {
    std::vector<std::string> result;
    for (const CTavikObj* f : layout->m_Objekte) result.push_back(f->m_strText);
    return result;
  }
};

// A box of 1000 by 1000 maps to a rectangle twice as wide as high, like the 700 by 350 label. Two
// pixels of tolerance absorb rounding.
TEST_F(LayoutEditorTest, SurfaceShowsTheLabelInItsProportions) {
  CSpecialWindow canvas(*app);
  canvas.resize(880, 440);
  canvas.SetLabelSize({700, 350});
  const QRect box = canvas.PixelRect({0, 0, 1000, 1000});
  EXPECT_NEAR(box.width(), 2 * box.height(), 2);
  // Half the coordinates give half the box from the same corner, so the mapping scales from the
  // top left.
  const QRect quarter = canvas.PixelRect({0, 0, 500, 500});
  EXPECT_EQ(quarter.topLeft(), box.topLeft());
  EXPECT_NEAR(quarter.width() * 2, box.width(), 2);
  EXPECT_NEAR(quarter.height() * 2, box.height(), 2);
  // The box is centred.
  EXPECT_NEAR(box.center().x(), 440, 2);
  EXPECT_NEAR(box.center().y(), 220, 2);
}

TEST_F(LayoutEditorTest, MovingResizingAndTypingValues) {
  edit([&](CLayoutBearbeiten* d) {
    CSpecialWindow* canvas = d->canvas();
    // Nothing is selected when the editor opens, so the value fields are off.
    EXPECT_FALSE(d->linksEdit()->isEnabled());
    CTavikObj* artikel = canvas->Etikette().m_Texte.at(0);
    const CRect before = artikel->m_rect;
    const QRect pixels = canvas->PixelRect(before);
    // Moving by the inside keeps the size.
    drag(canvas, pixels.center(), pixels.center() + QPoint(30, 20));
    EXPECT_EQ(d->SelectedField(), artikel);
    EXPECT_EQ(artikel->m_rect.Width(), before.Width());
    EXPECT_EQ(artikel->m_rect.Height(), before.Height());
    EXPECT_GT(artikel->m_rect.left, before.left);
    // The value fields follow the drag.
    EXPECT_EQ(d->linksEdit()->text(), QString::number(artikel->m_rect.left));
    // Typing moves it.
    d->linksEdit()->setText(QStringLiteral("250"));
    EXPECT_EQ(artikel->m_rect.left, 250);
    EXPECT_EQ(artikel->m_rect.Width(), before.Width());
    // The control on the canvas moves with the typed value.
    EXPECT_EQ(canvas->Control(artikel)->geometry().left(), canvas->PixelRect(artikel->m_rect).left());
    // An empty value is refused with a message, and the field keeps 250.
    d->linksEdit()->setText(QString());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Geben Sie bitte eine ganze Zahl ein.")});
    EXPECT_EQ(artikel->m_rect.left, 250);

    // A click beside every field clears the selection and disables the values.
    drag(canvas, QPoint(2, 2), QPoint(2, 2));
    EXPECT_EQ(d->SelectedField(), nullptr);
    EXPECT_FALSE(d->linksEdit()->isEnabled());
    d->reject();
  });
  // Cancel: the layout is as it was.
  EXPECT_EQ(regal()->m_Objekte[0]->m_rect.left, 50);
}

TEST_F(LayoutEditorTest, AnAutomaticFieldsFontFollowsItsHeightPerLine) {
  edit([&](CLayoutBearbeiten* d) {
    CSpecialWindow* canvas = d->canvas();
    CTavikObj* preis = canvas->Etikette().m_Texte.at(1);    // automatic
    CTavikObj* artikel = canvas->Etikette().m_Texte.at(0);  // fixed size 100
    // Two lines of text in the automatic field.
    canvas->Control(preis)->setPlainText(QStringLiteral("1,00\n2,00"));
    // Lets the text change reach the field before its frame is measured.
    QApplication::processEvents();
    for (CTavikObj* field : {preis, artikel}) {
      const QRect pixels = canvas->PixelRect(field->m_rect);
      // The bottom handle lies just below the frame.
      const QPoint handle(pixels.center().x(), pixels.bottom() + 3);
      // Each field is dragged 40 pixels down by its bottom handle.
      drag(canvas, handle, handle + QPoint(0, 40));
    }
    EXPECT_GT(preis->m_rect.Height(), 300);
    // The automatic field's font size is its new height times the factor shown, halved for its two
    // lines. The fixed field keeps 100 whatever its height.
    EXPECT_EQ(preis->m_nSchriftgroesse, int(float(preis->m_rect.Height()) * 0.7692308f / 2));
    EXPECT_EQ(artikel->m_nSchriftgroesse, 100);
    d->reject();
  });
}

TEST_F(LayoutEditorTest, NewFieldsDeletingAndOkStoreSymbolsFirst) {
  // Cancel answers the first delete question, Ok the second.
  messages.script({Answer::Cancel, Answer::Ok});
  edit([&](CLayoutBearbeiten* d) {
    // A text field as its dialog proposes it: a fifth of the label each way.
    widgettest::onNextModal([](QDialog* f) {
      auto* dialog = qobject_cast<CTextNeuDlg*>(f);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->textEdit()->text(), QStringLiteral("Text"));
      // 200 is a fifth of 1000 each way. 153 matches the formula of the previous test for one line
      // of height 200: int(200 × 0.7692308).
      EXPECT_EQ(dialog->hoeheEdit()->text(), QStringLiteral("200"));
      EXPECT_EQ(dialog->groesseEdit()->text(), QStringLiteral("153"));
      dialog->accept();
    });
    d->button(QStringLiteral("Textfeld"))->click();
    CEtikette& label = d->canvas()->Etikette();
    ASSERT_EQ(label.m_Texte.size(), 4u);
    // The new field sits at the top left with the proposed size.
    EXPECT_EQ(label.m_Texte.back()->m_rect, (CRect{0, 0, 200, 200}));
    // A Euro field in a symbol font, fixed size.
    widgettest::onNextModal([](QDialog* f) {
      auto* dialog = qobject_cast<CPreisNeuDlg*>(f);
      ASSERT_NE(dialog, nullptr);
      dialog->schriftList()->setEditText(QStringLiteral("Standard Symbols PS Symbol"));
      // Clicking fest switches the automatic size off, as m_bAuto shows below.
      dialog->festCheck()->click();
      dialog->groesseEdit()->setText(QStringLiteral("77"));
      dialog->hoeheEdit()->setText(QStringLiteral("200"));
      dialog->breiteEdit()->setText(QStringLiteral("300"));
      dialog->linksEdit()->setText(QStringLiteral("100"));
      dialog->stilList()->setCurrentIndex(3);
      dialog->accept();
    });
    d->button(QStringLiteral("Eurofeld"))->click();
    CTavikObj* euro = label.m_Texte.back();
    EXPECT_EQ(euro->m_strText, "Euro");
    EXPECT_EQ(euro->m_nKind, FIELD_PRICE_EURO);
    EXPECT_EQ(euro->m_cf.FaceName(), "Standard Symbols PS");
    // Choosing a symbol font sets the symbol character set as well.
    EXPECT_EQ(euro->m_cf.bCharSet, CHARFORMAT::SYMBOL_CHARSET);
    EXPECT_FALSE(euro->m_bAuto);
    EXPECT_EQ(euro->m_nAlign, ALIGN_CENTER);
    // A symbol field after them; OK still stores it first.
    widgettest::onNextModal([](QDialog* f) {
      auto* dialog = qobject_cast<CSymbolFeldDlg*>(f);
      ASSERT_NE(dialog, nullptr);
      // The symbol dialog also proposes a width of 200.
      EXPECT_EQ(dialog->breiteEdit()->text(), QStringLiteral("200"));
      dialog->symbolList()->setCurrentText(QStringLiteral("Apfel"));
      dialog->hoeheEdit()->setText(QStringLiteral("100"));
      dialog->breiteEdit()->setText(QStringLiteral("100"));
      dialog->autoCheck()->setChecked(false);
      dialog->accept();
    });
    d->button(QStringLiteral("Symbolfeld"))->click();
    // The label already had one symbol, so this is the second.
    ASSERT_EQ(label.m_Symbole.size(), 2u);

    // Deleting the "Artikel" field: Cancel keeps it, OK deletes it.
    // (Its lower right corner: the Euro field lies over its middle.)
    const QRect artikel = d->canvas()->PixelRect(label.m_Texte.front()->m_rect);
    // Four pixels inside the corner lies on Artikel and off the Euro field.
    const QPoint corner = artikel.bottomRight() - QPoint(4, 4);
    drag(d->canvas(), corner, corner);
    // Cancel leaves five text fields; the second click, answered Ok, removes Artikel.
    d->button(QStringLiteral(" Feld Löschen..."))->click();
    EXPECT_EQ(label.m_Texte.size(), 5u);
    d->button(QStringLiteral(" Feld Löschen..."))->click();
    EXPECT_EQ(label.m_Texte.size(), 4u);
    ASSERT_TRUE(widgettest::grabToPng(d, QDir::temp().filePath(QStringLiteral("LayoutBearbeiten.png"))));
    d->accept();
  });
  EXPECT_EQ(messages.texts(),
            QStringList(2, QStringLiteral("Sind Sie sicher,\n daß Sie das Feld löschen wollen?")));
  StoreModel store;
  readStore(store);
  ASSERT_EQ(store.layouts.size(), 1u);
  const CLayout* stored = store.layouts.front();
  // Symbols are stored first although the new one was added last, then the text fields in their
  // order. Euro appears twice because the new Euro field keeps that text.
  EXPECT_EQ(texts(stored), (std::vector<std::string>{"Apfel", "Apfel", "Preis", "Euro", "Text", "Euro"}));
  EXPECT_EQ(stored->m_Objekte[0]->m_nKind, FIELD_SYMBOL);
  // The new symbol, with its 100 by 100 size at the origin.
  EXPECT_EQ(stored->m_Objekte[1]->m_rect, (CRect{0, 0, 100, 100}));
  const CTavikObj* euro = stored->m_Objekte[5];
  // Left 100 plus width 300 gives right 400; top 0 plus height 200 gives bottom 200.
  EXPECT_EQ(euro->m_rect, (CRect{100, 0, 400, 200}));
  EXPECT_EQ(euro->m_nSchriftgroesse, 77);
  EXPECT_EQ(euro->m_cf.FaceName(), "Standard Symbols PS");
  EXPECT_EQ(euro->m_cf.bCharSet, CHARFORMAT::SYMBOL_CHARSET);
  // Style index 3 sets both of the two lowest effect bits.
  EXPECT_EQ(euro->m_cf.dwEffects & 3u, 3u);
  EXPECT_EQ(euro->m_nAlign, ALIGN_CENTER);
  // The new field has no standard text.
  EXPECT_TRUE(euro->m_strStandardText.empty());
}

TEST_F(LayoutEditorTest, CopyingKeepsTheOriginalAndAddsALayout) {
  const std::vector<std::string> original = texts(regal());
  edit([&](CLayoutBearbeiten* d) {
    widgettest::onNextModal([](QDialog* n) {
      auto* dialog = qobject_cast<CLayoutNeu*>(n);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Neue Vorlage anlegen"));
      // Layouts are found by name: an empty or taken one keeps the dialog open.
      for (const QString& refused : {QString(), QStringLiteral("Regal")}) {
        dialog->nameEdit()->setText(refused);
        dialog->accept();
        // The refused name is printed if the dialog closes anyway.
        EXPECT_TRUE(dialog->isVisible()) << refused.toStdString();
      }
      dialog->nameEdit()->setText(QStringLiteral("Regal Kopie"));
      dialog->accept();
    });
    d->button(QStringLiteral("Kopieren..."))->click();
    d->accept();
  });
  EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("Sie müssen einen Namen angeben"),
                                           QStringLiteral("Eine Vorlage mit diesem Namen gibt es schon")}));
  StoreModel store;
  readStore(store);
  ASSERT_EQ(store.layouts.size(), 2u);
  EXPECT_EQ(store.layouts[1]->m_strName, "Regal Kopie");
  // The original layout keeps its fields.
  EXPECT_EQ(texts(store.layouts[0]), original);
  // The copy holds the same fields, symbols first.
  EXPECT_EQ(texts(store.layouts[1]), (std::vector<std::string>{"Apfel", "Artikel", "Preis", "Euro"}));
}

TEST_F(LayoutEditorTest, DoubleClickEditsAFieldsProperties) {
  edit([&](CLayoutBearbeiten* d) {
    CTavikObj* artikel = d->canvas()->Etikette().m_Texte.at(0);
    const QPoint inside = d->canvas()->PixelRect(artikel->m_rect).center();
    widgettest::onNextModal([](QDialog* f) {
      auto* dialog = qobject_cast<CTextNeuDlg*>(f);
      ASSERT_NE(dialog, nullptr);
      // The dialog opens filled from the field: fixed size 100, and the field's font and style.
      EXPECT_TRUE(dialog->festCheck()->isChecked());
      EXPECT_EQ(dialog->groesseEdit()->text(), QStringLiteral("100"));
      EXPECT_EQ(dialog->schriftList()->currentText(), QStringLiteral("Arial"));
      EXPECT_EQ(dialog->stilList()->currentIndex(), 1);
      dialog->textEdit()->setText(QStringLiteral("Artikelname"));
      dialog->accept();
    });
    // A double click inside the field opens its property dialog.
    send(d->canvas(), QEvent::MouseButtonDblClick, inside, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(d->canvas()->Etikette().m_Texte.at(0)->m_strText, "Artikelname");
    // Both the field and its control on the canvas take the new text.
    EXPECT_EQ(d->canvas()->Control(d->canvas()->Etikette().m_Texte.at(0))->toPlainText(), QStringLiteral("Artikelname"));
    d->reject();
  });
}

TEST_F(LayoutEditorTest, ABarcodeFieldKeepsItsSymbologyThroughTheDialogsAndOk) {
  edit([&](CLayoutBearbeiten* d) {
    // "Strichcode" stands beside "Textfeld".
    EXPECT_EQ(d->button(QStringLiteral("Strichcode"))->y(), d->button(QStringLiteral("Textfeld"))->y());
    widgettest::onNextModal([](QDialog* f) {
      auto* dialog = qobject_cast<CStrichcodeDlg*>(f);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Eigenschaften Strichcodefeld"));
      EXPECT_EQ(dialog->textEdit()->text(), QStringLiteral("Strichcode"));
      EXPECT_EQ(dialog->strichcodeList()->accessibleName(), QStringLiteral("Strichcode"));
      // The digits are printed in a font of their own.
      EXPECT_FALSE(dialog->schriftList()->isVisible());
      EXPECT_EQ(dialog->strichcodeList()->currentText(), QStringLiteral("EAN-13"));
      dialog->strichcodeList()->setCurrentText(QStringLiteral("EAN-8"));
      dialog->textEdit()->setText(QStringLiteral("96385074"));
      // Right of the other fields, where a double click finds it alone.
      dialog->linksEdit()->setText(QStringLiteral("820"));
      dialog->obenEdit()->setText(QStringLiteral("500"));
      dialog->hoeheEdit()->setText(QStringLiteral("400"));
      // Left 820 plus width 170 gives right 990; top 500 plus height 400 gives bottom 900.
      dialog->breiteEdit()->setText(QStringLiteral("170"));
      dialog->accept();
    });
    d->button(QStringLiteral("Strichcode"))->click();
    CTavikObj* code = d->canvas()->Etikette().m_Texte.back();
    EXPECT_EQ(code->m_nKind, FIELD_BARCODE);
    // The symbology chosen in the dialog is stored on the field.
    EXPECT_EQ(code->m_nStrichcode, STRICHCODE_EAN8);
    EXPECT_FALSE(code->m_bAuto);
    EXPECT_EQ(code->m_nAlign, ALIGN_CENTER);
    // A double click shows the symbology chosen; Code 128 now.
    widgettest::onNextModal([](QDialog* f) {
      auto* dialog = qobject_cast<CStrichcodeDlg*>(f);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->strichcodeList()->currentText(), QStringLiteral("EAN-8"));
      dialog->strichcodeList()->setCurrentText(QStringLiteral("Code 128"));
      dialog->accept();
    });
    send(d->canvas(), QEvent::MouseButtonDblClick, d->canvas()->PixelRect(code->m_rect).center(), Qt::LeftButton,
         Qt::LeftButton);
    // The double click reopens the dialog with the stored symbology, and the change reaches the
    // field.
    EXPECT_EQ(d->canvas()->Etikette().m_Texte.back()->m_nStrichcode, STRICHCODE_CODE128);
    d->accept();
  });
  StoreModel store;
  readStore(store);
  const CTavikObj* stored = store.layouts.front()->m_Objekte.back();
  EXPECT_EQ(stored->m_nKind, FIELD_BARCODE);
  EXPECT_EQ(stored->m_nStrichcode, STRICHCODE_CODE128);
  EXPECT_EQ(stored->m_strText, "96385074");
  EXPECT_EQ(stored->m_rect, (CRect{820, 500, 990, 900}));

  // A new label takes the field with its symbology.
  doc()->OnNewDocument();
  const CTavikObj* onLabel = current()->m_Texte.back();
  EXPECT_EQ(onLabel->m_nKind, FIELD_BARCODE);
  EXPECT_EQ(onLabel->m_nStrichcode, STRICHCODE_CODE128);
  // The layout's text becomes the label's standard text.
  EXPECT_EQ(onLabel->m_strStandardText, "96385074");
}

TEST_F(LayoutEditorTest, KeyboardSelectsOpensAndDeletes) {
  // Ok answers the delete question that the Delete key asks.
  messages.script({Answer::Ok});
  edit([&](CLayoutBearbeiten* d) {
    CSpecialWindow* canvas = d->canvas();
    canvas->setFocus();
    // Right steps through the symbols before the text fields. The first press selects the only
    // symbol, and the second the first text field.
    QTest::keyClick(canvas, Qt::Key_Right);
    EXPECT_EQ(d->SelectedSymbol(), canvas->Etikette().m_Symbole.at(0));
    QTest::keyClick(canvas, Qt::Key_Right);
    EXPECT_EQ(d->SelectedField(), canvas->Etikette().m_Texte.at(0));
    // The value fields turn on for a selected text field.
    EXPECT_TRUE(d->linksEdit()->isEnabled());
    widgettest::onNextModal([](QDialog* f) {
      EXPECT_NE(qobject_cast<CTextNeuDlg*>(f), nullptr);
      f->reject();
    });
    // Return opens the property dialog of the selected field; rejecting it changes nothing.
    QTest::keyClick(canvas, Qt::Key_Return);
    // Left steps back to the symbol.
    QTest::keyClick(canvas, Qt::Key_Left);
    EXPECT_EQ(d->SelectedSymbol(), canvas->Etikette().m_Symbole.at(0));
    // Delete asks, gets Ok, and removes the selected symbol.
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_TRUE(canvas->Etikette().m_Symbole.empty());
    d->reject();
  });
}

}  // namespace

TEST_F(LayoutEditorTest, TheFieldOnTopIsHitAndFieldsStayInsideTheLabel) {
  edit([&](CLayoutBearbeiten* d) {
    CSpecialWindow* canvas = d->canvas();
    CTavikObj* artikel = canvas->Etikette().m_Texte.at(0);
    CTavikObj* oben = canvas->Etikette().m_Texte.at(1);
    // The later field lies over the earlier one: a click on both hits it.
    oben->m_rect = {artikel->m_rect.left + 50, artikel->m_rect.top, artikel->m_rect.right + 50,
                    artikel->m_rect.bottom};
    // The rectangle was changed directly, so the controls are placed again before any pixels are
    // taken.
    canvas->LayoutControls();
    const QRect both = canvas->PixelRect(artikel->m_rect).intersected(canvas->PixelRect(oben->m_rect));
    // A click in the overlap of the two fields.
    drag(canvas, both.center(), both.center());
    EXPECT_EQ(d->SelectedField(), oben);

    // Moves along one axis keep the other coordinates exactly, drag after drag.
    const CRect before = oben->m_rect;
    // Three moves of 7 pixels down. Left, width and height must come out exactly as before, with
    // no drift from rounding.
    for (int i = 0; i < 3; ++i) {
      const QPoint from = canvas->PixelRect(oben->m_rect).center();
      drag(canvas, from, from + QPoint(0, 7));
    }
    EXPECT_EQ(oben->m_rect.left, before.left);
    EXPECT_EQ(oben->m_rect.Width(), before.Width());
    EXPECT_EQ(oben->m_rect.Height(), before.Height());
    EXPECT_GT(oben->m_rect.top, before.top);

    // Dragged past the edge, it stops at the edge with its size.
    const QPoint from = canvas->PixelRect(oben->m_rect).center();
    // 2000 pixels to the left goes past the label's edge. The field stops at 0 and keeps its
    // width.
    drag(canvas, from, from - QPoint(2000, 0));
    EXPECT_EQ(oben->m_rect.left, 0);
    EXPECT_EQ(oben->m_rect.Width(), before.Width());

    // Values past the edge: the field takes what lies inside, the values show it.
    d->linksEdit()->setText(QStringLiteral("-104"));
    // -104 is clamped to 0.
    EXPECT_EQ(oben->m_rect.left, 0);
    d->breiteEdit()->setText(QStringLiteral("99999"));
    EXPECT_EQ(oben->m_rect.right, 1000);
    // With left at 0, the width is limited to 1000, and the value field shows the limited width.
    EXPECT_EQ(d->breiteEdit()->text(), QStringLiteral("1000"));
    d->obenEdit()->setText(QStringLiteral("742"));
    d->hoeheEdit()->setText(QStringLiteral("301"));
    // 742 + 301 = 1043 lies past 1000, so the top stays at 742 and the bottom stops at 1000.
    EXPECT_EQ(oben->m_rect.top, 742);
    EXPECT_EQ(oben->m_rect.bottom, 1000);
    d->reject();
  });
}
