#pragma once
// The menu commands the editors serve: each runs its dialog for the open
// stack and does what the stack needs afterwards through the document's
// operations; the window hears of it from the document.

#include <QStringList>

class QWidget;

namespace label {

class CSymbolBar;
class CTavikSorviaDoc;

struct CEditorFenster {
  CTavikSorviaDoc& doc;
  QWidget* parent;
  CSymbolBar* symbolBar;
  // The font names of the field dialogs.
  QStringList schriftarten;
};

// "Papierformat" / "Auswählen": another format starts a new stack on it,
// once a changed stack may be closed.
void OnFormatAuswaehlen(const CEditorFenster& fenster);
// "Papierformat" / "Anzeigen".
void OnFormatAnzeigen(const CEditorFenster& fenster);
// "Papierformat" / "Bearbeiten": after OK the configuration store is saved
// and "Änderungen übernehmen" is switched off.
void OnFormatBearbeiten(const CEditorFenster& fenster);
// "Vorlage" / "Auswählen": the chosen layout becomes the stack's and the
// next stack's; "Änderungen übernehmen" is switched off.
void OnVorlageAuswaehlen(const CEditorFenster& fenster);
// "Vorlage" / "Anzeigen".
void OnVorlageAnzeigen(const CEditorFenster& fenster);
// "Vorlage" / "Bearbeiten": after OK the configuration store is saved.
void OnVorlageBearbeiten(const CEditorFenster& fenster);
// "Einstellungen": after OK the switches and the factor are taken over, the
// configuration store (and with it the settings) is saved and the symbol
// bar lists the symbol table; the stack is redrawn either way.
void OnEinstellungen(const CEditorFenster& fenster);

}  // namespace label
