/*
 * Carries out the services a page asks of the desktop by turning the project's cp1252 byte strings
 * into Qt strings, and relative names into native paths resolved through the project folders,
 * before handing them to Qt. Sounds share one media player, made on first use, so that each new
 * sound stops the one before it. A control library is registered by starting this program again as
 * a child process, which calls CallRegistrationHere and is killed when it runs too long. Copies
 * and cookies write only after their folder has been made private to the user.
 */
#include "DesktopServices.h"

#include <cctype>
#include <ctime>

#include <QAudioOutput>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QMediaPlayer>
#include <QProcess>
#include <QStandardPaths>

#include "ControlsFolder.h"
#include "Cp1252.h"
#include "FileDrag.h"
#include "MessageBus.h"
#include "ProjectPath.h"
#include "RegularFile.h"

namespace autorun {

namespace {

// A registration that takes longer has hung.
constexpr int kRegistrationMs = 10000;

// Project text is cp1252 bytes, and decoding it to UTF-16 gives Qt the real characters rather than
// treating the bytes as Latin-1 or UTF-8.
QString fromBytes(const std::string& text) { return QString::fromStdU16String(cp1252::toUtf16(text)); }
QString nativePath(const std::string& path) { return QString::fromStdString(projectpath::nativeName(path)); }

// "http:", "mailto:" and the like: two or more letters (digits, '+', '-',
// '.' after the first) before a ':'.
bool hasScheme(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (size_t i = 1; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

// The folder is made for the user alone.
bool makePrivateFolder(const QString& folder) {
  // mkpath also succeeds when the folder already exists, and the permissions are then set anyway,
  // which narrows an existing folder to the owner; any failure makes callers skip their write.
  return QDir().mkpath(folder) &&
         QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace

// Registration runs this same executable unless SetRegistrationProgram names another; the cookie
// jar is bound to the per-user cookie file.
CDesktopServices::CDesktopServices(QObject* dragSource, const CProjectFolders& folders)
    : m_pDragSource(dragSource),
      m_folders(folders),
      m_strRegistrationProgram(QCoreApplication::applicationFilePath()),
      m_cookies(CookieFile().toStdString()) {}

CDesktopServices::~CDesktopServices() = default;

QString CDesktopServices::CookieFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/autorun/cookies.txt");
}

QUrl CDesktopServices::UrlOf(const std::string& target) const {
  if (hasScheme(target)) return QUrl(fromBytes(target));
  // Any target without a scheme is a file name, resolved against the project folders and then made
  // native.
  return QUrl::fromLocalFile(nativePath(m_folders.Resolve(target)));
}

void CDesktopServices::Open(const std::string& target) {
  if (!target.empty()) QDesktopServices::openUrl(UrlOf(target));
}

void CDesktopServices::Run(const std::string& program, const std::vector<std::string>& arguments) {
  const QFileInfo file(nativePath(program));
  // A missing path or a folder does nothing.
  if (!file.isFile()) return;
  if (!file.isExecutable()) {
    // A document given as the program opens in the user's program for it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
    return;
  }
  QStringList list;
  for (const std::string& argument : arguments) list << fromBytes(argument);
  // The arguments go to the program as a list, so no shell splits or interprets them.
  QProcess::startDetached(file.absoluteFilePath(), list);
}

void CDesktopServices::PlaySound(const std::string& path) {
  if (!m_pPlayer) {
    m_pPlayer = std::make_unique<QMediaPlayer>();
    m_pAudio = std::make_unique<QAudioOutput>();
    m_pPlayer->setAudioOutput(m_pAudio.get());
  }
  // A new sound ends the one playing, even when it cannot play itself.
  m_pPlayer->stop();
  const QString file = nativePath(path);
  // A pipe or device would keep the player waiting: only regular files play.
  if (!regularfile::isRegular(projectpath::nativeName(path))) return;
  m_pPlayer->setSource(QUrl::fromLocalFile(file));
  m_pPlayer->play();
}

void CDesktopServices::PostMessage(const std::string& windowClass, unsigned message, unsigned wParam, int lParam) {
  CMessageBus::Post(windowClass, message, wParam, lParam);
}

std::string CDesktopServices::ControlsFolder() {
  // The trailing slash lets callers append a file name directly; the folder's UTF-8 name is
  // converted back to cp1252 bytes.
  return cp1252::fromUtf8(userControlsFolder().toStdString()) + "/";
}

bool CDesktopServices::CopyFile(const std::string& from, const std::string& to) {
  const QString target = nativePath(to);
  // When the target's folder cannot be made private, nothing is copied and the answer is false.
  if (!makePrivateFolder(QFileInfo(target).absolutePath())) return false;
  return QFile::copy(nativePath(from), target);  // never over an existing file
}

bool CDesktopServices::RunServerRegistration(const std::string& program, bool unregister) {
  const QString option = unregister ? QStringLiteral("/UNREGSERVER") : QStringLiteral("/REGSERVER");
  // True means only that the program started; its result is never awaited.
  return QProcess::startDetached(nativePath(program), {option});
}

int CDesktopServices::CallRegistrationHere(const QString& library, bool unregister) {
  QLibrary control(library);
  if (!control.load()) return 1;
  using Registration = int (*)();
  // When the export is missing, function is null and the exit status is 1.
  const auto function =
      reinterpret_cast<Registration>(control.resolve(unregister ? "DllUnregisterServer" : "DllRegisterServer"));
  // A negative answer is a failure code, as a COM server reports one.
  return function && function() >= 0 ? 0 : 1;
}

bool CDesktopServices::CallLibraryRegistration(const std::string& library, bool unregister) {
  QProcess registration;
  // The child's output and errors appear in this program's own output.
  registration.setProcessChannelMode(QProcess::ForwardedChannels);
  registration.start(m_strRegistrationProgram, {unregister ? QStringLiteral("--unregister-control")
                                                           : QStringLiteral("--register-control"),
                                                nativePath(library)});
  // After ten seconds the child is killed and reaped, so a hung registration counts as failed.
  if (!registration.waitForFinished(kRegistrationMs)) {
    registration.kill();
    registration.waitForFinished();
    return false;
  }
  // A crash gives CrashExit, which counts as failure whatever the exit code is.
  return registration.exitStatus() == QProcess::NormalExit && registration.exitCode() == 0;
}

void CDesktopServices::DragFile(const std::string& path) {
  if (m_pDragSource) CFileDrag::Start(m_pDragSource, nativePath(path));
}

void CDesktopServices::SetCookie(const std::string& url, const std::string& name, const std::string& data) {
  // The current time is stored with the cookie; nothing is stored when the folder cannot be made.
  if (makePrivateFolder(QFileInfo(CookieFile()).absolutePath())) m_cookies.Set(url, name, data, std::time(nullptr));
}

std::string CDesktopServices::GetCookies(const std::string& url) { return m_cookies.Get(url, std::time(nullptr)); }

}  // namespace autorun
