#pragma once
// Builds the text of old stacks (".ets") for tests and benchmarks: a field
// is a text field of sensible values unless items are set otherwise; items
// are numbered from 1 as the old format numbers them.

#include <map>
#include <string>
#include <vector>

namespace label {

struct EtsField {
  std::map<int, std::string> items = {
      {1, "0"},   {3, "1"},   {4, "400"}, {8, "Arial"}, {10, "50"},  {11, "100"}, {12, "650"},
      {13, "300"}, {15, "2"}, {16, "650"}, {17, "50"},  {22, "150"}, {23, "0"},  {28, " Text"},
      {29, "Artikel"}};

  EtsField& set(int item, const std::string& value) {
    items[item] = value;
    return *this;
  }
  // A text field with the text `text` (after a blank flag) and the name `name`.
  static EtsField text(const std::string& text, const std::string& name) {
    return EtsField().set(28, " " + text).set(29, name);
  }
  static EtsField search(const std::string& text, const std::string& name) {
    return EtsField().set(28, "\x01" + text).set(29, name);
  }
  static EtsField symbol(const std::string& name) {
    return EtsField().set(1, "1").set(3, "0").set(9, name).set(23, "-1").set(28, "").set(29, "");
  }
};

// One label line: 9 label items (copies, field count, width, height), then
// 29 items for each field.
inline std::string etsLabel(const std::vector<EtsField>& fields, int copies = 1, int wx = 700, int wy = 400) {
  std::vector<std::string> items(9, "0");
  items[1] = std::to_string(copies);
  items[2] = std::to_string(fields.size());
  items[5] = std::to_string(wx);
  items[6] = std::to_string(wy);
  for (const EtsField& f : fields)
    for (int k = 1; k <= 29; ++k) {
      const auto it = f.items.find(k);
      items.push_back(it == f.items.end() ? "0" : it->second);
    }
  std::string line;
  for (size_t i = 0; i < items.size(); ++i) line += (i ? "\t" : "") + items[i];
  return line;
}

// A whole file: title, format number, the unused line, the label lines.
inline std::string etsFile(const std::string& title, int formatId, const std::vector<std::string>& labels) {
  std::string text = title + "\r\n" + std::to_string(formatId) + "\r\nTavik 1.0\r\n";
  for (const std::string& label : labels) text += label + "\r\n";
  return text;
}

}  // namespace label
