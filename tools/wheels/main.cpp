// wheels: the command-line tool behind assets/smart-array.json (usage: `wheels help`).
#include <iostream>
#include <string>
#include <vector>

#include "tools/wheels/cli_commands.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return wheels::runCommand(args, std::cout, std::cerr);
}
