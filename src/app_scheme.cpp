#include "src/app_scheme.h"

#include <QWebEngineUrlScheme>

namespace lotto::host {

void registerAppScheme() {
  QWebEngineUrlScheme scheme(kAppScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  QWebEngineUrlScheme::Flags flags =
      QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
  flags |= QWebEngineUrlScheme::FetchApiAllowed;
#endif
  scheme.setFlags(flags);
  QWebEngineUrlScheme::registerScheme(scheme);
}

QString appOrigin() {
  return QStringLiteral("%1://%2").arg(kAppScheme, kAppHost);
}

QUrl appUrl(const QString& path) {
  return QUrl(appOrigin() + QLatin1Char('/') + path);
}

QString originOf(const QUrl& url) {
  if (url.host().isEmpty()) return QStringLiteral("null");
  QString origin = url.scheme() + QStringLiteral("://") + url.host();
  if (url.port() != -1) origin += QLatin1Char(':') + QString::number(url.port());
  return origin;
}

}  // namespace lotto::host
