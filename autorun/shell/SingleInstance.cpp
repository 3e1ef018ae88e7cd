#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <unistd.h>

namespace autorun {

CSingleInstance::CSingleInstance(const QString& title, QObject* parent)
    : QObject(parent), m_strName(ServerName(title)) {
  connect(&m_server, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
      socket->deleteLater();
      emit anotherStarted();
    }
  });
}

QString CSingleInstance::ServerName(const QString& title) {
  // Titles may hold any character; socket names may not.
  const QByteArray hash = QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha1).toHex();
  return QStringLiteral("Vexorama_%1_%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

bool CSingleInstance::AnotherRuns() {
  // Two starts at once must not both find no server and both listen.
  QLockFile lock(QDir::tempPath() + QLatin1Char('/') + m_strName + QStringLiteral(".lock"));
  lock.tryLock(5000);
  QLocalSocket socket;
  socket.connectToServer(m_strName);
  if (socket.waitForConnected(1000)) {
    socket.disconnectFromServer();
    return true;
  }
  // Nobody answers: a socket file left by a crashed instance is stale.
  QLocalServer::removeServer(m_strName);
  m_server.listen(m_strName);
  return false;
}

}  // namespace autorun
