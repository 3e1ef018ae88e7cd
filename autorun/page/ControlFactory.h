#pragma once
// Makes hosted controls from what an ActiveX element names: a ProgID, a class
// id in braces, or an address or file that the web browser control shows.
// The browser and the media player are built in (under the names projects
// written for the original platform use); any other name is looked up in the
// control plug-ins of the controls folders.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

class QWidget;
struct QMetaObject;

namespace autorun {

class CScriptContext;

class CControlFactory {
 public:
  // The context is the page's (null outside one): the built-in controls take
  // relative file names from its project and let pages reach its scripts.
  using Creator = std::function<QWidget*(const QString& name, QWidget* parent, CScriptContext* context)>;
  // Tries a plug-in before it is loaded into the program; false with the
  // reason refuses it.
  using LoadCheck = std::function<bool(const QString& file, QString& reason)>;

  // The factory of the program, with the built-in controls and the per-user
  // and the system controls folder.
  static CControlFactory& Instance();

  CControlFactory();

  // Names compare without regard to letter case. A later registration
  // replaces an earlier one. The class's meta-object, when given, tells the
  // events of the control before one is made.
  void Register(const QString& name, Creator creator, const QMetaObject* meta = nullptr);
  void Unregister(const QString& name);
  // Folders searched for plug-ins, the first one first.
  void SetPluginFolders(QStringList folders);
  const QStringList& PluginFolders() const { return m_pluginFolders; }
  // The program tries each plug-in in a process of its own first, so that one
  // that crashes while loading cannot take the program with it.
  void SetLoadCheck(LoadCheck check) { m_loadCheck = std::move(check); }

  // A new control as a child of parent, or null when nothing makes one (the
  // element then stays an empty host).
  QWidget* Create(const std::string& controlName, QWidget* parent, CScriptContext* context);
  // While off, Create makes nothing: the project check loads pages without
  // their controls.
  void SetMakesControls(bool on) { m_bMakesControls = on; }

  // What Create would make of a name, without making it: nothing, the web
  // browser (built in, or for an address or a file), another built-in
  // control, or a plug-in's.
  enum class Maker { None, Browser, BuiltIn, Plugin };
  Maker MakerOf(const std::string& controlName, const CScriptContext* context);
  // The events (signals) of the control a name makes; none when only the
  // control itself knows them (a plug-in's, or nothing).
  std::optional<std::vector<std::string>> EventsOf(const std::string& controlName, const CScriptContext* context);

  // The system controls folder: beside the installed program.
  static QString SystemControlsFolder();

 private:
  // Reads the names the plug-ins of the folders declare, without loading
  // them; files that are no plug-ins are reported once.
  void ScanPlugins();
  QWidget* CreateFromPlugin(const QString& file, const QString& name, QWidget* parent);

  std::map<QString, Creator> m_creators;   // by lower-case name
  std::map<QString, const QMetaObject*> m_classes;  // of the built-in controls, by lower-case name
  bool m_bMakesControls = true;
  std::map<QString, QString> m_pluginFiles;  // plug-in file by lower-case name
  QStringList m_pluginFolders;
  LoadCheck m_loadCheck;
  std::map<QString, QString> m_refused;  // reason by file, for files refused
};

}  // namespace autorun
