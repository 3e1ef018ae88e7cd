/*
 * Produces two texts for an author: a starter data file for a new project, and the Markdown
 * reference of every key. The reference joins fixed prose with tables generated from the key
 * tables that mainKeys(), commonKeys(), elementKinds(), scriptKeys(), itemKeys() and related
 * functions return, so its rows follow those tables entry by entry and in their order. table()
 * renders the keys of one section of a key table, and parts() adds one table for each numbered
 * sub-section. projectReference() calls them chapter by chapter and embeds the text of
 * minimalProject() as its example.
 */
#include "ProjectReference.h"

#include "PageKeys.h"
#include "ScriptKeys.h"

namespace autorun {

namespace {

// A table cell: a bar would end it.
std::string cell(std::string_view text) {
  std::string out;
  // Each bar becomes backslash-bar and every other character is copied as it is, so a value `a|b`
  // is written `a\|b` and stays in one cell.
  for (const char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
  return out;
}

// Only keys whose section equals the given one become rows, in table order. The default empty
// section selects the object's own keys and leaves out those of sub-sections such as "_Frame_%d".
std::string table(KeyTable keys, std::string_view section = {}) {
  std::string out = "| Key | Read as | Default | Meaning |\n| --- | --- | --- | --- |\n";
  for (const CKeyInfo& key : keys) {
    if (key.section != section) continue;
    // A key without a default gets an empty cell rather than empty backticks. The default and the
    // meaning go through cell(); the name and the type name are written unescaped.
    out += "| `" + std::string(key.name) + "` | " + std::string(keyTypeName(key.type)) + " | " +
           (key.defaultValue.empty() ? std::string() : "`" + cell(key.defaultValue) + "`") + " | " + cell(key.meaning) +
           " |\n";
  }
  return out;
}

// The parts of an object with sections of their own ("_Frame_%d").
std::string parts(KeyTable keys, std::string_view owner) {
  std::string out;
  std::string_view done;
  for (const CKeyInfo& key : keys) {
    // Keys with no section belong to the object itself and were already listed by table(). A
    // heading is written each time a key's section differs from the previous key's, so keys of one
    // sub-section that stand together share one heading and one table.
    if (key.section.empty() || key.section == done) continue;
    done = key.section;
    std::string section(key.section);
    // The first "%d" becomes N. For example, owner "Element_N" with section "_Frame_%d" gives the
    // heading [Element_N_Frame_N].
    section.replace(section.find("%d"), 2, "N");
    out += "\nSections `[" + std::string(owner) + section + "]`, N from 0:\n\n" + table(keys, key.section);
  }
  return out;
}

// The opening of the reference, up to the colour format; projectReference() appends everything
// after it. The C string `\\|` prints as `\|`, a bar that does not end its Markdown cell.
const char kIntroduction[] =
    "# autorun projects\n"
    "\n"
    "The author's reference of the start-screen engine `autorun`. It is printed by `autorun --reference` from the\n"
    "tables that the engine's loaders are tested against, so it names every key the engine reads, and no other.\n"
    "\n"
    "## Working on a project\n"
    "\n"
    "A project is one data file per page (and per screen width, see below), in a folder with its pictures and\n"
    "sounds. While you work, run the folder or one of its data files directly; `--watch` shows every change as soon\n"
    "as a file is saved, and `--check` finds mistakes before anyone else does:\n"
    "\n"
    "```sh\n"
    "autorun --new myproject              # a minimal project to start from: myproject/myproject.zeb\n"
    "autorun --watch myproject            # the page named after the folder (else its first page)\n"
    "autorun myproject/page2.zeb          # another page; the pages are the .zeb files beside it\n"
    "autorun --check myproject            # FILE:LINE: error|warning: ... ; status 1 when there are errors\n"
    "autorun --trace myproject            # which events fire, which scripts run, what is missing\n"
    "autorun --render page.png myproject  # the first page as a picture, as it settles\n"
    "zez pack --gzip myproject.zez myproject/*.zeb   # the container that goes onto the disc\n"
    "```\n"
    "\n"
    "Paths in a project are taken from the project's folder (the folder of the container, or of the data files).\n"
    "Of a project's data files the one made for the screen width comes first (`NAME1024.zeb` on a screen 1024 pixels\n"
    "wide), then `NAME.zeb`, then the first one. A page change (`InternalCommand` `ChangePage`) names a page the same\n"
    "way; `NextPage` and `PrevPage` step through the data files in their order (the container's, or by name).\n"
    "\n"
    "## The data file\n"
    "\n"
    "A data file is a text in Windows-1252 of sections and keys:\n"
    "\n"
    "- A section header is a line `[Name]`: the name compares exactly, letter case included, and nothing may stand\n"
    "  around the brackets. A section runs to the next header.\n"
    "- A key line is `key = value`, with exactly one blank on each side of `=`. Keys compare without regard to\n"
    "  letter case; the first line of a key in its section counts. `key=value` is never read.\n"
    "- Any other line is ignored; start comments with `;`. A line longer than 1023 bytes is read as several.\n"
    "- Sections are tied to the objects by their names: the page is `[Main]`, its elements `[Element_1]`,\n"
    "  `[Element_2]`, ...; scripts are `[Script_1]`, ... on the page and `[Element_2_Script_1]` on an element; the\n"
    "  items of a script are `[Element_2_Script_1_ScriptItem_1]`, .... Counts (`numElements`, `numScripts`,\n"
    "  `numScriptItems`) say how many there are.\n"
    "\n"
    "How values are read:\n"
    "\n"
    "| Read as | Meaning |\n"
    "| --- | --- |\n"
    "| string | the text after ` = ` as it is, blanks at the end included |\n"
    "| text | the same, with `\\|` a line break |\n"
    "| integer | decimal, `0x` hexadecimal, a leading `0` octal; reading stops at the first other character |\n"
    "| decimal | decimal digits only (`0x20` reads 0) |\n"
    "| short | decimal, kept as a 16-bit number |\n"
    "| number | a decimal fraction with a point |\n"
    "| boolean | true when the value contains the word `true` in lower case (`TRUE` and `1` are false) |\n"
    "| variant | by the type code in `valueType`: 2 or 3 integer, 4 or 5 number, 8 string, 11 boolean, 19 colour |\n"
    "\n"
    "Colours are numbers `0x00BBGGRR`: blue in the high byte, red in the low one.\n";

}  // namespace

std::string minimalProject(const std::string& title) {
  // Lines end in CR LF. The title is inserted unchanged in two places: the window title and the
  // heading text of Element_1. The counts numElements, numScripts and numScriptItems match the
  // numbered sections written below them, and every key line has one blank on each side of '='.
  return "; A minimal autorun project: one page with a heading and an Exit button.\r\n"
         "; Keys are written \"key = value\", with one blank on each side of '='.\r\n"
         "; Lines that start with ';' are comments.\r\n"
         "[Main]\r\n"
         "; The window: its title, its size in pixels, a caption with a minimise button.\r\n"
         "title = " + title + "\r\n"
         "width = 400\r\n"
         "height = 200\r\n"
         "windowType = 0\r\n"
         "; The page's elements are the sections Element_1 and Element_2.\r\n"
         "numElements = 2\r\n"
         "\r\n"
         "[Element_1]\r\n"
         "; A text in a box at 20,20; '|' breaks the line.\r\n"
         "type = Text\r\n"
         "text = Welcome|to " + title + "\r\n"
         "xpos = 20\r\n"
         "ypos = 20\r\n"
         "width = 360\r\n"
         "height = 60\r\n"
         "fontSize = 16\r\n"
         "fontWeight = 700\r\n"
         "justification = center\r\n"
         "\r\n"
         "[Element_2]\r\n"
         "; An image without a picture is a push button with its text.\r\n"
         "type = Image\r\n"
         "text = Exit\r\n"
         "xpos = 150\r\n"
         "ypos = 130\r\n"
         "width = 100\r\n"
         "height = 30\r\n"
         "cursor = hand\r\n"
         "numScripts = 1\r\n"
         "\r\n"
         "[Element_2_Script_1]\r\n"
         "; Runs when the button is clicked: pressed and released on it.\r\n"
         "name = OnMouseUp\r\n"
         "numScriptItems = 1\r\n"
         "\r\n"
         "[Element_2_Script_1_ScriptItem_1]\r\n"
         "name = InternalCommand\r\n"
         "command = Exit\r\n";
}

std::string projectReference() {
  std::string out = kIntroduction;
  std::string example = minimalProject("My project");
  // Removes the CR of each CR LF so the example prints with plain line ends. After the erase, at
  // points to the LF, so the next search starts there and cannot find the same pair again.
  for (size_t at = 0; (at = example.find("\r\n", at)) != std::string::npos;) example.erase(at, 1);
  out += "\n## A minimal project\n\n`autorun --new DIR` writes this project as `DIR/DIR.zeb` (the title is the folder's "
         "name):\n\n```ini\n" + example + "```\n";

  // table() with no section gives only the keys of [Main] itself; the sentence after it covers the
  // scripts and the keys of every object, which are listed in the next chapter.
  out += "\n## [Main]: the window and the page\n\n" + table(mainKeys()) +
         "\nThe page also has scripts (`numScripts`, below) and reads the keys of every object.\n";

  out += "\n## Keys of every object\n\nEvery section of the page, an element, a script or a script item reads:\n\n" +
         table(commonKeys()) +
         "\nThe page and the elements have scripts:\n\n" + table(scriptOwnerKeys()) +
         "\nAny section may follow the screen size, when `[Main]` has `xres` and `yres`:\n\n" + table(rescaleKeys());

  // The text says each element after an unknown type reads the section one lower than its own. For
  // example, if Element_1 has an unknown type, the second element reads [Element_1]; this
  // describes the engine and is not computed here.
  out += "\n## Elements\n\nSections `[Element_N]`, N from 1 to `numElements`. The element is made by the start of its "
         "`type`, in any letter case, tested in this order; a type that starts otherwise makes no element, and each "
         "element after it reads the section numbered one lower than its own.\n\n| Type | Element |\n| --- | --- |\n";
  // One overview row per kind, in elementKinds() order, which the text above calls the order in
  // which types are tested.
  for (const CElementKind& kind : elementKinds())
    out += "| `" + std::string(kind.type) + "` | " + std::string(kind.meaning) + " |\n";
  // Each kind then gets a chapter of its own: the object's keys first, then the tables that
  // parts() builds for its numbered sub-sections under the owner name Element_N.
  for (const CElementKind& kind : elementKinds()) {
    out += "\n### " + std::string(kind.type) + "\n\n" + std::string(kind.meaning) + ".\n\n" + table(kind.keys) +
           parts(kind.keys, "Element_N");
  }

  // The scripts chapter is a single table of scriptKeys(); the items of a script follow in their
  // own chapter.
  out += "\n## Scripts\n\nSections `[Script_N]` of the page and `[Element_N_Script_N]` of an element, N from 1 to "
         "`numScripts`. The first script of an object whose name equals the event exactly runs; items run in order, "
         "an item that fails ends the script.\n\n" + table(scriptKeys());

  out += "\n## Script items\n\nSections `[SCRIPT_ScriptItem_N]`, N from 1 to `numScriptItems`; the item's type is its "
         "`name`, compared exactly. An unknown type makes no item: the script runs without it.\n";
  // One chapter per item type name, with the meaning that itemMeaning() gives. A type whose key
  // table is empty gets only its heading and meaning, with no table.
  for (const std::string_view name : itemTypeNames()) {
    out += "\n### " + std::string(name) + "\n\n" + std::string(itemMeaning(name)) + ".\n";
    const KeyTable keys = itemKeys(name);
    // Sub-section headings of an item start with the placeholder SCRIPT_ScriptItem_N, which stands
    // for any script's item section as named in the chapter text above.
    if (!keys.empty()) out += "\n" + table(keys) + parts(keys, "SCRIPT_ScriptItem_N");
  }
  return out;
}

}  // namespace autorun
