#pragma once

#include <string>
#include <string_view>

// The text screen, driven with ANSI escape sequences. Everything written goes
// through one sink, so a test can capture the exact bytes.
class Konzola {
 public:
  virtual ~Konzola() = default;
  // Writes the bytes as they stand; the user sees them at once.
  virtual void pisi(std::string_view tekst) = 0;
};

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
// restores the terminal.
Konzola* postaviKonzolu(Konzola* k);

// Formats like sprintf into a new string.
std::string formatiraj(const char* format, ...) __attribute__((format(printf, 1, 2)));
