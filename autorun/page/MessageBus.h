#pragma once
// Window messages between autorun windows of one user. Every window listens
// on a local socket in a folder only the user can enter; a message is posted
// by connecting to the sockets there, oldest window first. A window that
// cannot be reached misses the message.

#include <string>

#include <QLocalServer>
#include <QObject>

namespace autorun {

class CMessageBus : public QObject {
  Q_OBJECT

 public:
  // The class of every autorun window.
  static constexpr const char* kWindowClass = "Vexo_MAINWND";

  explicit CMessageBus(QObject* parent = nullptr);
  ~CMessageBus() override;

  // Starts receiving; false when the folder cannot be made private or the
  // socket not opened.
  bool Listen();
  // To the first window when the class is that of autorun windows (class
  // names take any letter case), else to every window.
  static void Post(const std::string& windowClass, unsigned message, unsigned wParam, int lParam);
  // The folder of the sockets, made on first use; empty when it cannot be
  // used (another user owns it, or others may enter it).
  static QString Folder();

 signals:
  void received(unsigned message, unsigned wParam, int lParam);

 private:
  void Read(class QLocalSocket* socket);

  QLocalServer m_server;
};

}  // namespace autorun
