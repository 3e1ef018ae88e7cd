#pragma once
// The configuration store: paper formats, layouts and the symbol table as
// three items of one archive stream ("Tavik.cfg", "Standard.cfg").

#include <QByteArray>

#include "Archive.h"
#include "Layout.h"
#include "PapierFormat.h"

class QIODevice;

namespace label {

// Reads the three items, appending to the lists and adding to the map.
// Throws CArchiveException; the objects read before the error stay in the
// lists. Either way every layout read is owned by `layouts` afterwards (also
// one that only a template names) and no template is left without a format.
void ReadConfigStore(QIODevice& file, CFormatList& formats, CLayoutList& layouts, CMapStringToString& symbols);

// Writes the three items; nothing at all when all three are empty. Throws
// CArchiveException when the device refuses the bytes.
void WriteConfigStore(QIODevice& file, CFormatList& formats, CLayoutList& layouts, CMapStringToString& symbols);

// The three items held outside the application (tools, tests); owns the
// formats with their templates and the layouts.
struct CStoreContent {
  CFormatList formats;
  CLayoutList layouts;
  CMapStringToString symbols;
  CStoreContent() = default;
  ~CStoreContent() {
    DeleteFormats(formats);
    DeleteLayouts(layouts);
  }
  CStoreContent(const CStoreContent&) = delete;
  CStoreContent& operator=(const CStoreContent&) = delete;
};

// The bytes of a store file, in memory (tools, tests). Both throw
// CArchiveException; reading appends to the content.
QByteArray StoreBytes(CStoreContent& store);
void ReadStoreBytes(const QByteArray& bytes, CStoreContent& store);

}  // namespace label
