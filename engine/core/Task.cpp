#include "engine/core/Task.h"

#include <vector>

#include "engine/core/World.h"

namespace tz {

bool Task::Tick() {
  if (!h_ || h_.done()) return false;
  std::vector<Handle> chain{h_};
  while (chain.back().promise().child && !chain.back().promise().child.done())
    chain.push_back(chain.back().promise().child);
  while (!chain.empty()) {
    Handle inner = chain.back();
    auto& p = inner.promise();
    if (p.child) {
      if (!p.child.done()) return true;  // the child is waiting
      p.child = {};                      // the child ended: this level may go on
    }
    if (p.ready) {
      if (!p.ready()) return true;
      p.ready = nullptr;
    }
    inner.resume();
    if (!inner.done()) return true;  // it waits again (a wait or a new child)
    chain.pop_back();                // finished: its parent may continue now
  }
  return !h_.done();
}

WaitForSeconds::WaitForSeconds(World& w, float seconds) {
  Clock* c = &w.clock();
  double due = c->time() + seconds;
  check = [c, due] { return c->time() >= due; };
}

WaitForSecondsRealtime::WaitForSecondsRealtime(World& w, float seconds) {
  Clock* c = &w.clock();
  double due = c->unscaledTime() + seconds;
  check = [c, due] { return c->unscaledTime() >= due; };
}

}  // namespace tz
