#pragma once

// What a player reads of a sample held in memory: one or two channels of equal length. The right
// pointer equals the left for a mono sample, so a player never needs to look at the channel count.
class ZARSampleBase
{
public:
    virtual ~ZARSampleBase() = default;

    // Reads the whole source into the sample's own buffer.
    virtual void readIntoMemory() = 0;

    bool isLoaded() const noexcept { return loaded; }
    int getLength() const noexcept { return length; }
    int getNumChannels() const noexcept { return numChannels; }
    double getSampleRate() const noexcept { return sampleRate; }
    const float* getLeft() const noexcept { return left; }
    const float* getRight() const noexcept { return right; }

protected:
    bool loaded = false;
    int length = 0;
    int numChannels = 0;
    double sampleRate = 0.0;
    const float* left = nullptr;
    const float* right = nullptr;
};
