// Process entry of zq48_lotto_dealer: the host with the UI's compiled-in files.
#include "src/run_host.h"
#include "src/ui_files.h"

int main(int argc, char** argv) {
  return lotto::host::runHost(argc, argv, &lotto::file_table::uiFiles);
}
