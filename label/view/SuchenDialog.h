#pragma once
// "Etikette Suchen": lists the labels that have a search field, with that
// field's text, from the open stack, from every stack file of the save
// folder or from one chosen file, and then goes to the label picked
// ("Gehe zu") or copies it into the label clipboard ("Kopieren"). A filter
// edit above the list narrows it to the rows whose text contains what is
// typed, letter case aside.
//
// The stack files are read once, when the dialog opens; a file that is not
// a stack or is damaged is left out.

#include <QDialog>
#include <memory>
#include <vector>

#include "StackFile.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace label {

class CTavikSorviaView;

class CSuchenDialog : public QDialog {
  Q_OBJECT
 public:
  // `folder` is the save folder whose "*.et2" files are offered.
  CSuchenDialog(CTavikSorviaView& view, const QString& folder, QWidget* parent = nullptr);
  ~CSuchenDialog() override;

  QRadioButton* aktuellButton() const { return m_pAktuell; }
  QRadioButton* alleButton() const { return m_pAlle; }
  QRadioButton* auswaehlenButton() const { return m_pAuswaehlen; }
  QComboBox* dateiBox() const { return m_pDateien; }
  QLineEdit* filterEdit() const { return m_pFilter; }
  QTreeWidget* liste() const { return m_pListe; }

  // The caption of the open stack in the list and the map.
  static QString aktuellerStapel() { return QStringLiteral("Aktueller Stapel"); }

 private:
  // One stack of the map: the open one (its labels not owned) or a file read.
  struct Stapel {
    QString name;
    QString path;  // empty for the open stack
    const CEtikettenListe* labels;
    std::unique_ptr<CStackContent> content;
  };

  void listStapel(size_t stapel);
  void onAktuell();
  void onAlle();
  void onAuswaehlen();
  void onDatei(int index);
  void applyFilter();
  void onKopieren();
  void onGeheZu();
  // The stack and the label of the selected row; false without one.
  bool selected(size_t& stapel, int32_t& number) const;

  CTavikSorviaView& m_View;
  std::vector<Stapel> m_Stapel;
  QRadioButton* m_pAktuell;
  QRadioButton* m_pAlle;
  QRadioButton* m_pAuswaehlen;
  QComboBox* m_pDateien;
  QLineEdit* m_pFilter;
  QTreeWidget* m_pListe;
};

}  // namespace label
