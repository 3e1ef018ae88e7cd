#pragma once
// The outline of a shaped window: every pixel of the background near the
// transparent colour is cut away.

#include <cstdint>

#include <QImage>
#include <QRegion>

namespace autorun {

// The transparent colour as the page keeps it: transColor (0x00BBGGRR) moved
// down by half the tolerance's low byte, so that the tolerance reaches as far
// above the colour as below it, and stored in the byte order of a 32-bit
// pixel (blue in the low byte). The tolerance is capped at 0xD0D0D0 first.
std::uint32_t PrepareTransparentColour(std::uint32_t transColor, std::int32_t& tolerance);

// The region of the picture's pixels that are not transparent: a pixel is
// transparent when each of its blue, green and red bytes lies between the
// prepared colour's byte and that byte plus the tolerance's byte of the same
// place (at most 255). Built from runs of opaque pixels, row by row.
QRegion RegionFromPicture(const QImage& picture, std::uint32_t preparedColour, std::uint32_t tolerance);

}  // namespace autorun
