/*
 * Reads an old stack file, parses it into m_Stapel, finds its paper format among the application's
 * formats by the file's format number, and takes that format's first layout as the 1:1 layout and
 * as the initial choice. Each failed step tells the user why and returns false. ChooseLayout later
 * switches the filter-mode layout and derives the new field names from its fields.
 */
#include "ImportFilter.h"

#include <QFile>

#include "InputFile.h"
#include "Layout.h"
#include "MessageSeam.h"
#include "PapierFormat.h"
#include "TavikSorvia.h"
#include "Text.h"

namespace label {

bool CImportFilter::Open(const QString& path) {
  QFile file(path);
  QByteArray bytes;
  std::string_view text;
  QString why;
  if (OpenInputFile(file, kMaxStackFileBytes, why)) {
    // A mapped file is read without a copy.
    if (const uchar* mapped = file.size() > 0 ? file.map(0, file.size()) : nullptr) {
      // The view points into the mapping, which lives only as long as `file`, so `text` is used
      // only inside this method.
      text = std::string_view(reinterpret_cast<const char*>(mapped), size_t(file.size()));
    } else {
      bytes = file.readAll();
      text = std::string_view(bytes.constData(), size_t(bytes.size()));
    }
    // A read error after a successful open is reported just like a failure to open.
    if (file.error() != QFileDevice::NoError) why = file.errorString();
  }
  if (!why.isEmpty()) {
    messages::inform(QStringLiteral("Datei konnte nicht geöffnet werden,\nGrund: ") + InputFileProblem(path, why));
    return false;
  }
  // ReadEtsFile appends labels and field names without clearing, so the previous stack goes first.
  m_Stapel.Clear();
  if (const CEtsError error = ReadEtsFile(text, m_Stapel); error.kind != CEtsError::none) {
    // Labels read before the failing line are already in m_Stapel and are dropped here.
    m_Stapel.Clear();
    messages::inform(EtsErrorText(error, path));
    return false;
  }

  // Reset so that a format from an earlier Open does not survive a miss.
  m_pFormat = nullptr;
  for (CPapierFormat* format : m_App.m_pFormate) {
    if (format->m_nID == m_Stapel.formatId) {
      m_pFormat = format;
      break;
    }
  }
  if (!m_pFormat) {
    messages::inform(QStringLiteral(
        "Das Papierformat des Stapels wurde nicht gefunden!\nBitte importieren Sie die entsprechende Tavik.ini!"));
    return false;
  }
  m_pLayoutEinsZuEins = m_pFormat->FirstLayout();
  if (!m_pLayoutEinsZuEins) {
    messages::inform(QStringLiteral("Keine Vorlage für das Papierformat\n\n") + toQString(m_pFormat->m_strName) +
                     QStringLiteral(" definiert!\n\nBitte weisen Sie eines zu!"));
    return false;
  }
  m_pLayout = m_pLayoutEinsZuEins;
  return true;
}

void CImportFilter::ChooseLayout(CLayout* layout) {
  m_pLayout = layout;
  m_NeueFelder = FilterFieldNames(*layout);
}

std::vector<std::string> FilterFieldNames(const CLayout& layout) {
  std::vector<std::string> names;
  int symbols = 0;
  for (const CTavikObj* field : layout.m_Objekte)
    names.push_back(field->m_nKind == FIELD_SYMBOL ? "Symbol" + std::to_string(++symbols) : field->m_strText);
  return names;
}

}  // namespace label
