#pragma once
// The JSON form of the configuration store and of the stack file, for the
// command-line companion `tavik`. Keys are the model's member names; JSON
// strings are UTF-8, the model's strings Windows-1252 bytes.

#include <QJsonObject>
#include <stdexcept>

#include "ConfigStore.h"
#include "StackFile.h"

namespace label {

// A JSON text that does not describe a store or a stack; the message names
// the place ("labels[2].m_Texte[0].m_nKind: ...").
class CJsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A template names its layout by name; where several layouts share a name,
// by its position in "layouts" instead.
QJsonObject StoreToJson(const CStoreContent& store);
QJsonObject StackToJson(const CStackContent& stack);

// Missing keys keep the defaults of a new object. `lossy` is set when a
// character has no Windows-1252 byte (it becomes '?'). Throw CJsonError.
void StoreFromJson(const QJsonObject& json, CStoreContent& store, bool& lossy);
void StackFromJson(const QJsonObject& json, CStackContent& stack, bool& lossy);

}  // namespace label
