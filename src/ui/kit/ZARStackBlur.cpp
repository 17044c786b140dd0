/*
 * Blurs an image in place with a sliding window whose weights rise to the centre and fall again.
 * blurLine handles one line and takes a byte step, so the same code serves rows and columns.
 * Running sums make the cost per pixel independent of the radius, and a table of multipliers and
 * shifts replaces the division. applyStackBlur blurs the rows first, then the columns of that
 * result, sharing one scratch buffer.
 */
#include "ui/kit/ZARStackBlur.h"

#include <array>
#include <vector>

namespace
{
constexpr int minRadius = 2;
// The limit keeps the 32-bit product in blurLine from overflowing. Radius 254 peaks at 255 * 65025
// * 259 = 4294576125, just under 2^32; radius 255 would get multiplier 512 and exceed it.
constexpr int maxRadius = 254;

// The weights of a radius-r stack sum to (r + 1)^2. Dividing by it becomes a multiply and a shift: the
// largest shift whose rounded-up multiplier stays within 512 keeps 255 * (r + 1)^2 * multiplier inside 32 bits.
struct Divider
{
    juce::uint32 multiplier;
    int shift;
};

constexpr Divider makeDivider (int radius)
{
    const juce::uint64 divisor = (juce::uint64) (radius + 1) * (juce::uint64) (radius + 1);
    int shift = 0;
    while (((juce::uint64) 1 << (shift + 1)) <= divisor * 512)
        ++shift;
    while ((((juce::uint64) 1 << shift) + divisor - 1) / divisor > 512)
        --shift;
    // Radius 2 has divisor 9, giving shift 12 and multiplier 456. Solid 255 sums to 2295, and 2295
    // * 456 >> 12 is 255 again; rounding down to 455 would darken it to 254.
    return { (juce::uint32) ((((juce::uint64) 1 << shift) + divisor - 1) / divisor), shift };
}

constexpr auto makeDividers()
{
    std::array<Divider, maxRadius + 1> table {};
    for (int r = 0; r <= maxRadius; ++r)
        table[(size_t) r] = makeDivider (r);
    return table;
}

constexpr auto dividers = makeDividers();

// One line of count pixels, step bytes apart.
void blurLine (juce::uint8* line, int count, int step, int radius, std::vector<juce::uint8>& stack)
{
    const int div = radius * 2 + 1;
    const auto [multiplier, shift] = dividers[(size_t) radius];
    const int last = count - 1;
    auto pixel = [&] (int i) -> juce::uint8&
    { return line[(size_t) i * (size_t) step]; };

    juce::uint32 sum = 0, sumIn = 0, sumOut = 0;
    const auto first = pixel (0);
    // The left half and centre start as copies of the first pixel. With radius 2 the window's
    // weights are 1 2 3 2 1; this loop adds the first three, the next loop the last two.
    for (int i = 0; i <= radius; ++i)
    {
        stack[(size_t) i] = first;
        sum += first * (juce::uint32) (i + 1);
        sumOut += first;
    }
    for (int i = 1; i <= radius; ++i)
    {
        const auto p = pixel (juce::jmin (i, last));
        stack[(size_t) (i + radius)] = p;
        sum += p * (juce::uint32) (radius + 1 - i);
        sumIn += p;
    }

    int stackPointer = radius;
    int source = juce::jmin (radius, last);
    for (int x = 0; x < count; ++x)
    {
        pixel (x) = (juce::uint8) ((sum * multiplier) >> shift);
        // sumOut holds the centre and left half, which each lose one weight as the window moves.
        // This must happen before the oldest slot is overwritten below.
        sum -= sumOut;

        auto stackStart = stackPointer + div - radius;
        if (stackStart >= div)
            stackStart -= div;
        sumOut -= stack[(size_t) stackStart];

        if (source < last)
            ++source;
        // For every pixel but the last, source is ahead of x, so unblurred values are read; the
        // stack keeps the originals of pixels already overwritten.
        const auto incoming = pixel (source);
        stack[(size_t) stackStart] = incoming;
        sumIn += incoming;
        sum += sumIn;

        if (++stackPointer >= div)
            stackPointer = 0;
        // The new centre stops gaining weight and starts losing it, so it moves from sumIn to
        // sumOut.
        const auto leaving = stack[(size_t) stackPointer];
        sumOut += leaving;
        sumIn -= leaving;
    }
}
} // namespace

void applyStackBlur (juce::Image& image, int radius)
{
    if (! image.isValid() || image.getWidth() <= 0 || image.getHeight() <= 0)
        return;

    radius = juce::jlimit (minRadius, maxRadius, radius);
    const int width = image.getWidth();
    const int height = image.getHeight();

    juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readWrite);
    std::vector<juce::uint8> stack ((size_t) (radius * 2 + 1));

    for (int y = 0; y < height; ++y)
        blurLine (bitmap.getLinePointer (y), width, bitmap.pixelStride, radius, stack);

    for (int x = 0; x < width; ++x)
        blurLine (bitmap.getPixelPointer (x, 0), height, bitmap.lineStride, radius, stack);
}
