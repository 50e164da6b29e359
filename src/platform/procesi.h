#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Cores this process may run on (its affinity mask), at least 1.
int brojJezgri();

// The program's child processes: each runs a task and writes lines to a pipe
// that only the parent reads. One object owns every child, reads all pipes
// in one ppoll and turns SIGTERM and SIGHUP into a flag, as it does SIGINT
// through the program's own handler: while it exists these signals arrive
// only during cekaj. A child never outlives the parent (it is killed when the
// parent dies, whatever kills it), and none is left unreaped.
class Procesi {
 public:
  Procesi();
  // Kills the children still running and reaps every one.
  ~Procesi();
  Procesi(const Procesi&) = delete;
  Procesi& operator=(const Procesi&) = delete;

  // Starts a child that runs `posao` with the write end of its pipe and ends
  // with the status it returns, leaving no stdio buffer flushed and no exit
  // handler run. Returns the child's index (0, 1, ...), or -1 when no
  // process can be started.
  int pokreni(const std::function<int(int pisanje)>& posao);

  // Waits up to `milisekunde` (or until a signal comes) for the children:
  // each complete line a child wrote goes to naRedak(child, line without its
  // end), and a child whose pipe has closed is reaped and goes to
  // naKraj(child, wait status), after its last line.
  void cekaj(int milisekunde, const std::function<void(int, std::string_view)>& naRedak,
             const std::function<void(int, int)>& naKraj);

  // Sends `signal` to every child still running.
  void posalji(int signal);
  // Children not yet reaped.
  int aktivnih() const;
  // SIGTERM or SIGHUP, once one has come; otherwise 0.
  int zavrsniSignal() const;
  // The process id of child `k`.
  pid_t pid(int k) const { return djeca[static_cast<std::size_t>(k)].pid; }

 private:
  struct Dijete {
    pid_t pid = -1;
    int citanje = -1;  // -1 once its pipe has closed
    std::string ostatak;  // a line not yet complete
    bool gotovo = false;
  };
  void procitaj(Dijete& d, int k, const std::function<void(int, std::string_view)>& naRedak,
                const std::function<void(int, int)>& naKraj);
  void pokupi(Dijete& d, int k, const std::function<void(int, int)>& naKraj);

  std::vector<Dijete> djeca;
  sigset_t staraMaska;
};

// Writes every byte to `fd`, carrying on after interrupted or partial
// writes; false when the reader is gone.
bool pisiSve(int fd, std::string_view tekst);
