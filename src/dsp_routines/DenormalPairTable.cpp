/*
 * Prepares eight pairs of tiny offsets once, then deals them out in rotation.
 */
#include "DenormalPairTable.h"

#include "ComplexVectorRoutines.h"
#include "NoiseGenerators.h"
#include "VectorRoutines.h"

void denormalPairTableInit (DenormalPairTable& table)
{
    float* v = table.values;
    noiseUniform (v, 16);
    vectorAbs (v, 16);
    // The order of steps sets the ranges: magnitude 0.5 ends as 1.25e-15 at an even position and
    // -1.5e-16 at an odd one.
    vectorAddScalar (v, 0.9f, 16);
    complexConjugate (v, 8); // negates the odd positions
    vectorAddScalar (v, 1.1f, 16);
    vectorScale (v, 5e-16f, 16);
    table.pairIndex = 0;
}

FloatPair denormalPairTableNext (DenormalPairTable& table)
{
    // The mask keeps k even and at most 14, so k + 1 stays inside the table.
    const std::int32_t k = table.pairIndex & 14;
    table.pairIndex = (k + 2) & 14;
    return { table.values[k], table.values[k + 1] };
}
