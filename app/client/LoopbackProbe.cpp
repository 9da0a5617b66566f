/*
 * Runs one TCP connect at a time on a non-blocking socket and holds that socket only while its
 * outcome is open. A connect that settles at once is decided in Start; otherwise Poll reads the
 * result later from the same descriptor.
 */
#include "LoopbackProbe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace tz::client {

LoopbackProbe::~LoopbackProbe() { Close(); }

void LoopbackProbe::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void LoopbackProbe::Start(int port) {
  Close();
  // Down stands unless the connect below succeeds or is under way, so the early returns already
  // report a failure.
  state_ = State::Down;
  if (port <= 0 || port > 65535) return;
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    state_ = State::Up;
  } else if (errno == EINPROGRESS) {
    state_ = State::Pending;
    return;
  }
  Close();
}

LoopbackProbe::State LoopbackProbe::Poll(int waitMs) {
  if (state_ != State::Pending) return state_;
  pollfd p{fd_, POLLOUT, 0};
  if (::poll(&p, 1, waitMs) <= 0) return state_;
  int err = 0;
  socklen_t len = sizeof err;
  // Writable only means that the connect has ended, well or badly; SO_ERROR tells a refusal from a
  // success.
  bool ok = ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
  state_ = ok ? State::Up : State::Down;
  Close();
  return state_;
}

bool LoopbackProbe::Answers(int port, int waitMs) {
  LoopbackProbe probe;
  probe.Start(port);
  return probe.Poll(waitMs) == State::Up;
}

}  // namespace tz::client
