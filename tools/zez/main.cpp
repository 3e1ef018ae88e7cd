// zez: makes and inspects the project containers that autorun reads.
#include <iostream>
#include <string>
#include <vector>

#include "ZezCommand.h"

int main(int argc, char** argv) {
  return runZez(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
