/*
 * Runs the editor's menu dialogs on the window's open stack. Each command fills its dialog from
 * the document or the application, runs it modally and, on OK, writes the result back and calls
 * the document operations the change needs, such as SaveConfiguration, StopUebernehmen or
 * ModelChanged. A cancelled dialog writes nothing back.
 */
#include "EditorBefehle.h"

#include "Einstellungen.h"
#include "FormatAnzeigen.h"
#include "FormatAuswahl.h"
#include "FormatBearbeiten.h"
#include "LayoutAnzeigen.h"
#include "LayoutAuswahl.h"
#include "LayoutBearbeiten.h"
#include "PropertyBars.h"
#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"
#include "Text.h"

namespace label {

void OnFormatAuswaehlen(const CEditorFenster& fenster) {
  CTavikSorviaDoc& doc = fenster.doc;
  CFormatAuswahl dialog(doc.App(), fenster.parent);
  dialog.m_pFormat = doc.PapierFormat();
  dialog.m_strBisher = doc.PapierFormat() ? toQString(doc.PapierFormat()->m_strName) : QString();
  // Cancelling, choosing no format or choosing the current format again leaves the stack as it is.
  if (dialog.exec() != QDialog::Accepted || !dialog.m_pFormat || dialog.m_pFormat == doc.PapierFormat())
    return;
  // When SaveModified returns false, the format is not changed.
  if (!doc.SaveModified()) return;
  // The new stack takes the chosen format and its first template.
  doc.App().m_pAktFormat = dialog.m_pFormat;
  doc.App().m_pAktLayout = nullptr;
  doc.OnNewDocument();
}

void OnFormatAnzeigen(const CEditorFenster& fenster) {
  CFormatAnzeigen dialog(fenster.doc.PapierFormat(), fenster.parent);
  dialog.exec();
}

void OnFormatBearbeiten(const CEditorFenster& fenster) {
  CTavikSorviaDoc& doc = fenster.doc;
  CFormatBearbeiten dialog(doc.App(), fenster.parent);
  dialog.SetFormat(doc.PapierFormat());
  if (dialog.exec() != QDialog::Accepted) return;
  // The edited format is saved to the configuration before the stack hears of the change.
  doc.App().SaveConfiguration();
  doc.StopUebernehmen();
  doc.ModelChanged();
}

}  // namespace label

namespace label {

void OnEinstellungen(const CEditorFenster& fenster) {
  CTavikSorviaApp& app = fenster.doc.App();
  CEinstellungen dialog(fenster, fenster.parent);
  dialog.m_bAutoSave = app.m_bAutoSave;
  dialog.m_bColorBkGd = app.m_bColorBkGd;
  dialog.m_fEuroFactor = app.m_fEuroFactor;
  // The currency is shown only and is not written back on OK.
  dialog.m_strCurrency = app.m_Preise.currency().trimmed();
  if (dialog.exec() == QDialog::Accepted) {
    app.m_bAutoSave = dialog.m_bAutoSave;
    app.m_bColorBkGd = dialog.m_bColorBkGd;
    app.m_fEuroFactor = dialog.m_fEuroFactor;
    app.SaveConfiguration();
    // The symbol bar is optional; without one, only the configuration is saved.
    if (fenster.symbolBar) fenster.symbolBar->setSymbolNames(app.SymbolNames());
  }
  fenster.doc.ModelChanged();
}

}  // namespace label

namespace label {

void OnVorlageAuswaehlen(const CEditorFenster& fenster) {
  CTavikSorviaDoc& doc = fenster.doc;
  CLayoutAuswahl dialog(doc.App(), doc.PapierFormat(), fenster.parent);
  dialog.m_pLayout = doc.Layout();
  dialog.m_strBisher = VorlagenName(doc.PapierFormat(), doc.Layout());
  if (dialog.exec() != QDialog::Accepted) return;
  // Unlike the format command, the chosen layout is set even when it is the current one.
  doc.SetLayout(dialog.m_pLayout);
  doc.StopUebernehmen();
}

void OnVorlageAnzeigen(const CEditorFenster& fenster) {
  CLayoutAnzeigen dialog(fenster.doc.App(), fenster.doc.PapierFormat(), fenster.doc.Layout(),
                         fenster.parent);
  dialog.exec();
}

}  // namespace label

namespace label {

void OnVorlageBearbeiten(const CEditorFenster& fenster) {
  CTavikSorviaDoc& doc = fenster.doc;
  CLayoutBearbeiten dialog(doc.App(), doc.PapierFormat(), doc.Layout(), fenster.parent);
  // The font list is handed over before exec so that the field dialogs can offer it.
  dialog.m_Schriftarten = fenster.schriftarten;
  if (dialog.exec() != QDialog::Accepted) return;
  doc.App().SaveConfiguration();
  doc.ModelChanged();
}

}  // namespace label
