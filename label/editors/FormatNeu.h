#pragma once
// "Neues Papierformat anlegen": a new format with default geometry, a free
// number, a name and a group. It lands at the end of its group's run in the
// global list, or at the end of the list for a new group.

#include <QDialog>

#include "PapierFormat.h"

class QLineEdit;
class QListWidget;

namespace label {

class CFormatNeu : public QDialog {
  Q_OBJECT
 public:
  explicit CFormatNeu(CFormatList& formats, QWidget* parent = nullptr);

  // On entry the caller's format, after OK the new one.
  CPapierFormat* m_pFormat = nullptr;

  QLineEdit* gruppeEdit() const { return m_pGruppe; }
  QLineEdit* nameEdit() const { return m_pName; }
  QListWidget* gruppenList() const { return m_pGruppen; }

 public slots:
  void accept() override;

 private:
  void OnGruppeEdited(const QString& text);

  CFormatList& m_Formate;
  QLineEdit* m_pGruppe;
  QLineEdit* m_pName;
  QListWidget* m_pGruppen;
};

}  // namespace label
