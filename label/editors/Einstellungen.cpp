/*
 * Builds the settings dialog: a sortable table of symbol names and files, buttons for three search
 * paths, the euro factor with its currency, two switches, and the import, restore and
 * set-as-standard commands. The symbol table, the paths and the configuration commands act on the
 * application directly while the dialog is open, so Abbrechen does not undo them. Only the factor
 * and the switches travel through the dialog's members, which the caller sets before exec,
 * showEvent copies into the controls and accept reads back. CRestoreHost lets the application's
 * restore reach the open document and refill the table.
 */
#include "Einstellungen.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Caption.h"
#include "DatenAustausch.h"
#include "DialogButtons.h"
#include "IniImport.h"
#include "MessageSeam.h"
#include "NameEingabe.h"
#include "PathDialog.h"
#include "SymbolActivieren.h"
#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"
#include "Text.h"

namespace label {

namespace {

// "Standard wiederherstellen" on the open stack of the window.
class CRestoreHost : public CStandardRestoreHost {
 public:
  // Holds references only; it lives for one RestoreStandard call in OnStandardWiederherstellen.
  CRestoreHost(const CEditorFenster& fenster, CEinstellungen& dialog)
      : m_Fenster(fenster), m_Dialog(dialog) {}
  bool SaveModified() override { return m_Fenster.doc.SaveModified(); }
  void ForgetModel() override { m_Fenster.doc.ForgetModel(); }
  // The table is refilled after the new stack is opened, so it shows the application's symbol map
  // as it stands after the restore.
  void NewStack() override {
    m_Fenster.doc.OnNewDocument();
    m_Dialog.FillSymbols();
  }

 private:
  const CEditorFenster& m_Fenster;
  CEinstellungen& m_Dialog;
};

}  // namespace

// Trailing blanks are dropped and "/" is appended unless a separator already ends the text:
// "/srv/label  " gives "/srv/label/", and "C:\x\" stays as it is; leading blanks are kept.
std::string FolderText(const QString& typed) {
  QString folder = typed;
  while (folder.endsWith(QLatin1Char(' '))) folder.chop(1);
  if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('/');
  return fromQString(folder);
}

CEinstellungen::CEinstellungen(const CEditorFenster& fenster, QWidget* parent)
    : QDialog(parent), m_Fenster(fenster), m_App(fenster.doc.App()) {
  setWindowTitle(QStringLiteral("Einstellungen bearbeiten"));
  // The file chooser is a replaceable member; the default asks for an .ini file, and an empty
  // result makes OnImport do nothing.
  chooseIniFile = [](QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Öffnen"), QString(),
                                        QStringLiteral(".ini Dateien (*.ini)"));
  };

  auto* symbole = new QGroupBox(QStringLiteral("Symbole"), this);
  m_pSymbole = new QTreeWidget(symbole);
  m_pSymbole->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Pfad")});
  m_pSymbole->setColumnWidth(0, 200);
  m_pSymbole->setColumnWidth(1, 300);
  m_pSymbole->setRootIsDecorated(false);
  m_pSymbole->setSelectionMode(QAbstractItemView::SingleSelection);
  m_pSymbole->setSortingEnabled(true);
  m_pSymbole->sortByColumn(0, Qt::AscendingOrder);
  m_pSymbole->setAccessibleName(QStringLiteral("Symbole"));
  m_pSymbole->setMinimumSize(520, 180);
  auto* hinzufuegen = new QPushButton(QStringLiteral("Hinzufügen"), symbole);
  auto* loeschen = new QPushButton(QStringLiteral("Löschen"), symbole);
  auto* symbolButtons = new QHBoxLayout;
  symbolButtons->addStretch(1);
  symbolButtons->addWidget(hinzufuegen);
  symbolButtons->addWidget(loeschen);
  auto* symbolLayout = new QVBoxLayout(symbole);
  symbolLayout->addWidget(m_pSymbole, 1);
  symbolLayout->addLayout(symbolButtons);

  auto* cfgPfad = new QPushButton(QStringLiteral("Suchpfad für Tavik.CFG"), this);
  auto* symbolPfad = new QPushButton(QStringLiteral("Suchpfad für Symbole"), this);
  auto* stapelPfad = new QPushButton(QStringLiteral("Suchpfad für Stapel"), this);
  auto* pfade = new QHBoxLayout;
  for (QPushButton* b : {cfgPfad, symbolPfad, stapelPfad}) pfade->addWidget(b);

  m_pEuro = new QLineEdit(this);
  m_pCurrency = new QLabel(this);
  m_pAutoSave = new QCheckBox(QStringLiteral("Automatisches Sichern"), this);
  m_pColor = new QCheckBox(QStringLiteral("Farbiger Texthintergrund"), this);
  auto* euro = new QHBoxLayout;
  // Caption makes the label the edit's buddy and names the edit "Ein Euro =", since no colon ends
  // that caption.
  euro->addWidget(Caption(QStringLiteral("Ein Euro ="), m_pEuro));
  euro->addWidget(m_pEuro);
  euro->addWidget(m_pCurrency);
  euro->addStretch(1);
  euro->addWidget(m_pAutoSave);
  euro->addWidget(m_pColor);

  auto* import = new QPushButton(QStringLiteral("Tavik.ini importieren"), this);
  auto* wiederherstellen = new QPushButton(QStringLiteral("Standard wiederherstellen"), this);
  auto* festlegen = new QPushButton(QStringLiteral("als Standard festlegen"), this);
  auto* konfiguration = new QHBoxLayout;
  for (QPushButton* b : {import, wiederherstellen, festlegen}) konfiguration->addWidget(b);

  auto* left = new QVBoxLayout;
  left->addWidget(symbole, 1);
  left->addLayout(pfade);
  left->addLayout(euro);
  left->addLayout(konfiguration);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(DialogButtons(this, QStringLiteral("einstellungen.html")));

  connect(hinzufuegen, &QPushButton::clicked, this, &CEinstellungen::OnHinzufuegen);
  connect(loeschen, &QPushButton::clicked, this, &CEinstellungen::OnLoeschen);
  connect(m_pSymbole, &QTreeWidget::itemActivated, this, &CEinstellungen::OnBearbeiten);
  // The first and third paths must be writable; the symbol path only has to exist.
  connect(cfgPfad, &QPushButton::clicked, this, [this] { OnPfad(m_App.m_strAppPath, true); });
  connect(symbolPfad, &QPushButton::clicked, this, [this] { OnPfad(m_App.m_strSymbolPath, false); });
  connect(stapelPfad, &QPushButton::clicked, this, [this] { OnPfad(m_App.m_strSavePath, true); });
  connect(import, &QPushButton::clicked, this, &CEinstellungen::OnImport);
  connect(wiederherstellen, &QPushButton::clicked, this, &CEinstellungen::OnStandardWiederherstellen);
  // Takes effect at once, before OK, and is not undone by Abbrechen.
  connect(festlegen, &QPushButton::clicked, this, [this] { m_App.SetAsStandard(); });
  FillSymbols();
}

// Finds the first child button whose text matches exactly, or null when none does.
QPushButton* CEinstellungen::button(const QString& text) const {
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

void CEinstellungen::showEvent(QShowEvent* event) {
  // Members set by the caller after construction reach the controls here, on each show; the factor
  // shows up to six significant digits.
  m_pEuro->setText(QString::number(double(m_fEuroFactor), 'g', 6));
  m_pCurrency->setText(m_strCurrency);
  m_pAutoSave->setChecked(m_bAutoSave);
  m_pColor->setChecked(m_bColorBkGd);
  QDialog::showEvent(event);
}

void CEinstellungen::FillSymbols() {
  m_pSymbole->clear();
  for (const auto& [name, file] : m_App.m_mapSymbole)
    new QTreeWidgetItem(m_pSymbole, {toQString(name), toQString(file)});
}

void CEinstellungen::OnHinzufuegen() {
  CSymbolActivieren dialog(toQString(m_App.m_strSymbolPath), this);
  if (prepareSymbolDialog) prepareSymbolDialog(dialog);
  // Cancelling, or an empty name or file, adds nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.m_strName.isEmpty() || dialog.m_strPfad.isEmpty()) return;
  const std::string name = fromQString(dialog.m_strName);
  // A name already in the table gets the new file.
  for (QTreeWidgetItem* old : m_pSymbole->findItems(dialog.m_strName, Qt::MatchExactly, 0)) delete old;
  new QTreeWidgetItem(m_pSymbole, {dialog.m_strName, dialog.m_strPfad});
  m_App.m_mapSymbole[name] = fromQString(dialog.m_strPfad);
}

void CEinstellungen::OnBearbeiten() {
  QTreeWidgetItem* item = m_pSymbole->currentItem();
  if (!item || item->text(0).isEmpty()) return;
  CSymbolActivieren dialog(toQString(m_App.m_strSymbolPath), this);
  dialog.m_strName = item->text(0);
  dialog.m_strPfad = item->text(1);
  if (prepareSymbolDialog) prepareSymbolDialog(dialog);
  if (dialog.exec() != QDialog::Accepted) return;
  // An empty name or file would leave a symbol nobody can choose.
  if (dialog.m_strName.isEmpty() || dialog.m_strPfad.isEmpty()) return;
  // The old name is erased before the new one is set, so a rename moves the entry and an unchanged
  // name only replaces the file; a new name that belongs to another symbol replaces that symbol's
  // file.
  m_App.m_mapSymbole.erase(fromQString(item->text(0)));
  m_App.m_mapSymbole[fromQString(dialog.m_strName)] = fromQString(dialog.m_strPfad);
  FillSymbols();
}

void CEinstellungen::OnLoeschen() {
  QTreeWidgetItem* item = m_pSymbole->currentItem();
  if (!item) return;
  // Only an explicit Yes deletes, and then the map entry and the row go together.
  if (messages::ask(QStringLiteral("Sind Sie sicher, daß Sie das Symbol löschen wollen?")) !=
      messages::Answer::Yes)
    return;
  m_App.m_mapSymbole.erase(fromQString(item->text(0)));
  delete item;
}

// `folder` refers into the application and is written only when the typed folder exists and, for
// `writes`, is writable.
void CEinstellungen::OnPfad(std::string& folder, bool writes) {
  CPathDialog dialog(this);
  dialog.m_strPfad = toQString(folder);
  if (dialog.exec() != QDialog::Accepted) return;
  const std::string typed = FolderText(dialog.m_strPfad);
  const QFileInfo info(joinPath(typed, std::string()));
  // A failed check shows its message and keeps the old path.
  if (!info.isDir()) {
    messages::inform(QStringLiteral("Suchpfad ") + toQString(typed) +
                     QStringLiteral(" ist nicht vorhanden!"));
    return;
  }
  if (writes && !info.isWritable()) {
    messages::inform(QStringLiteral("Suchpfad ") + toQString(typed) +
                     QStringLiteral(" kann nicht beschrieben werden!"));
    return;
  }
  // The normalised text, with its trailing separator, is what gets stored.
  folder = typed;
}

void CEinstellungen::OnImport() {
  const QString path = chooseIniFile(this);
  if (path.isEmpty()) return;
  CNameVergebenDialog names(this);
  // Only after a successful import does the document bind the first format and the table get
  // refilled.
  if (!ImportIni(path, m_App, names)) return;
  m_Fenster.doc.BindFirstFormat();
  FillSymbols();
}

void CEinstellungen::OnStandardWiederherstellen() {
  CRestoreHost host(m_Fenster, *this);
  m_App.RestoreStandard(host);
}

void CEinstellungen::accept() {
  float factor = 0;
  // An unreadable factor keeps the dialog open with the edit selected, and none of the members
  // change.
  if (!ReadNumber(m_pEuro, factor)) return;
  m_fEuroFactor = factor;
  m_bAutoSave = m_pAutoSave->isChecked();
  m_bColorBkGd = m_pColor->isChecked();
  QDialog::accept();
}

}  // namespace label
