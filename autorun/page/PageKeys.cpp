/*
 * Describes the keys a page's data file may hold and the element kinds made from them. Constant
 * tables give each key its section suffix, name, type, default text and a description, and for
 * some keys a role and the accepted values. kKinds ties each type name to its key table, a
 * description, a factory and a test for the exact class. The lookups find a kind from the start of
 * a type name read from the data file, or from an element already made. The tables are constexpr
 * arrays in an unnamed namespace, reached only through the functions at the end.
 */
#include "PageKeys.h"

#include "ActiveXElement.h"
#include "AsciiCase.h"
#include "ImageElement.h"
#include "ImageList.h"
#include "TextElement.h"

#include <typeinfo>

namespace autorun {

namespace {

using T = KeyType;
using R = KeyRole;

// Keys of [Main]; the first field is empty because they live in the section itself. R::Picture
// marks keys that name picture files, and the last field, where present, holds the choices
// separated by '|'.
constexpr CKeyInfo kMain[] = {
    {"", "title", T::String, "", "the window's title; one window per title and user runs at a time"},
    {"", "icon", T::String, "", "the window's icon file (the program's own without it)", R::Picture},
    {"", "width", T::Decimal, "200", "the width of the window and the page, in pixels"},
    {"", "height", T::Decimal, "200", "the height of the window and the page, in pixels"},
    {"", "windowType", T::Decimal, "0", "0 a caption with a minimise button; 1 a dialog frame; 2 a thin border; 3 shaped by the background (transColor); 4 the screen under the window as background, above other windows; other numbers as 0", R::None, "0|1|2|3|4"},
    {"", "watermark", T::String, "", "the background picture (BMP, or GIF when the name contains .gif), stretched to the page; none: white", R::Picture},
    {"", "tiled", T::Boolean, "false", "the background is repeated at its size instead of stretched"},
    {"", "mouseMove", T::Boolean, "false", "the window can be dragged by the page (and by elements with mouseMoveable)"},
    {"", "transColor", T::Integer, "0xFF00FF", "windowType 3: the colour (0x00BBGGRR) cut out of the background"},
    {"", "tolerance", T::Integer, "0", "windowType 3: how far a colour may lie above transColor and still be cut, per channel (0x00BBGGRR)"},
    {"", "numElements", T::Decimal, "0", "how many elements the page has: sections Element_1 ..."},
    {"", "xres", T::Integer, "", "the screen width the project was made for; with yres, sizes and positions of sections with resize or reposition follow the screen"},
    {"", "yres", T::Integer, "", "the screen height the project was made for"},
    {"", "appbar", T::Boolean, "false", "the window is an app bar docked to an edge of the screen (windowType does not apply)"},
    {"", "AppBar_AlwaysOnTop", T::Boolean, "false", "the app bar stays above other windows"},
    {"", "Position", T::String, "right", "the app bar's edge: top, bottom, left or right, exactly", R::None, "top|bottom|left|right"},
    {"", "AppBar_AutoHide", T::Boolean, "false", "the app bar hides to a sliver and slides out when the mouse touches it"},
    {"", "flag", T::String, "", "registry: the app bar options come from the user's registry values appbar, OnTop, Position and AutoHide under registryKey", R::None, "registry"},
    {"", "registryKey", T::String, "", "with flag registry: the key under HKEY_CURRENT_USER"},
};

// Keys any section may hold for CMultiResolution: the modes follow Scale, and width to ypos are
// the keys its two passes rewrite, read as decimal numbers.
constexpr CKeyInfo kRescale[] = {
    {"", "resize", T::Decimal, "0", "how width, height and fontSize of this section follow the screen (with xres and yres in [Main]): 0 not; 1 by the mean factor; 2 by the factor of their axis; 3 and 4 as 1 and 2 on smaller screens only; 5 and 6 on larger screens only", R::None, "0|1|2|3|4|5|6"},
    {"", "reposition", T::Decimal, "0", "how xpos and ypos of this section follow the screen, by the same modes as resize", R::None, "0|1|2|3|4|5|6"},
    {"", "width", T::Decimal, "", "with resize: read as a decimal number and scaled"},
    {"", "height", T::Decimal, "", "with resize: read as a decimal number and scaled"},
    {"", "fontSize", T::Decimal, "", "with resize: read as a decimal number and scaled"},
    {"", "xpos", T::Decimal, "", "with reposition: read as a decimal number and scaled"},
    {"", "ypos", T::Decimal, "", "with reposition: read as a decimal number and scaled"},
};

// Keys of Text elements. Colours are written 0x00BBGGRR, the Windows byte order, so 0x0000FF is
// red; the defaults are text, as written in a data file.
constexpr CKeyInfo kText[] = {
    {"", "text", T::Text, "", "the text; '|' breaks the line"},
    {"", "width", T::Decimal, "40", "the box's width; it grows to the text (measured in the system's font), never past the page"},
    {"", "height", T::Decimal, "20", "the box's height; it grows likewise"},
    {"", "fontColor", T::Integer, "0", "the text's colour, 0x00BBGGRR"},
    {"", "fontName", T::String, "Arial", "the font"},
    {"", "fontSize", T::Integer, "10", "the font's size in points"},
    {"", "fontWeight", T::Integer, "400", "400 normal, 700 bold"},
    {"", "fontItalic", T::Decimal, "0", "not 0: italic"},
    {"", "fontUnderline", T::Decimal, "0", "not 0: underlined"},
    {"", "fontStrikeOut", T::Decimal, "0", "not 0: struck out"},
    {"", "bgColor", T::Integer, "0", "the box's background colour, 0x00BBGGRR"},
    {"", "bgTransparency", T::Real, "0", "how much of bgColor covers the page: 0 none, 1 all"},
    {"", "justification", T::String, "left", "left, center or right, exactly (\"Center\" is left)", R::None, "left|center|right"},
    {"", "vjustification", T::String, "top", "with singleline: top, bottom, anything else centred", R::None, "top|center|bottom"},
    {"", "singleline", T::Decimal, "0", "not 0: one line, vertically aligned by vjustification; 0: the text wraps at the box's width"},
};

// Keys CImageElement::Load reads; transY is noted as read only with transX, as Load does.
constexpr CKeyInfo kImage[] = {
    {"", "src", T::String, "", "the picture: BMP, GIF when the name contains .gif, JPEG when it contains .jpg; without one the element is a push button", R::Picture},
    {"", "width", T::Integer, "0", "the width the picture is stretched to; 0: its own"},
    {"", "height", T::Integer, "0", "the height the picture is stretched to; 0: its own"},
    {"", "animated", T::Decimal, "0", "not 0: the GIF plays its animation"},
    {"", "text", T::String, "", "the push button's text, when there is no picture"},
    {"", "transX", T::Integer, "-1", "a pixel whose colour is transparent in the picture: its x"},
    {"", "transY", T::Integer, "-1", "its y (read only with transX)"},
};

// Frame keys carry the suffix _Frame_%d, where %d is the frame number, matching the sections
// CImageList::Load builds from the element's own section name and counts up from 0.
constexpr CKeyInfo kImageList[] = {
    {"", "src", T::String, "", "the picture holding the frames", R::Picture},
    {"", "frame", T::Decimal, "0", "the frame shown; a frame that does not exist keeps this element and the later ones from loading"},
    {"", "transX", T::Integer, "-1", "a pixel whose colour is transparent in the picture: its x"},
    {"", "transY", T::Integer, "-1", "its y (read only with transX)"},
    {"_Frame_%d", "left", T::Integer, "", "the frame's left edge in the picture; frames count from 0 up to the first section that lacks one of the four"},
    {"_Frame_%d", "top", T::Integer, "", "the frame's top edge"},
    {"_Frame_%d", "right", T::Integer, "", "the frame's right edge (outside)"},
    {"_Frame_%d", "bottom", T::Integer, "", "the frame's bottom edge (outside)"},
};

// Keys of ActiveX elements; controlName and CLSID both carry R::Control, and CLSID replaces
// controlName when given.
constexpr CKeyInfo kActiveX[] = {
    {"", "width", T::Integer, "0", "the control's width"},
    {"", "height", T::Integer, "0", "the control's height"},
    {"", "controlName", T::String, "", "the control: Shell.Explorer (web browser), WMPlayer.OCX (media player), a plug-in's name, or an address or file the browser shows", R::Control},
    {"", "CLSID", T::String, "", "the control's class id in braces; replaces controlName", R::Control},
    {"", "dropTarget", T::Boolean, "false", "the control takes files dropped on it"},
};

// The factory kept in each kind: a new default-constructed element of that class, returned as its
// base.
template <class Element>
std::unique_ptr<CElement> make() {
  return std::make_unique<Element>();
}

// typeid on a reference to a polymorphic class gives the object's dynamic type, so this is an
// exact match: a class derived from Element does not count.
template <class Element>
bool is(const CElement& element) {
  return typeid(element) == typeid(Element);
}

// Order matters for the name lookup: ImageList comes before Image because "ImageList" starts with
// "Image", and the prefix match on Image would otherwise take it.
constexpr CElementKind kKinds[] = {
    {"Text", kText, "a text in a box, with its font, colour and alignment", make<CTextElement>, is<CTextElement>},
    {"ImageList", kImageList, "one frame of a picture that holds several", make<CImageList>, is<CImageList>},
    {"Image", kImage, "a picture, an animated GIF, or a push button", make<CImageElement>, is<CImageElement>},
    {"ActiveX", kActiveX, "a hosted control: the web browser, the media player or a plug-in's control",
     make<CActiveXElement>, is<CActiveXElement>},
};

}  // namespace

// Each table is handed out as a view over its static array, so the result stays valid for the
// program's whole run.
KeyTable mainKeys() { return kMain; }
KeyTable rescaleKeys() { return kRescale; }
std::span<const CElementKind> elementKinds() { return kKinds; }

// The first kind whose name starts the type, ignoring case: "imagelist2" gives ImageList,
// "Image_x" gives Image, and "Button" gives null.
const CElementKind* elementKindOf(std::string_view type) {
  for (const CElementKind& kind : kKinds) {
    if (ascii::startsWithNoCase(type, kind.type)) return &kind;
  }
  return nullptr;
}

// Null for an element whose class is none of the four, including a subclass of one of them.
const CElementKind* elementKindOf(const CElement& element) {
  for (const CElementKind& kind : kKinds) {
    if (kind.is(element)) return &kind;
  }
  return nullptr;
}

}  // namespace autorun
