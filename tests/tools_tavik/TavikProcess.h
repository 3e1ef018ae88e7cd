#pragma once
// Runs the tavik program as a user would, or its command in this process,
// and what came back.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <sstream>

#include "TavikCommand.h"

struct Outcome {
  int exitCode;
  QByteArray out;
  QString err;
};

inline Outcome tavik(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(TAVIK_EXE), args);
  p.waitForFinished(60000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
          QString::fromLocal8Bit(p.readAllStandardError())};
}

// The same command in this process.
inline Outcome runInProcess(const QStringList& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int exitCode = label::runTavik(args, out, err);
  return {exitCode, QByteArray::fromStdString(out.str()), QString::fromStdString(err.str())};
}

inline QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
