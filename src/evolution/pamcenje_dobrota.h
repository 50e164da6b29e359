#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "evolution/tocka.h"

// The fitness of every call text scored so far, so that a formula the search
// makes again is not handed to the evaluator again. A converged population
// breeds the same trees over and over; their scores are deterministic, so a
// stored one is bit for bit what a new evaluation would give.
//
// The key is the call text itself: a lookup hashes it and then compares the
// stored text byte for byte, so two texts never share an entry. The entries
// belong to the sample they were scored against: a lookup against any other
// sample (compared point by point, bit for bit) empties the memo first.
// Memory is bounded: when the texts or the entries fill their room, the
// older half of the entries is dropped.
class PamcenjeDobrota {
 public:
  // Room for the texts and the largest number of entries; the default fits
  // in 64 MiB with the index.
  static constexpr std::size_t KAPACITET_TEKSTOVA = std::size_t{48} << 20;
  static constexpr std::size_t MAKS_UNOSA = std::size_t{1} << 19;

  explicit PamcenjeDobrota(std::size_t kapacitetTekstova = KAPACITET_TEKSTOVA,
                           std::size_t maksUnosa = MAKS_UNOSA);
  // A benchmark keeps a copy to start every replay from the same entries.
  PamcenjeDobrota(const PamcenjeDobrota& drugo);
  PamcenjeDobrota(PamcenjeDobrota&&) = default;
  PamcenjeDobrota& operator=(const PamcenjeDobrota&) = delete;
  PamcenjeDobrota& operator=(PamcenjeDobrota&&) = default;

  // True, with the stored fitness in `dobrota`, when `pozivi` has been scored
  // against `uzorak` as it now stands.
  bool nadi(std::string_view pozivi, const std::vector<Tocka>& uzorak, double& dobrota);
  // Stores the fitness of the text the last nadi missed.
  void zapamti(std::string_view pozivi, double dobrota);
  // Forgets every entry and the sample.
  void isprazni();

  std::size_t brojUnosa() const { return unosi.size(); }
  // Bytes the texts and the entries now hold, and the most they may hold.
  std::size_t zauzeto() const;
  std::size_t granica() const;

  long pogodaka = 0;
  long promasaja = 0;
  long odbacivanja = 0;  // times the older half was dropped

 private:
  struct Unos {
    std::uint64_t sazetak;
    std::uint32_t pocetak, duljina;  // the text's span in `tekstovi`
    double dobrota;
  };

  bool istiUzorak(const std::vector<Tocka>& u) const;
  void odbaciStarijuPolovicu();
  void upisiUIndeks(std::uint32_t i);
  void povecajIndeks();

  std::size_t kapacitetTekstova, maksUnosa;
  std::unique_ptr<char[]> tekstovi;  // allocated at the first entry, used as it fills
  std::size_t zauzetoTekstova = 0;
  std::vector<Unos> unosi;            // oldest first
  std::vector<std::uint32_t> indeks;  // open addressing: 1 + entry number, 0 when free
  std::vector<Tocka> uzorakUnosa;
  std::uint64_t zadnjiSazetak = 0;  // of the text the last nadi looked up
};

// The memo nadiDobrotu consults.
PamcenjeDobrota& pamcenjeDobrota();
// Turns the memo on (the default) or off; off, every nadiDobrotu evaluates.
// For tests and benchmarks that compare the two.
void UkljuciPamcenjeDobrota(bool ukljuceno);
bool PamcenjeDobrotaUkljuceno();
