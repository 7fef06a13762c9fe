// The peer of the idle benchmark: a bare process that wakes every 100 ms in poll() and does
// nothing else, which is the least an idle saver with a 100 ms tick can cost.
#include <poll.h>

int main() {
  for (;;) poll(nullptr, 0, 100);
}
