#pragma once

class Jedinka;

// Minutes elapsed since the clock reading t0.
double ProsloVrijeme(double t0);

// Redraws the progress rows 10 to 15 for the given individual.
void Ispisi(const Jedinka* jedinka);
