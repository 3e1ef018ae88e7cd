/*
 * Turns the words of the command line into one of the program's modes and runs it.
 * CCommandLine::Parse reads the words into options. CQuentaApplication::Run then prints the
 * reference, checks a project or writes a new one and returns. Otherwise it sets the global
 * g_strCommandArg, the plug-in check, reporting, tracing and dry-run services on one CMainWnd, and
 * then either paints its page into a PNG or runs the event loop until the window closes. Plug-ins
 * are checked by starting this same program again with --probe-control, so a plug-in that hangs or
 * crashes does so in a child process.
 */
#include "QuentaApplication.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPluginLoader>
#include <QProcess>

#include "Browser.h"
#include "ControlFactory.h"
#include "ControlPlugin.h"
#include "ControlsFolder.h"
#include "Cp1252.h"
#include "DesktopServices.h"
#include "DryRunServices.h"
#include "MainWnd.h"
#include "ProjectCheck.h"
#include "ProjectReference.h"
#include "SafeWrite.h"
#include "MessageBoxSeam.h"
#include "Script.h"

namespace autorun {

namespace {

// Traced items go to standard error: their section, type and result code.
void traceItem(const CScriptItem& item, int code) {
  // Section and name are Windows-1252 in the engine and are turned into UTF-8 before printing.
  std::fprintf(stderr, "trace: %s %s -> %d\n", cp1252::toUtf8(item.m_strSection).c_str(),
               cp1252::toUtf8(item.m_strName).c_str(), code);
}

// The page the window settles on, as a picture: the page changes its
// scripts ask for are followed (a chain of pages that never ends stops where
// the window stops it), hosted controls show what they loaded, and
// animations show their first frame.
int render(CMainWnd& window, const QString& path) {
  // The window is never put on screen, yet it is still shown below, because some controls draw
  // only in a shown window.
  window.setAttribute(Qt::WA_DontShowOnScreen);
  // When Start fails with no reason of its own, the message names the title another window already
  // shows; either way the status is 1.
  if (!window.Start(g_strCommandArg)) {
    const QString reason = window.Failure().isEmpty()
                               ? QStringLiteral("Another autorun window shows \"%1\".").arg(window.windowTitle())
                               : window.Failure();
    std::fprintf(stderr, "autorun: %s\n", qPrintable(reason));
    return 1;
  }
  // Shown (off screen), so that controls such as the browser draw.
  window.show();
  // Each pass handles events, paints once the window has settled and no control is busy, and
  // counts as settled only if that paint showed the animations; otherwise it sleeps 10 ms, for at
  // most 10 seconds.
  constexpr int kMostMilliseconds = 10000;
  QElapsedTimer waited;
  waited.start();
  QImage picture;
  bool settled = false;
  while (!settled && waited.elapsed() < kMostMilliseconds) {
    QApplication::processEvents();
    // A null page means a script closed the window; the check after the loop reports it.
    if (!window.Page()) break;
    if (window.Settled() && !window.ControlsBusy()) {
      picture = window.RenderPage();  // also gives animations what lies under them
      // Painting is what gives animations their first frame, so AnimationsShown is asked only
      // after RenderPage.
      settled = window.Page()->AnimationsShown();
    }
    if (!settled) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!window.Page()) {
    std::fprintf(stderr, "autorun: the project closed its window before its page was painted\n");
    return 1;
  }
  if (!settled)
    std::fprintf(stderr, "autorun: the page did not settle within %d seconds; it is painted as it was then\n",
                 kMostMilliseconds / 1000);
  // Painted once more so the file shows the final state, including when the loop timed out with no
  // picture.
  picture = window.RenderPage();
  if (!window.mask().isEmpty()) {
    // A shaped window: what lies outside its outline is transparent.
    QImage shaped(picture.size(), QImage::Format_ARGB32);
    shaped.fill(Qt::transparent);
    QPainter painter(&shaped);
    painter.setClipRegion(window.mask());
    painter.drawImage(0, 0, picture);
    painter.end();
    picture = shaped;
  }
  // Status 1 when the PNG cannot be saved, for example in a folder that cannot be written.
  if (!picture.save(path, "PNG")) {
    std::fprintf(stderr, "autorun: cannot write %s\n", qPrintable(path));
    return 1;
  }
  return 0;
}

// Status 1 when the check cannot run at all or finds any error. Each finding goes to standard
// output and the summary to standard error; for example, 2 files with one error print "2 data
// files checked: 1 error, 0 warnings".
int checkProject(const QString& project) {
  CProjectCheck check;
  if (!check.Run(cp1252::fromUtf8(project.toStdString()))) {
    std::fprintf(stderr, "autorun: %s cannot be checked: %s\n", qPrintable(project), check.Failure().c_str());
    return 1;
  }
  int warnings = 0;
  for (const CProjectCheck::Finding& finding : check.Findings()) {
    std::printf("%s\n", finding.Text().c_str());
    // A finding that is not an error adds 1 to the warnings.
    warnings += !finding.error;
  }
  std::fprintf(stderr, "autorun: %d data file%s checked: %d error%s, %d warning%s\n", check.Files(),
               check.Files() == 1 ? "" : "s", check.Errors(), check.Errors() == 1 ? "" : "s", warnings,
               warnings == 1 ? "" : "s");
  return check.Errors() > 0 ? 1 : 0;
}

// The project is named after the absolute, cleaned folder path: "work/demo/" gives
// "work/demo/demo.zeb". An existing file is never overwritten.
int newProject(const QString& folder) {
  const QString name = QFileInfo(QDir::cleanPath(QDir(folder).absolutePath())).fileName();
  const QString file = QDir(folder).filePath(name + QStringLiteral(".zeb"));
  if (QFileInfo::exists(file)) {
    std::fprintf(stderr, "autorun: %s exists already; nothing is written\n", qPrintable(file));
    return 1;
  }
  // This text stands when mkpath fails, because the || then skips the write that could fill why.
  std::string why = "the folder cannot be made";
  if (!QDir().mkpath(folder) ||
      !safewrite::WriteFileSafely(file.toStdString(), minimalProject(cp1252::fromUtf8(name.toStdString())), &why)) {
    std::fprintf(stderr, "autorun: %s cannot be written (%s)\n", qPrintable(file), why.c_str());
    return 1;
  }
  std::printf("%s: a new project; show it with: autorun --watch %s\n", qPrintable(file), qPrintable(folder));
  return 0;
}

}  // namespace

// Runs in the child process that checkControlPlugin starts; argv[2] is the FILE that follows
// --probe-control. Status 1 when the file does not give a CControlPlugin.
int probeControlPlugin(int argc, char** argv) {
  // The controls are made off screen: the probe shows nothing.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QPluginLoader loader(QString::fromLocal8Bit(argv[2]));
  auto* plugin = qobject_cast<CControlPlugin*>(loader.instance());
  if (!plugin) return 1;
  // Each control the plug-in declares is made once and put away again, as a
  // page makes it.
  const QJsonArray names = loader.metaData()
                               .value(QStringLiteral("MetaData"))
                               .toObject()
                               .value(QStringLiteral("controls"))
                               .toArray();
  // Each control is made with no parent and deleted at once. A crash here reaches the parent as
  // CrashExit.
  for (const QJsonValue& name : names) delete plugin->CreateControl(name.toString(), nullptr);
  return 0;
}

// Starts this executable as "--probe-control FILE", with its standard error passed through to
// ours. Returns true only when the child ends normally with status 0 within 10 seconds; a child
// still running then is killed and waited for.
bool checkControlPlugin(const QString& file, QString& reason) {
  QProcess probe;
  probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  probe.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--probe-control"), file});
  if (!probe.waitForFinished(10000)) {
    probe.kill();
    probe.waitForFinished();
    reason = QStringLiteral("it did not finish loading and making its controls within 10 seconds");
    return false;
  }
  if (probe.exitStatus() == QProcess::CrashExit) {
    reason = QStringLiteral("it crashed while loading or making its controls");
    return false;
  }
  if (probe.exitCode() != 0) {
    reason = QStringLiteral("it cannot be loaded as a control plug-in");
    return false;
  }
  return true;
}

// One pass over the words. Flags are set as they come; --render, --check and --new consume the
// next word. A missing value or an unknown "--" word stops parsing with strError set. Every other
// word is collected as a project.
CCommandLine CCommandLine::Parse(const QStringList& words) {
  CCommandLine options;
  QStringList projects;
  for (int i = 0; i < words.size(); ++i) {
    const QString& word = words[i];
    if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
      options.bHelp = true;
    } else if (word == QLatin1String("--version")) {
      options.bVersion = true;
    } else if (word == QLatin1String("--trace")) {
      options.bTrace = true;
    } else if (word == QLatin1String("--dry-run")) {
      options.bDryRun = true;
    } else if (word == QLatin1String("--watch")) {
      options.bWatch = true;
    } else if (word == QLatin1String("--reference")) {
      options.bReference = true;
    } else if (word == QLatin1String("--render") || word == QLatin1String("--check") || word == QLatin1String("--new")) {
      if (i + 1 >= words.size()) {
        options.strError = word == QLatin1String("--render") ? QStringLiteral("--render needs the name of the picture to write")
                           : word == QLatin1String("--check") ? QStringLiteral("--check needs the project to check")
                                                              : QStringLiteral("--new needs the folder to write the project to");
        return options;
      }
      (word == QLatin1String("--render") ? options.strRender : word == QLatin1String("--check") ? options.strCheck
                                                                                             : options.strNew) = words[++i];
    } else if (word.startsWith(QLatin1String("--"))) {
      options.strError = QStringLiteral("unknown option %1").arg(word);
      return options;
    } else {
      projects << word;
    }
  }
  // The message names --check whenever strCheck is set, even when --new was also given.
  if ((!options.strCheck.isEmpty() || !options.strNew.isEmpty()) && !projects.isEmpty()) {
    options.strError = QStringLiteral("%1 takes no other project").arg(options.strCheck.isEmpty() ? "--new" : "--check");
    return options;
  }
  // Only exactly one project word is used; with two or more, strProject stays empty.
  if (projects.size() == 1) {
    // Project paths are relative to the program's folder; a file named
    // relative to the current folder is meant from there.
    const QFileInfo file(projects.first());
    // A path that exists from the current folder becomes absolute; otherwise it is kept as
    // written, for the engine to resolve from the program's folder.
    const QString project = file.exists() ? file.absoluteFilePath() : projects.first();
    options.strProject = cp1252::fromUtf8(project.toStdString());
  }
  return options;
}

const char* CCommandLine::Usage() {
  return "usage: autorun [--trace] [--dry-run] [--watch] [PROJECT]\n"
         "       autorun --render PNG [--trace] [--dry-run] [PROJECT]\n"
         "       autorun --check PROJECT\n"
         "       autorun --new DIR\n"
         "       autorun --reference\n"
         "\n"
         "Shows the autorun project PROJECT in its window: a container (.zez, .zeb) made\n"
         "by zez pack, a data file that is not packed (its pages are the .zeb files\n"
         "beside it), or a folder of data files. Without a project, the container named\n"
         "after the program with \".zez\" is shown.\n"
         "\n"
         "  --render PNG  load the project as usual (PreLoad and OnLoad scripts included),\n"
         "                follow the page changes they ask for, wait for hosted controls\n"
         "                to load, paint the page off screen at its window size with the\n"
         "                controls, save it as PNG and exit; status 1 with the reason\n"
         "                when it cannot be loaded\n"
         "  --trace       write to standard error every event fired and the script it\n"
         "                ran, every script item that runs with its result, pictures,\n"
         "                sounds and controls that are missing, and scripts cut short\n"
         "  --dry-run     write what the actions would do outside the program (open,\n"
         "                run, play, post, copy, register, drag, set cookie) to\n"
         "                standard error instead of doing it\n"
         "  --watch       show the page again whenever a file of the project changes\n"
         "  --check PROJECT\n"
         "                read every data file of PROJECT as the engine would and\n"
         "                report each mistake on a line of its own, FILE:LINE:\n"
         "                error: ... or FILE:LINE: warning: ...; status 0 without\n"
         "                errors, 1 with errors, 2 for wrong usage\n"
         "  --new DIR     write a small commented project to DIR/NAME.zeb (NAME is the\n"
         "                folder's name), to start from\n"
         "  --reference   print the author's reference of every section, key, element\n"
         "                type and script item, in Markdown\n"
         "  --probe-control FILE\n"
         "                load the control plug-in FILE and exit: status 0 when it is one\n"
         "  --help        show this text\n"
         "  --version     show the program's version\n";
}

// The author modes return before any window is made, checked in this order: --reference, then
// --check, then --new.
int CQuentaApplication::Run() {
  if (m_options.bReference) {
    std::fputs(projectReference().c_str(), stdout);
    // Status 1 when standard output could not be written or flushed, for example when it is a
    // closed pipe.
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  if (!m_options.strCheck.isEmpty()) return checkProject(m_options.strCheck);
  if (!m_options.strNew.isEmpty()) return newProject(m_options.strNew);
  // The window's Start reads the project from this global.
  g_strCommandArg = m_options.strProject;
  CControlFactory::Instance().SetLoadCheck(checkControlPlugin);
  // Made before the window: its unload scripts still reach it.
  CDryRunServices dryRun(
      [](const std::string& line) { std::fprintf(stderr, "dry-run: %s\n", cp1252::toUtf8(line).c_str()); },
      CDesktopServices::CookieFile().toStdString(), cp1252::fromUtf8(userControlsFolder().toStdString()) + "/");
  CMainWnd window;
  window.Document().Context().Folders().SetProgramDir(
      cp1252::fromUtf8(QCoreApplication::applicationDirPath().toStdString()) + "/");
  // What the program refused the project is said on standard error, where a
  // trace also goes.
  window.Document().Context().SetReport([](const std::string& message) {
    std::fprintf(stderr, "autorun: %s\n", cp1252::toUtf8(message).c_str());
  });
  if (m_options.bTrace) {
    window.Document().Context().SetTrace(traceItem);
    window.Document().Context().SetNotes(
        [](const std::string& note) { std::fprintf(stderr, "trace: %s\n", cp1252::toUtf8(note).c_str()); });
  }
  // Only with --dry-run does the context get these services; otherwise it keeps its own.
  if (m_options.bDryRun) window.Document().Context().SetServices(&dryRun);
  window.SetWatching(m_options.bWatch);
  // Render runs the events itself and returns before any message box is installed or the event
  // loop starts.
  if (!m_options.strRender.isEmpty()) return render(window, m_options.strRender);

  // Message boxes are installed only for the event loop and removed after exec returns, before the
  // local boxes is destroyed.
  messages::MessageBoxSeam boxes;
  messages::install(&boxes);
  int status = 0;
  // The last failed signal decides the status: an empty reason gives 0, any other reason gives 1.
  QObject::connect(&window, &CMainWnd::failed, [&status](const QString& reason) { status = reason.isEmpty() ? 0 : 1; });
  QObject::connect(&window, &CMainWnd::closed, [] { QApplication::exit(); });
  // Start is posted, so it runs only once exec is handling events.
  QCoreApplication::postEvent(&window, new CWindowEvent(WindowMessage::Start));
  QApplication::exec();
  messages::install(nullptr);
  return status;
}

}  // namespace autorun
