#pragma once
// What the label fuzz targets share: a silent message seam and the input
// as bytes.

#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "MessageSeam.h"

namespace label {

// Answers every question with No and shows nothing.
class SilentMessages : public messages::MessageSeam {
 public:
  messages::Answer show(const QString&, messages::Buttons, messages::Icon) override { return messages::Answer::No; }
};

inline QByteArray inputBytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

}  // namespace label
