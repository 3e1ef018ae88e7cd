/*
 * Sets up the process for browser tests: a private temporary folder, the offscreen platform, no
 * WebEngine sandbox when running as root, and OpenGL contexts shared before QApplication exists.
 * It then runs every registered test.
 */
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  QTemporaryDir own(QDir::tempPath() + QStringLiteral("/test-XXXXXX"));
  if (own.isValid()) qputenv("TMPDIR", QFile::encodeName(own.path()));
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // WebEngine's renderer runs unsandboxed only as root, as the program does.
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // Qt WebEngine needs this attribute set before the QApplication is constructed.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
