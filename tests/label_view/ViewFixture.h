#pragma once
// The real main window on a small model: one format whose labels are
// 600 x 400 (0.1 mm) with the layout "Regal" (article, DM price, Euro price
// and the symbol "Apfel"), a German locale whose currency is "DM".

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "AccessibleNames.h"
#include "AppFixture.h"
#include "DocTemplate.h"
#include "EditCtrlItem.h"
#include "MainFrm.h"
#include "TavikSorviaDoc.h"
#include "TavikSorviaView.h"

namespace label {

// Types into a bar edit as a user does: the value applies on Enter.
inline void enter(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
}

class ViewFixture : public AppFixture {
 protected:
  void SetUp() override {
    buildRegalModel();
    startWindow(QString());
  }

  void buildRegalModel() {
    AppFixture::SetUp();
    // The symbols are copied, so that tests may change them.
    QDir(tmp.path()).mkdir(QStringLiteral("symbols"));
    for (const char* name : {"apfel.bmp", "leer.bmp"})
      QFile::copy(QStringLiteral(TEST_FIXTURES_DIR "/label/symbols/") + QLatin1String(name),
                  tmp.filePath(QStringLiteral("symbols/")) + QLatin1String(name));
    app->m_strSymbolPath = fromQString(tmp.filePath(QStringLiteral("symbols"))) + '/';
    CLayout* regal = makeLayout("Regal");
    CTavikObj* artikel = makeTextField("Artikel", {50, 50, 550, 250});
    artikel->m_bAuto = 0;
    artikel->m_nSchriftgroesse = 100;
    regal->m_Objekte = {artikel, makeSymbolField("Apfel", {600, 50, 800, 450}),
                        makeTextField("Preis", {50, 400, 550, 700}, FIELD_PRICE_DM),
                        makeTextField("Euro", {50, 750, 550, 950}, FIELD_PRICE_EURO)};
    app->m_pLayouts.push_back(regal);
    CPapierFormat* f = makeFormat(7, "A4 Etiketten", "Zweckform 3474");
    f->m_sizeEtikette = {600, 400};
    f->m_Vorlagen.push_back(makeTemplate("Standard", regal));
    app->m_pFormate.push_back(f);
    app->m_pAktFormat = f;
    app->m_pAktLayout = regal;
    app->m_fEuroFactor = 1.95583f;
    app->m_strSavePath = fromQString(tmp.path()) + '/';
  }

  // The windowed start-up with a stack named on the command line (or none).
  void startWindow(const QString& stack) {
    // As the program does before its first window.
    InstallAccessibleNames();
    ui = std::make_unique<CSingleDocTemplate>(*app);
    ui->InitInstance(stack);
    frame()->resize(900, 600);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame()));
    QApplication::processEvents();
  }

  void TearDown() override {
    ui.reset();
    AppFixture::TearDown();
  }

  CMainFrame* frame() { return ui->Frame(); }
  CTavikSorviaView* view() { return ui->View(); }
  CTavikSorviaDoc* doc() { return ui->Document(); }
  CEtikette* current() { return doc()->CurrentLabel(); }
  CTavikObj* field(int i) { return current()->m_Texte.at(i); }
  CEditCtrlItem* edit(int i) { return view()->Control(field(i)); }

  // Types a text into a field of the current label as the user does: focus
  // in, the text, focus out.
  void type(int i, const QString& text) {
    view()->SelectField(field(i));
    QApplication::processEvents();
    edit(i)->setPlainText(text);
    view()->setFocus();
    QApplication::processEvents();
  }

  void command(int id) { frame()->action(id)->trigger(); }

  // The text of each label's first field, in stack order.
  QStringList articles() {
    QStringList texts;
    for (CEtikette* l : doc()->Labels()) {
      const CEditCtrlItem* shown = view()->Control(l->m_Texte.at(0));
      texts << toQString(shown ? shown->Text() : l->m_Texte.at(0)->m_strText);
    }
    return texts;
  }

  std::unique_ptr<CSingleDocTemplate> ui;
};

}  // namespace label
