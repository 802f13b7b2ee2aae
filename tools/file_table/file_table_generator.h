// The file_table generator: turns a UI build folder into gperf input that compiles to a
// lotto::file_table::FileTableData (file_table_format.h). Build-time only; errors are thrown as
// std::runtime_error with a message naming the file, and the command line reports them.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace lotto::file_table {

struct SourceFile {
  std::string path;   // "/" + path below the folder, "/" separators, UTF-8
  std::string bytes;  // the file's content
};

// Every regular file below `folder` (recursively), sorted by path.
// Throws when the folder cannot be read or holds no "/index.html".
std::vector<SourceFile> readUiFolder(const std::filesystem::path& folder);

// Files with identical bytes share one content; `contentOf[i]` is the index of files[i]'s content.
struct SharedContents {
  std::vector<std::string> contents;  // distinct contents, in order of first use
  std::vector<std::size_t> contentOf;
};
SharedContents shareIdenticalContents(const std::vector<SourceFile>& files);

// One Brotli stream at the highest quality. Throws if the encoder fails or if decoding its output
// does not give back `bytes` (a self-check of every stream the generator emits).
std::string compressBrotli(const std::string& bytes);

// Writes gperf input whose output defines `const FileTableData& lotto::file_table::<name>()`.
// `name` must be a C++ identifier; `compressed[i]` is the stream of shared.contents[i].
void writeGperfInput(std::ostream& out, const std::string& name,
                     const std::vector<SourceFile>& files, const SharedContents& shared,
                     const std::vector<std::string>& compressed);

}  // namespace lotto::file_table
