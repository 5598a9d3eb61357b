#pragma once
// A timer in step with the screen's refresh on the main run loop: 60 frames a second, calling its
// block on every `frameInterval`-th frame (1: every frame). Frames are at whole multiples of 1/60 s
// of uptime, so on the virtual clock a test knows exactly when each call comes.
//
// Main thread only. The run loop holds the link only while it is added and not paused; the owner
// keeps it alive. Invalidating it stops it for good (it cannot be added again).

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class Timer;

class DisplayLink : public std::enable_shared_from_this<DisplayLink> {
 public:
  static constexpr double kFramesPerSecond = 60;
  using Block = std::function<void(DisplayLink&)>;

  static std::shared_ptr<DisplayLink> displayLinkWithBlock(Block block);
  ~DisplayLink();
  DisplayLink(const DisplayLink&) = delete;
  DisplayLink& operator=(const DisplayLink&) = delete;

  // Starts calling the block at the next frame that is due (every frameInterval-th).
  void addToRunLoop();
  void invalidate();
  bool isValid() const { return valid_; }

  bool isPaused() const { return paused_; }
  void setPaused(bool paused);
  // Values below 1 count as 1. A change takes effect from the next call.
  std::int64_t frameInterval() const { return frameInterval_; }
  void setFrameInterval(std::int64_t interval);

  // The uptime of the frame of the latest call, and the length of one frame.
  double timestamp() const { return timestamp_; }
  double duration() const { return 1.0 / kFramesPerSecond; }

 private:
  explicit DisplayLink(Block block) : block_(std::move(block)) {}
  void schedule();
  void unschedule();
  void fire();

  Block block_;
  std::shared_ptr<Timer> timer_;
  std::int64_t frameInterval_ = 1;
  double timestamp_ = 0;
  bool added_ = false;
  bool paused_ = false;
  bool valid_ = true;
};

}  // namespace platform
