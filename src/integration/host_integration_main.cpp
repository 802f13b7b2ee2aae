// The host with the integration test's pages compiled in instead of the UI; everything else is
// the program's own start-up.
#include "src/run_host.h"

namespace lotto::file_table {
const FileTableData& integrationPages();
}

int main(int argc, char** argv) {
  return lotto::host::runHost(argc, argv, &lotto::file_table::integrationPages);
}
