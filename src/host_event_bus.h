// HostEventBus: the listeners that pages registered with the listen command, and the delivery of
// events (emit, emit_to and the host's own notifications) to them. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lotto::host {

// A page's end of the bus (one per page's bridge).
class EventSink {
 public:
  virtual ~EventSink() = default;
  // Whether the sink's page may receive events now (it holds the command grants).
  virtual bool acceptsEvents() const = 0;
  // Hands one event to the listener `listenerId` of this sink; `payloadJson` is JSON text.
  virtual void deliver(std::uint64_t listenerId, const std::string& event,
                       const std::string& payloadJson) = 0;
};

// Name of the notification the host sends whenever it has created a window; its payload is
// {"label": <the window's label>}.
inline constexpr std::string_view kWindowCreatedEvent = "window-created";

class HostEventBus {
 public:
  // Registers a listener of `event` for `sink`; `targetLabel` is the window label the listener
  // named, if any. Returns its id: unique for the life of the bus, counting from 1.
  std::uint64_t listen(EventSink& sink, std::string event, std::optional<std::string> targetLabel);

  // Removes the listener `listenerId` if `sink` registered it; anything else is a no-op.
  void unlisten(const EventSink& sink, std::uint64_t listenerId);

  // Removes every listener of `sink` (its page started a new document, or it is going away).
  void removeSink(const EventSink& sink);

  // Delivers to every listener of `event` whatever target it named. Returns the delivery count.
  std::size_t emit(std::string_view event, const std::string& payloadJson);

  // Delivers to the listeners of `event` that named `targetLabel` or no target at all.
  std::size_t emitTo(std::string_view targetLabel, std::string_view event,
                     const std::string& payloadJson);

  std::size_t listenerCount() const { return listeners_.size(); }

 private:
  struct Listener {
    EventSink* sink;
    std::string event;
    std::optional<std::string> targetLabel;
  };

  std::size_t deliver(std::string_view event, const std::string& payloadJson,
                      const std::optional<std::string_view>& targetLabel);

  std::map<std::uint64_t, Listener> listeners_;
  std::uint64_t nextId_ = 1;
};

}  // namespace lotto::host
