#pragma once
// The stack document: the labels of the open stack, the current label, and
// the paper format and layout they use (references into the application's
// model). It reaches its view through CStackView and runs without one.

#include <QString>
#include <cstdint>
#include <list>

#include "Archive.h"
#include "Document.h"
#include "Etikette.h"
#include "StackFile.h"

namespace label {

class CLayout;
class CPapierFormat;
class CStackView;

class CTavikSorviaDoc : public CDocument {
 public:
  using POSITION = CEtikettenListe::iterator;

  CTavikSorviaDoc() = default;
  ~CTavikSorviaDoc() override;

  void SetView(CStackView* view) { m_pView = view; }
  CStackView* View() const { return m_pView; }

  // Document operations.
  bool OnNewDocument();
  bool OnOpenDocument(const QString& path);
  bool OnSaveDocument(const QString& path);
  // Writes the stack to `path` (safely), without touching the document's
  // name, its changed marks or "LRU": the automatic save uses it.
  bool SaveStackFile(const QString& path);
  // Asks whether to save a modified stack; false when the user cancels.
  bool SaveModified();
  void DeleteContents();
  // Stores or loads the stack file. Archive errors throw; false when a
  // store finds no template for the layout or a load can bind nothing.
  bool Serialize(CArchive& ar);
  void UpdateAllViews();

  // Creates a label and inserts it after `after` (at the tail for
  // NoPosition()); it becomes current.
  void AddLabel(POSITION after);
  // Removes the label at `pos` from the stack and deletes it. The caller
  // moves the current position first.
  void RemoveLabel(POSITION pos);
  // Makes `dst` a deep copy of `src` (appending to its lists).
  bool CopyLabel(CEtikette& src, CEtikette& dst);

  POSITION NoPosition() { return m_Etiketten.end(); }
  CEtikette* CurrentLabel() { return m_posAktuell == m_Etiketten.end() ? nullptr : *m_posAktuell; }

  // The platform document's state: file, title, modified flag.
  const QString& PathName() const { return m_strPathName; }
  const QString& Title() const { return m_strTitle; }
  void SetPathName(const QString& path);
  bool IsModified() const { return m_bModified; }
  void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

  CSize m_sizeDoc;
  int32_t m_nAktuell = 0;
  CEtikettenListe m_Druckliste;  // owned
  CEtikettenListe m_Etiketten;   // owned
  CPapierFormat* m_pPapierFormat = nullptr;
  CLayout* m_pLayout = nullptr;
  POSITION m_posAktuell = m_Etiketten.end();

 private:
  void AskKeepUebernehmen();
  // Builds a label's fields from the layout; false when nothing can be built.
  void BuildFromLayout(CEtikette& label);
  // Binds a loaded stack to a paper format and layout, with the fallbacks;
  // false (and nothing changed) when there is nothing to bind to.
  bool BindModel(const CStackBinding& binding);
  // Takes over labels read from a file: current label, edit controls.
  void FinishLoad(CEtikettenListe& labels, int32_t current);

  CStackView* m_pView = nullptr;
  QString m_strPathName;
  QString m_strTitle = QStringLiteral("Unbenannt");
  bool m_bModified = false;
};

}  // namespace label
