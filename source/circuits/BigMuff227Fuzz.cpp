#include "circuits/BigMuff227Fuzz.h"

// The model's name text is the same as the Big Fuzz one.
BigMuff227Fuzz::BigMuff227Fuzz() : CircuitModel ("BigMuffFuzz")
{
    registerStages (stages);
    finishConstruction();
}
