// The main window: choosing the data file, window types, mouse sequences and
// page changes.

#include <filesystem>
#include <fstream>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include "Browser.h"
#include "ShellFixture.h"
#include "SingleInstance.h"

using namespace autorun;

namespace {

// Builds the text of a minimal data file: a [Main] section with the title, then the extra keys,
// then one newline. Keys must carry their own newlines between lines, so page("a", "numScripts =
// 1") gives "[Main]\ntitle = a\nnumScripts = 1\n".
std::string page(const std::string& title, const std::string& keys = {}) {
  return "[Main]\ntitle = " + title + "\n" + keys + "\n";
}

// Which entry a container start shows, by its entries.
struct ChoiceCase {
  // Also becomes the suffix of each instantiated test's name, through the name generator in the
  // instantiation below.
  const char* name;
  std::vector<std::string> entries;  // "W" stands for the screen width
  // The entry expected on display, written with the same "W" placeholder as the entries.
  std::string shown;
};

class DataFileChoice : public ShellTest, public ::testing::WithParamInterface<ChoiceCase> {};

// Each case builds a container named "x.zez", so "x.zeb" plays the generic name that the "generic"
// case expects to win over an earlier entry.
TEST_P(DataFileChoice, PrefersTheScreenWidthThenTheGenericNameThenTheFirstEntry) {
  // Replaces only the first 'W' with the screen width in pixels. On a screen 1920 pixels wide,
  // "xW.zeb" becomes "x1920.zeb"; "x.zeb" and "first.zeb" have no 'W' and pass through unchanged.
  const auto widthFilled = [](std::string name) {
    if (const size_t w = name.find('W'); w != std::string::npos) name.replace(w, 1, std::to_string(screenWidth()));
    return name;
  };
  std::vector<std::pair<std::string, std::string>> entries;
  // Each entry is stored under its filled name, while its page title keeps the unfilled name; only
  // the entry's name is checked.
  for (const std::string& entry : GetParam().entries) entries.emplace_back(widthFilled(entry), page(entry));
  ASSERT_TRUE(window.Start(container("x.zez", entries)));
  EXPECT_EQ(entryShown(), widthFilled(GetParam().shown));
}

// The anyCase case expects the width name to match regardless of letter case, because "XW.ZEB"
// beats an earlier "first.zeb" although no "x.zeb" exists.
INSTANTIATE_TEST_SUITE_P(Table, DataFileChoice,
                         ::testing::Values(ChoiceCase{"width", {"x.zeb", "xW.zeb", "other.zeb"}, "xW.zeb"},
                                           ChoiceCase{"generic", {"first.zeb", "x.zeb"}, "x.zeb"},
                                           ChoiceCase{"anyCase", {"first.zeb", "XW.ZEB"}, "XW.ZEB"},
                                           ChoiceCase{"first", {"first.zeb", "second.zeb"}, "first.zeb"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, AFolderWithADotDoesNotHideTheScreenWidthPage) {
  // The folder "cd.1" has a dot in its name and must exist before the container is written into
  // it.
  std::filesystem::create_directories(folder.file("cd.1"));
  const std::string width = std::to_string(screenWidth());
  ASSERT_TRUE(window.Start(container("cd.1/start.zez", {{"start.zeb", page("start")}, {"p2.zeb", page("generic")},
                                                        {"p2" + width + ".zeb", page("wide")}})));
  // The change is only queued; settle() runs the event loop so that it happens. The width-specific
  // "p2<width>.zeb" must win over the generic "p2.zeb".
  window.PostChangePage("p2");
  settle();
  EXPECT_EQ(entryShown(), "p2" + width + ".zeb");
}

TEST_F(ShellTest, AnUnpackedProjectRunsFromItsFolderAndShowsWhatItsAuthorSaves) {
  // An unpacked project is a folder whose start data file is the folder's name plus ".zeb", here
  // "work.d.zeb".
  std::filesystem::create_directories(folder.file("work.d"));
  const auto save = [&](const std::string& name, const std::string& text) {
    std::ofstream(folder.file("work.d/" + name), std::ios::binary) << text;
  };
  // The start page's OnLoad changes to "next" straight away, so the page checked after settle() is
  // "next.zeb".
  save("work.d.zeb", page("start", "numScripts = 1") + scriptSections("Script_1", "OnLoad", {command("ChangePage", "next")}));
  save("next.zeb", page("next"));
  // Watching is switched on before Start, so that later edits to the folder's files reach the
  // shown page.
  window.SetWatching(true);
  ASSERT_TRUE(window.Start(folder.file("work.d"))) << window.Failure().toStdString();
  settle();
  EXPECT_EQ(entryShown(), "next.zeb");
  save("next.zeb", page("next, edited"));
  // Polls for up to 250 rounds of 20 ms, about five seconds. processEvents lets the window handle
  // the change to the file that was just saved.
  for (int i = 0; i < 250 && window.windowTitle() != QStringLiteral("next, edited"); ++i) {
    QThread::msleep(20);
    QApplication::processEvents();
  }
  EXPECT_EQ(window.windowTitle(), QStringLiteral("next, edited"));
}

TEST_F(ShellTest, ACompressedContainerReadsLikeAPlainOne) {
  // Same content as a plain container; only the trailing argument differs.
  ASSERT_TRUE(window.Start(container("x.zez", {{"x.zeb", page("packed")}}, true)));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("packed"));
}

TEST_F(ShellTest, ProjectsThatCannotBeShownSayWhy) {
  EXPECT_FALSE(window.Start(folder.file("missing.zez")));
  EXPECT_TRUE(window.Failure().contains(QStringLiteral("cannot be found"))) << window.Failure().toStdString();
  // An empty command line fails here because no archive named after the program exists in this
  // test. Compare the test that copies such an archive.
  EXPECT_FALSE(window.Start(""));
  EXPECT_TRUE(window.Failure().contains(QStringLiteral("No project to show"))) << window.Failure().toStdString();

  // A text without sections is neither a container nor a data file.
  const std::string text = folder.file("text.zez");
  QFile file(QString::fromStdString(text));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("title = not packed\n");
  file.close();
  // The file has a key line but no "[Section]" header.
  EXPECT_FALSE(window.Start(text));
  EXPECT_TRUE(window.Failure().contains(QStringLiteral("cannot be read"))) << window.Failure().toStdString();
  // A failed start leaves no page behind.
  EXPECT_EQ(window.Page(), nullptr);
}

TEST_F(ShellTest, ADamagedContainerShowsTheEntriesBeforeTheDamage) {
  const std::string path = container("x.zez", {{"x.zeb", page("first")}, {"y.zeb", page("second")}});
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  QByteArray bytes = file.readAll();
  // Changing one byte of the last "ZEB" in the file breaks the second entry. The expected result
  // is that the first entry still shows and that the archive holds exactly one entry.
  bytes[bytes.lastIndexOf("ZEB")] = 'X';  // the second entry's tag
  // readAll left the position at the end. Writing the same-length array back from offset 0
  // overwrites the file in place.
  file.seek(0);
  file.write(bytes);
  file.close();
  ASSERT_TRUE(window.Start(path));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("first"));
  EXPECT_EQ(window.Archive().Count(), 1u);
}

TEST_F(ShellTest, TheArchiveNamedAfterTheProgramServesEntryNamesAndAnEmptyCommandLine) {
  // The test program stands in for autorun: its name with ".zez".
  const QString archive = QCoreApplication::applicationFilePath() + QStringLiteral(".zez");
  // Guards against a leftover archive from an earlier run, because QFile::copy refuses to
  // overwrite an existing file.
  ASSERT_FALSE(QFile::exists(archive));
  const std::string path = container("program.zez", {{"start.zeb", page("start")}, {"page2.zeb", page("second")}});
  ASSERT_TRUE(QFile::copy(QString::fromStdString(path), archive));
  // The guard removes the copied archive on every way out of the test, including a failed ASSERT
  // below.
  struct Remove {
    QString path;
    ~Remove() { QFile::remove(path); }
  } remove{archive};
  // "page2" is not a path here: it is taken as an entry name in the archive named after the
  // program, so the window shows that entry's title, "second".
  ASSERT_TRUE(window.Start("page2"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("second"));
  CMainWnd other;
  // With an empty command line, the same archive opens at its first entry, "start".
  ASSERT_TRUE(other.Start(""));
  EXPECT_EQ(other.windowTitle(), QStringLiteral("start"));
  other.Document().Clear();
}

TEST_F(ShellTest, EveryLoadRescalesAPrivateCopyToTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The design resolution is half the screen, so the scale factor is 2. The element's xpos of 10
  // becomes left 20, and its width of 40 becomes 80.
  const std::string design = "xres = " + std::to_string(screen.width() / 2) + "\nyres = " + std::to_string(screen.height() / 2);
  ASSERT_TRUE(window.Start(container(
      "x.zez", {{"x.zeb", page("scaled", design + "\nwidth = 300\nheight = 200\nnumElements = 1") +
                              "[Element_1]\ntype = Text\nresize = 2\nwidth = 40\nreposition = 2\nxpos = 10\n"}})));
  CRect rect;
  window.Page()->Children().at(0)->GetRect(rect);
  EXPECT_EQ(rect.left, 20);
  EXPECT_EQ(rect.right - rect.left, 80);
  std::string width;
  // The data file still says 40. Scaling works on a copy, so every load starts again from the
  // stored design values.
  window.DataFile()->GetString("Element_1", "width", width);
  EXPECT_EQ(width, "40");
}

struct TypeCase {
  int type;
  // Every one of these flags must be set on the window.
  Qt::WindowFlags present;
  // None of these flags may be set on the window.
  Qt::WindowFlags absent;
};

class WindowTypes : public ShellTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(WindowTypes, GiveTheWindowItsFrameAndThePageItsSize) {
  const TypeCase& c = GetParam();
  ASSERT_TRUE(window.Start(container(
      "x.zez", {{"x.zeb", page("types", "width = 321\nheight = 123\nwindowType = " + std::to_string(c.type))}})));
  // The page's window type must match the mapping of the number given in the data file.
  EXPECT_EQ(window.GetWindowType(), windowTypeOf(c.type));
  EXPECT_EQ(window.size(), QSize(321, 123));
  // Masking with the wanted flags equals those flags only when each of them is set.
  EXPECT_EQ(window.windowFlags() & c.present, c.present);
  EXPECT_EQ(window.windowFlags() & c.absent, Qt::WindowFlags());
  int width = 0, height = 0;
  window.Page()->GetSize(width, height);
  EXPECT_EQ(QSize(width, height), QSize(321, 123));
  // An empty mask means the window is not shaped.
  EXPECT_TRUE(window.mask().isEmpty());  // the whole rectangle
}

// Type 0 is a framed window with title, minimize button and system menu. Type 1 is a customized
// dialog without a title. Type 2 is customized without a title. Type 3 is frameless and not on
// top. Type 4 is frameless and stays on top.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowTypes,
    ::testing::Values(
        TypeCase{0, Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowSystemMenuHint,
                 Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint},
        TypeCase{7, Qt::WindowTitleHint, Qt::FramelessWindowHint},  // unknown types are framed
        TypeCase{1, Qt::Dialog | Qt::CustomizeWindowHint, Qt::WindowTitleHint | Qt::FramelessWindowHint},
        TypeCase{2, Qt::CustomizeWindowHint, Qt::WindowTitleHint | Qt::FramelessWindowHint},
        TypeCase{3, Qt::FramelessWindowHint, Qt::WindowTitleHint | Qt::WindowStaysOnTopHint},
        TypeCase{4, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint, Qt::WindowTitleHint}));

TEST_F(ShellTest, AShapedWindowTakesItsOutlineFromTheBackgroundBeforeItShows) {
  QImage picture(10, 10, QImage::Format_RGB32);
  // Fills with one colour and then draws a black diagonal. The expected mask covers only the black
  // pixels, so the fill colour is what the window leaves out.
  picture.fill(0xFF00FF);
  for (int y = 0; y < 10; ++y) picture.setPixel(y, y, 0x000000);
  ASSERT_TRUE(picture.save(QString::fromStdString(folder.file("shape.bmp")), "BMP"));
  ASSERT_TRUE(window.Start(container(
      "x.zez", {{"x.zeb", page("shaped", "width = 20\nheight = 20\nwindowType = 3\nwatermark = shape.bmp")}})));
  // Stretched to twice its size: each diagonal pixel becomes a 2 x 2 block.
  QRegion diagonal;
  for (int i = 0; i < 10; ++i) diagonal += QRect(2 * i, 2 * i, 2, 2);
  EXPECT_EQ(window.mask(), diagonal);
  // The outline is set while the window is still hidden; Start does not show it.
  EXPECT_FALSE(window.isVisible());
}

// A page with two push buttons, A and B, whose scripts mark every mouse event.
std::string twoButtons() {
  // A 300 x 100 page with two elements.
  std::string text = page("mouse", "width = 300\nheight = 100\nnumElements = 2");
  for (const char* name : {"A", "B"}) {
    // A becomes Element_1 and B becomes Element_2.
    const std::string section = std::string("Element_") + (name[0] == 'A' ? "1" : "2");
    // A covers x 10 to 60 and B covers x 100 to 150, both at y 10 to 40, each with a hand cursor.
    text += "[" + section + "]\ntype = Image\ntext = " + name + "\nxpos = " + (name[0] == 'A' ? "10" : "100") +
            "\nypos = 10\nwidth = 50\nheight = 30\ncursor = hand\nnumScripts = 4\n";
    int n = 0;
    for (const char* event : {"OnMouseIn", "OnMouseOut", "OnMouseDown", "OnMouseUp"})
      text += scriptSections(section + "_Script_" + std::to_string(++n), event, {mark(std::string(event + 7) + " " + name)});
  }
  return text;
}

// kOnA lies inside A, kOnB lies inside B, and kOnNothing (200, 80) lies outside both elements.
const QPoint kOnA(20, 20), kOnB(110, 20), kOnNothing(200, 80);

TEST_F(ShellTest, AClickIsAPressAndAReleaseOnTheSameElement) {
  ASSERT_TRUE(window.Start(container("x.zez", {{"x.zeb", twoButtons()}})));
  moveTo(kOnA);
  EXPECT_EQ(window.cursor().shape(), Qt::PointingHandCursor);
  press(kOnA);
  release(kOnA);
  moveTo(kOnNothing);
  EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(MarkItem::log, (std::vector<std::string>{"In A", "Down A", "Up A", "Out A"}));
}

TEST_F(ShellTest, PressingOnOneElementAndReleasingOnAnotherClicksNeither) {
  ASSERT_TRUE(window.Start(container("x.zez", {{"x.zeb", twoButtons()}})));
  moveTo(kOnA);
  press(kOnA);
  moveTo(kOnB, true);
  release(kOnB);
  // Neither element logs "Up": the release over B after a press on A reaches no OnMouseUp script.
  EXPECT_EQ(MarkItem::log, (std::vector<std::string>{"In A", "Down A", "Out A", "In B"}));
  // Coming back does not bring the click back either.
  MarkItem::log.clear();
  moveTo(kOnA);
  press(kOnA);
  moveTo(kOnB, true);
  moveTo(kOnA, true);
  release(kOnA);
  // The leading "Out B" comes from leaving B at the first moveTo(kOnA). Returning to A while the
  // button is still down brings no "Up A" either.
  EXPECT_EQ(MarkItem::log, (std::vector<std::string>{"Out B", "In A", "Down A", "Out A", "In B", "Out B", "In A"}));
}

TEST_F(ShellTest, TheKeyboardReachesTheElementsWithScripts) {
  ASSERT_TRUE(window.Start(container("x.zez", {{"x.zeb", twoButtons()}})));
  // The expected log shows that the second Tab rests on B and that Space gives a press and a
  // release there. Focus moves alone produce no In or Out marks.
  for (const int key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space}) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
  }
  EXPECT_EQ(MarkItem::log, (std::vector<std::string>{"Down B", "Up B"}));
}

TEST_F(ShellTest, DraggingThePageMovesTheWindowWithinTheScreen) {
  ASSERT_TRUE(window.Start(container("x.zez", {{"x.zeb", twoButtons()}})));
  // Without "mouseMove" nothing moves.
  const QPoint start = window.pos();
  // Presses on empty page space, away from both buttons.
  press(kOnNothing);
  moveTo(kOnNothing + QPoint(30, 20), true);
  release(kOnNothing + QPoint(30, 20));
  EXPECT_EQ(window.pos(), start);

  window.Document().Clear();
  // This page sets "mouseMove = true", which allows the page to be dragged.
  ASSERT_TRUE(window.Start(container("y.zez", {{"y.zeb", page("drag", "width = 300\nheight = 100\nmouseMove = true")}})));
  const QPoint before = window.pos();
  press(kOnNothing);
  // Pressing on empty space of a movable page shows the size-all cursor.
  EXPECT_EQ(window.cursor().shape(), Qt::SizeAllCursor);
  moveTo(kOnNothing + QPoint(30, 20), true);
  EXPECT_EQ(window.pos(), before + QPoint(30, 20));
  // A drag far off screen is clamped, so the window's top-left corner stops at the primary
  // screen's top-left.
  moveTo(QPoint(-100000, -100000), true);
  EXPECT_EQ(window.pos(), QGuiApplication::primaryScreen()->geometry().topLeft());
  release(QPoint(0, 0));
}

TEST_F(ShellTest, APageChangeWaitsUntilTheScriptHasFinished) {
  const std::string start = page("start", "width = 300\nheight = 100\nnumElements = 1\nnumScripts = 1") +
                            scriptSections("Script_1", "OnUnload", {mark("unload start")}) +
                            "[Element_1]\ntype = Image\ntext = next\nwidth = 50\nheight = 30\nnumScripts = 1\n" +
                            scriptSections("Element_1_Script_1", "OnMouseUp", {command("changepage", "second"), mark("after")});
  const std::string second = page("second", "numScripts = 1") + scriptSections("Script_1", "OnLoad", {mark("load second")});
  ASSERT_TRUE(window.Start(container("start.zez", {{"start.zeb", start}, {"second.zeb", second}})));
  press({10, 10});
  release({10, 10});
  // The script has run to its end ("after") while the old page is still shown: the change was only
  // queued.
  EXPECT_EQ(MarkItem::log, (std::vector<std::string>{"after"}));
  EXPECT_EQ(entryShown(), "start.zeb");
  settle();
  EXPECT_EQ(entryShown(), "second.zeb");
  // Once the events are processed, the old page's OnUnload runs before the new page's OnLoad.
  EXPECT_EQ(MarkItem::log, (std::vector<std::string>{"after", "unload start", "load second"}));
  EXPECT_TRUE(window.isVisible());
}

TEST_F(ShellTest, NextAndPreviousPagesWrapAroundTheArchive) {
  const std::string archive = container("a.zez", {{"a.zeb", page("a")}, {"b.zeb", page("b")}, {"c.zeb", page("c")}});
  ASSERT_TRUE(window.Start(archive));
  const auto step = [&](bool next) {
    next ? window.PostNextPage() : window.PostPrevPage();
    settle();
    return entryShown();
  };
  // From the first entry "a", the previous page wraps to the last entry, "c". Next from "c" wraps
  // back to "a".
  EXPECT_EQ(step(false), "c.zeb");
  EXPECT_EQ(step(true), "a.zeb");
  EXPECT_EQ(step(true), "b.zeb");
}

TEST_F(ShellTest, AnArchiveWithOneEntryIgnoresNextAndPrevious) {
  ASSERT_TRUE(window.Start(container("a.zez", {{"a.zeb", page("a", "numScripts = 1") +
                                                             scriptSections("Script_1", "OnLoad", {mark("load")})}})));
  window.PostNextPage();
  window.PostPrevPage();
  settle();
  // A single OnLoad mark shows that neither request loaded the page again.
  EXPECT_EQ(MarkItem::log, (std::vector<std::string>{"load"}));
}

TEST_F(ShellTest, PagesThatSendEachOtherOnAreStoppedWithAMessage) {
  const auto pingPong = [](const std::string& self, const std::string& other) {
    // Each page marks its own name on load and then changes to the other page, so without a limit
    // they would alternate forever.
    return page(self, "numScripts = 1") + scriptSections("Script_1", "OnLoad", {mark(self), command("ChangePage", other)});
  };
  ASSERT_TRUE(window.Start(container("ping.zez", {{"ping.zeb", pingPong("ping", "pong")}, {"pong.zeb", pingPong("pong", "ping")}})));
  // A hundred passes of the event loop give the chain more than enough rounds to reach the limit.
  for (int i = 0; i < 100; ++i) QApplication::processEvents();
  // One mark for the start page's load, plus one for each chained change the limit allows.
  EXPECT_EQ(MarkItem::log.size(), static_cast<size_t>(CProjectNavigator::kMaxChainedPageChanges) + 1);
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("keep changing"))) << messages.texts()[0].toStdString();
  // A user's click starts a new chain.
  MarkItem::log.clear();
  // After the user's click, the posted change must run again; that only happens if the limit was
  // reset.
  press({1, 1});
  release({1, 1});
  window.PostChangePage("ping");
  settle();
  EXPECT_FALSE(MarkItem::log.empty());
}

TEST_F(ShellTest, AMissingPageClosesTheWindowWithAMessage) {
  ASSERT_TRUE(window.Start(container("a.zez", {{"a.zeb", page("a")}})));
  // The window is shown first, so that hiding it can be observed.
  window.show();
  QString reason;
  QObject::connect(&window, &CMainWnd::failed, [&](const QString& why) { reason = why; });
  window.PostChangePage("nowhere");
  settle();
  EXPECT_TRUE(reason.contains(QStringLiteral("nowhere"))) << reason.toStdString();
  EXPECT_FALSE(window.isVisible());
}

TEST_F(ShellTest, ExitClosesTheWindowForGoodAfterTheUnloadScript) {
  // The unload script's page change comes too late: the window has closed.
  ASSERT_TRUE(window.Start(container(
      "a.zez", {{"a.zeb", page("a", "numScripts = 2") + scriptSections("Script_1", "OnLoad", {command("exit"), command("Exit")}) +
                              scriptSections("Script_2", "OnUnload", {mark("unload"), command("ChangePage", "a")})}})));
  window.show();
  bool closed = false;
  QObject::connect(&window, &CMainWnd::closed, [&] { closed = true; });
  settle();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(window.isVisible());
  // Only the OnUnload mark appears. Its ChangePage loads nothing, since the window has already
  // closed.
  EXPECT_EQ(MarkItem::log, (std::vector<std::string>{"unload"}));
}

TEST_F(ShellTest, AReloadLoadsThePageAgainWithPreLoadAndOnLoad) {
  ASSERT_TRUE(window.Start(container(
      "a.zez", {{"a.zeb", page("a", "numScripts = 2") + scriptSections("Script_1", "PreLoad", {mark("preload")}) +
                              scriptSections("Script_2", "OnLoad", {mark("load")})}})));
  // Posts the reload request straight to the window, as another window's message would.
  QCoreApplication::postEvent(&window, new CWindowEvent(WindowMessage::Reload));
  settle();
  // The reload runs PreLoad and OnLoad again, in the same order as the first load.
  EXPECT_EQ(MarkItem::log, (std::vector<std::string>{"preload", "load", "preload", "load"}));
}

TEST(SingleInstance, TheSecondWithATitleTellsTheFirstAndGivesUp) {
  CSingleInstance first(QStringLiteral("single instance test"));
  CSingleInstance second(QStringLiteral("single instance test"));
  CSingleInstance other(QStringLiteral("single instance test, another title"));
  int told = 0;
  QObject::connect(&first, &CSingleInstance::anotherStarted, [&] { ++told; });
  // The first instance of a title finds no other, and a different title is an instance of its own.
  EXPECT_FALSE(first.AnotherRuns());
  EXPECT_FALSE(other.AnotherRuns());
  EXPECT_TRUE(second.AnotherRuns());
  // Waits up to 20 rounds of 50 ms for the first instance to hear about the second.
  for (int i = 0; i < 20 && told == 0; ++i) QApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(told, 1);
}

TEST_F(ShellTest, ASecondWindowWithTheSameTitleFailsSilently) {
  const std::string archive = container("a.zez", {{"a.zeb", page("same title")}});
  ASSERT_TRUE(window.Start(archive));
  CMainWnd second;
  EXPECT_FALSE(second.Start(archive));
  // An empty Failure marks a quiet refusal, with no message for the user.
  EXPECT_TRUE(second.Failure().isEmpty());
  // A page change never tests again.
  window.PostChangePage("a");
  settle();
  EXPECT_EQ(entryShown(), "a.zeb");
}

}  // namespace

namespace {

// The program's scripts read the user's registry values.
TEST_F(ShellTest, ScriptsReadTheUsersRegistryValues) {
  // Keeps the current value so that it can be restored when the test ends.
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const std::string previous = saved ? saved : "";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder.file("config/Vexo"))));
  QFile registry(QString::fromStdString(folder.file("config/Vexo/registry.ini")));
  ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
  // The file is INI text: the key path, with backslashes, is the section name, and the lines end
  // in CRLF.
  registry.write("[Software\\Vexo\\Demo]\r\nGreeting=Hallo\r\n");
  registry.close();
  // Set before the window starts, so the script's registry read looks under the test folder.
  setenv("XDG_CONFIG_HOME", folder.file("config").c_str(), 1);
  {
    CMainWnd reader;
    ASSERT_TRUE(reader.Start(container(
        "r.zez", {{"r.zeb", page("r", "numScripts = 1") +
                                scriptSections("Script_1", "OnLoad",
                                               {"SetVariable;varName = greeting;flag = registry;"
                                                "registryKey = Software\\Vexo\\Demo;registryValueName = Greeting"})}})));
    settle();
    // The OnLoad script's SetVariable item stores the registry value in the variable "greeting".
    const CVariable* greeting = reader.Document().Context().Variables().Lookup("greeting");
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(greeting->m_value.text(), "Hallo");
    reader.Document().Clear();
  }
  // Restores the old value, or removes the variable if none was set.
  if (saved) setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
