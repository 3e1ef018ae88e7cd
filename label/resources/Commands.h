#pragma once
// The label program's command identifiers and their status-line prompts.

#include <QString>

namespace label {

enum CommandId : int {
  ID_CANCEL_EDIT_CNTR = 32768,  // Esc: close the in-place active picture
  ID_FORMAT_BEARBEITEN = 32771,
  ID_ETIKETTE_ERSTE = 32772,
  ID_ETIKETTE_ZURUECK = 32773,
  ID_ETIKETTE_WEITER = 32774,
  ID_ETIKETTE_LETZTE = 32775,
  ID_EINSTELLUNGEN = 32778,
  ID_VORLAGE_AUSWAEHLEN = 32780,
  ID_VORLAGE_ANZEIGEN = 32781,
  ID_VORLAGE_BEARBEITEN = 32782,
  ID_SUCHEN = 32784,
  ID_FORMAT_ANZEIGEN = 32785,
  ID_FORMAT_AUSWAEHLEN = 32786,
  ID_ETIKETTE_AUSSCHNEIDEN = 32788,
  ID_ETIKETTE_EINFUEGEN = 32789,
  ID_ETIKETTE_KOPIEREN = 32790,
  ID_IMPORT = 32791,
  ID_FORMAT_AUS_KATALOG = 32792,
  ID_FILE_NEW = 57600,
  ID_FILE_OPEN = 57601,
  ID_FILE_SAVE = 57603,
  ID_FILE_SAVE_AS = 57604,
  ID_FILE_PRINT_SETUP = 57606,
  ID_FILE_PRINT = 57607,
  ID_FILE_PRINT_DIRECT = 57608,
  ID_FILE_PRINT_PREVIEW = 57609,
  ID_FILE_MRU_FILE1 = 57616,
  ID_EDIT_UNDO = 57643,
  ID_EDIT_REDO = 57644,
  ID_APP_ABOUT = 57664,
  ID_APP_EXIT = 57665,
  ID_HELP_FINDER = 57667,
  ID_VIEW_TOOLBAR = 59392,
  ID_VIEW_STATUS_BAR = 59393,
  ID_DB_VERBINDEN = 1032,
};

// Status-bar pane identifiers, whose string-table texts are the initial texts.
enum PaneId : int { ID_INDICATOR_POSITION = 32000, ID_INDICATOR_FORMAT = 32001, ID_INDICATOR_INDEX = 32002 };

// The string-table entry of a command ("prompt\ntool tip"), empty when it has none.
QString commandString(int id);

// The part shown in the message pane while the command is highlighted.
QString commandPrompt(int id);

// Text of the message pane when nothing is highlighted.
QString idleMessage();

}  // namespace label
