/*
 * Lets the user bind a field to one column by choosing a data source, then a table, then a column,
 * and builds the binding text from those choices. The flow runs through three methods. OnQuelle
 * resets both lists and the connection, runs the chooser and fills the table list. Filling that
 * list fires OnTabelleChanged, which reads the columns of the current table. accept reads both
 * lists, builds m_strDBLink from the connection string and closes the connection. m_Database is
 * the state all three share, and it stays open from choosing a source until OK.
 */
#include "ODBCDlg1.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Caption.h"
#include "DatenquelleAuswahl.h"
#include "DialogButtons.h"
#include "MessageSeam.h"
#include "Record.h"
#include "Text.h"

namespace label {

namespace {

const QString kAuswaehlen = QStringLiteral("Auswählen");

}  // namespace

CODBCDlg1::CODBCDlg1(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("ODBC-Einstellung"));
  auto* hint = new QLabel(QStringLiteral("ODBC-Zuordnung eingeben...\nACHTUNG,\ndiese Einstellung sollte nur von "
                                         "erfahrenem Personal vorgenommen werden! "),
                          this);
  hint->setWordWrap(true);

  m_pQuelle = new QPushButton(kAuswaehlen, this);
  m_pTabelle = new QComboBox(this);
  m_pSpalte = new QComboBox(this);
  // Both lists are wide enough for 24 characters even while they are empty.
  for (QComboBox* list : {m_pTabelle, m_pSpalte}) list->setMinimumContentsLength(24);
  auto* fields = new QGridLayout;
  fields->addWidget(Caption(QStringLiteral("Quelle"), m_pQuelle), 0, 0);
  fields->addWidget(m_pQuelle, 0, 1);
  fields->addWidget(Caption(QStringLiteral("Tabelle"), m_pTabelle), 1, 0);
  fields->addWidget(m_pTabelle, 1, 1);
  fields->addWidget(Caption(QStringLiteral("Spalte"), m_pSpalte), 2, 0);
  fields->addWidget(m_pSpalte, 2, 1);

  auto* left = new QVBoxLayout;
  left->addWidget(hint);
  left->addLayout(fields);
  left->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(DialogButtons(this, QStringLiteral("odbc-einstellung.html")));

  connect(m_pQuelle, &QPushButton::clicked, this, &CODBCDlg1::OnQuelle);
  connect(m_pTabelle, &QComboBox::currentIndexChanged, this, &CODBCDlg1::OnTabelleChanged);
}

void CODBCDlg1::OnQuelle() {
  // Clearing the table list fires OnTabelleChanged with empty text, which empties the columns and
  // skips the query. Closing the connection first means a cancelled chooser leaves none open, so
  // the button falls back to "Auswählen".
  m_pTabelle->clear();
  m_pSpalte->clear();
  m_Database.Close();

  CDatenquelleAuswahl chooser(this);
  // On cancel nothing is opened. A failed open shows the database's own error text, and the
  // connection stays closed.
  if (chooser.exec() == QDialog::Accepted && !m_Database.OpenEx(fromQString(chooser.connectString())))
    messages::inform(m_Database.ErrorText());
  std::vector<std::string> tables;
  // Tables are read only from an open connection. If reading them fails, the connection is closed
  // again so the button does not name a source that lists nothing.
  if (m_Database.IsOpen() && !m_Database.GetTables(tables)) {
    m_Database.Close();
    messages::inform(QStringLiteral("Quelle konnte nicht geöffnet werden!"));
  }
  // Filling the list selects its first table, which lists that table's columns.
  for (const std::string& table : tables) m_pTabelle->addItem(toQString(table));
  // The button shows the source name taken from the open connection's connect string, or
  // "Auswählen" when none is open.
  m_pQuelle->setText(m_Database.IsOpen() ? toQString(DataSourceName(m_Database.GetConnect())) : kAuswaehlen);
}

void CODBCDlg1::OnTabelleChanged() {
  m_pSpalte->clear();
  m_strTabelle = m_pTabelle->currentText();
  std::vector<std::string> columns;
  // An empty table name, as after clearing or with no tables, queries nothing and shows no
  // message.
  if (!m_strTabelle.isEmpty() && !m_Database.GetColumns(fromQString(m_strTabelle), columns))
    messages::inform(m_Database.ErrorText());
  for (const std::string& column : columns) m_pSpalte->addItem(toQString(column));
}

void CODBCDlg1::accept() {
  m_strTabelle = m_pTabelle->currentText();
  m_strSpalte = m_pSpalte->currentText();
  // The link is built while the connection is still open, because it takes the connect string from
  // it.
  m_strDBLink = MakeDBLink(m_Database.GetConnect(), fromQString(m_strTabelle), fromQString(m_strSpalte));
  m_Database.Close();
  QDialog::accept();
}

}  // namespace label
