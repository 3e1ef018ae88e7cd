// The web browser control on a real Qt WebEngine: pages call the project
// through window.external, and the control's events reach the element's scripts.

#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEngineView>

#include "ActiveXElement.h"
#include "MainWnd.h"
#include "TextElement.h"
#include "PageFixture.h"
#include "RecordingMessages.h"
#include "VariantPrinting.h"
#include "WebBrowserControl.h"
#include "WindowCommands.h"

using namespace autorun;

namespace {

// Runs the event loop until the condition holds or the time (20 seconds) passed.
bool waitFor(const std::function<bool()>& condition, int milliseconds = 20000) {
  QElapsedTimer timer;
  timer.start();
  while (!condition() && timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
  // The condition is checked once more after the loop, so a condition that becomes true on the
  // last pass still counts as success.
  return condition();
}

// Page scripts that count their runs in variables of their names.
std::string countingScript(int number, const std::string& name) {
  // Builds one project script, in the data file's text form, that adds 1 to the variable of the
  // same name. For example, countingScript(2, "Mismatch") writes the sections Script_2 and
  // Script_2_ScriptItem_1.
  const std::string section = "Script_" + std::to_string(number);
  return "[" + section + "]\nname = " + name + "\nnumScriptItems = 1\n[" + section +
         "_ScriptItem_1]\nname = Modify Variable\nmainOp = Plus\ntargetVar = " + name + "\nvalueType = 3\nvalue = 1\n";
}

// A web server on this machine that answers every request with one page.
class PageServer {
 public:
  explicit PageServer(QByteArray html) : m_html(std::move(html)) {
    // Port 0 by default, so the system picks a free port. url() reads that port back.
    m_server.listen(QHostAddress::LocalHost);
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          // The request is read and ignored, so every path gets the same page. The full response,
          // with its length, is written before the connection is closed.
          socket->readAll();
          socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                        QByteArray::number(m_html.size()) + "\r\n\r\n" + m_html);
          socket->disconnectFromHost();
        });
      }
    });
  }
  QString url(const char* path) const {
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(QLatin1String(path));
  }

 private:
  QTcpServer m_server;
  QByteArray m_html;
};

using BrowserTest = ScriptedPageTest;

TEST_F(BrowserTest, APageRunsProjectScriptsThroughWindowExternalAndClosesTheProgram) {
  // The onload handler runs the mismatch check, a normal call, a call with null and then close, in
  // that order. Each counted script must run exactly once.
  write("page.html",
        "<html><head><title>Start</title><script>\n"
        // Called while the page is still being read: before the channel is up.
        "window.external.ExecuteScript('Early');\n"
        "function mismatch() { try { window.external.ExecuteScript(42); } catch (e) {\n"
        "  if (e.number === -2146828275) window.external.ExecuteScript('Mismatch'); } }\n"
        "</script></head><body onload=\"mismatch(); window.external.ExecuteScript('Loaded');\n"
        " window.external.ExecuteScript(null); window.external.close();\">page</body></html>");
  // The counters start at zero so that each must reach exactly one.
  for (const char* name : {"Early", "Mismatch", "Loaded", "done"}) setVariable(name, CVariant::i4(0));
  setVariable("where", CVariant::string(""));
  // The element's own DocumentComplete script copies the event's URL into the project variable
  // where. The three page scripts count the calls.
  load("numElements = 1\nnumScripts = 3",
       "[Element_1]\ntype = ActiveX\nid = web\ncontrolName = page.html\nwidth = 300\nheight = 200\nnumScripts = 1\n"
       "[Element_1_Script_1]\nname = DocumentComplete\nnumScriptItems = 1\n"
       "[Element_1_Script_1_ScriptItem_1]\nname = Modify Variable\nmainOp = Equals\ntargetVar = where\nsrcVar = URL\n" +
           countingScript(1, "Early") + countingScript(2, "Mismatch") + countingScript(3, "Loaded"));
  CActiveXElement* element = this->element<CActiveXElement>(0);
  ASSERT_NE(qobject_cast<CWebBrowserControl*>(element->Control()), nullptr);
  // window.external.close() is the page's last step, so once it arrives the earlier calls have
  // been made.
  ASSERT_TRUE(waitFor([&] { return commands.closes > 0; }));
  EXPECT_EQ(valueOf("Early"), CVariant::i4(1));
  EXPECT_EQ(valueOf("Mismatch"), CVariant::i4(1));
  EXPECT_EQ(valueOf("Loaded"), CVariant::i4(1));
  EXPECT_TRUE(waitFor([&] { return valueOf("where").text().find("page.html") != std::string::npos; }))
      << valueOf("where").text();
  // The event's URL was a variable of its script only.
  EXPECT_EQ(valueOf("URL"), CVariant::string("<missing>"));
}

TEST_F(BrowserTest, ScriptsNavigateAndReadWhereTheBrowserIs) {
  write("a.html", "<html><head><title>First page</title></head><body>a</body></html>");
  write("b.html", "<html><head><title>Second page</title></head><body>b</body></html>");
  setVariable("name", CVariant::string(""));
  // The control is chosen here by its class id rather than by a page name. Go navigates to the
  // variable target, and Read copies LocationName into name.
  load("numElements = 1\nnumScripts = 2",
       "[Element_1]\ntype = ActiveX\nid = web\nCLSID = {8856F961-340A-11D0-A96B-00C04FD705A2}\nwidth = 300\nheight = 200\n"
       "[Script_1]\nname = Go\nnumScriptItems = 1\n"
       "[Script_1_ScriptItem_1]\nname = CallActiveXMethod\ncontrolId = web\nmethod = Navigate\nnumParameters = 1\n"
       "[Script_1_ScriptItem_1_Param_0]\nvarName = target\n"
       "[Script_2]\nname = Read\nnumScriptItems = 1\n"
       "[Script_2_ScriptItem_1]\nname = GetProperty\ncontrolId = web\nproperty = LocationName\nvariableName = name\n");
  auto* browser = qobject_cast<CWebBrowserControl*>(element<CActiveXElement>(0)->Control());
  ASSERT_NE(browser, nullptr);
  // APPPATH is set only after target, so the test relies on the placeholder being expanded when Go
  // runs.
  setVariable("target", CVariant::string("|APPPATH|a.html"));
  setVariable("APPPATH", CVariant::string(folder.file("")));
  document.Page()->FireEvent("Go");
  // Busy is checked as well so that Read sees the finished navigation.
  ASSERT_TRUE(waitFor([&] { return browser->LocationName() == QStringLiteral("First page") && !browser->Busy(); }));
  document.Page()->FireEvent("Read");
  EXPECT_EQ(valueOf("name"), CVariant::string("First page"));
  // A relative name, expected to resolve next to the first page.
  setVariable("target", CVariant::string("b.html"));
  document.Page()->FireEvent("Go");
  ASSERT_TRUE(waitFor([&] { return browser->LocationName() == QStringLiteral("Second page"); }));
  browser->GoBack();
  EXPECT_TRUE(waitFor([&] { return browser->LocationName() == QStringLiteral("First page"); }));
}

// A site the project opened reaches the project; a site a page or the user
// went on to does not: its calls throw "Permission denied" in the page, and
// the refusal is reported once for the page.
TEST_F(BrowserTest, OnlyPagesTheProjectOpenedReachWindowExternal) {
  std::vector<std::string> told;
  document.Context().SetReport([&told](const std::string& message) { told.push_back(message); });
  const QByteArray page = "<html><head><title>Remote</title></head>"
                          "<body onload=\"window.external.ExecuteScript('Remote')\">r</body></html>";
  // Both servers serve the same page. Only the URL tells the project's page apart from the one the
  // page goes on to.
  PageServer opened(page), elsewhere(page);
  setVariable("Remote", CVariant::i4(0));
  load("numElements = 1\nnumScripts = 1",
       "[Element_1]\ntype = ActiveX\nid = web\ncontrolName = " + opened.url("start.html").toStdString() +
           "\nwidth = 300\nheight = 200\n" + countingScript(1, "Remote"));
  auto* browser = qobject_cast<CWebBrowserControl*>(element<CActiveXElement>(0)->Control());
  ASSERT_NE(browser, nullptr);
  // The page opened by the project may call window.external, and its onload runs Remote once.
  ASSERT_TRUE(waitFor([&] { return valueOf("Remote") == CVariant::i4(1); })) << browser->LocationURL().toStdString();
  EXPECT_TRUE(browser->PageMayCallExternal());

  // The page goes on to another site by itself.
  const QString target = elsewhere.url("elsewhere.html");
  browser->View()->page()->runJavaScript(QStringLiteral("location.href = '%1'").arg(target));
  // The title is the same on both servers, so the URL is what shows the navigation finished.
  ASSERT_TRUE(waitFor([&] { return browser->LocationURL() == target && browser->LocationName() == "Remote"; }))
      << browser->LocationURL().toStdString();
  EXPECT_FALSE(browser->PageMayCallExternal());
  QString thrown;
  browser->View()->page()->runJavaScript(
      QStringLiteral("var answers = [];"
                     "for (var i = 0; i < 3; ++i) {"
                     "  try { window.external.ExecuteScript('Remote'); answers.push('returned'); }"
                     "  catch (e) { answers.push(e.message); } }"
                     "try { window.external.close(); } catch (e) { answers.push(e.message); }"
                     "answers.join(',')"),
      [&thrown](const QVariant& result) { thrown = result.toString(); });
  ASSERT_TRUE(waitFor([&] { return !thrown.isEmpty(); }));
  // Three ExecuteScript calls and one close, each refused with the same message.
  EXPECT_EQ(thrown,
            QStringLiteral("Permission denied,Permission denied,Permission denied,Permission denied"));
  ASSERT_TRUE(waitFor([&] { return !told.empty(); }));
  // Half a second for any later refusal or script run to show up before counting.
  waitFor([] { return false; }, 500);  // time for the other calls to arrive, and be refused
  EXPECT_EQ(valueOf("Remote"), CVariant::i4(1));
  // Four refused calls, but only one report for the page.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(elsewhere.url("elsewhere.html").toStdString()), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("may not use window.external"), std::string::npos) << told[0];
}

TEST(DemoBrowserPage, ShowsItsWebPageWhichRunsTheProjectsScript) {
  CMainWnd window;
  RecordingMessages messages;
  // Loads the demo project and then changes to its browser page.
  ASSERT_TRUE(window.Start(DEMO_PICTURES "/autorun.zez"));
  window.PostChangePage("browser");
  auto text = [&](const char* id) {
    // Empty when the id is missing or is not a text element.
    auto* element = dynamic_cast<CTextElement*>(window.Document().Context().Ids().Find(id));
    return element ? element->Text() : std::string();
  };
  // The title follows the page's title through the TitleChange event.
  ASSERT_TRUE(waitFor([&] { return text("title") == "The browser shows: Welcome"; })) << text("title");
  auto* browser = qobject_cast<CWebBrowserControl*>(
      dynamic_cast<CActiveXElement*>(window.Document().Context().Ids().Find("web"))->Control());
  ASSERT_NE(browser, nullptr);
  // Waits until loading is done, so the page's greet button exists before the click.
  ASSERT_TRUE(waitFor([&] { return !browser->Busy(); }));
  browser->View()->page()->runJavaScript(QStringLiteral("document.getElementById('greet').click()"));
  EXPECT_TRUE(waitFor([&] { return text("status").find("Greet") != std::string::npos; })) << text("status");
  // The document is cleared while the window still exists.
  window.Document().Clear();
}

}  // namespace
