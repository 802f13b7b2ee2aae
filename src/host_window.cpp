#include "src/host_window.h"

namespace lotto::host {

HostWindow::HostWindow(const WindowSpec& spec, QWebEngineProfile* profile,
                       ConsoleForwarding forwarding)
    : page_(new HostPage(profile, QString::fromStdString(spec.label), forwarding, this)) {
  setPage(page_);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromStdString(spec.title));
  if (spec.resizable) {
    resize(spec.width, spec.height);
  } else {
    setFixedSize(spec.width, spec.height);
  }
  connect(page_, &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
}

}  // namespace lotto::host
