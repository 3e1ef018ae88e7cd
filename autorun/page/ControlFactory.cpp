/*
 * Maps control names to makers of widgets. Built-in creators are registered by name, such as the
 * web browser and the media player under several names each. Plug-in files are found by scanning
 * folders for .so files whose metadata declares control names. As a last resort, a browser control
 * shows names that look like addresses or existing files. Names are compared trimmed and
 * lower-cased. The plug-in table is rebuilt whenever a looked-up name is missing from it, so
 * plug-ins added while running are found. A file refused once stays refused until
 * SetPluginFolders. One instance serves the program.
 */
#include "ControlFactory.h"

#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QWidget>

#include "ControlDispatch.h"
#include "ControlPlugin.h"
#include "ControlsFolder.h"
#include "Cp1252.h"
#include "MediaPlayerControl.h"
#include "ProjectPath.h"
#include "ScriptContext.h"
#include "WebBrowserControl.h"

namespace autorun {

namespace {

// For example, " Shell.Explorer " becomes "shell.explorer".
QString key(const QString& name) { return name.trimmed().toLower(); }

// Names that the browser control shows rather than a control: addresses and
// files. A class id in braces or a ProgID is never one (unless such a file exists).
bool isAddressOrFile(const std::string& name, const CScriptContext* context) {
  if (name.empty() || name.front() == '{') return false;
  // A colon or slash of either kind anywhere marks an address or path, for example
  // "docs/page.htm". A bare name counts only if the resolved file exists.
  if (name.find(':') != std::string::npos || name.find('/') != std::string::npos ||
      name.find('\\') != std::string::npos)
    return true;
  const std::string path = context ? context->Folders().Resolve(name) : name;
  return QFileInfo::exists(QString::fromStdString(projectpath::nativeName(path)));
}

void refuse(const QString& file, const QString& reason) {
  std::fprintf(stderr, "autorun: the control plug-in %s is refused: %s\n", qPrintable(file), qPrintable(reason));
}

}  // namespace

CControlFactory& CControlFactory::Instance() {
  // A function-local static, built on the first call.
  static CControlFactory factory;
  return factory;
}

// The user's folder comes first, so its plug-ins win over the system's in ScanPlugins.
CControlFactory::CControlFactory() : m_pluginFolders{userControlsFolder(), SystemControlsFolder()} {
  const Creator browser = [](const QString&, QWidget* parent, CScriptContext* context) -> QWidget* {
    return new CWebBrowserControl(parent, context);
  };
  for (const char* name : {"Shell.Explorer", "Shell.Explorer.1", "Shell.Explorer.2",
                           "{8856F961-340A-11D0-A96B-00C04FD705A2}", "{EAB22AC3-30C1-11CF-A7EB-0000C05BAE0B}"})
    Register(QString::fromLatin1(name), browser, &CWebBrowserControl::staticMetaObject);
  const Creator player = [](const QString&, QWidget* parent, CScriptContext* context) -> QWidget* {
    return new CMediaPlayerControl(parent, context ? &context->Folders() : nullptr);
  };
  for (const char* name : {"WMPlayer.OCX", "WMPlayer.OCX.7", "{6BF52A52-394A-11D3-B153-00C04F79FAA6}"})
    Register(QString::fromLatin1(name), player, &CMediaPlayerControl::staticMetaObject);
}

QString CControlFactory::SystemControlsFolder() {
  return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" AUTORUN_SYSTEM_CONTROLS));
}

void CControlFactory::Register(const QString& name, Creator creator, const QMetaObject* meta) {
  m_creators[key(name)] = std::move(creator);
  if (meta) m_classes[key(name)] = meta;
  else m_classes.erase(key(name));
}

void CControlFactory::Unregister(const QString& name) {
  m_creators.erase(key(name));
  m_classes.erase(key(name));
}

void CControlFactory::SetPluginFolders(QStringList folders) {
  m_pluginFolders = std::move(folders);
  // Both tables are cleared, so the next lookup rescans the new folders and files refused before
  // are retried.
  m_pluginFiles.clear();
  m_refused.clear();
}

CControlFactory::Maker CControlFactory::MakerOf(const std::string& controlName, const CScriptContext* context) {
  const QString name = QString::fromStdU16String(cp1252::toUtf16(controlName));
  if (const auto it = m_classes.find(key(name)); it != m_classes.end())
    return it->second == &CWebBrowserControl::staticMetaObject ? Maker::Browser : Maker::BuiltIn;
  if (m_creators.count(key(name))) return Maker::BuiltIn;
  // Each lookup of an unknown name rescans every folder.
  if (!m_pluginFiles.count(key(name))) ScanPlugins();
  if (m_pluginFiles.count(key(name))) return Maker::Plugin;
  return isAddressOrFile(controlName, context) ? Maker::Browser : Maker::None;
}

std::optional<std::vector<std::string>> CControlFactory::EventsOf(const std::string& controlName,
                                                                  const CScriptContext* context) {
  const QString name = QString::fromStdU16String(cp1252::toUtf16(controlName));
  const QMetaObject* meta = nullptr;
  // Events are known only for registered classes and the browser fallback. Plug-ins and creators
  // without a class give nullopt.
  if (const auto it = m_classes.find(key(name)); it != m_classes.end()) meta = it->second;
  else if (MakerOf(controlName, context) == Maker::Browser) meta = &CWebBrowserControl::staticMetaObject;
  if (!meta) return std::nullopt;
  return controlEventNames(*meta);
}

QWidget* CControlFactory::Create(const std::string& controlName, QWidget* parent, CScriptContext* context) {
  // When making controls is off, no name yields a widget, whatever its maker.
  if (!m_bMakesControls) return nullptr;
  const QString name = QString::fromStdU16String(cp1252::toUtf16(controlName));
  // The creator receives the name as given, untrimmed and with its case kept.
  if (const auto it = m_creators.find(key(name)); it != m_creators.end()) return it->second(name, parent, context);
  // A name no plug-in declared may come with a plug-in registered since
  // (RegisterActiveX copies into the controls folder): look again.
  if (!m_pluginFiles.count(key(name))) ScanPlugins();
  if (const auto it = m_pluginFiles.find(key(name)); it != m_pluginFiles.end())
    return CreateFromPlugin(it->second, name, parent);
  if (isAddressOrFile(controlName, context)) {
    auto* browser = new CWebBrowserControl(parent, context);
    // The browser navigates to the name exactly as written.
    browser->Navigate(name);
    return browser;
  }
  return nullptr;
}

void CControlFactory::ScanPlugins() {
  // Cleared first, so plug-ins whose files are gone drop out.
  m_pluginFiles.clear();
  // The first folder that declares a name keeps it: a user's plug-in before
  // the system's.
  for (const QString& folder : m_pluginFolders) {
    const QDir dir(folder);
    // Files are sorted by name, so within one folder the alphabetically first file keeps a name.
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.so")}, QDir::Files, QDir::Name)) {
      // The metadata is read from the file without running any of its code.
      const QPluginLoader loader(file.absoluteFilePath());
      const QJsonObject meta = loader.metaData();
      if (meta.value(QStringLiteral("IID")).toString() != QLatin1String(AUTORUN_CONTROL_PLUGIN_IID)) {
        // try_emplace reports each non-plug-in file only once, until the folders are set again.
        if (m_refused.try_emplace(file.absoluteFilePath(), QStringLiteral("no plug-in")).second)
          refuse(file.absoluteFilePath(), QStringLiteral("it is no autorun control plug-in"));
        continue;
      }
      const QJsonArray names = meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("controls")).toArray();
      for (const QJsonValue& name : names) {
        // Entries that are not strings are ignored, and try_emplace keeps the first file that
        // declared a name.
        if (name.isString()) m_pluginFiles.try_emplace(key(name.toString()), file.absoluteFilePath());
      }
    }
  }
}

QWidget* CControlFactory::CreateFromPlugin(const QString& file, const QString& name, QWidget* parent) {
  // A refused file is never loaded again.
  if (m_refused.count(file)) return nullptr;
  QPluginLoader loader(file);
  // The check runs only before the file is first loaded. A failure is recorded with its reason and
  // reported.
  if (m_loadCheck && !loader.isLoaded()) {
    QString reason;
    if (!m_loadCheck(file, reason)) {
      m_refused[file] = reason;
      refuse(file, reason);
      return nullptr;
    }
  }
  QObject* instance = loader.instance();  // kept loaded until the program ends
  auto* plugin = qobject_cast<CControlPlugin*>(instance);
  if (!plugin) {
    // The reason is either that the instance is no CControlPlugin, or the loader's own error when
    // there is no instance at all.
    refuse(file, instance ? QStringLiteral("it does not make controls") : loader.errorString());
    return nullptr;
  }
  return plugin->CreateControl(name, parent);
}

}  // namespace autorun
