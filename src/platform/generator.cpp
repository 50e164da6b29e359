#include "platform/generator.h"

#include <cstdint>

namespace {

// glibc's rand(): an additive feedback generator over 31 words,
// r[i] = r[i - 31] + r[i - 3] modulo 2^32, each draw r[i] >> 1, seeded by
// the minimal standard generator (16807) and run 310 draws before the first
// one is given. Kept here rather than called, so that a draw is a few
// instructions instead of a locked library call; the values are the same.
class PlatformskiGenerator final : public Generator {
 public:
  PlatformskiGenerator() { posij(1); }  // rand() before any srand() is srand(1)

  void posij(unsigned int sjeme) {
    if (sjeme == 0) sjeme = 1;
    // glibc works the seed through a 32-bit signed word.
    std::int32_t rijec = static_cast<std::int32_t>(sjeme);
    r[0] = static_cast<std::uint32_t>(rijec);
    for (int i = 1; i < STUPANJ; ++i) {
      const long hi = rijec / 127773;
      const long lo = rijec % 127773;
      long w = 16807 * lo - 2836 * hi;
      if (w < 0) w += 2147483647;
      rijec = static_cast<std::int32_t>(w);
      r[i] = static_cast<std::uint32_t>(rijec);
    }
    naprijed = RAZMAK;
    natrag = 0;
    for (int i = 0; i < 10 * STUPANJ; ++i) vuci();
  }

  int vuci() {
    const std::uint32_t v = r[naprijed] += r[natrag];
    if (++naprijed == STUPANJ) naprijed = 0;
    if (++natrag == STUPANJ) natrag = 0;
    return static_cast<int>(v >> 1);
  }

  int sljedeci() override { return vuci(); }

 private:
  static constexpr int STUPANJ = 31;
  static constexpr int RAZMAK = 3;
  std::uint32_t r[STUPANJ];
  int naprijed = RAZMAK;
  int natrag = 0;
};

PlatformskiGenerator platformski;
Generator* trenutni = &platformski;

}  // namespace

void posijaj(unsigned int sjeme) { platformski.posij(sjeme); }

int rnd() { return trenutni == &platformski ? platformski.vuci() : trenutni->sljedeci(); }

Generator* postaviGenerator(Generator* g) {
  Generator* prije = trenutni;
  trenutni = g ? g : &platformski;
  return prije == &platformski ? nullptr : prije;
}
