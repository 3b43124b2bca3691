/*
 * Builds the PF model by naming it, registering its stage chain, then finishing construction.
 */
#include "circuits/PF.h"

PF::PF() : CircuitModel ("PF")
{
    registerStages (stages);
    finishConstruction();
}
