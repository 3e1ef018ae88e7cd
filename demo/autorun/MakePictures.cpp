// Makes the pictures of the autorun demo projects into a folder: BMP and
// JPEG through Qt, GIF through Pixmo32's writer (animated GIFs are the
// writer's single images joined with graphic control extensions); beside
// them the click sound and the document that the second page opens.
//
//   autorun_demo_pictures FOLDER

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTemporaryDir>

#include "Pixmo32.h"

namespace {

QDir g_out;

QFont font(int pixels, bool bold = false) {
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

bool save(const QImage& image, const char* name, const char* format, int quality = -1) {
  if (image.save(g_out.filePath(QString::fromLatin1(name)), format, quality)) return true;
  std::fprintf(stderr, "autorun_demo_pictures: cannot write %s\n", name);
  return false;
}

// One palette for every GIF: a 6 x 7 x 6 colour cube (252 colours) and four
// greys, so that frames can share the file's global table.
std::vector<QRgb> gifPalette() {
  std::vector<QRgb> palette;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 7; ++g)
      for (int b = 0; b < 6; ++b) palette.push_back(qRgb(r * 51, g * 255 / 6, b * 51));
  for (int grey : {0x40, 0x80, 0xC0, 0xE0}) palette.push_back(qRgb(grey, grey, grey));
  return palette;
}

int nearest(const std::vector<QRgb>& palette, QRgb colour) {
  int best = 0;
  long bestDistance = -1;
  for (size_t i = 0; i < palette.size(); ++i) {
    const long dr = qRed(palette[i]) - qRed(colour), dg = qGreen(palette[i]) - qGreen(colour),
               db = qBlue(palette[i]) - qBlue(colour);
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// A packed 8-bit bitmap block as Pixmo32's writer takes it.
std::vector<uint8_t> block(const QImage& picture, const std::vector<QRgb>& palette) {
  const int width = picture.width(), height = picture.height();
  const int stride = (width + 3) / 4 * 4;
  std::vector<uint8_t> bytes(40 + 256 * 4 + static_cast<size_t>(stride) * height, 0);
  const auto put32 = [&](size_t at, uint32_t value) { std::memcpy(bytes.data() + at, &value, 4); };
  put32(0, 40);
  put32(4, static_cast<uint32_t>(width));
  put32(8, static_cast<uint32_t>(height));
  bytes[12] = 1;
  bytes[14] = 8;
  put32(20, static_cast<uint32_t>(stride * height));
  put32(32, 256);
  put32(36, 256);
  for (size_t i = 0; i < palette.size(); ++i) {
    bytes[40 + i * 4] = static_cast<uint8_t>(qBlue(palette[i]));
    bytes[41 + i * 4] = static_cast<uint8_t>(qGreen(palette[i]));
    bytes[42 + i * 4] = static_cast<uint8_t>(qRed(palette[i]));
  }
  uint8_t* rows = bytes.data() + 40 + 256 * 4;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = rows + static_cast<size_t>(height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) row[x] = static_cast<uint8_t>(nearest(palette, picture.pixel(x, y)));
  }
  return bytes;
}

// Writes the frames as one GIF: each frame gets a graphic control extension
// with its delay (1/100 s) and, when transparentIndex >= 0, that index as
// transparent colour.
bool writeGif(const char* name, const std::vector<QImage>& frames, int delay, int transparentIndex) {
  const std::vector<QRgb> palette = gifPalette();
  QTemporaryDir temp;
  QByteArray out;
  for (size_t i = 0; i < frames.size(); ++i) {
    const QString path = temp.filePath(QStringLiteral("frame.gif"));
    const std::vector<uint8_t> bytes = block(frames[i], palette);
    if (!WriteGraphicFile(path.toLocal8Bit().constData(), bytes.data())) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray gif = file.readAll();
    const int tableEnd = 13 + 3 * 256;  // header and the 256-colour global table
    if (i == 0) out += gif.left(tableEnd);
    const char packed = static_cast<char>((transparentIndex >= 0 ? 1 : 0) | (frames.size() > 1 ? 2 << 2 : 0));
    out += QByteArray("\x21\xF9\x04", 3);
    out += packed;
    out += static_cast<char>(delay & 0xFF);
    out += static_cast<char>(delay >> 8);
    out += static_cast<char>(transparentIndex >= 0 ? transparentIndex : 0);
    out += '\0';
    out += gif.mid(tableEnd, gif.size() - tableEnd - 1);  // the image, without the trailer
  }
  out += ';';
  QFile file(g_out.filePath(QString::fromLatin1(name)));
  return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

QImage canvas(int width, int height, QColor fill) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

// The start page's background: a sky-blue gradient with a darker band below.
QImage background() {
  QImage image = canvas(640, 480, Qt::white);
  QPainter p(&image);
  QLinearGradient sky(0, 0, 0, 480);
  sky.setColorAt(0, QColor(0x16, 0x3C, 0x6E));
  sky.setColorAt(0.55, QColor(0x4A, 0x8C, 0xC8));
  sky.setColorAt(1, QColor(0xDD, 0xEE, 0xF8));
  p.fillRect(image.rect(), sky);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 40));
  for (int i = 0; i < 6; ++i) p.drawEllipse(QPointF(80 + i * 110, 470), 120, 60);
  return image;
}

// A logo on magenta corners: the page makes magenta transparent (transX, transY).
QImage logo() {
  QImage image = canvas(140, 120, QColor(0xFF, 0x00, 0xFF));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xF5, 0xB7, 0x00));
  p.drawEllipse(10, 5, 120, 110);
  p.setBrush(QColor(0x16, 0x3C, 0x6E));
  p.drawEllipse(30, 25, 80, 70);
  p.setPen(Qt::white);
  p.setFont(font(26, true));
  p.drawText(QRect(30, 25, 80, 70), Qt::AlignCenter, QStringLiteral("BMP"));
  return image;
}

// A "photo": hills under a sunset, for the JPEG picture.
QImage photo() {
  QImage image = canvas(320, 240, Qt::black);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 240);
  sky.setColorAt(0, QColor(0xFF, 0x7E, 0x3A));
  sky.setColorAt(1, QColor(0xFF, 0xE2, 0x9A));
  p.fillRect(image.rect(), sky);
  p.setBrush(QColor(0xFF, 0xF4, 0xC0));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(220, 120), 40, 40);
  QPainterPath hills;
  hills.moveTo(0, 240);
  hills.cubicTo(80, 120, 160, 220, 320, 150);
  hills.lineTo(320, 240);
  p.setBrush(QColor(0x3C, 0x6E, 0x2E));
  p.drawPath(hills);
  p.setPen(Qt::white);
  p.setFont(font(24, true));
  p.drawText(QRect(0, 190, 320, 50), Qt::AlignCenter, QStringLiteral("JPEG"));
  return image;
}

// A star on a transparent ground (palette index 0, black, is transparent).
QImage star() {
  QImage image = canvas(110, 110, Qt::black);
  QPainter p(&image);
  QPainterPath path;
  for (int i = 0; i < 10; ++i) {
    const double angle = -M_PI / 2 + i * M_PI / 5;
    const double radius = i % 2 ? 22 : 52;
    const QPointF point(55 + radius * std::cos(angle), 55 + radius * std::sin(angle));
    if (i == 0) path.moveTo(point);
    else path.lineTo(point);
  }
  path.closeSubpath();
  p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF), 3));
  p.setBrush(QColor(0xFF, 0xCC, 0x00));
  p.drawPath(path);
  p.setPen(QColor(0x99, 0x33, 0x00));
  p.setFont(font(14, true));
  p.drawText(QRect(0, 45, 110, 20), Qt::AlignCenter, QStringLiteral("GIF"));
  return image;
}

// Eight frames of a turning wheel of dots on a transparent ground (black).
std::vector<QImage> spinner() {
  std::vector<QImage> frames;
  for (int f = 0; f < 8; ++f) {
    QImage image = canvas(64, 64, Qt::black);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 8; ++i) {
      const double angle = i * M_PI / 4;
      const int shade = 255 - ((i - f + 8) % 8) * 30;
      p.setBrush(QColor(shade, shade, 0x20));
      p.drawEllipse(QPointF(32 + 22 * std::cos(angle), 32 + 22 * std::sin(angle)), 7, 7);
    }
    frames.push_back(image);
  }
  return frames;
}

// A button in two frames one above the other: normal, and lit for the mouse.
// Its corners are magenta, which the page makes transparent (transX, transY).
QImage buttonStrip(const QString& label) {
  QImage image = canvas(160, 80, QColor(0xFF, 0x00, 0xFF));
  QPainter p(&image);
  const QColor fills[] = {QColor(0x16, 0x3C, 0x6E), QColor(0xF5, 0xB7, 0x00)};
  const QColor texts[] = {Qt::white, QColor(0x16, 0x3C, 0x6E)};
  for (int frame = 0; frame < 2; ++frame) {
    const QRectF box(2, 2 + frame * 40, 156, 36);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(fills[frame]);
    p.drawRoundedRect(box, 12, 12);
    p.setPen(texts[frame]);
    p.setFont(font(18, true));
    p.drawText(box, Qt::AlignCenter, label);
  }
  return image;
}

// A small tile for the second page's tiled background.
QImage tile() {
  QImage image = canvas(40, 40, QColor(0xEE, 0xF3, 0xE6));
  QPainter p(&image);
  p.setPen(QColor(0xC8, 0xD8, 0xB4));
  p.drawLine(0, 0, 39, 39);
  p.drawLine(0, 39, 39, 0);
  return image;
}

// The shaped window: a rounded badge on magenta, which the window cuts away.
QImage badge() {
  QImage image = canvas(360, 360, QColor(0xFF, 0x00, 0xFF));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x16, 0x3C, 0x6E));
  p.drawEllipse(10, 10, 340, 340);
  p.setBrush(QColor(0x4A, 0x8C, 0xC8));
  p.drawEllipse(30, 30, 300, 300);
  p.setBrush(QColor(0xFF, 0x00, 0xFF));
  p.drawEllipse(150, 40, 60, 60);  // a hole through the window
  return image;
}

}  // namespace

// A short falling tone: 16-bit mono PCM at 22050 Hz in a RIFF WAVE file.
bool writeClick(const char* name) {
  constexpr int kRate = 22050;
  constexpr int kSamples = kRate / 8;
  QByteArray samples;
  for (int i = 0; i < kSamples; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double fade = 1.0 - static_cast<double>(i) / kSamples;
    const auto value = static_cast<std::int16_t>(12000 * fade * std::sin(2 * M_PI * (1200 - 2400 * t) * t));
    samples.append(static_cast<char>(value & 0xFF)).append(static_cast<char>((value >> 8) & 0xFF));
  }
  const auto le32 = [](std::uint32_t v) {
    return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF) + char((v >> 16) & 0xFF) + char(v >> 24);
  };
  const auto le16 = [](std::uint16_t v) { return QByteArray(1, char(v & 0xFF)) + char(v >> 8); };
  const QByteArray wave = "RIFF" + le32(36 + samples.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                          le32(kRate) + le32(kRate * 2) + le16(2) + le16(16) + "data" + le32(samples.size()) + samples;
  QFile file(g_out.filePath(QLatin1String(name)));
  return file.open(QIODevice::WriteOnly) && file.write(wave) == wave.size() && file.flush();
}

bool writeText(const char* name, const QByteArray& text) {
  QFile file(g_out.filePath(QLatin1String(name)));
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush();
}

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: autorun_demo_pictures FOLDER\n");
    return 2;
  }
  g_out = QDir(QString::fromLocal8Bit(argv[1]));
  if (!g_out.mkpath(QStringLiteral("."))) return 1;
  const bool ok = save(background(), "background.bmp", "BMP") && save(logo(), "logo.bmp", "BMP") &&
                  save(photo(), "photo.jpg", "JPEG", 85) && writeGif("star.gif", {star()}, 0, 0) &&
                  writeGif("spinner.gif", spinner(), 10, 0) &&
                  save(buttonStrip(QStringLiteral("Next page")), "next.bmp", "BMP") &&
                  writeGif("back.gif", {buttonStrip(QStringLiteral("Back"))}, 0, -1) &&
                  save(tile(), "tile.bmp", "BMP") && save(badge(), "badge.bmp", "BMP") &&
                  writeClick("click.wav") &&
                  writeText("readme.txt", "The autorun demo\n\nThis document was opened by a ShellExecute action of the "
                                          "second page.\nThe page remembers in the temporary folder whether it "
                                          "plays its sound.\n");
  return ok ? 0 : 1;
}
