#pragma once

// One point of a sample; greska holds the evaluator's error code (0 when evaluated).
class Tocka {
 public:
  Tocka() {}
  Tocka(double x, double y, int greska) : x(x), y(y), greska(greska) {}

  double x;
  double y;
  int greska;
};
