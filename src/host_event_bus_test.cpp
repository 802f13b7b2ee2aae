#include "src/host_event_bus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lotto::host {
namespace {

struct Delivery {
  std::uint64_t listenerId;
  std::string event;
  std::string payload;
  bool operator==(const Delivery&) const = default;
};

class RecordingSink : public EventSink {
 public:
  bool accepting = true;
  std::vector<Delivery> received;
  bool acceptsEvents() const override { return accepting; }
  void deliver(std::uint64_t id, const std::string& event, const std::string& payload) override {
    received.push_back({id, event, payload});
  }
};

TEST(HostEventBus, ListenerIdsAreUniqueAndCountFromOne) {
  HostEventBus bus;
  RecordingSink a;
  RecordingSink b;
  EXPECT_EQ(bus.listen(a, "ping", std::nullopt), 1u);
  EXPECT_EQ(bus.listen(b, "ping", std::nullopt), 2u);
  EXPECT_EQ(bus.listen(a, "other", "main"), 3u);
  EXPECT_EQ(bus.listenerCount(), 3u);
}

TEST(HostEventBus, EmitReachesEveryListenerOfTheEventWhateverItsTarget) {
  HostEventBus bus;
  RecordingSink main;
  RecordingSink other;
  const auto targeted = bus.listen(main, "window-created", "print_window_7");
  const auto untargeted = bus.listen(other, "window-created", std::nullopt);
  bus.listen(other, "ping", std::nullopt);
  EXPECT_EQ(bus.emit("window-created", R"({"label":"print_window_1"})"), 2u);
  EXPECT_EQ(main.received,
            (std::vector<Delivery>{{targeted, "window-created", R"({"label":"print_window_1"})"}}));
  EXPECT_EQ(
      other.received,
      (std::vector<Delivery>{{untargeted, "window-created", R"({"label":"print_window_1"})"}}));
}

TEST(HostEventBus, EmitToReachesListenersOfThatLabelOrOfNoLabel) {
  struct Case {
    const char* name;
    std::string targetLabel;
    std::size_t expectedDeliveries;
  };
  const Case cases[] = {
      {"label of one listener", "main", 2},  // "main" and the one without a label
      {"label of no listener", "print_window_1", 1},
  };
  for (const Case& c : cases) {
    HostEventBus bus;
    RecordingSink sink;
    bus.listen(sink, "ping", "main");
    bus.listen(sink, "ping", std::nullopt);
    bus.listen(sink, "pong", "main");
    EXPECT_EQ(bus.emitTo(c.targetLabel, "ping", "1"), c.expectedDeliveries) << c.name;
    EXPECT_EQ(sink.received.size(), c.expectedDeliveries) << c.name;
  }
}

TEST(HostEventBus, UnlistenRemovesOnlyTheSinksOwnListener) {
  HostEventBus bus;
  RecordingSink owner;
  RecordingSink stranger;
  const auto id = bus.listen(owner, "ping", std::nullopt);
  bus.unlisten(stranger, id);
  EXPECT_EQ(bus.emit("ping", "null"), 1u) << "a stranger cannot remove the listener";
  bus.unlisten(owner, id);
  bus.unlisten(owner, 999);  // unknown ids are ignored
  EXPECT_EQ(bus.emit("ping", "null"), 0u);
}

TEST(HostEventBus, RemoveSinkAndRefusingSinksGetNothing) {
  HostEventBus bus;
  RecordingSink gone;
  RecordingSink refusing;
  RecordingSink kept;
  bus.listen(gone, "ping", std::nullopt);
  bus.listen(refusing, "ping", std::nullopt);
  bus.listen(kept, "ping", std::nullopt);
  bus.removeSink(gone);
  refusing.accepting = false;
  EXPECT_EQ(bus.emit("ping", "0"), 1u);
  EXPECT_TRUE(gone.received.empty());
  EXPECT_TRUE(refusing.received.empty());
  EXPECT_EQ(kept.received.size(), 1u);
  EXPECT_EQ(bus.listenerCount(), 2u);
}

class UnlistenOnFirstEvent : public RecordingSink {
 public:
  HostEventBus* bus = nullptr;
  void deliver(std::uint64_t id, const std::string& event, const std::string& payload) override {
    RecordingSink::deliver(id, event, payload);
    bus->removeSink(*this);
  }
};

TEST(HostEventBus, AListenerRemovedDuringDeliveryGetsNoMore) {
  HostEventBus bus;
  UnlistenOnFirstEvent once;
  once.bus = &bus;
  bus.listen(once, "ping", std::nullopt);
  bus.listen(once, "ping", std::nullopt);
  EXPECT_EQ(bus.emit("ping", "0"), 1u);
  EXPECT_EQ(bus.listenerCount(), 0u);
}

}  // namespace
}  // namespace lotto::host
