// The scripts the host injects into pages at document creation.
#pragma once

#include <QList>
#include <QWebEngineScript>

namespace lotto::host {

// The bridge (host_bridge.js with Qt's qwebchannel.js in one closure, top frame only, main
// world), preceded by the fetch-over-XMLHttpRequest shim when built against Qt before 6.5, and
// followed by the paint-time reporter when `traceStartup` is set.
QList<QWebEngineScript> injectedScripts(bool traceStartup);

}  // namespace lotto::host
