#pragma once
// The stack file (".et2"): the labels, the paper format's number, the
// template's name and the number of the current label, as one archive stream.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <list>
#include <string>

class QIODevice;

namespace label {

class CArchive;
class CDocument;
class CEtikette;

using CEtikettenListe = std::list<CEtikette*>;

// The three items after the labels.
struct CStackBinding {
  int32_t formatId = 0;
  std::string templateName;
  int32_t current = 0;
};

// Reads the four items; the labels are appended to `labels` (which owns
// them, also those read before an error). Throws CArchiveException.
void ReadStackFile(CArchive& ar, CEtikettenListe& labels, CStackBinding& binding);
// Writes the four items.
void WriteStackFile(CArchive& ar, CEtikettenListe& labels, const CStackBinding& binding);

// What a stack file holds, outside a document (tools, tests); owns its labels.
struct CStackContent {
  CEtikettenListe labels;
  CStackBinding binding;
  CStackContent() = default;
  ~CStackContent();
  CStackContent(const CStackContent&) = delete;
  CStackContent& operator=(const CStackContent&) = delete;
};

// Reads the stack file at `path` as stored, without pictures; false (and
// nothing read) when it cannot be opened or is no stack file.
bool ReadStackFileAt(const QString& path, CStackContent& stack);

// The bytes of a stack file, in memory. Reading throws CArchiveException; a
// document gives the symbol fields their pictures, without one they are read
// as stored.
QByteArray StackBytes(CStackContent& stack);
void ReadStackBytes(const QByteArray& bytes, CStackContent& stack, CDocument* doc = nullptr);

}  // namespace label
