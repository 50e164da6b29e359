#pragma once

#include <cstddef>
#include <cstdint>

class VrstaCvora;

// The values of one node at every point of a sample, with a mark at each
// point where the node's subtree cannot be evaluated. Copies of a node share
// them; the last holder to let go returns them to a pool of buffers of the
// sample's size. What they were computed from is recorded, so that whoever
// reads them can tell whether they still belong to the node.
class Vrijednosti {
 public:
  // Buffers for n points, from the pool; one holder.
  static Vrijednosti* nove(std::size_t n);
  // One more holder.
  void zadrzi() { ++drzaca; }
  // One holder fewer; the last returns the buffers.
  void pusti();
  // Buffers alive (held or waiting in the pool), those held, and the bytes
  // of one for n points.
  static std::size_t zivih();
  static std::size_t uUporabi();
  static std::size_t velicina(std::size_t n);

  double* v() { return reinterpret_cast<double*>(this + 1); }
  const double* v() const { return reinterpret_cast<const double*>(this + 1); }
  unsigned char* greske() { return reinterpret_cast<unsigned char*>(v() + n); }
  const unsigned char* greske() const { return reinterpret_cast<const unsigned char*>(v() + n); }

  std::uint64_t oznaka = 0;           // unique over the program's run; never reused
  std::uint64_t izvori[2] = {0, 0};   // the oznaka of each child's values they came from
  std::uint64_t uzorak = 0;           // which sample (its generation)
  const VrstaCvora* vrsta = nullptr;  // the node's kind they were computed for
  double dobrota = 0;                 // of a tree with these values at its root,
  bool imaDobrotu = false;            // once computed against the sample
  std::uint8_t visina = 0;            // of the subtree they were computed for
  std::uint32_t n = 0;                // points

 private:
  Vrijednosti() = default;
  std::uint32_t drzaca = 1;
};
