#pragma once
// Helpers for tests that write and read archive streams in memory.

#include <QBuffer>
#include <QByteArray>
#include <functional>
#include <string>

#include "Archive.h"

namespace label {

// The bytes a storing archive writes. A small buffer makes the stream
// cross its buffer edges often.
inline QByteArray storeBytes(const std::function<void(CArchive&)>& write, size_t bufferSize = 16) {
  QByteArray bytes;
  QBuffer device(&bytes);
  device.open(QIODevice::WriteOnly);
  CArchive ar(&device, CArchive::store, bufferSize);
  write(ar);
  ar.Close();
  return bytes;
}

// Runs `read` on a loading archive over `bytes`.
inline void loadBytes(const QByteArray& bytes, const std::function<void(CArchive&)>& read, size_t bufferSize = 16) {
  QByteArray copy = bytes;
  QBuffer device(&copy);
  device.open(QIODevice::ReadOnly);
  CArchive ar(&device, CArchive::load, bufferSize);
  read(ar);
}

inline QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

}  // namespace label
