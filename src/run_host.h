// The host's run operation: start-up in its fixed order, then the window event loop.
#pragma once

#include "tools/file_table/file_table_format.h"

namespace lotto::host {

// Registers the app scheme, creates the application, builds HostConfig, the command grants, the
// file table reference and the installation settings on a start-up thread with an 8 MiB stack
// and waits for it, then opens the main window and runs the event loop on this thread.
// Returns the process exit code: 0 after the main window has closed; 1 with a message on stderr
// when the start-up thread cannot be created ("unable to create thread with 8MiB stack"), the
// configuration cannot be built, or the settings file is unusable (also shown in a dialog).
// Command line: --help, --version, and --settings-path (creates the settings file if needed,
// prints its path and exits).
int runHost(int argc, char** argv, const file_table::FileTableData& (*uiFiles)());

}  // namespace lotto::host
