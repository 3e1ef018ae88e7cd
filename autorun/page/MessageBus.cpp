/*
 * Carries three-number messages between autorun windows of one user over local sockets in a folder
 * per user. Listen opens a socket there, named by start time, process id and a counter. Post
 * writes one line to each socket in name order, and stops after the first delivery when the target
 * class is the autorun window class. Incoming connections are read one line each, and a line of
 * exactly three numbers is emitted as received.
 */
#include "MessageBus.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

#include "AsciiCase.h"
#include "PrivateFolder.h"

namespace autorun {

namespace {

// A message is one line of three numbers; anything longer is not one.
constexpr qint64 kMaxLine = 64;
// Each connect and each write waits at most this long, so a window that never answers delays Post
// by up to a second per socket.
constexpr int kWaitMs = 500;

bool deliver(const QString& path, const QByteArray& line) {
  QLocalSocket socket;
  socket.connectToServer(path);
  if (!socket.waitForConnected(kWaitMs)) {
    // The window that made it ended without removing it.
    if (socket.error() == QLocalSocket::ConnectionRefusedError) QLocalServer::removeServer(path);
    return false;
  }
  socket.write(line);
  // A write counts when the bytes went out within the wait or none were left pending.
  const bool written = socket.waitForBytesWritten(kWaitMs) || socket.bytesToWrite() == 0;
  socket.disconnectFromServer();
  return written;
}

}  // namespace

CMessageBus::CMessageBus(QObject* parent) : QObject(parent) {
  connect(&m_server, &QLocalServer::newConnection, this, [this] {
    // All pending connections are taken at once; each socket is deleted once the peer disconnects,
    // and read straight away in case its line has already arrived.
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      Read(socket);
    }
  });
}

CMessageBus::~CMessageBus() { m_server.close(); }

QString CMessageBus::Folder() {
  // getuid makes the folder per user; privatefolder::ensure decides whether it can be used, and
  // its reason is dropped.
  const QString folder = QDir::tempPath() + QStringLiteral("/autorun-bus-%1").arg(getuid());
  std::string reason;
  return privatefolder::ensure(QFile::encodeName(folder).toStdString(), reason) ? folder : QString();
}

bool CMessageBus::Listen() {
  const QString folder = Folder();
  if (folder.isEmpty()) return false;
  // Names sort by the time the window started, so the oldest comes first.
  static int counter = 0;
  // Zero padding makes the name order match the number order; the counter keeps several listeners
  // of one process apart.
  const QString name = QStringLiteral("%1/%2-%3-%4")
                           .arg(folder)
                           .arg(QDateTime::currentMSecsSinceEpoch(), 15, 10, QLatin1Char('0'))
                           .arg(QCoreApplication::applicationPid())
                           .arg(++counter, 6, 10, QLatin1Char('0'));
  return m_server.listen(name);
}

void CMessageBus::Read(QLocalSocket* socket) {
  // Nothing is read until a whole line is there; more than 64 waiting bytes without a newline end
  // the connection.
  if (!socket->canReadLine()) {
    if (socket->bytesAvailable() > kMaxLine) socket->abort();
    return;
  }
  // At most 65 bytes are read, and the sender is dropped after one line: "273 5 -1\n" gives
  // message 273, wParam 5 and lParam -1, while a wrong word count or a non-number emits nothing.
  const QList<QByteArray> words = socket->readLine(kMaxLine + 1).trimmed().split(' ');
  socket->disconnectFromServer();
  bool ok[3] = {};
  if (words.size() != 3) return;
  const unsigned message = words[0].toUInt(&ok[0]);
  const unsigned wParam = words[1].toUInt(&ok[1]);
  const int lParam = words[2].toInt(&ok[2]);
  if (ok[0] && ok[1] && ok[2]) emit received(message, wParam, lParam);
}

void CMessageBus::Post(const std::string& windowClass, unsigned message, unsigned wParam, int lParam) {
  const QString folder = Folder();
  if (folder.isEmpty()) return;
  const bool first = ascii::equalsNoCase(windowClass, kWindowClass);
  const QByteArray line = QByteArray::number(message) + ' ' + QByteArray::number(wParam) + ' ' +
                          QByteArray::number(lParam) + '\n';
  const QDir dir(folder);
  // QDir::System lists the socket files; sorted by name, the oldest window comes first.
  for (const QString& entry : dir.entryList(QDir::System | QDir::Files, QDir::Name)) {
    if (deliver(dir.filePath(entry), line) && first) return;
  }
}

}  // namespace autorun
