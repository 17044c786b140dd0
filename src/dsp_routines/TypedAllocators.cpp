/*
 * Wraps malloc and free for typed arrays, with one template doing the size arithmetic for the
 * three element types.
 */
#include "TypedAllocators.h"

#include <cstdlib>

namespace
{
template <typename Element>
Element* allocateElements (std::int32_t count)
{
    // A negative count would otherwise convert to an enormous size_t. Zero passes on to malloc,
    // which may return null or a unique pointer.
    if (count < 0)
        return nullptr;

    return static_cast<Element*> (std::malloc ((std::size_t) ((std::int64_t) count * (std::int64_t) sizeof (Element))));
}
} // namespace

float* allocFloatArray (std::int32_t count) { return allocateElements<float> (count); }

std::int32_t* allocIntArray (std::int32_t count) { return allocateElements<std::int32_t> (count); }

double* allocDoubleArray (std::int32_t count) { return allocateElements<double> (count); }

void allocFree (void* block) { std::free (block); }
