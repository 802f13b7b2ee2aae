// HostWindow: one native window whose whole client area is a web view, with its label.
#pragma once

#include <QString>
#include <QWebEngineView>

#include "src/host_config.h"
#include "src/host_page.h"

namespace lotto::host {

class HostWindow : public QWebEngineView {
 public:
  // A top-level window of inner size spec.width × spec.height with title spec.title; when not
  // resizable its size is fixed (minimum = maximum, which window managers honour). Position is
  // left to the system. Deletes itself when closed, also when its page asks to close.
  HostWindow(const WindowSpec& spec, QWebEngineProfile* profile, ConsoleForwarding forwarding);

  const QString& label() const { return page_->label(); }
  HostPage& hostPage() { return *page_; }

 private:
  HostPage* page_;
};

}  // namespace lotto::host
