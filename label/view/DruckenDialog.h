#pragma once
// "Drucken": which labels of the stack are printed how often (the whole
// stack, the labels changed since the last save, or a selection with a count
// per label), which sheets of the run and how many copies of them. It tells
// how many sheets to put into the printer and on which printer they go.
// Before it prints it lists what would print wrongly (a barcode that can be
// no barcode) and asks whether to print anyway. The
// run may begin at a later place of the first sheet ("Beginnen bei
// Etikette:"), for a sheet whose first labels are gone.

#include <QDialog>

#include "PrintRun.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace label {

class CDruckenDialog : public QDialog {
  Q_OBJECT
 public:
  enum Modus { GanzerStapel, AlleGeaenderten, Auswahl };

  // The run's print list fills the list of labels; `printer` is the printer
  // the run goes to.
  CDruckenDialog(CPrintRun& run, QPrinter& printer, QWidget* parent = nullptr);

  // Opens on the default printer; without one "Kein Drucker gefunden!" and
  // Rejected, without showing the dialog. On OK the run has the counts of
  // the mode and Bereich() the sheets to print.
  int exec() override;
  CDruckBereich Bereich() const { return m_Bereich; }
  // True when exec() found no printer.
  bool NoPrinter() const { return m_bNoPrinter; }

  Modus mode() const;
  QLineEdit* kopienEdit() const { return m_pKopien; }
  QLineEdit* startEdit() const { return m_pStart; }
  QLineEdit* vonEdit() const { return m_pVon; }
  QLineEdit* bisEdit() const { return m_pBis; }
  QLineEdit* alleAufEdit() const { return m_pAlleAufEdit; }
  QPushButton* alleAufButton() const { return m_pAlleAuf; }
  QPushButton* einrichtenButton() const { return m_pEinrichten; }
  QRadioButton* modeButton(Modus mode) const;
  QLabel* prompt() const { return m_pPrompt; }
  QLabel* printerName() const { return m_pPrinterName; }
  QTableWidget* list() const { return m_pList; }

 public slots:
  void accept() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FillList();
  // Shows the printer's name and checks its paper against the sheet.
  bool ReadPrinter();
  void OnEinrichten();
  // The list and "Alle auf :" serve "Auswahl" only.
  void EnableSelection(bool on);
  void OnMode(Modus mode);
  void OnAlleAuf();
  // Enter: the hidden default button, which never closes the dialog.
  void OnEnter();
  void CloseCountEditor();
  // The sheet count and the prompt; "bis" is recomputed when marked.
  void Recompute();
  void MarkBis() { m_bBisNeu = true; }
  // The entries, validated; false (after the message) when one is rejected.
  bool TakeEntries();
  // What the run would print wrongly, asked about; true when there is
  // nothing or the user prints anyway.
  bool MaengelHingenommen();
  // The count each print-list label gets in `mode`.
  std::vector<int32_t> Counts(Modus mode) const;

  CPrintRun& m_Run;
  QPrinter& m_Printer;
  CDruckBereich m_Bereich;
  int m_nAlleAuf = 0;
  int m_nStart = 1;
  bool m_bNoPrinter = false;
  // "bis" is -1 in the dialog's terms: the next recomputation sets it.
  bool m_bBisNeu = true;
  // The print-list index of each row's label.
  std::vector<size_t> m_RowLabel;

  QLabel* m_pPrinterName;
  QPushButton* m_pEinrichten;
  QButtonGroup* m_pModes;
  QPushButton* m_pAlleAuf;
  QLineEdit* m_pAlleAufEdit;
  QTableWidget* m_pList;
  QLineEdit* m_pVon;
  QLineEdit* m_pBis;
  QLineEdit* m_pKopien;
  QLineEdit* m_pStart;
  QLabel* m_pPrompt;
};

}  // namespace label
