#include "tools/file_table/file_table_generator.h"

#include <brotli/decode.h>
#include <brotli/encode.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace lotto::file_table {
namespace fs = std::filesystem;

namespace {

std::string readWholeFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + file.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw std::runtime_error("cannot read " + file.string());
  return std::move(bytes).str();
}

std::string tablePath(const fs::path& relative) {
  const std::u8string generic = relative.generic_u8string();
  std::string path = "/";
  path.append(generic.begin(), generic.end());
  return path;
}

// Octal escapes of exactly three digits cannot run into a following digit, and both gperf's
// keyword syntax and C++ accept them.
std::string cLiteral(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\' && c != '?') {
      out += c;
    } else {
      const char digits[] = {'\\', static_cast<char>('0' + (byte >> 6)),
                             static_cast<char>('0' + ((byte >> 3) & 7)),
                             static_cast<char>('0' + (byte & 7))};
      out.append(digits, sizeof digits);
    }
  }
  return out + "\"";
}

bool isIdentifier(const std::string& name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

void writeBytes(std::ostream& out, const std::string& bytes) {
  std::size_t lineLength = 0;
  for (const char c : bytes) {
    const std::string number = std::to_string(static_cast<unsigned char>(c));
    out << number << ',';
    lineLength += number.size() + 1;
    if (lineLength >= 96) {
      out << '\n';
      lineLength = 0;
    }
  }
  out << '\n';
}

}  // namespace

std::vector<SourceFile> readUiFolder(const fs::path& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    throw std::runtime_error("UI folder " + folder.string() + " is not a readable folder");
  }
  std::vector<SourceFile> files;
  for (const auto& item : fs::recursive_directory_iterator(folder)) {
    if (!item.is_regular_file()) continue;
    files.push_back({tablePath(fs::relative(item.path(), folder)), readWholeFile(item.path())});
  }
  std::sort(files.begin(), files.end(),
            [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  const bool hasStartPage = std::any_of(
      files.begin(), files.end(), [](const SourceFile& f) { return f.path == "/index.html"; });
  if (!hasStartPage) {
    throw std::runtime_error("UI folder " + folder.string() +
                             " has no index.html, which every lookup falls back to");
  }
  return files;
}

SharedContents shareIdenticalContents(const std::vector<SourceFile>& files) {
  SharedContents shared;
  std::map<std::string_view, std::size_t> indexOfContent;
  for (const SourceFile& file : files) {
    const auto [it, added] = indexOfContent.try_emplace(file.bytes, shared.contents.size());
    if (added) shared.contents.push_back(file.bytes);
    shared.contentOf.push_back(it->second);
  }
  return shared;
}

std::string compressBrotli(const std::string& bytes) {
  std::string compressed(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
  std::size_t compressedSize = compressed.size();
  const bool encoded =
      BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_MAX_WINDOW_BITS, BROTLI_MODE_GENERIC,
                            bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                            &compressedSize, reinterpret_cast<std::uint8_t*>(compressed.data()));
  if (!encoded) throw std::runtime_error("Brotli encoder failed");
  compressed.resize(compressedSize);

  std::string decoded(bytes.size(), '\0');
  std::size_t decodedSize = decoded.size();
  const BrotliDecoderResult check = BrotliDecoderDecompress(
      compressed.size(), reinterpret_cast<const std::uint8_t*>(compressed.data()), &decodedSize,
      reinterpret_cast<std::uint8_t*>(decoded.data()));
  if (check != BROTLI_DECODER_RESULT_SUCCESS || decodedSize != bytes.size() || decoded != bytes) {
    throw std::runtime_error("Brotli stream does not decode back to its input");
  }
  return compressed;
}

void writeGperfInput(std::ostream& out, const std::string& name,
                     const std::vector<SourceFile>& files, const SharedContents& shared,
                     const std::vector<std::string>& compressed) {
  if (!isIdentifier(name)) throw std::runtime_error("table name is not an identifier: " + name);
  if (compressed.size() != shared.contents.size() || shared.contentOf.size() != files.size()) {
    throw std::runtime_error("internal error: contents and files do not match");
  }
  const std::string slot = name + "_Slot";
  const std::string paths = name + "_Paths";

  out << "%{\n"
         "// Generated by tools/file_table from the UI build folder. Do not edit.\n"
         "#include <stddef.h>\n"
         "#include <string.h>\n\n"
         "#include <string_view>\n\n"
         "#include \"tools/file_table/file_table_format.h\"\n\n"
         "namespace {\n"
         "%}\n"
         "%language=C++\n"
         "%struct-type\n"
         "%readonly-tables\n"
         "%compare-lengths\n"
         "%define class-name "
      << paths
      << "\n"
         "%define lookup-function-name find\n"
         "%define initializer-suffix ,-1\n"
         "struct "
      << slot << " { const char* name; int entry; };\n%%\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    out << cLiteral(files[i].path) << ", " << i << "\n";
  }
  out << "%%\n";

  for (std::size_t c = 0; c < compressed.size(); ++c) {
    out << "constexpr unsigned char kBytes" << c << "[] = {\n";
    writeBytes(out, compressed[c]);
    out << "};\n";
  }
  out << "\nconstexpr lotto::file_table::CompressedContent kContents[] = {\n";
  for (std::size_t c = 0; c < compressed.size(); ++c) {
    out << "    {kBytes" << c << ", sizeof kBytes" << c << ", " << shared.contents[c].size()
        << "u},\n";
  }
  out << "};\n\nconstexpr lotto::file_table::TableEntry kEntries[] = {\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    out << "    {std::string_view(" << cLiteral(files[i].path) << ", " << files[i].path.size()
        << "), &kContents[" << shared.contentOf[i] << "]},\n";
  }
  out << "};\n\n"
         "const lotto::file_table::TableEntry* findEntry(std::string_view path) {\n"
         "  const "
      << slot << "* slot = " << paths
      << "::find(path.data(), path.size());\n"
         "  return slot == nullptr ? nullptr : &kEntries[slot->entry];\n"
         "}\n\n"
         "}  // namespace\n\n"
         "namespace lotto::file_table {\n\n"
         "const FileTableData& "
      << name
      << "() {\n"
         "  static constexpr FileTableData kTable{&findEntry, kEntries, "
      << compressed.size()
      << "u};\n"
         "  return kTable;\n"
         "}\n\n"
         "}  // namespace lotto::file_table\n";
}

}  // namespace lotto::file_table
