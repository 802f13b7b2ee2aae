// file_table --input UI_FOLDER --output TABLE.gperf --name IDENTIFIER
// Compresses every file of the UI folder (one Brotli stream each, identical files stored once) and
// writes gperf input whose output defines `const FileTableData& lotto::file_table::IDENTIFIER()`.
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/file_table/file_table_generator.h"

namespace {

struct Arguments {
  std::string input;
  std::string output;
  std::string name;
};

bool parseArguments(int argc, char** argv, Arguments& args) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    if (flag == "--input") {
      args.input = argv[i + 1];
    } else if (flag == "--output") {
      args.output = argv[i + 1];
    } else if (flag == "--name") {
      args.name = argv[i + 1];
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && !args.input.empty() && !args.output.empty() && !args.name.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!parseArguments(argc, argv, args)) {
    std::cerr << "usage: file_table --input UI_FOLDER --output TABLE.gperf --name IDENTIFIER\n";
    return 2;
  }
  try {
    using namespace lotto::file_table;
    const std::vector<SourceFile> files = readUiFolder(args.input);
    const SharedContents shared = shareIdenticalContents(files);
    std::vector<std::string> compressed;
    std::size_t originalTotal = 0;
    std::size_t compressedTotal = 0;
    for (const std::string& content : shared.contents) {
      compressed.push_back(compressBrotli(content));
      originalTotal += content.size();
      compressedTotal += compressed.back().size();
    }
    const std::string temporary = args.output + ".tmp";
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      writeGperfInput(out, args.name, files, shared, compressed);
      out.close();
      if (!out) throw std::runtime_error("cannot write " + temporary);
    }
    std::filesystem::rename(temporary, args.output);
    std::cout << "file_table: " << args.name << ": " << files.size() << " paths, "
              << shared.contents.size() << " contents, " << originalTotal << " bytes -> "
              << compressedTotal << " bytes compressed\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "file_table: error: " << e.what() << '\n';
    return 1;
  }
}
