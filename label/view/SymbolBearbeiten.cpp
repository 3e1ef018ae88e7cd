/*
 * Builds a dialog with a name edit, a file edit and three buttons. Lokal ändern ends exec with
 * IDC_LOKAL, but only after both edits give usable names. Global ändern ends it with IDC_GLOBAL,
 * and Abbrechen rejects. The caller reads m_strName and m_strDatei after a local result.
 */
#include "SymbolBearbeiten.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Hilfe.h"

namespace label {

CSymbolBearbeiten::CSymbolBearbeiten(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Symbol bearbeiten"));
  HelpKey(this, QStringLiteral("symbol-bearbeiten.html"));
  auto* layout = new QVBoxLayout(this);
  auto* hint = new QLabel(QString::fromUtf8(
                              "Geben Sie einen neuen Namen und Dateinamen ein, wenn Sie das Symbol nur in dieser "
                              "Etikette bearbeiten wollen,\n\ndrücken Sie \"Global ändern\" , wenn Sie das Symbol in "
                              "allen Etiketten bearbeiten wollen"),
                          this);
  hint->setWordWrap(true);
  layout->addWidget(hint);
  auto* form = new QFormLayout;
  m_pName = new QLineEdit(this);
  m_pDatei = new QLineEdit(this);
  form->addRow(QStringLiteral("Symbolname :"), m_pName);
  form->addRow(QStringLiteral("Dateiname :"), m_pDatei);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  auto* lokal = new QPushButton(QString::fromUtf8("Lokal ändern"), this);
  auto* global = new QPushButton(QString::fromUtf8("Global ändern"), this);
  auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  buttons->addWidget(lokal);
  buttons->addWidget(global);
  buttons->addWidget(abbrechen);
  layout->addLayout(buttons);
  connect(lokal, &QPushButton::clicked, this, &CSymbolBearbeiten::onLokal);
  // The edits are not read here, so m_strName and m_strDatei keep whatever they held before.
  connect(global, &QPushButton::clicked, this, [this] { done(IDC_GLOBAL); });
  connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

QString CSymbolBearbeiten::localFileName(const QString& typed) {
  // Only the text before the first dot is kept. "logo.png" and "logo.x.y" both give "logo.bmp",
  // while ".png" leaves nothing and gives an empty name.
  const QString stem = typed.section('.', 0, 0);
  return stem.isEmpty() ? QString() : stem + QStringLiteral(".bmp");
}

void CSymbolBearbeiten::onLokal() {
  m_strName = m_pName->text();
  m_strDatei = localFileName(m_pDatei->text());
  // Both names are needed; the dialog stays open until they are given.
  if (m_strName.isEmpty() || m_strDatei.isEmpty()) return;
  // The edit now shows the file name as it will be kept.
  m_pDatei->setText(m_strDatei);
  done(IDC_LOKAL);
}

}  // namespace label
