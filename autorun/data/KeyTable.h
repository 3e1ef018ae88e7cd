#pragma once
// What a kind of project object reads from its section: one row per key,
// with the way the value is read, its default and its meaning. The loaders'
// reads are held against these tables by the tests, the author's reference
// (docs/autorun-projects.md) is printed from them, and the project check
// uses them to name the key an author probably meant.

#include <span>
#include <string_view>

namespace autorun {

// How a data file's lookup turns a value's text into a value.
enum class KeyType {
  String,   // the text as it is
  Text,     // the text, '|' a line break (byte 0xE7 a carriage return)
  Integer,  // decimal, "0x" hexadecimal, leading "0" octal
  Decimal,  // decimal digits only
  Short,    // decimal, as a 16-bit number
  Real,     // a decimal fraction
  Boolean,  // true when the text contains "true" (lower case)
  Variant,  // by the type code in "valueType"
};

// What a value names, for the checks that look it up.
enum class KeyRole {
  None,
  Picture,  // a picture file of the project
  Sound,    // a sound file of the project
  Control,  // a hosted control's name, class id or address
  Element,  // the id of an element of the page
  Script,   // the name of a script of the page
  Page,     // a page of the project (InternalCommand's ChangePage)
};

struct CKeyInfo {
  // Where the key is: empty for the object's own section, else the part
  // added to it ("_Frame_%d" for the frames of an image list).
  std::string_view section;
  std::string_view name;
  KeyType type;
  std::string_view defaultValue;
  std::string_view meaning;
  KeyRole role = KeyRole::None;
  // The words the engine tells apart, '|' between them; empty for any value.
  std::string_view choices = {};
};

using KeyTable = std::span<const CKeyInfo>;

// The word for a key type in the author's reference and in messages.
std::string_view keyTypeName(KeyType type);

}  // namespace autorun
