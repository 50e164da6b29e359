#include "platform/generator.h"

#include <cstdlib>

static_assert(RAND_MAX == GENERATOR_MAKS,
              "rand() must yield values from 0 to 2147483647 (glibc's range)");

namespace {

class PlatformskiGenerator final : public Generator {
 public:
  int sljedeci() override { return std::rand(); }
};

PlatformskiGenerator platformski;
Generator* trenutni = &platformski;

}  // namespace

void posijaj(unsigned int sjeme) { std::srand(sjeme); }

int rnd() { return trenutni->sljedeci(); }

Generator* postaviGenerator(Generator* g) {
  Generator* prije = trenutni;
  trenutni = g ? g : &platformski;
  return prije == &platformski ? nullptr : prije;
}
