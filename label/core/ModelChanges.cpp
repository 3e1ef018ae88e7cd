/*
 * Takes formats, templates and layouts out of the model: formats and layouts move to the
 * application's retired lists rather than being deleted, while a template is deleted once no
 * active or retired format holds it.
 */
#include "ModelChanges.h"

#include <algorithm>

#include "TavikSorvia.h"

namespace label {

void DeleteFormat(CTavikSorviaApp& app, CPapierFormat* format) {
  // A format that is not in the list changes nothing.
  if (std::erase(app.m_pFormate, format) == 0) return;
  app.m_AusgemusterteFormate.push_back(format);
  if (app.m_pAktFormat == format) {
    app.m_pAktFormat = nullptr;
    app.m_pAktLayout = nullptr;
  }
}

void RemoveVorlage(CTavikSorviaApp& app, CPapierFormat& format, CVorlage* vorlage) {
  if (std::erase(format.m_Vorlagen, vorlage) == 0) return;
  const auto holds = [vorlage](const CPapierFormat* f) {
    return std::find(f->m_Vorlagen.begin(), f->m_Vorlagen.end(), vorlage) != f->m_Vorlagen.end();
  };
  if (std::none_of(app.m_pFormate.begin(), app.m_pFormate.end(), holds) &&
      std::none_of(app.m_AusgemusterteFormate.begin(), app.m_AusgemusterteFormate.end(), holds))
    delete vorlage;
}

void DeleteLayoutEverywhere(CTavikSorviaApp& app, CLayout* layout) {
  for (CPapierFormat* format : app.m_pFormate) {
    // Collected first, since RemoveVorlage erases from the list being walked.
    std::vector<CVorlage*> onLayout;
    for (CVorlage* v : format->m_Vorlagen)
      if (v->m_pLayout == layout) onLayout.push_back(v);
    for (CVorlage* v : onLayout) RemoveVorlage(app, *format, v);
  }
  if (std::erase(app.m_pLayouts, layout) == 0) return;
  app.m_AusgemusterteLayouts.push_back(layout);
  if (app.m_pAktLayout == layout) app.m_pAktLayout = nullptr;
}

}  // namespace label
