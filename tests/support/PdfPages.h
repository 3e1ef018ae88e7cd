#pragma once
// How many pages a PDF has, as pdfinfo (poppler-utils) tells; -1 when it
// cannot tell.

#include <QProcess>
#include <QString>
#include <QStringList>

inline int pdfPages(const QString& path) {
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {path});
  if (!info.waitForFinished()) return -1;
  const QString out = QString::fromUtf8(info.readAllStandardOutput());
  for (const QString& line : out.split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
  return -1;
}
