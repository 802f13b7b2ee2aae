#include "src/app_scheme_handler.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <utility>

#include "src/app_scheme.h"

namespace lotto::host {
namespace {

void replyWith(QWebEngineUrlRequestJob* job, const QByteArray& contentType, QByteArray bytes) {
  // The job owns the buffer, so it lives exactly as long as the web view reads from it.
  auto* buffer = new QBuffer(job);
  buffer->setData(std::move(bytes));
  job->reply(contentType, buffer);
}

}  // namespace

AppSchemeHandler::AppSchemeHandler(const EmbeddedFileTable& table, QByteArray settingsJson,
                                   QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), table_(table), settingsJson_(std::move(settingsJson)) {}

void AppSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  const QUrl url = job->requestUrl();
  if (job->requestMethod() != "GET" || url.host() != QLatin1String(kAppHost)) {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  const QByteArray path = url.path(QUrl::FullyEncoded).toUtf8();

  if (path == "/settings.json") {
    const QUrl initiator = job->initiator();
    if (initiator.isValid() && originOf(initiator) != appOrigin()) {
      job->fail(QWebEngineUrlRequestJob::RequestDenied);
      return;
    }
    replyWith(job, "application/json", settingsJson_);
    return;
  }

  std::optional<FileAnswer> answer = table_.getFile(std::string_view(path.data(), path.size()));
  if (!answer) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  replyWith(job,
            QByteArray(answer->contentType.data(), static_cast<int>(answer->contentType.size())),
            QByteArray(answer->bytes.data(), static_cast<qsizetype>(answer->bytes.size())));
}

}  // namespace lotto::host
