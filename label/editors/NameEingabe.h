#pragma once
// The small dialogs that ask for one name: "Vorlage benennen" (a local name
// for a template), "Neue Vorlage anlegen" (a global layout name) and "Name
// vergeben" (another name for an imported one that is taken). They accept
// any text, the empty one included; the callers decide.

#include <QDialog>

#include "IniImport.h"

class QLabel;
class QLineEdit;

namespace label {

class CNameEingabe : public QDialog {
  Q_OBJECT
 public:
  // The entered name; set it before exec() to propose one.
  QString m_strName;
  QLineEdit* nameEdit() const { return m_pName; }

 public slots:
  void accept() override;

 protected:
  CNameEingabe(const QString& title, const QString& hilfeSeite, const QString& meldung, QWidget* parent);
  void showEvent(QShowEvent* event) override;
  QLabel* m_pMeldung;

 private:
  QLineEdit* m_pName;
};

// "Vorlage benennen", from "<<" of "Vorlagen hinzufügen".
class CLayoutNameDlg : public CNameEingabe {
  Q_OBJECT
 public:
  explicit CLayoutNameDlg(QWidget* parent = nullptr);
};

// "Neue Vorlage anlegen", from "Neu..." and "Kopieren..." of the template
// editor. Layouts are found by their global name, so the dialog stays open
// for an empty name or one of `layouts`.
class CLayoutNeu : public CNameEingabe {
  Q_OBJECT
 public:
  explicit CLayoutNeu(const CLayoutList& layouts, QWidget* parent = nullptr);

 public slots:
  void accept() override;

 private:
  const CLayoutList& m_Layouts;
};

// "Name vergeben", from the INI import when an imported name is taken.
class CNameNeu : public CNameEingabe {
  Q_OBJECT
 public:
  explicit CNameNeu(QWidget* parent = nullptr);
  // The message above the name; the paper-format text by default.
  void SetMeldung(const QString& meldung);
  QString Meldung() const;
};

// The INI import's question for another name, as the dialog "Name vergeben"
// with the text of the kind of name that is taken.
class CNameVergebenDialog : public CNameVergeben {
 public:
  explicit CNameVergebenDialog(QWidget* parent) : m_pParent(parent) {}
  std::optional<std::string> AskName(NameConflict kind, const QString& text, const std::string& proposed,
                                     const std::function<bool(const std::string&)>& taken) override;

 private:
  QWidget* m_pParent;
};

}  // namespace label
