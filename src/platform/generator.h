#pragma once

#include <memory>

// The pseudo-random generator the whole search draws from: values from 0 to
// 2147483647, as glibc's rand() gives them. Tests substitute a scripted one.
class Generator {
 public:
  virtual ~Generator() = default;
  // The next value, 0 to 2147483647.
  virtual int sljedeci() = 0;
};

// The largest value a draw can take.
inline constexpr int GENERATOR_MAKS = 2147483647;

// Seeds the platform generator as srand() seeds rand().
void posijaj(unsigned int sjeme);

// The next draw from the current generator.
int rnd();

// Makes `g` the current generator and returns the previous one; nullptr
// restores the platform generator.
Generator* postaviGenerator(Generator* g);
