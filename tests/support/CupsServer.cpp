/*
 * Runs a private cupsd with a cups-pdf backend for printing tests. The constructor checks for the
 * cupsd binary, root rights and cups-pdf, then writes cups-files.conf and cupsd.conf into a /tmp
 * folder. It saves the libcups environment variables and points them at the folder's socket, then
 * starts cupsd and polls "lpstat -r" until the server runs. m_problem holds why setup or a command
 * failed, and AddPdfQueue and RemoveQueue do nothing while it is set. The destructor stops cupsd,
 * deletes the per-queue configurations and restores the environment.
 */
#include "CupsServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");
const QString kBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
// cups-pdf reads the configuration of a queue with the device "cups-pdf:/NAME"
// from this folder only.
const QString kCupsPdfConfigs = QStringLiteral("/etc/cups");

// Variables through which libcups finds a server and a default printer.
const char* const kVariables[] = {"CUPS_SERVER", "CUPS_SERVERROOT", "PRINTER", "LPDEST"};

bool writeText(const QString& path, const QString& text) {
  QFile file(path);
  // Succeeds only when the file opens, every encoded byte is written and the flush works.
  return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size() && file.flush();
}

}  // namespace

// The filters run as the user "lp": the folder lies in /tmp itself, not in
// the test's private temporary folder, which lp cannot enter.
CupsServer::CupsServer() : m_dir(QStringLiteral("/tmp/tavik-cups-XXXXXX")) {
  // Unavailable also sets m_unavailable; a missing cups-pdf below only sets m_problem.
  if (!QFile::exists(kCupsd)) {
    Unavailable(QStringLiteral("cupsd is not installed (scripts/install-deps installs it)"));
    return;
  }
  if (::geteuid() != 0) {
    Unavailable(QStringLiteral("cups-pdf writes its files as root: the tests do not run as root"));
    return;
  }
  if (!QFile::exists(kBackend) || !QFile::exists(kPpd)) {
    m_problem = QStringLiteral("cups-pdf is not installed (scripts/install-deps installs it)");
    return;
  }
  ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
  const QString root = m_dir.path();
  for (const char* folder : {"etc", "spool/tmp", "cache", "state", "log", "out"})
    QDir(root).mkpath(QLatin1String(folder));
  const QString files =
      QStringLiteral(
          "ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/spool/tmp\nCacheDir %1/cache\n"
          "StateDir %1/state\nDataDir /usr/share/cups\nDocumentRoot /usr/share/cups/doc-root\n"
          "ServerBin /usr/lib/cups\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
          "PageLog %1/log/page_log\nPrintcap %1/printcap\nSystemGroup root\nFileDevice No\n")
          .arg(root);
  // Jobs come only through the socket in the private folder: no port to share.
  const QString server =
      QStringLiteral(
          "LogLevel info\nListen %1/cups.sock\nBrowsing No\nWebInterface No\n"
          "ErrorPolicy abort-job\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
          "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
          .arg(root);
  // Both files take the folder path through %1.
  if (!writeText(root + "/etc/cups-files.conf", files) || !writeText(root + "/etc/cupsd.conf", server)) {
    m_problem = QStringLiteral("cannot write the server's configuration in %1").arg(root);
    return;
  }

  // Each value is saved before it is unset, so PRINTER and LPDEST from outside cannot choose a
  // default printer.
  for (const char* name : kVariables) {
    m_savedEnvironment.append({name, qgetenv(name)});
    qunsetenv(name);
  }
  qputenv("CUPS_SERVER", QFile::encodeName(root + "/cups.sock"));
  qputenv("CUPS_SERVERROOT", QFile::encodeName(root + "/etc"));

  m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
  // "-f" keeps cupsd in the foreground, so QProcess owns it and the destructor can stop it.
  m_cupsd.start(kCupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + "/etc/cupsd.conf",
                         QStringLiteral("-s"), root + "/etc/cups-files.conf"});
  if (!m_cupsd.waitForStarted()) {
    m_problem = QStringLiteral("cupsd does not start: ") + m_cupsd.errorString();
    return;
  }
  QElapsedTimer waited;
  waited.start();
  QString status;
  // Passing an output string keeps Run from writing m_problem during the poll; polling gives up
  // when cupsd exits or after 20 s.
  while (!Run({QStringLiteral("lpstat"), QStringLiteral("-r")}, &status) ||
         !status.contains(QLatin1String("is running"))) {
    if (m_cupsd.state() != QProcess::Running || waited.elapsed() > 20000) {
      m_problem =
          QStringLiteral("cupsd did not come up: ") + QString::fromLocal8Bit(m_cupsd.readAll()) + Log();
      return;
    }
    QThread::msleep(50);
  }
  // An empty m_problem marks the server as ready for AddPdfQueue and RemoveQueue.
  m_problem.clear();
}

CupsServer::~CupsServer() {
  if (m_cupsd.state() != QProcess::NotRunning) {
    m_cupsd.terminate();
    // Gives cupsd 10 s to end after SIGTERM before killing it.
    if (!m_cupsd.waitForFinished(10000)) m_cupsd.kill();
    m_cupsd.waitForFinished();
  }
  // These configurations lie in /etc/cups, outside the temporary folder, so they are removed one
  // by one.
  for (const QString& config : m_configs) QFile::remove(config);
  RestoreEnvironment();
}

void CupsServer::RestoreEnvironment() {
  for (const auto& [name, value] : m_savedEnvironment) {
    // qgetenv gives an empty value for an unset variable, so a variable that was set but empty
    // ends up unset.
    if (value.isEmpty())
      qunsetenv(name.constData());
    else
      qputenv(name.constData(), value);
  }
  m_savedEnvironment.clear();
}

bool CupsServer::Unavailable(const QString& why) {
  m_problem = why;
  m_unavailable = true;
  return false;
}

bool CupsServer::Run(const QStringList& command, QString* output) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(command.first(), command.mid(1));
  // Success needs the command to end within 30 s, normally, with exit code 0.
  const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  const QString text = QString::fromLocal8Bit(p.readAll());
  if (output) *output = text;
  // A failure is recorded in m_problem only when the caller does not take the output, and that
  // then blocks later queue changes.
  if (!ok && !output) m_problem = command.join(QLatin1Char(' ')) + QStringLiteral(": ") + text;
  return ok;
}

QString CupsServer::OutputFolder(const QString& queue) const {
  return m_dir.filePath(QStringLiteral("out/") + queue);
}

bool CupsServer::AddPdfQueue(const QString& name, bool makeDefault) {
  if (!m_problem.isEmpty()) return false;
  // Each queue writes into a folder of its own; the configuration's name is
  // unique to this server, so that servers of tests running at once never meet.
  const QString instance = QStringLiteral("tavik-test-") + QUuid::createUuid().toString(QUuid::Id128);
  const QString config = kCupsPdfConfigs + QStringLiteral("/cups-pdf-") + instance + QStringLiteral(".conf");
  QDir().mkpath(OutputFolder(name));
  QDir().mkpath(m_dir.filePath(QStringLiteral("pdfspool")));
  if (!writeText(config, QStringLiteral("Out %1\nAnonDirName %1\nSpool %2\nGrp root\nLog %3\nLogType 3\n")
                             .arg(OutputFolder(name), m_dir.filePath(QStringLiteral("pdfspool")),
                                  m_dir.filePath(QStringLiteral("log"))))) {
    m_problem = QStringLiteral("cannot write %1").arg(config);
    return false;
  }
  m_configs << config;
  // "-E" enables the queue, and its device URI names the instance whose configuration was just
  // written.
  if (!Run({QStringLiteral("lpadmin"), QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
            QStringLiteral("cups-pdf:/") + instance, QStringLiteral("-P"), kPpd}))
    return false;
  return !makeDefault || Run({QStringLiteral("lpadmin"), QStringLiteral("-d"), name});
}

bool CupsServer::RemoveQueue(const QString& name) {
  return m_problem.isEmpty() && Run({QStringLiteral("lpadmin"), QStringLiteral("-x"), name});
}

QStringList CupsServer::Jobs(const QString& queue) {
  QString out;
  // The exit status is ignored; on failure the lines are whatever lpstat printed, possibly none.
  Run({QStringLiteral("lpstat"), QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), queue},
      &out);
  return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList CupsServer::PrintedFiles(const QString& queue, int timeoutMs) {
  QElapsedTimer waited;
  waited.start();
  QString pending;
  // "lpstat -o" lists the jobs not yet ended.
  while (Run({QStringLiteral("lpstat"), QStringLiteral("-o")}, &pending) && !pending.trimmed().isEmpty() &&
         waited.elapsed() < timeoutMs)
    QThread::msleep(100);
  return QDir(OutputFolder(queue)).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

QString CupsServer::Log() const {
  QFile log(m_dir.filePath(QStringLiteral("log/error_log")));
  // Returns an empty string when the log cannot be opened.
  return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
}
