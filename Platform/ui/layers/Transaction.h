#pragma once
// The main loop's implicit transaction: animations added during one turn of the main run loop
// with a begin time of 0 begin together when the turn ends, at their layers' local times then.
// `flush` ends the transaction at once (a test that reads presentation values before draining the
// loop, or code that needs the begin times fixed now).
//
// Main thread only.

namespace platform {

class Layer;

class Transaction {
 public:
  static void flush();

 private:
  friend class Layer;
  // Called by a layer that holds animations waiting for their begin time.
  static void enqueue(Layer& layer);
};

}  // namespace platform
