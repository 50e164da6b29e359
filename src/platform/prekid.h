#pragma once

#include <csignal>

// Set when an interrupt has come, read by the search between its steps and by
// the program, where their data are complete. A handler does nothing else
// but, at most, _Exit: stdio and the heap are not async-signal-safe.
extern volatile std::sig_atomic_t prekidZatrazen;

// Installs `rukovatelj` as the handler of SIGINT.
void postaviPrekid(void (*rukovatelj)(int));
