#pragma once
// The one view of the stack document: it shows the current label filling the
// window, lays a live edit control over each text and price field, keeps the
// selection, and turns the user's input (mouse, keys, property bars,
// commands) into the document's operations. It never writes the model: it
// hears what changed from the document's signals and shows it. It starts the
// automatic save every five minutes.

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "ImportDialog.h"
#include "OLEItem.h"
#include "RectTracker.h"
#include "ScreenMapping.h"
#include "TavikSorviaDoc.h"

namespace label {

class CEtikette;
class CTavikObj;
class COLEObj;
class CEditCtrlItem;
class CTextBar;
class CSymbolBar;

class CTavikSorviaView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kAutoSaveMs = 300000;
  static constexpr uint32_t kFieldBackground = 0x88FFFF;  // light yellow with "ColorBkGd"

  CTavikSorviaView(CTavikSorviaDoc* doc, QWidget* parent = nullptr);
  ~CTavikSorviaView() override;

  CTavikSorviaDoc* GetDocument() const { return m_pDoc; }

  // The frame's property bars, and where the status panes are written.
  void SetPropertyBars(CTextBar* textBar, CSymbolBar* symbolBar);
  std::function<void(int paneId, const QString& text)> setPaneText;

  // Initial update: no selection, bars taken, autosave timer started.
  void OnInitialUpdate();
  // Writes the main window's rectangle as "Top", "Bottom", "Left", "Right".
  void SaveWindowRect() const;

  // Asks where to save the stack ("Speichern unter"); empty when the user cancels.
  QString PromptSavePath(const QString& title);

  void OnCancelEditCntr();
  // Esc: closes an in-place picture, then leaves the field or symbol selected;
  // the label keeps the keyboard.
  void OnEscape();
  // F6 and Shift+F6: from the label to the property bar shown, and back to
  // the field selected (or the label).
  void OnNextPane();

  // "Drucken...": the dialog, then the run on the chosen printer. False when
  // nothing could go to a printer: a stack that cannot be printed, no
  // printer, a failed run (each told); a cancelled dialog or run is no failure.
  // `start`: the place of the first sheet that "Drucken" offers to begin at.
  bool OnFilePrint(int32_t start = 1);
  // "Druckvorschau"; its "Drucken..." starts a normal print.
  void OnFilePrintPreview();

  // Clears both selections.
  void ClearSelection();
  // Refills the property bars from the selection.
  void UpdatePropertyBar();
  // Selects a text or price field and gives its control the focus.
  void SelectField(CTavikObj* field);
  // The control over a text or price field of the label shown, or nullptr.
  CEditCtrlItem* Control(const CTavikObj* field) const;

  // "Alte Stapel importieren" and "Etikette Suchen" (TavikSorviaViewSuchen.cpp).
  void OnImport();
  void OnSuchen();
  // What the import asks besides its own dialog.
  CImportAsk importAsk;

  COLEObj* SelectedSymbol() const { return m_pSelSymbol; }
  CTavikObj* SelectedField() const { return m_pSelFeld; }
  CScreenMapping Mapping() const;
  // Label width and height in 0.1 mm (1000 x 999 without paper format).
  QSize LabelSize() const;
  QTimer& AutoSaveTimer() { return m_AutoSaveTimer; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  CEtikette* CurrentLabel() const;
  CTavikSorviaApp& App() const { return m_pDoc->App(); }
  void ConnectDocument();
  // The current label anew: no selection, new controls, the bars and panes.
  void ShowCurrentLabel();
  void DropControls();
  // Lays the controls of the label shown over their fields (creating those
  // still missing) and shows them.
  void LayoutControls();
  void LayoutControl(CEditCtrlItem* edit, const CScreenMapping& mapping);
  // Creates the control of a field of the label shown; false after the message.
  bool CreateFieldEdit(CTavikObj* field);
  // The user left a field: its text goes to the document.
  void FieldLeft(CEditCtrlItem* edit);
  // The selection (at most one of them) and the bars that show it.
  void SetSelection(COLEObj* symbol, CTavikObj* field);
  void OnFieldChanged(CEtikette* label, CTavikObj* field, CTavikSorviaDoc::FieldChanges what);
  void OnSymbolChanged(CEtikette* label, COLEObj* symbol, CTavikSorviaDoc::FieldChanges what);
  // A field whose text does not fit on paper gets a red corner.
  void MarkCut(CEditCtrlItem* edit);
  // The screen character height of a font size, in twips.
  int ScreenTwips(int schriftgroesse) const;
  void UpdateStatusPanes();
  // Tab, Shift+Tab: the next or the previous field, wrapping; the text and
  // price fields in their order, then the symbols. Ctrl+Tab: the property bar.
  void OnTab(int step);
  // A symbol selected from the keyboard: framed, and the label has the keys.
  void SelectSymbol(COLEObj* symbol);
  void FocusPropertyBar();
  // Selects the first text or price field at a point, or gives the view the focus.
  void SelectFieldAt(QPoint point);
  void ConnectBars();
  // Takes a bar's edit through `apply` when it holds an acceptable value.
  void OnBarEdit(const std::function<void(const QString&)>& apply, const QString& text);
  void ApplyAnzahl(const QString& text);
  // A length typed in mm along the label's width (`across`) or height;
  // `apply` gets the millimetres and the label dimension they lie along.
  void ApplyLength(const QString& text, bool across, const std::function<void(double mm, int dimension)>& apply);
  void OnStyle(int index);
  void OnFont(const QString& name);
  void OnAlign(int index);
  void OnColor();
  void OnAutoCheck(bool checked);
  void OnSymbolChosen(const QString& name);
  void OnUebernehmen(bool checked);
  void EditSymbol(COLEObj* symbol);

  CTavikSorviaDoc* m_pDoc;
  // The label whose fields have controls, and the controls.
  CEtikette* m_pShown = nullptr;
  std::map<const CTavikObj*, CEditCtrlItem*> m_Controls;
  COLEObj* m_pSelSymbol = nullptr;
  CTavikObj* m_pSelFeld = nullptr;
  QPoint m_ptMaus;
  QTimer m_AutoSaveTimer;
  bool m_bLayoutLauf = false;
  bool m_bBarUpdate = false;
  bool m_bBarCheck = false;  // a bar entry is being applied
  int m_nTabStep = 0;  // what the Tab pressed here asks for (it acts on its release)
  QPointer<CTextBar> m_pTextBar;
  QPointer<CSymbolBar> m_pSymbolBar;
  std::unique_ptr<CRectTracker> m_pSymbolTracker;
  CPictureWatcher m_Watcher;
};

}  // namespace label
