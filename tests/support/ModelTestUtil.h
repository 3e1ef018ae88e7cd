#pragma once
// Small builders of model objects for tests.

#include <QByteArray>
#include <QFile>
#include <string>

#include "ConfigStore.h"
#include "Layout.h"
#include "PapierFormat.h"
#include "TavikObj.h"

namespace label {

inline CTavikObj* makeTextField(const std::string& text, CRect rect, int32_t kind = FIELD_TEXT) {
  auto* f = new CTavikObj;
  f->m_cf.cbSize = CHARFORMAT::kSize;
  f->m_cf.dwMask = 0xA8000001;
  f->m_cf.dwEffects = CHARFORMAT::CFE_BOLD;
  f->m_cf.yHeight = rect.Height();
  f->m_cf.bCharSet = CHARFORMAT::DEFAULT_CHARSET;
  f->m_cf.SetFaceName("Arial");
  f->m_nKind = kind;
  f->m_strText = text;
  f->m_rect = rect;
  f->m_bAuto = 1;
  f->m_nSchriftgroesse = AutoFontSize(rect);
  return f;
}

inline CTavikObj* makeSymbolField(const std::string& symbol, CRect rect) {
  CTavikObj* f = makeTextField(symbol, rect, FIELD_SYMBOL);
  f->m_bAuto = 0;
  return f;
}

inline CLayout* makeLayout(const std::string& name) {
  auto* l = new CLayout;
  l->m_strName = name;
  return l;
}

inline CVorlage* makeTemplate(const std::string& name, CLayout* layout) {
  auto* v = new CVorlage;
  v->m_strName = name;
  v->m_pLayout = layout;
  return v;
}

inline CPapierFormat* makeFormat(int32_t id, const std::string& group, const std::string& name) {
  auto* f = new CPapierFormat;
  f->m_nID = id;
  f->m_strGruppe = group;
  f->m_strName = name;
  f->m_sizeEtikette = {700, 370};
  f->m_nLabelsX = 3;
  f->m_nLabelsY = 8;
  f->m_nPitchX = 700;
  f->m_nPitchY = 370;
  f->m_nRandOben = 5;
  return f;
}

// Appends format 7 "Zweckform 3474" with the template "Standard" on the
// empty layout "Regal" to the lists; returns the layout.
inline CLayout* addStandardFormat(CFormatList& formats, CLayoutList& layouts) {
  CLayout* regal = makeLayout("Regal");
  layouts.push_back(regal);
  CPapierFormat* f = makeFormat(7, "A4 Etiketten", "Zweckform 3474");
  f->m_Vorlagen.push_back(makeTemplate("Standard", regal));
  formats.push_back(f);
  return regal;
}

// A configuration store's three collections, owned, with saving and loading.
struct StoreModel : CStoreContent {
  QByteArray save() { return StoreBytes(*this); }
  // Throws CArchiveException like the store reader.
  void load(const QByteArray& bytes) { ReadStoreBytes(bytes, *this); }
};

// A configuration store's bytes with every field's database binding taken out.
inline QByteArray withoutBindings(const QByteArray& bytes) {
  CStoreContent store;
  ReadStoreBytes(bytes, store);
  for (CLayout* layout : store.layouts)
    for (CTavikObj* field : layout->m_Objekte) field->m_strDBLink.clear();
  return StoreBytes(store);
}

inline QByteArray fixtureBytes(const char* name) {
  QFile f(QStringLiteral(TEST_FIXTURES_DIR "/label/") + QLatin1String(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace label
