#pragma once

class Jedinka;
class Populacija;

// One step: the worst of three drawn members is replaced by the crossover
// child of the other two, which is offered to mutation; returns the
// population's best after the step.
Jedinka* Korak(Populacija& populacija);

// One timed run of the search; `najbolja` is the overall best, which the run
// may replace (the caller then owns the new one). A recorded interrupt ends
// the run between two steps, or right after the population is built.
void Evolucija(Jedinka*& najbolja);
