#pragma once
// One running window per project title and user: the first instance keeps a
// local server named after the title; a later one reaches it, which tells
// the first to come to the front, and then gives up. Projects with different
// titles never exclude each other.

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace autorun {

class CSingleInstance : public QObject {
  Q_OBJECT

 public:
  explicit CSingleInstance(const QString& title, QObject* parent = nullptr);

  // True when another instance runs with this title; it has been told. False
  // when none does: this one holds the title from now on.
  bool AnotherRuns();

  // The server's name: per user, and the same for the same title.
  static QString ServerName(const QString& title);

 signals:
  // A later instance with the same title was started.
  void anotherStarted();

 private:
  const QString m_strName;
  QLocalServer m_server;
};

}  // namespace autorun
