#pragma once
// A PostgreSQL server of its own: a database cluster made with initdb in a
// temporary folder of its own and started with pg_ctl. It listens on no
// network address, only on the socket ".s.PGSQL.<port>" in `socketFolder`,
// so any port number serves as long as the folder is the caller's alone. The
// user "tavik" logs in without a password; the database is "postgres". The
// server stops when this object goes.
//
// The server refuses to run as root: then it runs as the user "postgres",
// which owns the socket folder and must be able to reach it (the folders
// above it need the execute bit for others). scripts/install-deps installs
// the server programs.

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class PostgresServer {
 public:
  PostgresServer(const QString& socketFolder, const QString& port)
      : m_socketFolder(socketFolder), m_port(port) {
    m_bin = ProgramFolder();
    if (m_bin.isEmpty()) {
      m_problem =
          QStringLiteral("PostgreSQL server programs not installed (scripts/install-deps installs them)");
      m_unavailable = true;
      return;
    }
    QDir().mkpath(socketFolder);
    if (geteuid() == 0) {
      const passwd* user = getpwnam("postgres");
      if (!user) {
        m_problem = QStringLiteral("no user \"postgres\" to run the server as");
        m_unavailable = true;
        return;
      }
      for (const QString& folder : {m_dir.path(), socketFolder}) {
        if (chown(qPrintable(folder), user->pw_uid, user->pw_gid) != 0) {
          m_problem = QStringLiteral("cannot hand %1 to the user \"postgres\"").arg(folder);
          return;
        }
      }
      m_runAs = {QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("postgres"),
                 QStringLiteral("--")};
    }
    m_data = m_dir.filePath(QStringLiteral("pgdata"));
    if (!Run({m_bin + "/initdb", "-D", m_data, "-U", "tavik", "--auth=trust", "-E", "UTF8", "--no-locale"}))
      return;
    m_started =
        Run({m_bin + "/pg_ctl", "-D", m_data, "-w", "-l", m_dir.filePath(QStringLiteral("server.log")), "-o",
             QStringLiteral("-p %1 -k %2 -c listen_addresses=''").arg(port, socketFolder), "start"});
  }
  ~PostgresServer() {
    if (m_started) Run({m_bin + "/pg_ctl", "-D", m_data, "-w", "-m", "fast", "stop"});
  }
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  // Empty when the server runs; else why not (for a skip or a failure).
  const QString& Problem() const { return m_problem; }
  // True when the problem is only that this machine cannot run it.
  bool Unavailable() const { return m_unavailable; }

  // Runs SQL statements (UTF-8) with psql; false (with Problem()) when one fails.
  bool Psql(const QString& statements) {
    return Run({m_bin + "/psql", "-h", m_socketFolder, "-p", m_port, "-U", "tavik", "-d", "postgres", "-v",
                "ON_ERROR_STOP=1", "-c", statements});
  }

 private:
  // The newest installed server's program folder, or empty.
  static QString ProgramFolder() {
    QStringList found;
    QDirIterator versions(QStringLiteral("/usr/lib/postgresql"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (versions.hasNext()) {
      const QString bin = versions.next() + QStringLiteral("/bin");
      if (QFile::exists(bin + "/initdb") && QFile::exists(bin + "/pg_ctl") && QFile::exists(bin + "/psql"))
        found << bin;
    }
    found.sort();
    return found.isEmpty() ? QString() : found.last();
  }

  bool Run(QStringList command) {
    command = m_runAs + command;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString program = command.takeFirst();
    process.start(program, command);
    if (!process.waitForFinished(60000)) {
      m_problem = program + ' ' + command.join(' ') + QStringLiteral(": did not finish");
      return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
      m_problem =
          program + ' ' + command.join(' ') + QStringLiteral(":\n") + QString::fromUtf8(process.readAll());
      return false;
    }
    return true;
  }

  QTemporaryDir m_dir;
  QString m_socketFolder;
  QString m_port;
  QString m_bin;
  QString m_data;
  QStringList m_runAs;
  QString m_problem;
  bool m_unavailable = false;
  bool m_started = false;
};
