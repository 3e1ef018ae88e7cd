#pragma once
// "Pfad eingeben": one folder, at most 300 characters.

#include <QDialog>

class QLineEdit;

namespace label {

class CPathDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxChars = 300;

  explicit CPathDialog(QWidget* parent = nullptr);

  // Set before exec() to show the folder; after OK the text entered.
  QString m_strPfad;
  QLineEdit* pfadEdit() const { return m_pPfad; }

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* m_pPfad;
};

}  // namespace label
