/*
 * Looks up the layers of a built-in shadow in a table fixed at compile time. Each row holds one or
 * two ZARShadowEntry records built by drop and inner, and the row's position is its type number.
 * getEntries checks the type, then copies the row's layers into a new array, so callers can change
 * the result without touching the table.
 */
#include "ui/kit/ZARShadowTypes.h"

#include <array>

namespace
{
// One or two layers of a type; first is drawn before second.
struct TypeRow
{
    ZARShadowEntry first;
    // This flag alone decides whether second is returned; its contents are not examined.
    bool hasSecond;
    ZARShadowEntry second;
};

// Spread is fixed at 0 here and in inner, so a layer's softness comes from its radius alone. The
// top byte of the colour is the layer's strength: 0x40 is 64 / 255, about a quarter opaque.
constexpr ZARShadowEntry drop (juce::uint32 colour, int x, int y, int radius) { return { colour, x, y, radius, 0, false }; }
constexpr ZARShadowEntry inner (juce::uint32 colour, int x, int y, int radius) { return { colour, x, y, radius, 0, true }; }
// Fills the unused second slot of single-layer rows.
constexpr ZARShadowEntry none {};

// Raised surfaces (0, 1, 9-15, 27-30) pair a light layer up-left with a dark one down-right; 3-8 and
// 18-23 are elevation steps (soft offset shadow plus tight contact shadow); 2, 16, 17, 26 are sunken.
constexpr std::array<TypeRow, ZARShadowTypes::numTypes> typeTable { {
    { drop (0x40606170, 3, 3, 6), true, drop (0xffffffff, -3, -3, 4) },   // 0
    { drop (0x40606170, 2, 2, 4), true, drop (0xffffffff, -2, -2, 4) },   // 1
    { inner (0x52606170, 0, 1, 4), false, none },                         // 2
    { drop (0x29606170, 0, 1, 2), true, drop (0x1428293d, 0, 0, 1) },     // 3
    { drop (0x29606170, 0, 2, 4), true, drop (0x0a28293d, 0, 0, 1) },     // 4
    { drop (0x29606170, 0, 4, 8), true, drop (0x0a28293d, 0, 0, 2) },     // 5
    { drop (0x29606170, 0, 8, 16), true, drop (0x0a28293d, 0, 2, 4) },    // 6
    { drop (0x29606170, 0, 16, 24), true, drop (0x0a28293d, 0, 2, 8) },   // 7
    { drop (0x29606170, 0, 20, 32), true, drop (0x0a28293d, 0, 2, 8) },   // 8
    { drop (0xbf434b55, -2, -2, 10), true, drop (0x45060809, 3, 3, 10) }, // 9
    { drop (0xcc434b55, -4, -4, 11), true, drop (0x40060809, 4, 5, 11) }, // 10
    { drop (0x75060809, 5, 8, 20), true, drop (0x0affffff, -8, -6, 24) }, // 11
    { drop (0xff535b69, -2, -2, 10), true, drop (0x4c060809, 3, 3, 10) }, // 12
    { drop (0xcc535b69, -5, -5, 11), true, drop (0x42060809, 5, 6, 11) }, // 13
    { drop (0xff535b69, -8, -6, 24), true, drop (0x7a060809, 5, 8, 20) }, // 14
    { drop (0x876c788c, -2, -2, 4), true, drop (0x59272c33, 2, 2, 4) },   // 15
    { inner (0x52000000, 0, 1, 4), false, none },                         // 16
    { inner (0x52000000, 0, 1, 1), false, none },                         // 17
    { drop (0x52000000, 0, 1, 2), true, drop (0x1428293d, 0, 0, 1) },     // 18
    { drop (0x52000000, 0, 2, 4), true, drop (0x0a000000, 0, 0, 1) },     // 19
    { drop (0x52000000, 0, 4, 8), true, drop (0x0a000000, 0, 0, 2) },     // 20
    { drop (0x52000000, 0, 8, 16), true, drop (0x0a000000, 0, 2, 4) },    // 21
    { drop (0x52000000, 0, 16, 24), true, drop (0x0a000000, 0, 2, 8) },   // 22
    { drop (0x52000000, 0, 20, 32), true, drop (0x0a000000, 0, 2, 8) },   // 23
    { drop (0x29000000, 0, 2, 4), true, drop (0x29000000, 0, -2, 4) },    // 24
    { drop (0x33000000, 1, 0, 4), false, none },                          // 25
    { inner (0x52000000, 0, -2, 2), true, inner (0x52000000, 0, 2, 2) },  // 26
    { drop (0xbf535b69, -1, -1, 4), true, drop (0x540a0b0d, 2, 2, 4) },   // 27
    { drop (0xbf535b69, -1, -1, 4), true, drop (0x540a0b0d, 1, 1, 5) },   // 28
    { drop (0x66535b69, -2, -2, 3), true, drop (0x5c090a0c, 3, 3, 4) },   // 29
    { drop (0x66535b69, -1, -1, 4), true, drop (0x5c090a0c, 2, 2, 5) },   // 30
    { drop (0xa1000000, 0, 1, 2), false, none },                          // 31
} };
} // namespace

// Type 3 yields two drop layers, the first offset by (0, 1) with radius 2 and the second unshifted
// with radius 1; type 2 yields a single inner layer.
juce::Array<ZARShadowEntry> ZARShadowTypes::getEntries (int type)
{
    juce::Array<ZARShadowEntry> entries;
    if (! juce::isPositiveAndBelow (type, numTypes))
        return entries;

    // The row is found by position, so inserting or reordering rows renumbers the types after
    // them. The table's size is numTypes: surplus rows fail to compile, but a shortfall is filled
    // with zeroed rows that would return one transparent layer.
    const auto& row = typeTable[(size_t) type];
    entries.add (row.first);
    if (row.hasSecond)
        entries.add (row.second);
    return entries;
}
