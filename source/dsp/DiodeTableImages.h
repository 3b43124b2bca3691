#pragma once

#include <atomic>
#include <vector>

/** The diode table images: each one generated from its closed rule. The
    images the readers use are made once and kept by DiodeTableStore. */
namespace DiodeTableImages
{
/** The image for a prefix at a processing rate (ignored for the curve), from
    the process-wide store: made now, on the calling thread, unless it is
    already made or being made elsewhere (then this waits for it). nullptr
    for an unknown prefix, a rate that is not positive, or when it could not
    be made. The pointer stays valid. Message thread, preparation or tools;
    never the audio thread. */
const std::vector<unsigned char>* find (const char* prefix, float rate);

/** Builds an image without keeping it. The eight canonical rates give the
    canonical tables; any other rate gets a table made for exactly that
    rate. Empty for an unknown prefix or a rate that is not positive, and
    when giveUp (polled between columns) turns true. Throws std::bad_alloc
    when the image cannot be allocated. */
std::vector<unsigned char> generate (const char* prefix, float rate, const std::atomic<bool>* giveUp = nullptr);

/** The root y of x - y = K r (y - s) + A sinh (y / V) (K = 0: the curve). */
double solveDiode (double x, double s, double kr, double a, double v);
}
