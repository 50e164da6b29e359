/*
 * Holds the interrupt flag and installs the SIGINT handler, with interrupted system calls
 * restarted where possible.
 */
#include "platform/prekid.h"

#include <signal.h>

volatile std::sig_atomic_t prekidZatrazen = 0;

void postaviPrekid(void (*rukovatelj)(int)) {
  struct sigaction sa {};
  sa.sa_handler = rukovatelj;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, nullptr);
}
