#pragma once
// What actions ask of the system outside the program: documents, programs,
// sound, messages to other windows, control registration, drags and cookies.
// The program installs the desktop's implementation; --dry-run and tests
// install one that only records. Paths and texts are Windows-1252 bytes, as
// the data files hold them.

#include <string>
#include <vector>

namespace autorun {

class CDataFile;

class CSystemServices {
 public:
  virtual ~CSystemServices() = default;

  // Opens a document, folder or address in the user's program for it. A text
  // with a scheme ("http://...", "mailto:...") is an address; any other text
  // is a path, taken relative to the project folder when it is relative.
  virtual void Open(const std::string& target) = 0;
  // Starts a program with its arguments, never through a shell. A file that
  // is not a program is opened as a document. A program that cannot be
  // started is not reported.
  virtual void Run(const std::string& program, const std::vector<std::string>& arguments) = 0;
  // Plays a sound file and returns at once; a new sound ends the one playing.
  virtual void PlaySound(const std::string& path) = 0;
  // Posts a window message to the first autorun window of that class, or to
  // all of them when none has the class. Windows that cannot be reached miss it.
  virtual void PostMessage(const std::string& windowClass, unsigned message, unsigned wParam, int lParam) = 0;

  // The per-user folder that controls are copied into, ending in '/'.
  virtual std::string ControlsFolder() = 0;
  // Copies a file, never over an existing one; false when nothing was copied.
  virtual bool CopyFile(const std::string& from, const std::string& to) = 0;
  // Runs a control's program with "/REGSERVER" (or "/UNREGSERVER"); false
  // when it cannot be started.
  virtual bool RunServerRegistration(const std::string& program, bool unregister) = 0;
  // Loads a control library and calls its DllRegisterServer (or
  // DllUnregisterServer); false when it cannot be loaded, lacks the function
  // or the function reports a failure.
  virtual bool CallLibraryRegistration(const std::string& library, bool unregister) = 0;

  // Writes a key-value file (SaveToFile) that only the user may read; false
  // when it could not be written, and then the previous file is as it was.
  virtual bool WriteKeyValueFile(const std::string& path, const CDataFile& file);

  // Lets the user drag that one file out of the window; returns when the drag ends.
  virtual void DragFile(const std::string& path) = 0;

  // Stores a cookie for an address: data is the cookie's value followed by
  // its attributes ("; expires = ..."). An empty name takes "name=value" from data.
  virtual void SetCookie(const std::string& url, const std::string& name, const std::string& data) = 0;
  // The cookies an address gets, as "name=value; name2=value2"; empty when none.
  virtual std::string GetCookies(const std::string& url) = 0;
};

}  // namespace autorun
