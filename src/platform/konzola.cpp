/*
 * Sends formatted text and ANSI sequences to one current sink, which is stdout unless
 * postaviKonzolu has put another in its place. The free functions share two pieces of state, the
 * sink and the output mode: odrediNacinIspisa asks the sink what it can show and stores the mode,
 * and uRedcima reads it back. The functions that clear or position do not look at the mode, so the
 * caller has to ask uRedcima first.
 */
#include "platform/konzola.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

class Terminal final : public Konzola {
 public:
  // write(2) rather than stdio: no buffer to flush, and a partial write is
  // carried on until every byte is out.
  void pisi(std::string_view tekst) override {
    const char* p = tekst.data();
    size_t ostalo = tekst.size();
    while (ostalo > 0) {
      ssize_t n = ::write(STDOUT_FILENO, p, ostalo);
      if (n < 0) {
        if (errno == EINTR) continue;
        return;
      }
      p += n;
      ostalo -= static_cast<size_t>(n);
    }
  }

  // As console tools do: positioning only on a terminal, and not on one that
  // calls itself dumb.
  OpisKonzole opis() const override {
    OpisKonzole o;
    const char* term = std::getenv("TERM");
    o.zaslon = ::isatty(STDOUT_FILENO) == 1 && !(term && std::strcmp(term, "dumb") == 0);
    winsize w{};
    // When the ioctl fails, both sizes keep their 0, which odrediNacinIspisa takes as unknown.
    if (o.zaslon && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &w) == 0) {
      o.redaka = w.ws_row;
      o.stupaca = w.ws_col;
    }
    return o;
  }
};

Terminal terminal;
Konzola* trenutna = &terminal;
NacinIspisa nacin = NacinIspisa::ZASLON;

std::string vformatiraj(const char* format, va_list args) {
  va_list kopija;
  // vsnprintf uses up the list it is given, so the first pass gets a copy and args stays fresh for
  // the second.
  va_copy(kopija, args);
  char mali[256];
  int n = std::vsnprintf(mali, sizeof mali, format, kopija);
  va_end(kopija);
  if (n < 0) return {};
  // n is the full length even when the text was cut: 255 characters still fit beside the
  // terminating null, 256 need the second pass.
  if (static_cast<size_t>(n) < sizeof mali) return std::string(mali, static_cast<size_t>(n));
  std::string veliki(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(veliki.data(), veliki.size(), format, args);
  veliki.resize(static_cast<size_t>(n));
  return veliki;
}

}  // namespace

void clrscr() { trenutna->pisi("\x1b[2J\x1b[1;1H"); }

// The escape sequence takes the row first, so gotoxy(5, 2) sends "2;5".
void gotoxy(int stupac, int redak) {
  trenutna->pisi(formatiraj("\x1b[%d;%dH", redak, stupac));
}

void obrisiRedak() { trenutna->pisi("\x1b[2K"); }

void ispisi(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string tekst = vformatiraj(format, args);
  va_end(args);
  trenutna->pisi(tekst);
}

void ispisiTekst(std::string_view tekst) { trenutna->pisi(tekst); }

NacinIspisa odrediNacinIspisa(int redaka, int stupaca) {
  OpisKonzole o = trenutna->opis();
  if (!o.zaslon) {
    nacin = NacinIspisa::REDCI;
  } else if ((o.redaka > 0 && o.redaka < redaka) || (o.stupaca > 0 && o.stupaca < stupaca)) {
    // A size of 0 is unknown (a serial line, say): the screen is tried then.
    nacin = NacinIspisa::PREMALEN;
  } else {
    nacin = NacinIspisa::ZASLON;
  }
  return nacin;
}

bool uRedcima() { return nacin != NacinIspisa::ZASLON; }

Konzola* postaviKonzolu(Konzola* k) {
  Konzola* prije = trenutna;
  trenutna = k ? k : &terminal;
  nacin = NacinIspisa::ZASLON;
  // The built-in terminal is reported as nullptr, so handing the result back to postaviKonzolu
  // restores it too.
  return prije == &terminal ? nullptr : prije;
}

std::string formatiraj(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string tekst = vformatiraj(format, args);
  va_end(args);
  return tekst;
}
