#pragma once

// Elapsed time in ticks at a known rate. The platform clock is monotonic (not
// processor time); tests substitute a clock they advance by hand.
class Sat {
 public:
  virtual ~Sat() = default;
  // Ticks elapsed since some fixed moment.
  virtual double citaj() = 0;
};

// Ticks per second of every clock reading.
inline constexpr double TIKOVA_U_SEKUNDI = 1000000.0;

// A reading of the current clock, in ticks.
double sat();

// Minutes elapsed since the clock reading t0; reads the clock once.
double ProsloVrijeme(double t0);

// Makes `s` the current clock and returns the previous one; nullptr restores
// the platform clock.
Sat* postaviSat(Sat* s);
