#pragma once

class Jedinka;

// Minutes elapsed since the clock reading t0.
double ProsloVrijeme(double t0);

// The progress rows 10 to 15 end by this column.
inline constexpr int STUPACA_NAPRETKA = 52;

// Redraws the progress rows 10 to 15 for the given individual. In plain lines
// it writes nothing: a log gets the run starts and the improvements only.
void Ispisi(const Jedinka* jedinka);

// Shows a kept improvement: the progress rows redrawn, or in plain lines one
// line with the run, the fitness, both deviations and the run's time.
void IspisiPoboljsanje(const Jedinka* jedinka);

// In plain lines, one line that the run `pokretanje` starts; on a screen the
// progress rows show it.
void IspisiPokretanje();
