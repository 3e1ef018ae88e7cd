#pragma once
// The system as --dry-run sees it: every effect outside the program (opening,
// running, sound, messages, registration, key-value files, drags, cookies) is
// written to the log as one line instead of being done. Cookies are read from the user's
// cookie file as usual; registrations and copies report success.

#include <functional>
#include <string>
#include <vector>

#include "CookieJar.h"
#include "SystemServices.h"

namespace autorun {

class CDryRunServices : public CSystemServices {
 public:
  using Log = std::function<void(const std::string& line)>;

  CDryRunServices(Log log, std::string cookieFile, std::string controlsFolder)
      : m_log(std::move(log)), m_cookies(std::move(cookieFile)), m_strControlsFolder(std::move(controlsFolder)) {}

  void Open(const std::string& target) override;
  void Run(const std::string& program, const std::vector<std::string>& arguments) override;
  void PlaySound(const std::string& path) override;
  void PostMessage(const std::string& windowClass, unsigned message, unsigned wParam, int lParam) override;
  std::string ControlsFolder() override { return m_strControlsFolder; }
  bool CopyFile(const std::string& from, const std::string& to) override;
  bool RunServerRegistration(const std::string& program, bool unregister) override;
  bool CallLibraryRegistration(const std::string& library, bool unregister) override;
  bool WriteKeyValueFile(const std::string& path, const CDataFile& file) override;
  void DragFile(const std::string& path) override;
  void SetCookie(const std::string& url, const std::string& name, const std::string& data) override;
  std::string GetCookies(const std::string& url) override;

 private:
  Log m_log;
  CCookieJar m_cookies;
  std::string m_strControlsFolder;
};

}  // namespace autorun
