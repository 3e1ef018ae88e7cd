/*
 * Describes every key that project objects, scripts and each script item type read, held in static
 * constexpr tables. Each entry gives the section suffix, the key, its value type, its default as
 * text and a sentence of meaning, and may add a role and a '|'-separated list of allowed words.
 * The common, script-owner and script tables are returned directly. Item tables are reached
 * through kItems, which pairs each type name with its table and a one-sentence meaning. Lookups
 * are exact and case-sensitive and return empty results for an unknown name. Because the data has
 * static storage, returned tables stay valid for the whole run.
 */
#include "ScriptKeys.h"

#include <array>
#include <utility>

namespace autorun {

namespace {

using T = KeyType;
using R = KeyRole;

// Only the first entry spells out R::None, and the rest leave the role at its default. The single
// "name" key means three things depending on who reads it: an element, a script or a script item.
constexpr CKeyInfo kCommon[] = {
    {"", "id", T::String, "", "the name scripts address the object by (SetProperty, GetProperty, CallActiveXMethod); ids compare exactly, the first loaded wins", R::None},
    {"", "type", T::String, "", "an element's kind: Text, ImageList, Image or ActiveX, by the start of the word in any letter case"},
    {"", "name", T::String, "", "an element's name for assistive tools; a script's event; a script item's type"},
    {"", "xpos", T::Integer, "0", "left edge on the page, in pixels"},
    {"", "ypos", T::Integer, "0", "top edge on the page, in pixels"},
    {"", "cursor", T::String, "arrow", "the mouse pointer over the element: arrow or hand (any other word leaves the pointer as it is)", R::None, "arrow|hand"},
};

// Read in addition to kCommon. The sections that numScripts counts start at 1, and their prefix
// differs between the page and an element.
constexpr CKeyInfo kScriptOwner[] = {
    {"", "mouseMoveable", T::Boolean, "false", "pressing the element may drag the window (with mouseMove in [Main])"},
    {"", "numScripts", T::Decimal, "0", "how many scripts the object has: sections Script_1 ... on the page, SECTION_Script_1 ... on an element"},
};

// A script's "name" must equal the event exactly, so "onload" never matches OnLoad. Item sections
// are numbered from 1.
constexpr CKeyInfo kScript[] = {
    {"", "name", T::String, "", "the event that runs the script, exactly: OnLoad, OnUnload, PreLoad (page scripts 1 to 3 only), OnMouseDown, OnMouseUp, OnMouseIn, OnMouseOut, a hosted control's event, or a name that ExecuteGlobalScript calls"},
    {"", "numScriptItems", T::Decimal, "0", "how many items the script has: sections SECTION_ScriptItem_1 ..."},
};

// Used only by ShellExecute. Unlike kOpenFolder and kRunProgram, the path is never resolved
// against the project folder.
constexpr CKeyInfo kPathOnly[] = {
    {"", "path", T::String, "", "the document, folder or address, opened as written (not taken from the project's folder)"},
};

constexpr CKeyInfo kOpenFolder[] = {
    {"", "path", T::String, "", "the folder, taken from the project's folder when relative"},
};

// The three registry keys matter only when flag is exactly "registry", which is the single allowed
// word. kDragFile and kSetVariable repeat the same pattern.
constexpr CKeyInfo kRunProgram[] = {
    {"", "flag", T::String, "", "registry: the program and its parameters come from the user's registry values", R::None, "registry"},
    {"", "registryKey", T::String, "", "with flag registry: the key under HKEY_CURRENT_USER"},
    {"", "registryValueName", T::String, "", "with flag registry: the value that holds the program"},
    {"", "paramRegistryValueName", T::String, "", "with flag registry: the value that holds the parameters"},
    {"", "path", T::String, "", "the program (or document), taken from the project's folder when relative"},
    {"", "parameters", T::String, "", "the program's parameters: blanks separate, double quotes group"},
};

// The only table whose key carries the R::Sound role.
constexpr CKeyInfo kPlaySound[] = {
    {"", "path", T::String, "", "the sound file (WAV), taken from the project's folder when relative; played while the script goes on", R::Sound},
};

// Shared by LaunchHtml and LaunchInternetExplorer. variableName takes precedence, and path is the
// fallback when that variable does not exist.
constexpr CKeyInfo kLaunchHtml[] = {
    {"", "variableName", T::String, "", "a string variable whose text is the address, when it exists"},
    {"", "path", T::String, "", "the address otherwise; |name| references to variables are expanded"},
};

// The letter-case rule differs by command: Exit must match exactly, while the page commands match
// in any case. Only parameters carries the R::Page role.
constexpr CKeyInfo kInternalCommand[] = {
    {"", "command", T::String, "", "Exit (exactly) ends the program; ChangePage, NextPage, PrevPage (any letter case) change the page after the script; Minimize minimises the window", R::None, "Exit|ChangePage|NextPage|PrevPage|Minimize"},
    {"", "parameters", T::String, "", "for ChangePage: the page, a data file of the project by its name (NAME or NAME.zeb; NAME1024.zeb is preferred on a 1024-pixel screen)", R::Page},
};

// Message and Wparam are Decimal and Lparam is Integer. This matches the unsigned message and
// wParam and the int lParam of CSystemServices::PostMessage.
constexpr CKeyInfo kPostMessage[] = {
    {"", "WindowClass", T::String, "", "Vexo_MAINWND reaches the oldest other autorun window of the user, any other class every one"},
    {"", "Message", T::Decimal, "0", "the message: 16 closes; 1036 reload, 1037 already running, 1038 next page, 1039 previous page"},
    {"", "Wparam", T::Decimal, "0", "the message's first parameter"},
    {"", "Lparam", T::Integer, "0", "the message's second parameter"},
};

// Both booleans default to false, so an item that sets neither registers the file where it lies.
constexpr CKeyInfo kRegisterActiveX[] = {
    {"", "Filename", T::String, "", "the control plug-in or registering program, taken from the project's folder when relative"},
    {"", "Unregister", T::Boolean, "false", "unregister instead of register"},
    {"", "CopyToSystem", T::Boolean, "false", "copy the file into the user's controls folder first (not over an existing file)"},
};

// The R::Script role marks scriptName as naming a page script.
constexpr CKeyInfo kExecuteGlobalScript[] = {
    {"", "scriptName", T::String, "", "the page script to run now, to its end, before the item returns", R::Script},
};

// The three "_Param_%d" entries live in numbered subsections appended to the item's section, with
// the index substituted for %d. They are counted by numParameters and start at 0, unlike scripts,
// which start at 1. valueType's default "8" is the string type code listed in kSetVariable.
constexpr CKeyInfo kCallActiveXMethod[] = {
    {"", "controlId", T::String, "", "the id of the ActiveX element", R::Element},
    {"", "method", T::String, "", "the control's method"},
    {"", "returnType", T::Short, "0", "24 (void): the result is not kept"},
    {"", "retVariable", T::String, "", "an existing variable that takes the result, changed to its type"},
    {"", "numParameters", T::Decimal, "0", "how many parameters: sections SECTION_Param_0 ..."},
    {"_Param_%d", "constValue", T::String, "", "the parameter as a string, when varName names no variable"},
    {"_Param_%d", "varName", T::String, "", "a variable whose value is the parameter"},
    {"_Param_%d", "valueType", T::Short, "8", "read, but never applied: the parameter goes as a string unless it comes from a variable"},
};

// SaveToFile and ReadFromFile share useTemDir, path and key. Only this one has value, because
// ReadFromFile only fills a variable.
constexpr CKeyInfo kSaveToFile[] = {
    {"", "useTemDir", T::Boolean, "false", "the file is PATH.mvs in the temporary folder"},
    {"", "path", T::String, "", "the key-value file (section [Vexo Archive])"},
    {"", "key", T::String, "", "the key written"},
    {"", "variable", T::String, "", "the variable whose value is written; when empty, value is written"},
    {"", "value", T::String, "", "the text written when variable is empty"},
};

constexpr CKeyInfo kReadFromFile[] = {
    {"", "useTemDir", T::Boolean, "false", "the file is PATH.mvs in the temporary folder"},
    {"", "path", T::String, "", "the key-value file (section [Vexo Archive])"},
    {"", "key", T::String, "", "the key read"},
    {"", "variable", T::String, "", "an existing variable that takes the value, changed to its type"},
};

// Each *Var key overrides its plain counterpart: CookieVar replaces Cookie, and dataVar replaces
// data.
constexpr CKeyInfo kSetCookie[] = {
    {"", "URL", T::String, "", "the address the cookie belongs to"},
    {"", "Cookie", T::String, "", "the cookie's name"},
    {"", "CookieVar", T::String, "", "a string variable whose text replaces the name"},
    {"", "data", T::String, "", "the cookie's value; an expiry clause is added at every run"},
    {"", "dataVar", T::String, "", "a variable whose value replaces data"},
    {"", "days", T::Decimal, "0", "days until the cookie expires"},
};

// An empty CookieName makes the item read every cookie of the address as one text.
constexpr CKeyInfo kGetCookie[] = {
    {"", "URL", T::String, "", "the address whose cookies are read"},
    {"", "CookieName", T::String, "", "the cookie wanted; empty: all of them as one text"},
    {"", "CookieVar", T::String, "", "a variable whose text replaces the name"},
    {"", "DataVar", T::String, "", "an existing variable that takes the value, changed to its type"},
};

// Same registry switch as kRunProgram, but here a single value gives the path.
constexpr CKeyInfo kDragFile[] = {
    {"", "flag", T::String, "", "registry: the file's path comes from the user's registry value", R::None, "registry"},
    {"", "registryKey", T::String, "", "with flag registry: the key under HKEY_CURRENT_USER"},
    {"", "registryValueName", T::String, "", "with flag registry: the value that holds the path"},
    {"", "path", T::String, "", "the file dragged out of the window, taken from the project's folder when relative"},
};

// valueType decides how value is parsed; "8" makes it a string. Under flag registry the value key
// is not read, and the registry text becomes the string value only when it is no longer than
// kMaxRegistryText.
constexpr CKeyInfo kSetVariable[] = {
    {"", "varName", T::String, "", "the variable, made when missing"},
    {"", "scope", T::Integer, "0", "0 and 1: the two stores kept for the whole run (1 is searched first); 2: the running control event's variables"},
    {"", "valueType", T::Short, "8", "the value's type code: 2 or 3 integer, 4 or 5 number, 8 string, 11 boolean, 19 colour"},
    {"", "flag", T::String, "", "registry: the value is the text of the user's registry value", R::None, "registry"},
    {"", "registryKey", T::String, "", "with flag registry: the key under HKEY_CURRENT_USER"},
    {"", "registryValueName", T::String, "", "with flag registry: the value read"},
    {"", "value", T::Variant, "", "the value, of type valueType; |name| references in a string are expanded"},
};

// valueType has no default. CModifyVariableAction::Load reads value only when valueType is
// present, so without it the operand stays empty.
constexpr CKeyInfo kModifyVariable[] = {
    {"", "mainOp", T::String, "", "Equals, Plus, Minus, Times or Divide (exactly); any other word does nothing", R::None, "Equals|Plus|Minus|Times|Divide"},
    {"", "targetVar", T::String, "", "the variable changed"},
    {"", "srcVar", T::String, "", "a variable whose value is the operand; when empty, value is"},
    {"", "valueType", T::Short, "", "the type code of value; without it value is the empty string"},
    {"", "value", T::Variant, "", "the operand, of type valueType"},
};

// When path is set, the file test decides the condition alone. Otherwise operator, from 0 to 6,
// compares leftName with constValue, or with rightName when constValue is empty.
constexpr CKeyInfo kIfWhile[] = {
    {"", "path", T::String, "", "true when a file of this path exists (as written, wildcards allowed); the other keys are then not read"},
    {"", "leftName", T::String, "", "the variable on the left"},
    {"", "constValue", T::String, "", "the value on the right, as a string"},
    {"", "rightName", T::String, "", "the variable on the right, when constValue is empty"},
    {"", "operator", T::Decimal, "0", "0 low 16 bits zero, 1 not zero, 2 equal, 3 less, 4 less or equal, 5 greater, 6 greater or equal"},
};

// GetProperty's variable must already hold the property's type, because
// CScriptableObject::AccessProperty rejects a mismatched variant on gets as well as puts.
constexpr CKeyInfo kGetProperty[] = {
    {"", "controlId", T::String, "", "the id of the element", R::Element},
    {"", "property", T::String, "", "the property (xpos, ypos, width, height, text, src, frame, ... or a control's)"},
    {"", "variableName", T::String, "", "the variable that takes the value, made when missing; it must hold the property's type already"},
    {"", "scope", T::Integer, "0", "the store of the variable, as for SetVariable"},
};

// With multi, the plain property keys are ignored and "_Property_%d" subsections are read from 0.
// Reading stops at the first subsection without a property. Both value keys default to "0", not to
// an empty text.
constexpr CKeyInfo kSetProperty[] = {
    {"", "controlId", T::String, "", "the id of the element", R::Element},
    {"", "multi", T::Boolean, "false", "the properties are in sections SECTION_Property_0 ... (up to the first without property)"},
    {"", "property", T::String, "", "the property set (without multi)"},
    {"", "variableName", T::String, "", "a variable whose value is put (without multi)"},
    {"", "valueType", T::Short, "8", "the type code of value (without multi)"},
    {"", "value", T::Variant, "0", "the value put when variableName names no variable (without multi)"},
    {"_Property_%d", "property", T::String, "", "the property set"},
    {"_Property_%d", "variableName", T::String, "", "a variable whose value is put"},
    {"_Property_%d", "valueType", T::Short, "8", "the type code of value"},
    {"_Property_%d", "value", T::Variant, "0", "the value put when variableName names no variable"},
};

// One item type: its exact name, its key table (one of the static tables above, or empty) and its
// one-sentence meaning.
struct ItemKind {
  std::string_view name;
  KeyTable keys;
  std::string_view meaning;
};

// This order is what itemTypeNames returns. The 24 names are the ones CScriptItemFactory
// registers, listed in a different order. Two pairs share a table: SetVariable with Create
// Variable, and LaunchHtml with LaunchInternetExplorer. ELSE and ENDIF get an empty table through
// {}.
const std::array kItems = {
    ItemKind{"ShellExecute", kPathOnly, "opens a document, folder or address in the user's program for it"},
    ItemKind{"OpenFolder", kOpenFolder, "opens a folder in the file manager"},
    ItemKind{"RunProgram", kRunProgram, "starts a program with its parameters (never through a shell)"},
    ItemKind{"PlaySound", kPlaySound, "plays a sound file"},
    ItemKind{"LaunchHtml", kLaunchHtml, "opens an address in the user's web browser"},
    ItemKind{"LaunchInternetExplorer", kLaunchHtml, "opens an address in a plain browser window of 610 x 300 pixels"},
    ItemKind{"InternalCommand", kInternalCommand, "ends the program, changes the page or minimises the window"},
    ItemKind{"PostMessage", kPostMessage, "sends a window message to other autorun windows"},
    ItemKind{"RegisterActiveX", kRegisterActiveX, "registers or unregisters a control (runs FILE /REGSERVER, or calls DllRegisterServer)"},
    ItemKind{"ExecuteGlobalScript", kExecuteGlobalScript, "runs a script of the page by its name"},
    ItemKind{"CallActiveXMethod", kCallActiveXMethod, "calls a method of a hosted control"},
    ItemKind{"SaveToFile", kSaveToFile, "writes a key of a small key-value file"},
    ItemKind{"ReadFromFile", kReadFromFile, "reads a key of a small key-value file into a variable"},
    ItemKind{"SetCookie", kSetCookie, "sets a cookie in the user's cookie file"},
    ItemKind{"GetCookie", kGetCookie, "reads a cookie into a variable"},
    ItemKind{"DragFile", kDragFile, "starts dragging a file out of the window"},
    ItemKind{"SetVariable", kSetVariable, "sets a variable, making it when missing"},
    ItemKind{"Create Variable", kSetVariable, "the same as SetVariable"},
    ItemKind{"Modify Variable", kModifyVariable, "computes with a variable"},
    ItemKind{"IF/WHILE Statement", kIfWhile, "runs the items up to its ELSE or ENDIF only when its condition holds (once: nothing jumps back)"},
    ItemKind{"ELSE Statement", {}, "the items up to the ENDIF run when the condition failed"},
    ItemKind{"ENDIF Statement", {}, "ends the block of an IF/WHILE"},
    ItemKind{"GetProperty", kGetProperty, "copies an element's property into a variable"},
    ItemKind{"SetProperty", kSetProperty, "sets properties of an element; it is drawn again"},
};

// Linear search over the 24 entries with exact, case-sensitive comparison. Returns nullptr when no
// entry has that name.
const ItemKind* findItem(std::string_view typeName) {
  for (const ItemKind& kind : kItems) {
    if (kind.name == typeName) return &kind;
  }
  return nullptr;
}

}  // namespace

// Each array converts to a KeyTable over its static storage.
KeyTable commonKeys() { return kCommon; }
KeyTable scriptOwnerKeys() { return kScriptOwner; }
KeyTable scriptKeys() { return kScript; }

// Keeps kItems' order, unlike CScriptItemFactory::Names, which returns the map's sorted order.
std::vector<std::string_view> itemTypeNames() {
  std::vector<std::string_view> names;
  for (const ItemKind& kind : kItems) names.push_back(kind.name);
  return names;
}

// An unknown name and ELSE or ENDIF all give an empty table. itemMeaning can tell them apart,
// because every entry has a non-empty meaning.
KeyTable itemKeys(std::string_view typeName) {
  const ItemKind* kind = findItem(typeName);
  return kind ? kind->keys : KeyTable();
}

std::string_view itemMeaning(std::string_view typeName) {
  const ItemKind* kind = findItem(typeName);
  return kind ? kind->meaning : std::string_view();
}

}  // namespace autorun
