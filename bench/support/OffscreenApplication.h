#pragma once
// Benchmarks of windows run on Qt's offscreen platform in one application,
// made on first use and kept for the whole run.

#include <QApplication>

// `prepare` runs just before the application is made, for settings that must
// come first (WebEngine's).
inline void offscreenApplication(const char* name, void (*prepare)() = nullptr) {
  static int argc = 1;
  static char* argv[] = {const_cast<char*>(name), nullptr};  // Qt only reads the program's name
  static QApplication* app = [prepare] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (prepare) prepare();
    return new QApplication(argc, argv);
  }();
  Q_UNUSED(app);
}
