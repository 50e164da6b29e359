#include "platform/procesi.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct Zapis {
  std::map<int, std::vector<std::string>> redci;
  std::map<int, int> statusi;
  std::vector<int> redoslijed;  // children in the order they were reaped
};

// Waits until every child has been reaped (bounded, so a fault fails
// instead of hanging).
void cekajSve(Procesi& p, Zapis& z) {
  for (int i = 0; i < 2000 && p.aktivnih() > 0; ++i)
    p.cekaj(
        50, [&](int k, std::string_view r) { z.redci[k].emplace_back(r); },
        [&](int k, int s) {
          z.statusi[k] = s;
          z.redoslijed.push_back(k);
        });
}

// Each child's lines come whole and in order, however the writes cut them,
// and a line its end cuts short is no line.
TEST(Procesi, EachChildsLinesArriveWholeAndInOrder) {
  Procesi p;
  for (int k = 0; k < 3; ++k)
    ASSERT_EQ(p.pokreni([k](int fd) {
      for (int i = 0; i < 200; ++i) {
        std::string r = std::to_string(k) + ":" + std::to_string(i) + std::string(300 * k, 'a');
        // The line in two writes, the second with the next line's start.
        pisiSve(fd, r.substr(0, r.size() / 2));
        pisiSve(fd, r.substr(r.size() / 2) + "\n");
      }
      pisiSve(fd, "unfinished");
      return 3;
    }),
              k);
  EXPECT_EQ(p.aktivnih(), 3);
  Zapis z;
  cekajSve(p, z);
  EXPECT_EQ(p.aktivnih(), 0);
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(z.redci[k].size(), 200u) << k;
    for (int i = 0; i < 200; ++i)
      EXPECT_EQ(z.redci[k][static_cast<std::size_t>(i)],
                std::to_string(k) + ":" + std::to_string(i) + std::string(300 * k, 'a'));
    ASSERT_TRUE(WIFEXITED(z.statusi[k]));
    EXPECT_EQ(WEXITSTATUS(z.statusi[k]), 3);
  }
}

// A child killed by a signal is reported as such once its lines are read;
// the others go on.
TEST(Procesi, AChildThatDiesIsReportedAndTheOthersGoOn) {
  Procesi p;
  p.pokreni([](int fd) {
    pisiSve(fd, "before\n");
    ::raise(SIGKILL);
    return 0;
  });
  p.pokreni([](int fd) {
    ::usleep(100000);
    pisiSve(fd, "later\n");
    return 0;
  });
  Zapis z;
  cekajSve(p, z);
  ASSERT_EQ(z.redoslijed.size(), 2u);
  EXPECT_EQ(z.redoslijed[0], 0);
  EXPECT_TRUE(WIFSIGNALED(z.statusi[0]) && WTERMSIG(z.statusi[0]) == SIGKILL);
  EXPECT_EQ(z.redci[0], std::vector<std::string>{"before"});
  EXPECT_EQ(z.redci[1], std::vector<std::string>{"later"});
  EXPECT_TRUE(WIFEXITED(z.statusi[1]));
}

// Children still running when the set goes are killed and reaped: no
// process and no zombie is left.
TEST(Procesi, ChildrenStillRunningAreKilledAndReapedWithTheSet) {
  std::vector<pid_t> pidovi;
  {
    Procesi p;
    for (int k = 0; k < 2; ++k)
      p.pokreni([](int) {
        for (;;) ::pause();
        return 0;
      });
    pidovi = {p.pid(0), p.pid(1)};
    p.posalji(SIGSTOP);  // a stopped child is killed all the same
  }
  for (pid_t pid : pidovi) {
    errno = 0;
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH) << "child " << pid << " is left (running or a zombie)";
  }
}

// SIGTERM becomes a flag that the waiting loop sees; without the set the
// old disposition is back.
TEST(Procesi, TerminationSignalsAreSeenByTheWait) {
  struct sigaction prije {};
  sigaction(SIGTERM, nullptr, &prije);
  {
    Procesi p;
    EXPECT_EQ(p.zavrsniSignal(), 0);
    ::kill(::getpid(), SIGTERM);  // blocked until the wait
    p.cekaj(1000, nullptr, nullptr);
    EXPECT_EQ(p.zavrsniSignal(), SIGTERM);
  }
  struct sigaction poslije {};
  sigaction(SIGTERM, nullptr, &poslije);
  EXPECT_EQ(poslije.sa_handler, prije.sa_handler);
}

TEST(Procesi, TheCoresAreThoseOfTheAffinityMask) {
  cpu_set_t skup;
  CPU_ZERO(&skup);
  ASSERT_EQ(sched_getaffinity(0, sizeof skup, &skup), 0);
  EXPECT_EQ(brojJezgri(), CPU_COUNT(&skup));
  EXPECT_GE(brojJezgri(), 1);
}

}  // namespace
