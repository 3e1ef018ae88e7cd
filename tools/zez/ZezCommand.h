#pragma once
// The zez command line: list, cat, pack and check project containers.

#include <iosfwd>
#include <string>
#include <vector>

// Runs one command (args without the program name). Returns the exit status:
// 0 success (and help), 1 bad input, a container that breaks a rule or output
// that could not be written, 2 wrong usage.
int runZez(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
