// HostPage: the web page of one host window. Knows the window's label, opens no pop-ups of its
// own, and copies console messages to stderr when the diagnostics ask for it.
#pragma once

#include <QString>
#include <QWebEnginePage>

namespace lotto::host {

struct ConsoleForwarding {
  bool all = false;           // every console message (LOTTO_HOST_CONSOLE=1)
  bool startupTrace = false;  // only the paint times of startup_trace.js
};

class HostPage : public QWebEnginePage {
 public:
  HostPage(QWebEngineProfile* profile, QString label, ConsoleForwarding forwarding,
           QObject* parent);

  const QString& label() const { return label_; }

 protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int lineNumber, const QString& sourceId) override;

 private:
  QString label_;
  ConsoleForwarding forwarding_;
};

}  // namespace lotto::host
