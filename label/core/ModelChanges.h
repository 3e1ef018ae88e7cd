#pragma once
// The changes the editors make to the application's model beyond a single
// object: taking formats, templates and layouts out of it (numbering and
// placing a new format are PapierFormat.h's). Templates may be shared by
// several formats (the INI import makes them so): one is freed only when no
// format holds it any more.
// Deleted formats and layouts are kept by the application until the model is
// freed, since the open stack may still use them.

#include "PapierFormat.h"

namespace label {

class CTavikSorviaApp;

// Takes a format out of the list; it becomes nobody's start format.
void DeleteFormat(CTavikSorviaApp& app, CPapierFormat* format);
// Takes a template out of a format and frees it unless another format holds it.
void RemoveVorlage(CTavikSorviaApp& app, CPapierFormat& format, CVorlage* vorlage);
// Takes a layout out of the list and every template on it out of every format.
void DeleteLayoutEverywhere(CTavikSorviaApp& app, CLayout* layout);

}  // namespace label
