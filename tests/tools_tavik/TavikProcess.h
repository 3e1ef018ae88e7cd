#pragma once
// Runs the tavik program as a user would, and what came back.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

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
