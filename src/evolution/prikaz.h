#pragma once

class Jedinka;

// Where a search tells of its progress. The search knows no screen: the
// program makes this the screen, and a search in a child process the pipe to
// the program that draws.
class Prikaz {
 public:
  virtual ~Prikaz() = default;
  // A kept improvement: `jedinka` is the new overall best.
  virtual void poboljsanje(const Jedinka* jedinka) = 0;
  // A timed redraw while nothing improves: `jedinka` is the overall best.
  virtual void osvjezi(const Jedinka* jedinka) = 0;
};

// The receiver of the search's progress; until one is set, one that shows
// nothing.
Prikaz& trenutniPrikaz();

// Makes `p` the receiver and returns the previous one; nullptr restores the
// one that shows nothing, which is returned as nullptr.
Prikaz* postaviPrikaz(Prikaz* p);
