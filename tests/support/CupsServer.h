#pragma once
// A CUPS server of a test's own: cupsd started in a temporary folder of its own,
// listening on a socket there, with cups-pdf queues whose PDF files land in
// folders of the test. While it runs, this process and the programs it starts
// print to it (CUPS_SERVER), whatever the machine's own CUPS has or lacks.
//
// cups-pdf writes its files as root, so the server runs only when the tests
// run as root; scripts/install-deps installs cupsd and cups-pdf.

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class CupsServer {
 public:
  CupsServer();
  ~CupsServer();
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  // Empty when the server runs; else why not (for GTEST_SKIP or a failure).
  const QString& Problem() const { return m_problem; }
  // True when the problem is only that this machine cannot run it.
  bool Unavailable() const { return m_unavailable; }

  // A cups-pdf queue; with `makeDefault` it is the server's default printer.
  // False (with Problem() set) when lpadmin refuses.
  bool AddPdfQueue(const QString& name, bool makeDefault = false);
  // The queue goes, as when a printer is removed while the program runs.
  bool RemoveQueue(const QString& name);

  // The PDF files the queue wrote, once every job has ended (at most
  // `timeoutMs`); the names are those of the folder.
  QStringList PrintedFiles(const QString& queue, int timeoutMs = 60000);
  // The folder where the queue's PDF files land.
  QString OutputFolder(const QString& queue) const;
  // Every job the queue was given, finished or not ("lpstat -W all -o").
  QStringList Jobs(const QString& queue);
  // The server's error log, for failure messages.
  QString Log() const;

 private:
  bool Run(const QStringList& command, QString* output = nullptr);
  bool Unavailable(const QString& why);
  void RestoreEnvironment();

  QTemporaryDir m_dir;
  QProcess m_cupsd;
  QString m_problem;
  bool m_unavailable = false;
  QStringList m_configs;  // cups-pdf's configuration of each queue, in /etc/cups
  QList<QPair<QByteArray, QByteArray>> m_savedEnvironment;
};
