#pragma once
// The JSON form of the configuration store and of the stack file, for the
// command-line companion `tavik`. Keys are the model's member names; JSON
// strings are UTF-8, the model's strings Windows-1252 bytes.
//
// Both directions stream: the writer puts the text out as it walks the
// model, the reader builds the model straight from the text, so a stack of
// many labels never exists a second time as a JSON tree.

#include <QString>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ConfigStore.h"
#include "StackFile.h"

class QFile;

namespace label {

// A JSON text that does not describe a store or a stack; the message names
// the place ("labels[2].m_Texte[0].m_nKind: ...").
class CJsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A JSON text, held with the readable bytes that the reader may touch
// beyond its end. A file is mapped into memory where its last page has room
// for them, else read.
class CJsonText {
 public:
  CJsonText();
  explicit CJsonText(std::string_view text);
  ~CJsonText();
  CJsonText(CJsonText&&) noexcept;
  CJsonText& operator=(CJsonText&&) noexcept;

  // Replaces the text by a file's bytes (a regular file or a pipe, of at
  // most 2 GiB); false, with the reason, when the file cannot be read.
  bool Load(const QString& path, QString& error);
  std::string_view View() const { return {m_data, m_size}; }
  // The bytes that may be read from the start of the text.
  size_t Capacity() const { return m_capacity; }
  // Tells that the text before `upTo` has been read: a mapped file's pages
  // there leave memory (read again from the file should they be needed).
  void Read(const char* upTo) const;

 private:
  void Allocate(size_t size);

  std::unique_ptr<char[]> m_buffer;
  std::unique_ptr<QFile> m_mappedFile;
  const char* m_data = nullptr;
  size_t m_size = 0;
  size_t m_capacity = 0;
};

// A template names its layout by name; where several layouts share a name,
// by its position in "layouts" instead. The stream's state tells whether
// every byte went out.
void WriteStoreJson(std::ostream& out, const CStoreContent& store);
void WriteStackJson(std::ostream& out, const CStackContent& stack);

enum class JsonContent { stack, store };

// Reads the stack ("labels") or the store ("formats", "layouts", "symbols")
// that the text describes into `stack` or `store`, and says which. Every
// object has exactly the keys of its members: a missing, unknown or repeated
// key is an error. `lossy` is set when a character has no Windows-1252 byte
// (it becomes '?'). Throws CJsonError.
JsonContent ReadJson(const CJsonText& json, CStackContent& stack, CStoreContent& store, bool& lossy);

}  // namespace label
