/*
 * Starts a drag of one existing file: its path comes from the item's "path" or from a registry
 * value, is resolved against the project folders and is checked to be a regular file before the
 * services start the drag. In each case where no file is found, the action does nothing and still
 * returns 0.
 */
#include "DragAction.h"

#include <filesystem>

#include "DataFile.h"
#include "ProjectPath.h"
#include "RegistryStore.h"
#include "ScriptContext.h"
#include "SystemServices.h"

namespace autorun {

bool CDragAction::Load(CDataFile& data) {
  std::string flag;
  data.GetString(m_strSection, "flag", flag);
  m_bRegistry = flag == "registry";
  // Only the keys of the chosen mode are read; in registry mode m_strPath stays empty.
  if (m_bRegistry) {
    data.GetString(m_strSection, "registryKey", m_strRegistryKey);
    data.GetString(m_strSection, "registryValueName", m_strRegistryValueName);
  } else {
    data.GetString(m_strSection, "path", m_strPath);
  }
  return CScriptItem::Load(data);
}

int CDragAction::Execute(CScriptContext& context) {
  CSystemServices* system = context.Services();
  if (!system) return itemresult::Ok;
  std::string path = m_strPath;
  // Without a registry store, or when the value cannot be read, the path is emptied and nothing is
  // dragged.
  if (m_bRegistry && (!context.Registry() ||
                      !context.Registry()->ReadString(m_strRegistryKey, m_strRegistryValueName, path)))
    path.clear();
  if (path.empty()) return itemresult::Ok;
  // A file manager needs the full path of a file that exists.
  path = context.Folders().Resolve(path);
  std::error_code error;
  // A missing file, a folder or an error while checking gives no drag and no error result.
  if (std::filesystem::is_regular_file(projectpath::nativeName(path), error)) system->DragFile(path);
  return itemresult::Ok;
}

}  // namespace autorun
