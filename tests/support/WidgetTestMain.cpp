#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  // ctest runs the tests of one program in parallel processes. Each gets a
  // temporary folder of its own, so that sockets and lock files kept there
  // (autorun's one window per title) never meet those of another test.
  QTemporaryDir own(QDir::tempPath() + QStringLiteral("/test-XXXXXX"));
  if (own.isValid()) qputenv("TMPDIR", QFile::encodeName(own.path()));
  // Widget tests never need a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
