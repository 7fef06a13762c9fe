// The signals a screen-saver host sends a running show: SIGTERM to end it, SIGUSR1 to start it
// again (xsecurelock, when its prompt closes). The loop learns of them through a descriptor it
// polls beside the window system's; a show too busy to look still ends within a second.
#pragma once

namespace fw {

// From the first window on; once is enough. Also ignores SIGPIPE, so that a log reader that went
// away does not end the show.
void WatchProcessSignals();
// The descriptor that becomes readable when a watched signal came; -1 before WatchProcessSignals.
int ProcessSignalFd();
// Empties that descriptor, after a wake-up.
void DrainProcessSignalFd();

// SIGTERM came: the loop should end in order. A show that does not end by itself within the
// deadline is ended by the signal's default action.
bool TerminationRequested();
// SIGUSR1 came since the last call.
bool TakeRestartRequest();
// After the orderly end: dies of SIGTERM, as hosts expect of a hack they ended.
[[noreturn]] void DieOfTermination();

}  // namespace fw
