#pragma once
// The author's reference: every section, key, element type and script item
// a project can use, printed from the tables the engine's loaders are held
// to, with a minimal project to start from. docs/autorun-projects.md is this
// text ("autorun --reference"); "autorun --new DIR" writes the minimal project.

#include <string>

namespace autorun {

// The reference in Markdown (UTF-8).
std::string projectReference();

// A small commented project: one page with a heading and an Exit button.
// Its text is Windows-1252; title is the window's title (Windows-1252).
std::string minimalProject(const std::string& title);

}  // namespace autorun
