#include "src/host_event_bus.h"

#include <utility>
#include <vector>

namespace lotto::host {

std::uint64_t HostEventBus::listen(EventSink& sink, std::string event,
                                   std::optional<std::string> targetLabel) {
  const std::uint64_t id = nextId_++;
  listeners_.emplace(id, Listener{&sink, std::move(event), std::move(targetLabel)});
  return id;
}

void HostEventBus::unlisten(const EventSink& sink, std::uint64_t listenerId) {
  const auto it = listeners_.find(listenerId);
  if (it != listeners_.end() && it->second.sink == &sink) listeners_.erase(it);
}

void HostEventBus::removeSink(const EventSink& sink) {
  std::erase_if(listeners_, [&](const auto& entry) { return entry.second.sink == &sink; });
}

std::size_t HostEventBus::emit(std::string_view event, const std::string& payloadJson) {
  return deliver(event, payloadJson, std::nullopt);
}

std::size_t HostEventBus::emitTo(std::string_view targetLabel, std::string_view event,
                                 const std::string& payloadJson) {
  return deliver(event, payloadJson, targetLabel);
}

std::size_t HostEventBus::deliver(std::string_view event, const std::string& payloadJson,
                                  const std::optional<std::string_view>& targetLabel) {
  // A sink may unlisten while it handles an event, so pick the recipients first.
  std::vector<std::pair<std::uint64_t, EventSink*>> recipients;
  for (const auto& [id, listener] : listeners_) {
    if (listener.event != event) continue;
    if (targetLabel && listener.targetLabel && *listener.targetLabel != *targetLabel) continue;
    recipients.emplace_back(id, listener.sink);
  }
  std::size_t delivered = 0;
  for (const auto& [id, sink] : recipients) {
    if (!listeners_.contains(id) || !sink->acceptsEvents()) continue;
    sink->deliver(id, std::string(event), payloadJson);
    ++delivered;
  }
  return delivered;
}

}  // namespace lotto::host
