/*
 * Logs each outside effect as one line of a verb followed by quoted arguments, such as run
 * "setup.exe" "/quiet", without doing it. Copies and registrations report success so that scripts
 * run on as they would for real. Cookies are only read: SetCookie logs and never reaches the jar,
 * so GetCookies returns what the cookie file already held.
 */
#include "DryRunServices.h"

#include <ctime>

#include "DataFile.h"

namespace autorun {

namespace {
// Words in double quotes, so that blanks inside them show.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }
}  // namespace

void CDryRunServices::Open(const std::string& target) { m_log("open " + quoted(target)); }

void CDryRunServices::Run(const std::string& program, const std::vector<std::string>& arguments) {
  std::string line = "run " + quoted(program);
  // Each argument is quoted on its own, so the line shows where one ends and the next begins.
  for (const std::string& argument : arguments) line += " " + quoted(argument);
  m_log(line);
}

void CDryRunServices::PlaySound(const std::string& path) { m_log("play " + quoted(path)); }

void CDryRunServices::PostMessage(const std::string& windowClass, unsigned message, unsigned wParam, int lParam) {
  m_log("post " + quoted(windowClass) + " " + std::to_string(message) + " " + std::to_string(wParam) + " " +
        std::to_string(lParam));
}

bool CDryRunServices::CopyFile(const std::string& from, const std::string& to) {
  m_log("copy " + quoted(from) + " " + quoted(to));
  return true;
}

bool CDryRunServices::RunServerRegistration(const std::string& program, bool unregister) {
  // Logged in the form of a run line, with the switch the program would be started with.
  m_log("run " + quoted(program) + (unregister ? " \"/UNREGSERVER\"" : " \"/REGSERVER\""));
  return true;
}

bool CDryRunServices::CallLibraryRegistration(const std::string& library, bool unregister) {
  m_log((unregister ? "call DllUnregisterServer " : "call DllRegisterServer ") + quoted(library));
  return true;
}

bool CDryRunServices::WriteKeyValueFile(const std::string& path, const CDataFile& file) {
  std::string line = "write " + quoted(path);
  // One quoted word per line of the file, so the whole file fits on one log line.
  for (const std::string& text : file.Lines()) line += " " + quoted(text);
  m_log(line);
  return true;
}

void CDryRunServices::DragFile(const std::string& path) { m_log("drag " + quoted(path)); }

void CDryRunServices::SetCookie(const std::string& url, const std::string& name, const std::string& data) {
  m_log("set cookie " + quoted(url) + " " + quoted(name) + " " + quoted(data));
}

// The jar's Set is never called here, so its session list stays empty and only cookies from the
// file are returned.
std::string CDryRunServices::GetCookies(const std::string& url) { return m_cookies.Get(url, std::time(nullptr)); }

}  // namespace autorun
