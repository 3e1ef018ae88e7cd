#pragma once
// One object of a PDF file as the parts that make it (pages, fonts, images)
// hand it to the file: the file numbers it, and compresses a stream's data.

#include <QByteArray>
#include <optional>

namespace label {

struct CPdfObject {
  // A stream's dictionary entries without "<<" and ">>" (the file adds
  // /Length and /Filter); for any other object its whole value.
  QByteArray body;
  // A stream's data, uncompressed; none for an object that is no stream.
  std::optional<QByteArray> stream;
};

}  // namespace label
