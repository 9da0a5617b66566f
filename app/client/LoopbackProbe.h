// Whether something accepts connections on 127.0.0.1:PORT, asked without blocking: Start
// sends the connect, Poll reads its outcome (a refusal on loopback comes back at once).
#pragma once

namespace tz::client {

class LoopbackProbe {
 public:
  enum class State { Idle, Pending, Up, Down };

  LoopbackProbe() = default;
  LoopbackProbe(const LoopbackProbe&) = delete;
  LoopbackProbe& operator=(const LoopbackProbe&) = delete;
  ~LoopbackProbe();

  // Begins a probe of `port` (any earlier one is dropped). A port outside 1..65535 is Down.
  void Start(int port);
  // The outcome, waiting at most `waitMs` for it (0: not at all); Up and Down end the probe.
  State Poll(int waitMs = 0);
  // Start, then Poll waiting up to `waitMs`; Pending still at the end counts as Down.
  static bool Answers(int port, int waitMs);

 private:
  void Close();
  int fd_ = -1;
  State state_ = State::Idle;
};

}  // namespace tz::client
