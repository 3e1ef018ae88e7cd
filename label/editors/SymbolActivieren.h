#pragma once
// "Symboleigenschaften bearbeiten": a symbol's name and picture file.
// "Durchsuchen..." takes a picture from anywhere and copies it into the
// symbol folder; the name is the file name up to its first ".".

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace label {

class CSymbolActivieren : public QDialog {
  Q_OBJECT
 public:
  // symbolFolder: the symbol folder with its separator.
  explicit CSymbolActivieren(const QString& symbolFolder, QWidget* parent = nullptr);

  QString m_strName;
  QString m_strPfad;  // the file name in the symbol folder

  // Asks for the picture file; a file dialog, a test's answer otherwise.
  std::function<QString(QWidget* parent, const QString& folder)> chooseFile;

  QLineEdit* nameEdit() const { return m_pName; }
  QLineEdit* pfadEdit() const { return m_pPfad; }
  QPushButton* durchsuchenButton() const { return m_pDurchsuchen; }

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnDurchsuchen();

  QString m_strSymbolFolder;
  QLineEdit* m_pName;
  QLineEdit* m_pPfad;
  QPushButton* m_pDurchsuchen;
};

}  // namespace label
