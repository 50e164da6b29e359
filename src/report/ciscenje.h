#pragma once

#include <string>

#include "report/dotjerivanje.h"

class Cvor;

// Below this share of a formula's size a term is noise: a fitted constant
// of 1e-16 beside terms of size 1 (rounding), or of 1.5e-7 where tuning
// stopped short of the 0 that an odd derivative over a symmetric interval
// asks for; a constant row of 1e-10 where the sample's quotients are of
// size 1. Such a term changes no digit of the six a formula is shown with,
// nor a pixel of its curve; the scores decide whether it may go.
inline constexpr double UDIO_SUMA = 1e-6;

// A copy of the tree without its zero terms, where its values stay those
// of the tree at every point it is scored at: (0)*(T) and (T)*(0) become 0
// where T has a finite value at every one of those points, then (0)+(T),
// (T)+(0) and (T)-(0) become T. Where T fails at a point, 0 times it fails
// there too, so such a product stays. A new tree, owned by the caller.
Cvor* BezNultihClanova(const Cvor* korijen);

// The formula's text without the terms of its sums that are noise
// (BezSitnihClanova, at UDIO_SUMA over the points it is scored at; where
// that costs the score, at 1e-12, the rounding alone), with
// `kazne` the figures of the new text; kept only while its score by
// interval means stays: at the rounding level as ZapisDrziRazinu allows,
// else within a thousandth. False, both unchanged, when nothing goes.
bool OcistiTekst(std::string& tekst, Kazne& kazne);

// Whether the formula is a constant whose magnitude is at most UDIO_SUMA
// of the largest quotient of the sample: 0 written as noise, no row to
// show. Nothing is near 0 beside a sample that is all 0.
bool KonstantaBlizuNule(const std::string& tekst);
