#pragma once
// Main windows started on projects written into a fresh folder, with the
// script tests' item "Mark" that logs its label, and mouse input sent
// straight to the window.

#include <string>
#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <gtest/gtest.h>

#include "DataFile.h"
#include "MainWnd.h"
#include "ProjectPath.h"
#include "RecordingMessages.h"
#include "ScriptFixture.h"
#include "TempDir.h"
#include "ZezArchive.h"

namespace autorun {

inline std::string command(const std::string& name, const std::string& parameters = {}) {
  return "InternalCommand;command = " + name + ";parameters = " + parameters;
}

inline int screenWidth() { return QGuiApplication::primaryScreen()->geometry().width(); }

class ShellTest : public ::testing::Test {
 protected:
  ShellTest() {
    MarkItem::log.clear();
    window.Document().Context().Items().Register("Mark", [] { return std::make_unique<MarkItem>(); });
  }
  ~ShellTest() override { window.Document().Clear(); }

  // Writes a container of (entry name, text) pairs; returns its path.
  std::string container(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries,
                        bool gzip = false) {
    std::vector<zez::Entry> packed;
    for (const auto& [entry, text] : entries) packed.push_back({entry, text});
    const std::string path = folder.file(name);
    EXPECT_TRUE(zez::writeFile(path, zez::serialise(packed), gzip));
    return path;
  }

  // Sends a mouse event to the window at a point of the page.
  void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, window.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
  }
  void press(QPoint at) { mouse(QEvent::MouseButtonPress, at, Qt::LeftButton); }
  void release(QPoint at) { mouse(QEvent::MouseButtonRelease, at, Qt::NoButton); }
  void moveTo(QPoint at, bool buttonDown = false) {
    mouse(QEvent::MouseMove, at, buttonDown ? Qt::LeftButton : Qt::NoButton);
  }

  // Runs the posted messages (page changes, closing).
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }

  std::string entryShown() const { return window.DataFile() ? window.DataFile()->m_strEntryName : "<none>"; }

  TempDir folder;
  RecordingMessages messages;
  CMainWnd window;
};

}  // namespace autorun
