#pragma once
// A picture as the image objects of a PDF file: its samples (grey when it
// has no colour), and its alpha as a soft mask where it is not opaque.

#include <QImage>
#include <vector>

#include "PdfObject.h"

namespace label {

// The objects of `image`, numbered `first`, `first + 1`: [0] is the image
// that pages draw, [1] its soft mask if it has one.
std::vector<CPdfObject> PdfImageObjects(const QImage& image, int first);

}  // namespace label
