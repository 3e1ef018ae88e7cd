/*
 * Tests the desktop services against a temporary project folder: targets turned into URLs,
 * documents handed to the URL handlers of QDesktopServices, programs started with argument lists,
 * server and library registration, copies of controls, sounds, file drags and the local-socket
 * message bus. Programs are small shell scripts from writeProgram that log each argument in
 * brackets and then a line "end", and waitForFile polls the log for that line. OpenedUrls catches
 * the URLs that would otherwise go to the user's programs, for as long as it lives. The message
 * bus tests listen on sockets in CMessageBus::Folder() and pump the event loop through settle so
 * that posted lines arrive.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLocalSocket>
#include <QMimeData>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "DesktopServices.h"
#include "FileDrag.h"
#include "MessageBus.h"
#include "ProjectPath.h"
#include "TempDir.h"

using namespace autorun;

namespace {

// What the user's programs were asked to open.
class OpenedUrls : public QObject {
  Q_OBJECT

 public:
  OpenedUrls() {
    // Registering this object for each scheme makes QDesktopServices::openUrl call the open slot
    // with the URL instead of starting an outside program; the slot is named by a string, so it
    // must stay a public slot with this signature.
    for (const char* scheme : {"file", "http", "mailto"}) QDesktopServices::setUrlHandler(scheme, this, "open");
  }
  ~OpenedUrls() override {
    // Unsetting brings back the default handling, so a later test does not call into a destroyed
    // object.
    for (const char* scheme : {"file", "http", "mailto"}) QDesktopServices::unsetUrlHandler(scheme);
  }
  QList<QUrl> urls;

 public slots:
  void open(const QUrl& url) { urls << url; }
};

// Waits until the program of writeProgram has written its last line to the
// file, at most 5 s: it writes a line at a time, so a whole line is not yet all.
std::string waitForFile(const std::string& path) {
  // 500 tries of 10 ms give the 5 s limit. The text counts as complete only when it is exactly
  // "end" or ends with a newline and "end", so a half-written last line is not taken as the end.
  for (int i = 0; i < 500; ++i) {
    const std::string text = readFile(path);
    if (text == "end\n" || text.ends_with("\nend\n")) return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // After the limit the partial log is returned, so the comparison shows how far the program got.
  return readFile(path);
}

void writeProgram(const std::string& path, const std::string& log) {
  // The script appends each argument in brackets and then "end". The log path sits in single
  // quotes, so the path must not contain a quote itself.
  std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\" >> '" << log << "'; done\necho end >> '" << log
                      << "'\n";
  // owner_all sets the execute bit for the current user; without it the program could not be
  // started.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

class DesktopServicesTest : public ::testing::Test {
 protected:
  // Relative targets are resolved against this folder, as the "docs/readme.txt" case shows.
  DesktopServicesTest() { folders.SetProjectDir(folder.file("")); }
  TempDir folder;
  CProjectFolders folders;
  QWidget window;
  // Declared after folders and window, so both exist when desktop is constructed, and desktop is
  // destroyed before them.
  CDesktopServices desktop{&window, folders};
};

TEST_F(DesktopServicesTest, TargetsBecomeAddressesOrFiles) {
  const struct {
    std::string target;
    QUrl url;
  } cases[] = {
      {"http://example.com/a b", QUrl("http://example.com/a%20b")},
      {"mailto:info@example.com", QUrl("mailto:info@example.com")},
      {"docs/readme.txt", QUrl::fromLocalFile(QString::fromStdString(folder.file("docs/readme.txt")))},
      {"docs\\..\\x.pdf", QUrl::fromLocalFile(QString::fromStdString(folder.file("x.pdf")))},
      {"/opt/demo/\xE4.txt", QUrl::fromLocalFile(QString::fromUtf8("/opt/demo/\xC3\xA4.txt"))},
  };
  // The target is streamed on failure to name the failing case. Backslashes and ".." are
  // normalised, spaces in web addresses are percent-encoded, and a non-ASCII byte in a path comes
  // out in UTF-8.
  for (const auto& c : cases) EXPECT_EQ(desktop.UrlOf(c.target), c.url) << c.target;
}

TEST_F(DesktopServicesTest, DocumentsAndProgramsThatAreDocumentsOpenInTheUsersPrograms) {
  OpenedUrls opened;
  // Only the web address and the existing document reach the handlers: an empty target and a
  // missing file open nothing, and arguments given with a document are dropped.
  desktop.Open("http://example.com/");
  desktop.Open("");
  std::ofstream(folder.file("readme.txt")) << "text";
  desktop.Run(folder.file("readme.txt"), {"ignored"});
  desktop.Run(folder.file("missing"), {});
  EXPECT_EQ(opened.urls, (QList<QUrl>{QUrl("http://example.com/"),
                                      QUrl::fromLocalFile(QString::fromStdString(folder.file("readme.txt")))}));
}

TEST_F(DesktopServicesTest, ProgramsGetTheirArgumentsAsAListWithoutAShell) {
  const std::string log = folder.file("args.log");
  writeProgram(folder.file("tool"), log);
  // Each argument must arrive as a single word, with spaces, $( ) and ; kept literally. The check
  // below confirms that no file named "pwned" was created in the current folder.
  desktop.Run(folder.file("tool"), {"two words", "$(touch pwned)", "a;b", "\xE4"});
  EXPECT_EQ(waitForFile(log), "[two words]\n[$(touch pwned)]\n[a;b]\n[\xC3\xA4]\nend\n");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(DesktopServicesTest, ARegistrationProgramGetsRegServerOrUnregServer) {
  const std::string log = folder.file("reg.log");
  writeProgram(folder.file("player.exe"), log);
  // The option is the only argument the program receives, and a program that does not exist gives
  // false.
  EXPECT_TRUE(desktop.RunServerRegistration(folder.file("player.exe"), false));
  EXPECT_EQ(waitForFile(log), "[/REGSERVER]\nend\n");
  std::filesystem::remove(log);
  EXPECT_TRUE(desktop.RunServerRegistration(folder.file("player.exe"), true));
  EXPECT_EQ(waitForFile(log), "[/UNREGSERVER]\nend\n");
  EXPECT_FALSE(desktop.RunServerRegistration(folder.file("missing.exe"), false));
}

// The library is called in a process of the program's own.
TEST_F(DesktopServicesTest, ARegistrationLibraryIsCalledAndItsFailureCodeCounts) {
  desktop.SetRegistrationProgram(QStringLiteral(AUTORUN_PROGRAM));
  const std::string log = folder.file("control.log");
  // The log path is passed through the environment of the test process, which the separate program
  // inherits; it is cleared at the end so that later tests do not see it.
  qputenv("CONTROL_LOG", QByteArray::fromStdString(log));
  EXPECT_TRUE(desktop.CallLibraryRegistration(REGISTRATION_CONTROL, false));
  EXPECT_FALSE(desktop.CallLibraryRegistration(REGISTRATION_CONTROL, true));  // it answers E_FAIL
  EXPECT_EQ(readFile(log), "register\nunregister\n");
  std::ofstream(folder.file("fake.so")) << "not a library";
  // A file that is no library and a file that does not exist both give false.
  EXPECT_FALSE(desktop.CallLibraryRegistration(folder.file("fake.so"), false));
  EXPECT_FALSE(desktop.CallLibraryRegistration(folder.file("missing.so"), false));
  qunsetenv("CONTROL_LOG");
}

TEST_F(DesktopServicesTest, ControlsAreCopiedOnlyWhereNoneIs) {
  std::ofstream(folder.file("a.so")) << "first";
  std::ofstream(folder.file("b.so")) << "second";
  const std::string target = folder.file("controls/sub/x.so");
  // The first copy creates the missing folders; the second finds a file already in place, leaves
  // it untouched and returns false.
  EXPECT_TRUE(desktop.CopyFile(folder.file("a.so"), target));
  EXPECT_FALSE(desktop.CopyFile(folder.file("b.so"), target));
  EXPECT_EQ(readFile(target), "first");
  // Masking with perms::all keeps only the permission bits, which must allow the owner alone to
  // read, write and enter the new folder.
  EXPECT_EQ(std::filesystem::status(folder.file("controls/sub")).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

TEST_F(DesktopServicesTest, ASoundThatCannotPlayIsSilence) {
  std::ofstream(folder.file("noise.wav")) << "RIFF but not really";
  // Neither a malformed sound nor a missing one may throw or crash; processing events also runs
  // anything the calls queued.
  desktop.PlaySound(folder.file("noise.wav"));
  desktop.PlaySound(folder.file("missing.wav"));
  QApplication::processEvents();
}

TEST(FileDrag, CarriesTheFilesAddressAndEndsWhenTheUserLetsGo) {
  // The caller owns the returned mime data, hence the unique_ptr.
  std::unique_ptr<QMimeData> data(CFileDrag::MimeData(QStringLiteral("/tmp/a b.pdf")));
  EXPECT_EQ(data->urls(), QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/a b.pdf"))});
  EXPECT_EQ(data->data(QStringLiteral("text/uri-list")).trimmed(), QByteArray("file:///tmp/a%20b.pdf"));

  // The offscreen platform ends a drag at once; a desktop runs it until the
  // user lets go, here Escape, so that the test cannot hang there either.
  QWidget window;
  window.show();
  // On a desktop the Escape press after 200 ms ends the drag; on the offscreen platform the drag
  // is already over by then.
  QTimer::singleShot(200, &window, [&] {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &escape);
  });
  CFileDrag::Start(&window, QStringLiteral("/tmp/a b.pdf"));
  CFileDrag::Start(nullptr, QStringLiteral("/tmp/a b.pdf"));  // no source: no drag
}

class MessageBusTest : public ::testing::Test {
 protected:
  static void settle() {
    for (int i = 0; i < 10; ++i) {
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
};

TEST_F(MessageBusTest, TheWindowClassReachesTheOldestWindowAnyOtherClassReachesAll) {
  CMessageBus older, newer;
  ASSERT_TRUE(older.Listen());
  // The 2 ms pause keeps the two start times apart, so older is clearly the older window.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(newer.Listen());
  QSignalSpy toOlder(&older, &CMessageBus::received), toNewer(&newer, &CMessageBus::received);
  // A message to "vexo_mainwnd" reaches only the older listener, and its three numbers arrive as
  // two unsigned values and one signed value.
  CMessageBus::Post("vexo_mainwnd", 1036, 1, -2);
  settle();
  ASSERT_EQ(toOlder.size(), 1);
  EXPECT_EQ(toOlder[0], (QList<QVariant>{1036u, 1u, -2}));
  EXPECT_EQ(toNewer.size(), 0);
  // Any other class reaches every listener, which brings the older one to two messages.
  CMessageBus::Post("Shell_TrayWnd", 16, 0, 0);
  settle();
  EXPECT_EQ(toOlder.size(), 2);
  EXPECT_EQ(toNewer.size(), 1);
}

TEST_F(MessageBusTest, WindowsThatAreGoneOrLinesThatAreNoMessagesAreDropped) {
  CMessageBus listener;
  ASSERT_TRUE(listener.Listen());
  QSignalSpy received(&listener, &CMessageBus::received);
  {
    CMessageBus gone;  // an older window that has ended leaves no socket
    ASSERT_TRUE(gone.Listen());
  }
  // Each malformed line goes directly to every socket in the folder: plain text, too few numbers,
  // a 100-digit number, too many numbers and a negative first number.
  for (const QByteArray& line : {QByteArray("hello\n"), QByteArray("1 2\n"), QByteArray(100, '1') + "\n",
                                 QByteArray("1 2 3 4\n"), QByteArray("-1 0 0\n")}) {
    // QDir::System is needed for the listing to include socket files; entries that no longer
    // accept a connection are skipped.
    for (const QString& entry : QDir(CMessageBus::Folder()).entryList(QDir::System)) {
      QLocalSocket socket;
      socket.connectToServer(CMessageBus::Folder() + "/" + entry);
      if (!socket.waitForConnected(500)) continue;
      socket.write(line);
      socket.waitForBytesWritten(500);
      settle();
    }
  }
  // None of the bad lines is delivered, yet a proper Post afterwards still is, so the listener
  // kept working.
  EXPECT_EQ(received.size(), 0);
  CMessageBus::Post("x", 1, 2, 3);
  settle();
  EXPECT_EQ(received.size(), 1);
}

}  // namespace

#include "DesktopServicesTest.moc"
