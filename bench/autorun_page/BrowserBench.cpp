// The web browser control on Qt WebEngine: a page with a browser element from
// its load until the HTML page's load event (warm: the engine has started
// once), the memory that adds to the program, and the round trip of
// window.external.ExecuteScript from the page into a page script.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <chrono>
#include <functional>

#include "ActiveXElement.h"
#include "Browser.h"
#include "BrowserDocument.h"
#include "DataFile.h"
#include "OffscreenApplication.h"
#include "PeakMeter.h"
#include "ProjectPath.h"
#include "WebBrowserControl.h"

using namespace autorun;

namespace {

void application() {
  offscreenApplication("autorun_browser_bench", [] {
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  });
}

// The resident memory of this process's children (WebEngine's renderer and
// its helpers), in bytes.
long childrenResident() {
  long total = 0;
  const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    // After the command in parentheses: state, parent, ... and the resident pages 22nd.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 22 || fields[1] != self) continue;
    total += fields[21].toLong() * sysconf(_SC_PAGESIZE);
  }
  return total;
}

bool waitFor(const std::function<bool()>& condition) {
  QElapsedTimer timer;
  timer.start();
  while (!condition() && timer.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 1);
  return condition();
}

// A project folder with a page that counts its load events and its pings.
class BrowserProject {
 public:
  BrowserProject() {
    QFile page(folder.filePath(QStringLiteral("page.html")));
    page.open(QIODevice::WriteOnly);
    page.write("<html><body onload=\"window.external.ExecuteScript('Loaded')\">a page</body></html>");
    page.close();
    document.Context().Folders().SetProjectDir(folder.path().toStdString() + "/");
    data = CDataFile::FromText(
        "[Main]\nnumElements = 1\nnumScripts = 2\n"
        "[Element_1]\ntype = ActiveX\nid = web\ncontrolName = page.html\nwidth = 400\nheight = 300\n"
        "[Script_1]\nname = Loaded\nnumScriptItems = 1\n"
        "[Script_1_ScriptItem_1]\nname = Modify Variable\nmainOp = Plus\ntargetVar = loads\nvalueType = 3\nvalue = 1\n"
        "[Script_2]\nname = Ping\nnumScriptItems = 1\n"
        "[Script_2_ScriptItem_1]\nname = Modify Variable\nmainOp = Plus\ntargetVar = pings\nvalueType = 3\nvalue = 1\n");
    CVariableList* store = nullptr;
    document.Context().Variables().StoreFor(0, store);
    CVariableStores::FindOrCreate(*store, "loads").m_value = CVariant::i4(0);
    CVariableStores::FindOrCreate(*store, "pings").m_value = CVariant::i4(0);
  }
  ~BrowserProject() { document.Clear(); }

  int count(const char* name) { return static_cast<int>(document.Context().Variables().Lookup(name)->m_value.integer()); }
  // Loads the page and waits for the HTML page's load event; false on a timeout.
  bool loadPage() {
    const int before = count("loads");
    document.Clear();
    document.Load(data);
    return waitFor([&] { return count("loads") > before; });
  }
  CWebBrowserControl* browser() {
    return qobject_cast<CWebBrowserControl*>(static_cast<CActiveXElement*>(document.Page()->Children()[0].get())->Control());
  }

  QTemporaryDir folder;
  CBrowserDocument document;
  CDataFile data;
};

void BM_PageWithBrowserUntilLoadEvent(benchmark::State& state) {
  application();
  BrowserProject project;
  // The engine's cold start, reported beside the warm loads.
  PeakMeter cold;
  QElapsedTimer coldTime;
  cold.Start();
  coldTime.start();
  if (!project.loadPage()) state.SkipWithError("the first page never loaded");
  cold.Stop();
  state.counters["cold_ms"] = static_cast<double>(coldTime.elapsed());
  state.counters["cold_added_MB"] = static_cast<double>(cold.Peak()) / (1024.0 * 1024.0);
  state.counters["renderer_MB"] = static_cast<double>(childrenResident()) / (1024.0 * 1024.0);
  PeakMeter memory;
  for (auto _ : state) {
    memory.Start();
    if (!project.loadPage()) state.SkipWithError("the page never loaded");
    memory.Stop();
  }
  state.counters["added_MB"] = static_cast<double>(memory.Peak()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PageWithBrowserUntilLoadEvent)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_ExecuteScriptRoundTrip(benchmark::State& state) {
  application();
  BrowserProject project;
  if (!project.loadPage()) state.SkipWithError("the page never loaded");
  QWebEnginePage* page = project.browser()->View()->page();
  for (auto _ : state) {
    const int before = project.count("pings");
    page->runJavaScript(QStringLiteral("window.external.ExecuteScript('Ping')"));
    if (!waitFor([&] { return project.count("pings") > before; })) state.SkipWithError("no ping came back");
  }
}
BENCHMARK(BM_ExecuteScriptRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

}  // namespace
