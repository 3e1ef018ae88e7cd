// Control plug-ins: the example counter found in a controls folder and driven
// by scripts, and files in the folder that are no control plug-ins refused.

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QLibraryInfo>

#include "ActiveXElement.h"
#include "ControlFactory.h"
#include "PageFixture.h"
#include "RecordingMessages.h"
#include "VariantPrinting.h"

using namespace autorun;

namespace {

class PluginTest : public PageTest {
 protected:
  // The user's controls folder must exist before files are copied into it.
  PluginTest() { QDir().mkpath(userFolder()); }
  // The page's controls are cleared before the fixture's folders go away.
  ~PluginTest() override { document.Clear(); }
  QString userFolder() { return QString::fromStdString(folder.file("controls")); }

  // The folders are searched in the order given; the second test shows the first folder wins.
  void useFolders(const QStringList& folders) { CControlFactory::Instance().SetPluginFolders(folders); }

  CActiveXElement* loadCounter(const std::string& name, const std::string& scripts = {}) {
    load("numElements = 1\nnumScripts = 1",
         "[Element_1]\ntype = ActiveX\nid = counter\nwidth = 80\nheight = 30\ncontrolName = " + name + "\n" + scripts);
    return element<CActiveXElement>(0);
  }
  CVariant valueOf(const std::string& name) {
    const CVariable* variable = document.Context().Variables().Lookup(name);
    // "<missing>" marks a variable that no store holds.
    return variable ? variable->m_value : CVariant::string("<missing>");
  }
};

TEST_F(PluginTest, TheCounterPlugInMakesItsControlForScriptsToDrive) {
  useFolders({userFolder(), QStringLiteral(CONTROLS_DIR)});
  // The class id is followed by the element's own script count. Its ValueChange script copies the
  // event's Value into heard. Run sets Step to 5, calls Increment and reads Value into seen.
  CActiveXElement* element = loadCounter(
      "{3f2a6c1e-8b4d-4e7a-9d21-5c0b7e6a4f13}\nnumScripts = 1\n"
      "[Element_1_Script_1]\nname = ValueChange\nnumScriptItems = 1\n"
      "[Element_1_Script_1_ScriptItem_1]\nname = Modify Variable\nmainOp = Equals\ntargetVar = heard\nsrcVar = Value\n"
      "[Script_1]\nname = Run\nnumScriptItems = 3\n"
      "[Script_1_ScriptItem_1]\nname = SetProperty\ncontrolId = counter\nproperty = Step\nvalueType = 3\nvalue = 5\n"
      "[Script_1_ScriptItem_2]\nname = CallActiveXMethod\ncontrolId = counter\nmethod = Increment\nreturnType = 24\n"
      "[Script_1_ScriptItem_3]\nname = GetProperty\ncontrolId = counter\nproperty = Value\nvariableName = seen\n");
  ASSERT_NE(element->Control(), nullptr);
  EXPECT_EQ(element->Control()->accessibleName(), QStringLiteral("Counter"));
  CVariableList* store = nullptr;
  ASSERT_EQ(document.Context().Variables().StoreFor(0, store), 0);
  // heard is made in store 0 beforehand as a string, and it is expected to receive the value as
  // the text "5".
  CVariableStores::FindOrCreate(*store, "heard").m_value = CVariant::string("");
  document.Page()->FireEvent("Run");
  EXPECT_EQ(valueOf("seen"), CVariant::i4(5));
  EXPECT_EQ(valueOf("heard"), CVariant::string("5"));
}

TEST_F(PluginTest, AUsersPlugInComesBeforeTheSystemsAndFilesThatAreNoPlugInsAreRefused) {
  // Not a library, a library that is no Qt plug-in, and a Qt plug-in of another kind.
  QFile junk(userFolder() + "/junk.so");
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  // Begins with the ELF magic bytes but holds no library.
  junk.write("\x7F" "ELF but nothing after it");
  junk.close();
  const QString qtPlugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
  // A real Qt plug-in of another kind, the GIF image format plug-in.
  ASSERT_TRUE(QFile::copy(qtPlugins + "/imageformats/libqgif.so", userFolder() + "/gif.so"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(CONTROLS_DIR "/counter.so"), userFolder() + "/mycounter.so"));
  useFolders({userFolder(), QStringLiteral(CONTROLS_DIR)});
  // The refusals are written to stderr while the folders are searched.
  testing::internal::CaptureStderr();
  CActiveXElement* element = loadCounter("Counter.Control");
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_NE(element->Control(), nullptr);
  EXPECT_NE(said.find("junk.so is refused"), std::string::npos) << said;
  EXPECT_NE(said.find("gif.so is refused: it is no autorun control plug-in"), std::string::npos) << said;
  // The user's copy was loaded, not the system's.
  Dl_info library{};
  // dladdr finds the library that holds the control's meta-object, which shows which copy was
  // loaded.
  ASSERT_NE(dladdr(element->Control()->metaObject(), &library), 0);
  EXPECT_TRUE(QString::fromLocal8Bit(library.dli_fname).endsWith(QStringLiteral("/mycounter.so"))) << library.dli_fname;
  // An unknown name gives an element without a control.
  EXPECT_EQ(loadCounter("No.Such.Control")->Control(), nullptr);
}

TEST_F(PluginTest, APlugInRegisteredWhileTheProgramRunsIsFoundByTheNextPage) {
  useFolders({userFolder()});
  // The folder is still empty, so no counter is found.
  EXPECT_EQ(loadCounter("Counter.Control")->Control(), nullptr);
  // As RegisterActiveX with CopyToSystem puts it there.
  ASSERT_TRUE(QFile::copy(QStringLiteral(CONTROLS_DIR "/counter.so"), userFolder() + "/counter.so"));
  // The next page searches the folders again and finds the newly copied library.
  document.Clear();
  EXPECT_NE(loadCounter("Counter.Control")->Control(), nullptr);
}

}  // namespace
