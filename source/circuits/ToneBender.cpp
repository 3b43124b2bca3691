/*
 * Constructs the model, registering its stage chain before finishing construction.
 */
#include "circuits/ToneBender.h"

ToneBender::ToneBender() : CircuitModel ("ToneBender")
{
    registerStages (stages);
    finishConstruction();
}
