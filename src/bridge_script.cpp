#include "src/bridge_script.h"

#include <QFile>

namespace lotto::host {
namespace {

QString resourceText(const QString& path) {
  QFile file(path);
  // The files are compiled in; a missing one is a build fault.
  if (!file.open(QIODevice::ReadOnly)) qFatal("missing compiled-in resource %s", qPrintable(path));
  return QString::fromUtf8(file.readAll());
}

QWebEngineScript documentCreationScript(const QString& name, const QString& source) {
  QWebEngineScript script;
  script.setName(name);
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  script.setSourceCode(source);
  return script;
}

}  // namespace

QList<QWebEngineScript> injectedScripts(bool traceStartup) {
  QList<QWebEngineScript> scripts;
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
  scripts.append(documentCreationScript(
      QStringLiteral("lotto-fetch-over-xhr"),
      QStringLiteral("(function () {\n%1\n})();")
          .arg(resourceText(QStringLiteral(":/lotto_host/fetch_over_xhr.js")))));
#endif
  scripts.append(documentCreationScript(
      QStringLiteral("lotto-host-bridge"),
      QStringLiteral("(function () {\n%1\n%2\n})();")
          .arg(resourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js")),
               resourceText(QStringLiteral(":/lotto_host/host_bridge.js")))));
  if (traceStartup) {
    scripts.append(documentCreationScript(
        QStringLiteral("lotto-startup-trace"),
        QStringLiteral("(function () {\n%1\n})();")
            .arg(resourceText(QStringLiteral(":/lotto_host/startup_trace.js")))));
  }
  return scripts;
}

}  // namespace lotto::host
