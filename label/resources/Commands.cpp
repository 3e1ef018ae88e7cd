/*
 * Keeps the status-line and tool-tip texts of the commands and status panes in one table, built
 * once on first use, and looks them up by id. An entry holds the prompt, then a line break and the
 * tool-tip text; some entries hold only the prompt. commandString returns the whole entry and
 * commandPrompt its first part.
 */
#include "Commands.h"

#include <map>

namespace label {

namespace {

const std::map<int, const char16_t*>& stringTable() {
  // The four recent-file commands take consecutive ids from ID_FILE_MRU_FILE1 and share one
  // prompt. The pane entries supply the panes' initial texts.
  static const std::map<int, const char16_t*> table = {
      {ID_FILE_NEW, u"Erstellt ein neues Dokument.\nNeu"},
      {ID_FILE_OPEN, u"Öffnet ein bestehendes Dokument.\nÖffnen"},
      {ID_IMPORT, u"Importiert alte Stapel\nImport"},
      {ID_FILE_SAVE, u"Speichert das aktive Dokument.\nSpeichern"},
      {ID_FILE_SAVE_AS, u"Speichert das aktive Dokument unter neuem Namen.\nSpeichern unter"},
      {ID_FILE_PRINT, u"Druckt den aktiven Stapel.\nDrucken"},
      {ID_FILE_PRINT_PREVIEW, u"Zeigt ganze Seiten an.\nSeitenansicht"},
      {ID_FILE_PRINT_SETUP, u"Ändert den Drucker und die Druckoptionen.\nDruckereinrichtung"},
      {ID_FILE_MRU_FILE1, u"Öffnet dieses Dokument."},
      {ID_FILE_MRU_FILE1 + 1, u"Öffnet dieses Dokument."},
      {ID_FILE_MRU_FILE1 + 2, u"Öffnet dieses Dokument."},
      {ID_FILE_MRU_FILE1 + 3, u"Öffnet dieses Dokument."},
      {ID_EDIT_UNDO, u"Macht die letzte Änderung rückgängig.\nRückgängig"},
      {ID_EDIT_REDO, u"Stellt die zuletzt rückgängig gemachte Änderung wieder her.\nWiederholen"},
      {ID_APP_EXIT, u"Verläßt die Anwendung; fragt, ob Dokumente gespeichert werden sollen.\nBeenden"},
      {ID_FORMAT_AUSWAEHLEN, u"Zeigt den Papierformat-Auswahldialog"},
      {ID_FORMAT_ANZEIGEN, u"Zeigt den Papierformat-Anzeigedialog"},
      {ID_FORMAT_BEARBEITEN, u"Zeigt den Papierformat-Bearbeitungsdialog"},
      {ID_FORMAT_AUS_KATALOG, u"Legt ein Papierformat aus dem Katalog der Etikettenbogen an"},
      {ID_VORLAGE_AUSWAEHLEN, u"Zeigt den Vorlagen-Auswahldialog"},
      {ID_VORLAGE_ANZEIGEN, u"Zeigt die gewählte Vorlage an"},
      {ID_VORLAGE_BEARBEITEN, u"Zeigt den Vorlagen Bearbeitungs-Dialog an"},
      {ID_EINSTELLUNGEN, u"Zeigt den Einstellungsdialog"},
      {ID_VIEW_TOOLBAR, u"Blendet die Symbolleiste ein oder aus.\nSymbolleiste ein-/ausschalten"},
      {ID_HELP_FINDER, u"Listet die Hilfethemen auf.\nHilfethemen"},
      {ID_APP_ABOUT, u"Zeigt Programm-Informationen, Versionsnummer und Copyright an.\nInfo"},
      {ID_ETIKETTE_ERSTE, u"An den Anfang des Stapels"},
      {ID_ETIKETTE_ZURUECK, u"Eine Etikette zurück"},
      {ID_ETIKETTE_WEITER, u"Eine Etikette weiter"},
      {ID_SUCHEN, u"Zeigt den Suchendialog an"},
      {ID_ETIKETTE_AUSSCHNEIDEN, u"Schneidet die aktuelle Etikette aus "},
      {ID_ETIKETTE_EINFUEGEN, u"Fügt eine neue oder kopierte Etikette ein"},
      {ID_ETIKETTE_KOPIEREN, u"Kopiert die aktuelle Etikette in den Zwischenspeicher"},
      {ID_INDICATOR_POSITION, u"Position"},
      {ID_INDICATOR_FORMAT, u"Papierformat"},
      {ID_INDICATOR_INDEX, u"index"},
  };
  return table;
}

}  // namespace

QString commandString(int id) {
  auto it = stringTable().find(id);
  // An id that is not in the table gives an empty string, not an error.
  return it == stringTable().end() ? QString() : QString::fromUtf16(it->second);
}

// Keeps what comes before the first line break, so ID_FILE_NEW gives only its prompt sentence. An
// entry without a break comes back whole, and an unknown id gives an empty prompt.
QString commandPrompt(int id) { return commandString(id).section('\n', 0, 0); }

QString idleMessage() { return QStringLiteral("Bereit"); }

}  // namespace label
