// The compiled-in UI file table of the program (generated from LOTTO_UI_DIR at build time).
#pragma once

#include "tools/file_table/file_table_format.h"

namespace lotto::file_table {

const FileTableData& uiFiles();

}  // namespace lotto::file_table
