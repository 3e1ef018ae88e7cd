#pragma once
// The program: its command line, its one window, and the ways it runs: on
// screen until the window closes, painting the page into a picture file
// (--render), and for authors checking a project (--check), starting one
// (--new) or reading the reference (--reference).

#include <string>

#include <QString>
#include <QStringList>

namespace autorun {

struct CCommandLine {
  QString strRender;  // --render PNG: the picture to write
  bool bTrace = false;
  bool bDryRun = false;  // effects outside the program are logged, not done
  bool bHelp = false;
  bool bVersion = false;
  bool bWatch = false;      // the page is shown again when a file of the project changes
  bool bReference = false;  // print the author's reference
  QString strCheck;         // --check PROJECT: the project, as written
  QString strNew;           // --new DIR: the folder of the new project
  QString strError;         // why the words are not a command line; empty when they are
  std::string strProject;  // the one project word (Windows-1252), else empty

  // The words after the program's name. Two or more project words are all
  // ignored, as if none had been given; a project word that names a file
  // from the current folder becomes its full path.
  static CCommandLine Parse(const QStringList& words);
  static const char* Usage();
};

// "autorun --probe-control FILE": loads the control plug-in and ends; status
// 0 when it is one. The program runs this before it loads a plug-in itself.
int probeControlPlugin(int argc, char** argv);

// The check the program's control factory runs on each plug-in before it
// loads it: the plug-in is loaded in a process of its own first.
bool checkControlPlugin(const QString& file, QString& reason);

class CQuentaApplication {
 public:
  explicit CQuentaApplication(const CCommandLine& options) : m_options(options) {}
  // Runs the program; the exit status.
  int Run();

 private:
  const CCommandLine m_options;
};

}  // namespace autorun
