#pragma once

#include <string>
#include <string_view>

// What a console can show.
struct OpisKonzole {
  // Cursor positioning works: a terminal whose TERM is not "dumb".
  bool zaslon = true;
  // The window's size; 0 when it cannot be known.
  int redaka = 0;
  int stupaca = 0;
};

// The text screen, driven with ANSI escape sequences. Everything written goes
// through one sink, so a test can capture the exact bytes.
class Konzola {
 public:
  virtual ~Konzola() = default;
  // Writes the bytes as they stand; the user sees them at once.
  virtual void pisi(std::string_view tekst) = 0;
  // What it can show; by default a screen of unknown size.
  virtual OpisKonzole opis() const { return {}; }
};

// How the program's output goes.
enum class NacinIspisa {
  // Drawn on fixed rows of the screen.
  ZASLON,
  // Plain lines: output into a file or a pipe, or TERM=dumb.
  REDCI,
  // Plain lines: a terminal smaller than the screen.
  PREMALEN,
};

// Decides, once at start-up, how the output goes on the current console, for
// a screen of `redaka` rows and `stupaca` columns.
NacinIspisa odrediNacinIspisa(int redaka, int stupaca);

// Whether plain lines were decided on: then nothing positions the cursor or
// erases.
bool uRedcima();

// Clears the screen and puts the cursor at the top left.
void clrscr();

// Moves the cursor to column `stupac` and row `redak`, both counted from 1.
void gotoxy(int stupac, int redak);

// Erases the cursor's row; the cursor stays where it is.
void obrisiRedak();

// printf-style printing at the cursor.
void ispisi(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes a text at the cursor as it stands.
void ispisiTekst(std::string_view tekst);

// Makes `k` the current console and returns the previous one; nullptr
// restores the terminal. The output is drawn on a screen again until
// odrediNacinIspisa decides for the new console.
Konzola* postaviKonzolu(Konzola* k);

// Formats like sprintf into a new string.
std::string formatiraj(const char* format, ...) __attribute__((format(printf, 1, 2)));
