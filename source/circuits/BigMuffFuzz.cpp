/*
 * Builds the Big Fuzz model by registering its stages, then applying defaults.
 */
#include "circuits/BigMuffFuzz.h"

BigMuffFuzz::BigMuffFuzz() : CircuitModel ("BigMuffFuzz")
{
    // Registers the stage list first, so that finishConstruction's default knobs and state
    // clearing reach registered stages.
    registerStages (stages);
    finishConstruction();
}
