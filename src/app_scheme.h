// The program's own origin, app://localhost, from which the file table is served.
#pragma once

#include <QString>
#include <QUrl>

namespace lotto::host {

inline constexpr char kAppScheme[] = "app";
inline constexpr char kAppHost[] = "localhost";

// Declares the scheme to Qt WebEngine: standard host syntax, secure (so that pages are a secure
// context and crypto.subtle exists), CORS-enabled. Must run before the QApplication exists.
void registerAppScheme();

// "app://localhost"
QString appOrigin();

// app://localhost/ + `path` (no leading "/").
QUrl appUrl(const QString& path);

// The serialised origin of `url` ("scheme://host" and ":port" when one is given), or "null" for
// addresses without a host (blob:, data:, about:).
QString originOf(const QUrl& url);

}  // namespace lotto::host
