/*
 * Builds a dialog that lists the sources from ListDataSources and lets the user pick one, type a
 * connection string or choose a CSV file. The edit holds the result: choosing a list entry writes
 * "DSN=name;" into it, the CSV button writes the CSV connection into it, and connectString returns
 * its trimmed text. OK is enabled only while the edit holds non-blank text.
 */
#include "DatenquelleAuswahl.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Database.h"
#include "Hilfe.h"
#include "Text.h"

namespace label {

CDatenquelleAuswahl::CDatenquelleAuswahl(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Datenquelle auswählen"));
  HelpKey(this, QStringLiteral("datenquelle-auswaehlen.html"));
  auto* layout = new QVBoxLayout(this);

  auto* quellenLabel = new QLabel(QStringLiteral("&Datenquellen"), this);
  m_pQuellen = new QTreeWidget(this);
  m_pQuellen->setAccessibleName(QStringLiteral("Datenquellen"));
  m_pQuellen->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Treiber"), QStringLiteral("Art")});
  m_pQuellen->setRootIsDecorated(false);
  m_pQuellen->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  for (const CDataSourceInfo& source : ListDataSources()) {
    auto* item = new QTreeWidgetItem(m_pQuellen, {toQString(source.m_strName), toQString(source.m_strDriver),
                                                  source.m_bSystem ? QStringLiteral("System") : QStringLiteral("Benutzer")});
    // The name is kept under UserRole so that the selection handler reads it from the item's data,
    // not from the shown column text.
    item->setData(0, Qt::UserRole, toQString(source.m_strName));
  }
  quellenLabel->setBuddy(m_pQuellen);
  layout->addWidget(quellenLabel);
  layout->addWidget(m_pQuellen);

  auto* verbindungLabel = new QLabel(QStringLiteral("&Verbindungszeichenfolge"), this);
  m_pVerbindung = new QLineEdit(this);
  m_pVerbindung->setAccessibleName(QStringLiteral("Verbindungszeichenfolge"));
  m_pVerbindung->setPlaceholderText(QStringLiteral("zum Beispiel Driver=SQLite3;Database=/srv/artikel.db"));
  verbindungLabel->setBuddy(m_pVerbindung);
  layout->addWidget(verbindungLabel);
  layout->addWidget(m_pVerbindung);

  auto* buttons = new QDialogButtonBox(this);
  auto* csv = buttons->addButton(QStringLiteral("&CSV-Datei..."), QDialogButtonBox::ActionRole);
  m_pOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  m_pOk->setDefault(true);
  // The edit starts empty, and only its textChanged handler enables OK.
  m_pOk->setEnabled(false);
  layout->addWidget(buttons);

  // A source chosen in the list becomes the connection string; the list's
  // focus alone chooses nothing.
  connect(m_pQuellen, &QTreeWidget::itemSelectionChanged, this, [this] {
    const QList<QTreeWidgetItem*> chosen = m_pQuellen->selectedItems();
    if (!chosen.isEmpty())
      m_pVerbindung->setText(QStringLiteral("DSN=") + chosen.first()->data(0, Qt::UserRole).toString() + ';');
  });
  // Activation accepts at once with whatever the edit holds; the edit is filled by the selection
  // handler, not here.
  connect(m_pQuellen, &QTreeWidget::itemActivated, this, &QDialog::accept);
  connect(m_pVerbindung, &QLineEdit::textChanged, this,
          [this](const QString& text) { m_pOk->setEnabled(!text.trimmed().isEmpty()); });
  connect(csv, &QPushButton::clicked, this, &CDatenquelleAuswahl::OnCsv);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  resize(520, 360);
}

// Trimmed, so blanks typed around the string do not reach the caller.
QString CDatenquelleAuswahl::connectString() const { return m_pVerbindung->text().trimmed(); }

void CDatenquelleAuswahl::OnCsv() {
  // Qt's own file dialog, so that it speaks German like the program.
  QFileDialog dialog(this, QStringLiteral("CSV-Datei auswählen"), QString(),
                     QStringLiteral("CSV-Dateien (*.csv);;Alle Dateien (*)"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Suchen in:"));
  dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Dateiname:"));
  dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Dateityp:"));
  dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Öffnen"));
  dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
  // Cancelling or an empty selection leaves both the edit and the dialog as they were.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  m_pVerbindung->setText(toQString(CsvConnect(fromQString(dialog.selectedFiles().first()))));
  // A chosen CSV file accepts the dialog directly, without going through the OK button or its
  // enabled state.
  accept();
}

}  // namespace label
