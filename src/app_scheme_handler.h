// AppSchemeHandler: answers every request of the web view to the program's own origin
// (app://localhost) from the file table, and /settings.json from the installation settings.
#pragma once

#include <QByteArray>
#include <QWebEngineUrlSchemeHandler>

#include "src/embedded_file_table.h"

namespace lotto::host {

class AppSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  // `table` must outlive the handler. `settingsJson` is the JSON text answered at /settings.json.
  AppSchemeHandler(const EmbeddedFileTable& table, QByteArray settingsJson, QObject* parent);

  // Main thread. Answers GET app://localhost/<path> by EmbeddedFileTable::getFile, with the
  // content type of the answering file and no added headers. /settings.json is answered as
  // application/json from the settings, without any CORS header, and only to the program's own
  // pages (or a navigation the host itself starts); another origin's request is denied.
  // Other methods and other hosts are denied; a path the table cannot answer is not found.
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  const EmbeddedFileTable& table_;
  QByteArray settingsJson_;
};

}  // namespace lotto::host
