/*
 * Remembers the score of each evaluated text, so that a text met again over the same sample is not
 * scored twice. A lookup hashes the text and probes an open-addressing index whose slots lead to
 * entries, and the entries point into one shared text buffer. After a miss the caller scores the
 * text and stores it, and the store relies on the hash and the sample which that lookup left
 * behind. When entries or text run out of room, the older half goes and the index is rebuilt.
 */
#include "evolution/pamcenje_dobrota.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

namespace {

// Fewest slots of the index; it doubles to stay at most half full.
constexpr std::size_t NAJMANJI_INDEKS = 1024;

bool istaTocka(const Tocka& a, const Tocka& b) {
  // Bits, not values: a NaN sample value is the same sample, -0 is not 0.
  return std::bit_cast<std::uint64_t>(a.x) == std::bit_cast<std::uint64_t>(b.x) &&
         std::bit_cast<std::uint64_t>(a.y) == std::bit_cast<std::uint64_t>(b.y) &&
         a.greska == b.greska;
}

// Doubling from 1024 keeps the size a power of two, which the `& maska` probing needs: 512 entries
// give 1024 slots, 513 give 2048.
std::size_t velicinaIndeksa(std::size_t unosa) {
  std::size_t v = NAJMANJI_INDEKS;
  while (v < 2 * unosa) v *= 2;
  return v;
}

bool ukljuceno = true;

}  // namespace

PamcenjeDobrota::PamcenjeDobrota(std::size_t kapacitetTekstova, std::size_t maksUnosa)
    : kapacitetTekstova(kapacitetTekstova), maksUnosa(std::max<std::size_t>(maksUnosa, 1)) {}

PamcenjeDobrota::PamcenjeDobrota(const PamcenjeDobrota& drugo)
    : pogodaka(drugo.pogodaka),
      promasaja(drugo.promasaja),
      odbacivanja(drugo.odbacivanja),
      kapacitetTekstova(drugo.kapacitetTekstova),
      maksUnosa(drugo.maksUnosa),
      zauzetoTekstova(drugo.zauzetoTekstova),
      indeks(drugo.indeks),
      uzorakUnosa(drugo.uzorakUnosa),
      zadnjiSazetak(drugo.zadnjiSazetak) {
  if (drugo.tekstovi) {
    tekstovi.reset(new char[kapacitetTekstova]);
    // Only the filled part is copied; entries hold offsets, not pointers, so they fit the new
    // buffer unchanged.
    std::memcpy(tekstovi.get(), drugo.tekstovi.get(), zauzetoTekstova);
  }
  // The same room as the original, so that filling the copy never reallocates.
  unosi.reserve(maksUnosa);
  unosi = drugo.unosi;
}

bool PamcenjeDobrota::istiUzorak(const std::vector<Tocka>& u) const {
  if (u.size() != uzorakUnosa.size()) return false;
  for (std::size_t i = 0; i < u.size(); ++i)
    if (!istaTocka(u[i], uzorakUnosa[i])) return false;
  return true;
}

// On a miss, zapamti must follow for the same text before another lookup, as it takes the hash
// from zadnjiSazetak instead of computing it.
bool PamcenjeDobrota::nadi(std::string_view pozivi, const std::vector<Tocka>& uzorak,
                           double& dobrota) {
  if (!istiUzorak(uzorak)) {
    isprazni();
    uzorakUnosa = uzorak;
  }
  const std::uint64_t h = std::hash<std::string_view>{}(pozivi);
  zadnjiSazetak = h;
  if (!indeks.empty()) {
    const std::size_t maska = indeks.size() - 1;
    // A slot holds the entry's position plus one, 0 meaning free. The index is at most half full,
    // so the probe always meets a free slot and ends.
    for (std::size_t i = h & maska; indeks[i] != 0; i = (i + 1) & maska) {
      const Unos& u = unosi[indeks[i] - 1];
      if (u.sazetak == h && u.duljina == pozivi.size() &&
          std::memcmp(tekstovi.get() + u.pocetak, pozivi.data(), pozivi.size()) == 0) {
        dobrota = u.dobrota;
        ++pogodaka;
        return true;
      }
    }
  }
  ++promasaja;
  return false;
}

void PamcenjeDobrota::zapamti(std::string_view pozivi, double dobrota) {
  // A text this long is not worth half the room; it is simply scored again.
  if (pozivi.size() > kapacitetTekstova / 2) return;
  // One pass may free too little, since it halves the number of entries and not their bytes. The
  // loop ends because an emptied store has room for any text that passed the check above.
  while (unosi.size() >= maksUnosa || zauzetoTekstova + pozivi.size() > kapacitetTekstova)
    odbaciStarijuPolovicu();
  if (!tekstovi) {
    // Pages of both are only touched as they fill.
    tekstovi.reset(new char[kapacitetTekstova]);
    unosi.reserve(maksUnosa);
  }
  std::memcpy(tekstovi.get() + zauzetoTekstova, pozivi.data(), pozivi.size());
  unosi.push_back({zadnjiSazetak, static_cast<std::uint32_t>(zauzetoTekstova),
                   static_cast<std::uint32_t>(pozivi.size()), dobrota});
  zauzetoTekstova += pozivi.size();
  // The rebuild already covers the entry just added, so it is indexed once on either path. The
  // first entry comes this way too, as the index is then empty.
  if (2 * unosi.size() > indeks.size())
    povecajIndeks();
  else
    upisiUIndeks(static_cast<std::uint32_t>(unosi.size() - 1));
}

void PamcenjeDobrota::isprazni() {
  unosi.clear();
  indeks.clear();
  zauzetoTekstova = 0;
  uzorakUnosa.clear();
}

std::size_t PamcenjeDobrota::zauzeto() const {
  return zauzetoTekstova + unosi.size() * sizeof(Unos) + indeks.size() * sizeof(std::uint32_t);
}

std::size_t PamcenjeDobrota::granica() const {
  return kapacitetTekstova + maksUnosa * sizeof(Unos) +
         velicinaIndeksa(maksUnosa) * sizeof(std::uint32_t);
}

void PamcenjeDobrota::odbaciStarijuPolovicu() {
  ++odbacivanja;
  // Rounded up, so 5 entries lose 3 and a single one leaves nothing. The sample stays, because the
  // entry about to be stored was scored on it.
  const std::size_t k = (unosi.size() + 1) / 2;
  if (k >= unosi.size()) {
    unosi.clear();
    indeks.clear();
    zauzetoTekstova = 0;
    return;
  }
  // Texts lie in entry order without gaps, so the first kept entry's offset is the number of bytes
  // to drop.
  const std::uint32_t pomak = unosi[k].pocetak;
  std::memmove(tekstovi.get(), tekstovi.get() + pomak, zauzetoTekstova - pomak);
  zauzetoTekstova -= pomak;
  unosi.erase(unosi.begin(), unosi.begin() + static_cast<std::ptrdiff_t>(k));
  for (Unos& u : unosi) u.pocetak -= pomak;
  // Every kept entry has moved to a new position, so all the slots are stale and are filled
  // afresh.
  std::fill(indeks.begin(), indeks.end(), 0);
  for (std::uint32_t i = 0; i < unosi.size(); ++i) upisiUIndeks(i);
}

void PamcenjeDobrota::upisiUIndeks(std::uint32_t i) {
  const std::size_t maska = indeks.size() - 1;
  std::size_t j = unosi[i].sazetak & maska;
  while (indeks[j] != 0) j = (j + 1) & maska;
  indeks[j] = i + 1;
}

void PamcenjeDobrota::povecajIndeks() {
  indeks.assign(velicinaIndeksa(unosi.size()), 0);
  for (std::uint32_t i = 0; i < unosi.size(); ++i) upisiUIndeks(i);
}

PamcenjeDobrota& pamcenjeDobrota() {
  static PamcenjeDobrota pamcenje;
  return pamcenje;
}

void UkljuciPamcenjeDobrota(bool u) { ukljuceno = u; }

bool PamcenjeDobrotaUkljuceno() { return ukljuceno; }
