/*
 * Builds the IFZ5 model by naming it, registering its stage chain, then finishing construction.
 */
#include "circuits/IFZ5.h"

IFZ5::IFZ5() : CircuitModel ("IFZ5")
{
    registerStages (stages);
    finishConstruction();
}
