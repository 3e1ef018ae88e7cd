#pragma once
// The system of the user's desktop: documents, folders and addresses open in
// the user's programs, programs start with their arguments as a list (never
// through a shell), sound plays through Qt Multimedia, messages travel over
// the bus between autorun windows, controls register through their own
// program or library, files are dragged with their address, and cookies
// live in the per-user cookie file.

#include <memory>

#include <QString>
#include <QUrl>

#include "CookieJar.h"
#include "SystemServices.h"

class QAudioOutput;
class QMediaPlayer;
class QObject;

namespace autorun {

class CProjectFolders;

class CDesktopServices : public CSystemServices {
 public:
  // Drags start from the source (the window); relative paths are the
  // project's.
  CDesktopServices(QObject* dragSource, const CProjectFolders& folders);
  ~CDesktopServices() override;

  // A control library's registration runs in a process of its own, so that
  // one that crashes or hangs cannot take the program with it: this program
  // (autorun itself) with --register-control or --unregister-control.
  void SetRegistrationProgram(QString program) { m_strRegistrationProgram = std::move(program); }
  // What that process does: loads the library and calls its function; the
  // exit status (0 when it reported success).
  static int CallRegistrationHere(const QString& library, bool unregister);

  // <generic data location>/autorun/cookies.txt
  static QString CookieFile();
  // The address a target of Open stands for.
  QUrl UrlOf(const std::string& target) const;

  void Open(const std::string& target) override;
  void Run(const std::string& program, const std::vector<std::string>& arguments) override;
  void PlaySound(const std::string& path) override;
  void PostMessage(const std::string& windowClass, unsigned message, unsigned wParam, int lParam) override;
  std::string ControlsFolder() override;
  bool CopyFile(const std::string& from, const std::string& to) override;
  bool RunServerRegistration(const std::string& program, bool unregister) override;
  bool CallLibraryRegistration(const std::string& library, bool unregister) override;
  void DragFile(const std::string& path) override;
  void SetCookie(const std::string& url, const std::string& name, const std::string& data) override;
  std::string GetCookies(const std::string& url) override;

 private:
  QObject* const m_pDragSource;
  const CProjectFolders& m_folders;
  QString m_strRegistrationProgram;
  std::unique_ptr<QMediaPlayer> m_pPlayer;  // made for the first sound
  std::unique_ptr<QAudioOutput> m_pAudio;
  CCookieJar m_cookies;
};

}  // namespace autorun
