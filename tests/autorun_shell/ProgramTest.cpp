// The autorun program run as a user runs it: its command line, pictures of
// the demo pages, and a second start with the same title.

#include <QDir>
#include <QImage>
#include <QLocalSocket>
#include <QProcess>
#include <filesystem>
#include <fstream>

#include "QuentaApplication.h"
#include "ShellFixture.h"
#include "SingleInstance.h"

using namespace autorun;

namespace {

// The default status of -1 with empty output is what run returns when the program does not finish
// in time.
struct ProgramRun {
  int status = -1;
  QString out;
  QString err;
};

// The program off screen; with display false, with no display at all.
ProgramRun run(const QStringList& arguments, bool display = true) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // With a display, the offscreen platform is used. Without one, all three variables are removed,
  // so the program can find no display.
  if (display) {
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  } else {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
      environment.remove(QLatin1String(name));
  }
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(AUTORUN_PROGRAM), arguments);
  // Allows 60 seconds. On timeout the process is killed and reaped, and a default ProgramRun with
  // status -1 is returned.
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    return {};
  }
  // The exit code, then standard output and standard error decoded with the local 8-bit encoding.
  return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
          QString::fromLocal8Bit(process.readAllStandardError())};
}

// Joins a folder defined by the build with a file name, for demo projects and saved renderings.
QString demo(const char* name) { return QStringLiteral(DEMO_PROJECTS "/") + QLatin1String(name); }
QString rendered(const char* name) { return QStringLiteral(RENDER_DIR "/") + QLatin1String(name); }

// The command line is read before anything needs a display.
TEST(Program, ExplainsItsCommandLineWithoutADisplay) {
  const ProgramRun help = run({QStringLiteral("--help")}, false);
  EXPECT_EQ(help.status, 0) << help.err.toStdString();
  // Help goes to standard output with exit status 0.
  EXPECT_TRUE(help.out.contains(QStringLiteral("--render PNG"))) << help.out.toStdString();
  const ProgramRun version = run({QStringLiteral("--version")}, false);
  EXPECT_EQ(version.status, 0) << version.err.toStdString();
  EXPECT_TRUE(version.out.startsWith(QStringLiteral("autorun "))) << version.out.toStdString();
  // An unknown option gives exit status 2 and a message on standard error.
  const ProgramRun wrong = run({QStringLiteral("--colour")}, false);
  EXPECT_EQ(wrong.status, 2);
  EXPECT_TRUE(wrong.err.contains(QStringLiteral("unknown option --colour"))) << wrong.err.toStdString();
  // --render without its PNG argument is also a command-line error.
  EXPECT_EQ(run({QStringLiteral("--render")}, false).status, 2);
}

TEST(Program, TwoProjectWordsAreIgnoredAltogether) {
  // Two project words give no project at all rather than the first one, while an option next to
  // one project word leaves that project in place.
  EXPECT_EQ(CCommandLine::Parse({QStringLiteral("a.zez"), QStringLiteral("b.zez")}).strProject, "");
  EXPECT_EQ(CCommandLine::Parse({QStringLiteral("--trace"), QStringLiteral("a.zez")}).strProject, "a.zez");
}

TEST(Program, FindsTheArchiveNamedAfterItInAFolderWithADot) {
  TempDir folder;
  std::filesystem::create_directories(folder.file("tools.d"));
  // The copy sits in the dotted folder "tools.d", next to an archive named after it plus ".zez".
  const std::string program = folder.file("tools.d/autorun");
  std::filesystem::copy_file(AUTORUN_PROGRAM, program);
  ASSERT_TRUE(zez::writeFile(folder.file("tools.d/autorun.zez"),
                             zez::serialise({{"autorun.zeb", "[Main]\ntitle = beside the program\nwidth = 40\nheight = 30\n"}}),
                             false));
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  process.setProcessEnvironment(environment);
  const QString png = QString::fromStdString(folder.file("beside.png"));
  // No project is given, so the program must find "autorun.zez" beside itself. The rendering's 40
  // x 30 size shows that it used that archive's page.
  process.start(QString::fromStdString(program), {QStringLiteral("--render"), png});
  ASSERT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  EXPECT_EQ(QImage(png).size(), QSize(40, 30));
}

TEST(Program, ChecksAProjectAndStartsANewOne) {
  TempDir folder;
  const QString fresh = QString::fromStdString(folder.file("fresh.d"));
  const ProgramRun made = run({QStringLiteral("--new"), fresh});
  ASSERT_EQ(made.status, 0) << made.err.toStdString();
  // --new creates the folder with a start data file named after it.
  EXPECT_TRUE(QFile::exists(fresh + QStringLiteral("/fresh.d.zeb")));
  EXPECT_EQ(run({QStringLiteral("--new"), fresh}).status, 1);  // never over an existing project
  // A fresh project checks clean: status 0, nothing on standard output and only the summary on
  // standard error.
  const ProgramRun clean = run({QStringLiteral("--check"), fresh});
  EXPECT_EQ(clean.status, 0) << clean.out.toStdString();
  EXPECT_EQ(clean.out, QString());
  EXPECT_TRUE(clean.err.contains(QStringLiteral("1 data file checked: 0 errors, 0 warnings"))) << clean.err.toStdString();

  std::ofstream(folder.file("fresh.d/page2.zeb")) << "[Main]\nwidht = 10\n";
  const ProgramRun mistaken = run({QStringLiteral("--check"), fresh});
  EXPECT_EQ(mistaken.status, 1);
  // Each finding is one line on standard output in the form "path:line: error: text".
  EXPECT_EQ(mistaken.out, fresh + QStringLiteral("/page2.zeb:2: error: the page has no key \"widht\" (did you mean "
                                                 "\"width\"?): the engine never reads it\n"));
  // No project, or two projects, is a command-line error with status 2; a project that cannot be
  // found gives status 1.
  EXPECT_EQ(run({QStringLiteral("--check")}).status, 2);
  EXPECT_EQ(run({QStringLiteral("--check"), fresh, QStringLiteral("other.zez")}).status, 2);
  EXPECT_EQ(run({QStringLiteral("--check"), QString::fromStdString(folder.file("missing.zez"))}).status, 1);
}

TEST(Program, RenderSaysWhyAProjectCannotBeShown) {
  TempDir folder;
  const ProgramRun missing = run({QStringLiteral("--render"), QString::fromStdString(folder.file("x.png")),
                           QString::fromStdString(folder.file("missing.zez"))});
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(missing.err.contains(QStringLiteral("cannot be found"))) << missing.err.toStdString();
  // A project that fails leaves no PNG behind.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.file("x.png"))));

  QFile damaged(QString::fromStdString(folder.file("damaged.zez")));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  // A short tag followed by 40 bytes of 0xFF gives a file that exists but cannot be read.
  damaged.write(QByteArray("Vexo") + QByteArray(40, '\xFF'));
  damaged.close();
  const ProgramRun unreadable = run({QStringLiteral("--render"), QString::fromStdString(folder.file("x.png")), damaged.fileName()});
  EXPECT_EQ(unreadable.status, 1);
  EXPECT_TRUE(unreadable.err.contains(QStringLiteral("cannot be read"))) << unreadable.err.toStdString();
}

TEST(Program, RendersTheDemoStartPageWithItsPicturesAndTracesItsScripts) {
  const QString png = rendered("demo-start.png");
  const ProgramRun render = run({QStringLiteral("--render"), png, QStringLiteral("--trace"), demo("autorun.zez")});
  ASSERT_EQ(render.status, 0) << render.err.toStdString();
  // --trace writes one line per script item to standard error, here the start page's first
  // SetVariable.
  EXPECT_TRUE(render.err.contains(QStringLiteral("trace: Script_1_ScriptItem_1 SetVariable -> 0")))
      << render.err.toStdString();
  const QImage page(png);
  ASSERT_EQ(page.size(), QSize(640, 480));
  // Masking with 0xFFFFFF drops the alpha byte, so only the colour is compared.
  EXPECT_EQ(page.pixel(100, 150) & 0xFFFFFF, 0x163C6Eu);  // the BMP logo's inner disc
  const QRgb star = page.pixel(245, 115);  // the GIF star, yellow
  // The star is checked against channel ranges rather than one exact colour.
  EXPECT_TRUE(qRed(star) > 0xE0 && qGreen(star) > 0xA0 && qBlue(star) < 0x40) << std::hex << star;
  EXPECT_GT(qRed(page.pixel(340, 100)), 0xE0);            // the JPEG's sunset sky
  EXPECT_EQ(page.pixel(525, 420) & 0xFFFFFF, 0xF0F0F0u);  // the Exit push button
}

// Pages whose OnLoad changes the page, the last with a browser: the picture
// is the page the window settles on, with the browser's page drawn in it.
TEST(Program, RendersThePageAChainOfPagesSettlesOnWithItsHostedBrowser) {
  TempDir folder;
  // Each page's OnLoad changes to the named page, so first leads to second and second leads to
  // last.
  const auto changeTo = [](const std::string& page) {
    return "[Main]\ntitle = chain\nwidth = 100\nheight = 80\nnumScripts = 1\n" +
           scriptText(1, "OnLoad", {command("ChangePage", page)});
  };
  std::ofstream(folder.file("first.zeb")) << changeTo("second.zeb");
  std::ofstream(folder.file("second.zeb")) << changeTo("last.zeb");
  // The last page hosts a browser element at x 10 to 70 and y 10 to 50. Its OnLoad calls Navigate
  // with the constant parameter red.html.
  std::ofstream(folder.file("last.zeb"))
      << "[Main]\ntitle = chain\nwidth = 100\nheight = 80\nnumElements = 1\nnumScripts = 1\n"
         "[Element_1]\ntype = ActiveX\nid = web\ncontrolName = Shell.Explorer\nxpos = 10\nypos = 10\n"
         "width = 60\nheight = 40\n" +
             scriptText(1, "OnLoad",
                        {"CallActiveXMethod;controlId = web;method = Navigate;returnType = 24;numParameters = 1"}) +
             "[Script_1_ScriptItem_1_Param_0]\nconstValue = red.html\n";
  std::ofstream(folder.file("red.html")) << "<html><body style='margin:0;background:#ff0000'></body></html>";
  const QString png = QString::fromStdString(folder.file("chain.png"));
  const ProgramRun render = run({QStringLiteral("--render"), png, QString::fromStdString(folder.file("first.zeb"))});
  ASSERT_EQ(render.status, 0) << render.err.toStdString();
  const QImage page(png);
  ASSERT_EQ(page.size(), QSize(100, 80));
  // (5, 5) lies outside the browser element, where the page's own white shows. (40, 30) lies
  // inside it, where the loaded HTML's red shows.
  EXPECT_EQ(page.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);    // the last page's white
  EXPECT_EQ(page.pixel(40, 30) & 0xFFFFFF, 0xFF0000u);  // the browser's page
}

TEST(Program, RendersAShapedWindowWithTransparencyOutsideItsOutline) {
  const QString png = rendered("demo-shaped.png");
  const ProgramRun render = run({QStringLiteral("--render"), png, demo("shaped.zez")});
  ASSERT_EQ(render.status, 0) << render.err.toStdString();
  const QImage page(png);
  ASSERT_EQ(page.size(), QSize(360, 360));
  // Outside the outline and inside the hole, alpha is 0; inside the outline it is fully opaque.
  EXPECT_EQ(qAlpha(page.pixel(2, 2)), 0);
  EXPECT_EQ(qAlpha(page.pixel(180, 70)), 0);  // the hole
  EXPECT_EQ(qAlpha(page.pixel(180, 300)), 255);
}

TEST_F(ShellTest, TheDemoSecondPageShowsItsTiledBackgroundAndButtons) {
  ASSERT_TRUE(window.Start(QStringLiteral(DEMO_PROJECTS "/autorun.zez").toStdString()));
  window.PostChangePage("page2");
  settle();
  ASSERT_EQ(entryShown(), "page2.zeb");
  const QImage page = window.RenderPage();
  // The rendering is saved for inspection; the save is not checked.
  page.save(rendered("demo-page2.png"));
  // Pixels 40 apart in both directions match, which the comment reads as the tile repeating.
  EXPECT_EQ(page.pixel(1, 1) & 0xFFFFFF, page.pixel(41, 41) & 0xFFFFFF);  // the tile repeats
  EXPECT_EQ(page.pixel(495, 410) & 0xFFFFFF, 0xF0F0F0u);                    // Exit
}

TEST(Program, ASecondStartWithTheSameTitleEndsAndTheFirstGoesOn) {
  QProcess first;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  first.setProcessEnvironment(environment);
  first.start(QStringLiteral(AUTORUN_PROGRAM), {demo("shaped.zez")});
  ASSERT_TRUE(first.waitForStarted());
  // The first is up once its server answers.
  const QString server = CSingleInstance::ServerName(QStringLiteral("autorun shaped demo"));
  bool up = false;
  // Tries up to 200 times. Each try waits up to 100 ms to connect; after a failed try,
  // waitForFinished(50) pauses and returns early if the first process has ended.
  for (int i = 0; i < 200 && !up; ++i) {
    QLocalSocket probe;
    probe.connectToServer(server);
    up = probe.waitForConnected(100);
    if (!up) first.waitForFinished(50);
  }
  ASSERT_TRUE(up);
  const ProgramRun second = run({demo("shaped.zez")});
  // The second start ends with status 0 while the first keeps running.
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(first.state(), QProcess::Running);
  // Kills the first process and waits for it, so no process outlives the test.
  first.kill();
  first.waitForFinished();
}

TEST(Program, ADryRunLogsTheEffectsInsteadOfDoingThem) {
  TempDir folder;
  std::ofstream(folder.file("brochure.pdf")) << "%PDF";
  const std::string items[] = {
      "ShellExecute;path = http://example.com/",
      "RunProgram;path = setup;parameters = /s \"two words\"",
      "PlaySound;path = click.wav",
      "PostMessage;WindowClass = Vexo_MAINWND;Message = 1036",
      "RegisterActiveX;Filename = player.exe",
      "DragFile;path = brochure.pdf",
      "SetCookie;URL = http://example.com/;Cookie = visited;data = yes;days = 1",
      "SaveToFile;useTemDir = false;path = choice.txt;key = k;value = v",
  };
  const std::string text = "[Main]\ntitle = dry run\nwidth = 100\nheight = 100\nnumScripts = 2\n" +
                           scriptSections("Script_1", "OnLoad", std::vector<std::string>(std::begin(items), std::end(items))) +
                           scriptSections("Script_2", "OnUnload", {"PlaySound;path = bye.wav"});
  ASSERT_TRUE(zez::writeFile(folder.file("dry.zez"), zez::serialise({{"dry.zeb", text}}), false));
  // run copies this process's environment, so the child inherits the data folder; the variable is
  // removed again right after.
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(folder.file("data")));
  const ProgramRun dry = run({QStringLiteral("--dry-run"), QStringLiteral("--render"),
                              QString::fromStdString(folder.file("dry.png")), QString::fromStdString(folder.file("dry.zez"))});
  qunsetenv("XDG_DATA_HOME");
  ASSERT_EQ(dry.status, 0) << dry.err.toStdString();
  // The project folder with its trailing separator, which prefixes every relative path in the log.
  const QString project = QString::fromStdString(folder.file(""));
  // The lines are expected in the order the scripts run: the OnLoad items in order, then
  // OnUnload's sound.
  const QStringList expected = {
      QStringLiteral("dry-run: open \"http://example.com/\""),
      QStringLiteral("dry-run: run \"%1setup\" \"/s\" \"two words\"").arg(project),
      QStringLiteral("dry-run: play \"%1click.wav\"").arg(project),
      QStringLiteral("dry-run: post \"Vexo_MAINWND\" 1036 0 0"),
      QStringLiteral("dry-run: run \"%1player.exe\" \"/REGSERVER\"").arg(project),
      QStringLiteral("dry-run: drag \"%1brochure.pdf\"").arg(project),
      QStringLiteral("dry-run: set cookie \"http://example.com/\" \"visited\" \"yes; expires = "),
      QStringLiteral("dry-run: write \"%1choice.txt\" \"[Vexo Archive]\" \"k = v\"").arg(project),
      QStringLiteral("dry-run: play \"%1bye.wav\"").arg(project),
  };
  QStringList logged;
  // Keeps only the dry-run lines, so other messages on standard error do not change the count or
  // the order.
  for (const QString& line : dry.err.split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1String("dry-run: "))) logged << line;
  }
  ASSERT_EQ(logged.size(), expected.size()) << dry.err.toStdString();
  for (int i = 0; i < expected.size(); ++i) EXPECT_TRUE(logged[i].startsWith(expected[i])) << logged[i].toStdString();
  // Nothing reached the user's files.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.file("data/autorun/cookies.txt"))));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.file("choice.txt"))));
}

}  // namespace

namespace {

TEST(Program, AControlPlugInThatCrashesWhileLoadingIsRefusedAndThePageStillShows) {
  TempDir folder;
  const QString controls = QString::fromStdString(folder.file("data/autorun/controls"));
  ASSERT_TRUE(QDir().mkpath(controls));
  // The plug-in whose CreateControl aborts is placed in the controls folder under the test's data
  // folder.
  ASSERT_TRUE(QFile::copy(QStringLiteral(CRASHING_CONTROL), controls + "/crashing.so"));
  const std::string project = folder.file("crash.zez");
  ASSERT_TRUE(zez::writeFile(project,
                             zez::serialise({{"crash.zeb", "[Main]\ntitle = crash\nwidth = 100\nheight = 80\nnumElements = 1\n"
                                                           "[Element_1]\ntype = ActiveX\ncontrolName = Crash.Control\n"
                                                           "width = 50\nheight = 40\n"}}),
                             false));
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // Points the program at the test's data folder, where it looks for control plug-ins.
  environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(folder.file("data")));
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(AUTORUN_PROGRAM),
                {QStringLiteral("--render"), QString::fromStdString(folder.file("crash.png")), QString::fromStdString(project)});
  ASSERT_TRUE(process.waitForFinished(60000));
  const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
  // The program itself ends normally with status 0, names the refused plug-in on standard error,
  // and still writes the picture of the page.
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0) << errors.toStdString();
  EXPECT_TRUE(errors.contains(QStringLiteral("crashing.so is refused: it crashed while loading"))) << errors.toStdString();
  EXPECT_TRUE(QFile::exists(QString::fromStdString(folder.file("crash.png"))));
}

}  // namespace
