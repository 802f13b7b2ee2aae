#include "src/host_page.h"

#include <cstdio>
#include <utility>

namespace lotto::host {

HostPage::HostPage(QWebEngineProfile* profile, QString label, ConsoleForwarding forwarding,
                   QObject* parent)
    : QWebEnginePage(profile, parent), label_(std::move(label)), forwarding_(forwarding) {}

void HostPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message,
                                        int lineNumber, const QString& sourceId) {
  const bool trace = message.startsWith(QLatin1String("lotto-startup-trace "));
  if (!forwarding_.all && !(forwarding_.startupTrace && trace)) return;
  const QByteArray line = QStringLiteral("[console %1] %2 (%3:%4)\n")
                              .arg(label_, message, sourceId.left(80))
                              .arg(lineNumber)
                              .toUtf8();
  std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
  std::fflush(stderr);
}

}  // namespace lotto::host
