/*
 * Runs tasks in forked children and collects the lines they write to their pipes. Between
 * constructor and destructor the signals stay blocked; pokreni forks and records a child, and
 * cekaj, called repeatedly, lets signals in and passes ready pipes to procitaj, which hands a
 * child to pokupi once its pipe ends. A child's index in djeca is its identity in the callbacks,
 * so entries are never removed. The saved handlers and the signal flag belong to the file, not the
 * object, so two objects must not overlap in time.
 */
#include "platform/procesi.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

volatile std::sig_atomic_t zavrsni = 0;

// Only records the signal: the loop in cekaj acts on it.
void naZavrsni(int s) { zavrsni = s; }

struct sigaction stariTerm {}, stariHup {};

sigset_t maskaSignala() {
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, SIGINT);
  sigaddset(&s, SIGTERM);
  sigaddset(&s, SIGHUP);
  return s;
}

}  // namespace

int brojJezgri() {
  cpu_set_t skup;
  CPU_ZERO(&skup);
  if (sched_getaffinity(0, sizeof skup, &skup) != 0) return 1;
  int n = CPU_COUNT(&skup);
  return n > 0 ? n : 1;
}

bool pisiSve(int fd, std::string_view tekst) {
  const char* p = tekst.data();
  std::size_t ostalo = tekst.size();
  while (ostalo > 0) {
    ssize_t n = ::write(fd, p, ostalo);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    ostalo -= static_cast<std::size_t>(n);
  }
  return true;
}

Procesi::Procesi() {
  // Cleared before the handlers go in, so that a signal coming right after them is not lost.
  zavrsni = 0;
  struct sigaction sa {};
  sa.sa_handler = naZavrsni;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, &stariTerm);
  sigaction(SIGHUP, &sa, &stariHup);
  sigset_t s = maskaSignala();
  sigprocmask(SIG_BLOCK, &s, &staraMaska);
}

Procesi::~Procesi() {
  // The waits below block, and SIGKILL, which a child cannot catch or ignore, is what lets them
  // end.
  posalji(SIGKILL);
  for (std::size_t k = 0; k < djeca.size(); ++k)
    if (djeca[k].pid > 0 && !djeca[k].gotovo) pokupi(djeca[k], static_cast<int>(k), nullptr);
  for (Dijete& d : djeca)
    if (d.citanje >= 0) ::close(d.citanje);
  // Handlers come back before the mask: a signal still pending is delivered on unblocking and must
  // meet the old handler.
  sigaction(SIGTERM, &stariTerm, nullptr);
  sigaction(SIGHUP, &stariHup, nullptr);
  sigprocmask(SIG_SETMASK, &staraMaska, nullptr);
}

int Procesi::pokreni(const std::function<int(int)>& posao) {
  int cijev[2];
  if (::pipe2(cijev, O_CLOEXEC) != 0) return -1;
  const pid_t roditelj = ::getpid();
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(cijev[0]);
    ::close(cijev[1]);
    return -1;
  }
  if (pid == 0) {
    // Killed with the parent, whatever ends it; a parent already gone before
    // this took effect is seen in getppid.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != roditelj) ::_exit(1);
    ::close(cijev[0]);
    // O_CLOEXEC acts only at an exec, so the read ends copied by the fork are closed by hand.
    for (Dijete& d : djeca)
      if (d.citanje >= 0) ::close(d.citanje);
    sigaction(SIGTERM, &stariTerm, nullptr);
    sigaction(SIGHUP, &stariHup, nullptr);
    sigprocmask(SIG_SETMASK, &staraMaska, nullptr);
    ::_exit(posao(cijev[1]));
  }
  ::close(cijev[1]);
  ::fcntl(cijev[0], F_SETFL, ::fcntl(cijev[0], F_GETFL) | O_NONBLOCK);
  Dijete d;
  d.pid = pid;
  d.citanje = cijev[0];
  djeca.push_back(std::move(d));
  return static_cast<int>(djeca.size()) - 1;
}

void Procesi::cekaj(int milisekunde, const std::function<void(int, std::string_view)>& naRedak,
                    const std::function<void(int, int)>& naKraj) {
  std::vector<pollfd> fds;
  // Closed pipes are skipped, so positions in fds differ from child indices: with child 0
  // finished, fds[0] belongs to child 1.
  std::vector<int> koji;
  for (std::size_t k = 0; k < djeca.size(); ++k) {
    if (djeca[k].citanje < 0) continue;
    fds.push_back({djeca[k].citanje, POLLIN, 0});
    koji.push_back(static_cast<int>(k));
  }
  // 1500 ms becomes 1 s and 500000000 ns.
  timespec t{milisekunde / 1000, (milisekunde % 1000) * 1000000L};
  // The signals blocked elsewhere are let in here only, so that none comes
  // between a look at the flags and the wait.
  int n = ::ppoll(fds.data(), fds.size(), &t, &staraMaska);
  if (n <= 0) return;
  for (std::size_t i = 0; i < fds.size(); ++i)
    if (fds[i].revents != 0) procitaj(djeca[static_cast<std::size_t>(koji[i])], koji[i], naRedak, naKraj);
}

// d refers into djeca, so the callbacks must not call pokreni, whose push_back may move the
// elements.
void Procesi::procitaj(Dijete& d, int k, const std::function<void(int, std::string_view)>& naRedak,
                       const std::function<void(int, int)>& naKraj) {
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(d.citanje, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // pokreni made the pipe non-blocking, so a drained one ends the loop here instead of stalling
    // the other children.
    if (n < 0) return;  // nothing more for now
    if (n == 0) {
      ::close(d.citanje);
      d.citanje = -1;
      d.ostatak.clear();  // a line cut short by the child's end is no message
      pokupi(d, k, naKraj);
      return;
    }
    d.ostatak.append(buf, static_cast<std::size_t>(n));
    std::size_t pocetak = 0;
    for (std::size_t kraj; (kraj = d.ostatak.find('\n', pocetak)) != std::string::npos;
         pocetak = kraj + 1)
      if (naRedak) naRedak(k, std::string_view(d.ostatak).substr(pocetak, kraj - pocetak));
    // After "ab\ncd" the line "ab" has been handed on and "cd" waits for the next read.
    d.ostatak.erase(0, pocetak);
  }
}

void Procesi::pokupi(Dijete& d, int k, const std::function<void(int, int)>& naKraj) {
  int status = 0;
  while (::waitpid(d.pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Once reaped, the pid may go to another process; this flag keeps posalji and the destructor off
  // it. It is set before naKraj, so aktivnih no longer counts the child there.
  d.gotovo = true;
  if (naKraj) naKraj(k, status);
}

void Procesi::posalji(int signal) {
  for (const Dijete& d : djeca)
    if (d.pid > 0 && !d.gotovo) ::kill(d.pid, signal);
}

int Procesi::aktivnih() const {
  int n = 0;
  for (const Dijete& d : djeca) n += d.gotovo ? 0 : 1;
  return n;
}

int Procesi::zavrsniSignal() const { return zavrsni; }
