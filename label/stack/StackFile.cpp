/*
 * Reads and writes the stack archive: first the label list, then the format's number, the template
 * name and the current label. The helpers apply this to a file on disk, to an in-memory buffer, or
 * to bytes read back from one.
 */
#include "StackFile.h"

#include <QBuffer>
#include <QFile>

#include "Archive.h"
#include "Etikette.h"
#include "InputFile.h"

namespace label {

void ReadStackFile(CArchive& ar, CEtikettenListe& labels, CStackBinding& binding) {
  SerializeList<CEtikette>(ar, labels);
  ar >> binding.formatId >> binding.templateName >> binding.current;
}

void WriteStackFile(CArchive& ar, CEtikettenListe& labels, const CStackBinding& binding) {
  ar.SetEveryObjectOnce();  // labels share no objects
  SerializeList<CEtikette>(ar, labels);
  ar << binding.formatId << binding.templateName << binding.current;
}

CStackContent::~CStackContent() {
  for (CEtikette* label : labels) delete label;
}

bool ReadStackFileAt(const QString& path, CStackContent& stack) {
  QFile file(path);
  // Size-capped at kMaxStackFileBytes. The reason is discarded and only false is returned.
  if (QString why; !OpenInputFile(file, kMaxStackFileBytes, why)) return false;
  try {
    CArchive ar(&file, CArchive::load);
    ReadStackFile(ar, stack.labels, stack.binding);
  } catch (const CArchiveException&) {
    // Deletes every label in the list, also any held before the call, so that a failure leaves it
    // empty.
    for (CEtikette* label : stack.labels) delete label;
    stack.labels.clear();
    return false;
  }
  return true;
}

QByteArray StackBytes(CStackContent& stack) {
  QByteArray bytes;
  QBuffer device(&bytes);
  device.open(QIODevice::WriteOnly);
  CArchive ar(&device, CArchive::store);
  WriteStackFile(ar, stack.labels, stack.binding);
  // Closes the archive so that everything is written into `bytes` before they are returned.
  ar.Close();
  return bytes;
}

void ReadStackBytes(const QByteArray& bytes, CStackContent& stack, CDocument* doc) {
  // A copy, since the QBuffer here is given a non-const array.
  QByteArray copy = bytes;
  QBuffer device(&copy);
  device.open(QIODevice::ReadOnly);
  CArchive ar(&device, CArchive::load);
  ar.m_pDocument = doc;
  ReadStackFile(ar, stack.labels, stack.binding);
}

}  // namespace label
