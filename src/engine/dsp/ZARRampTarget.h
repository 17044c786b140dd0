#pragma once

/** Moves a smoothed value towards target, or puts it there at once: a full
    settings update jumps every value instead of ramping it. */
template <typename Smoothed>
void setRampTarget (Smoothed& value, float target, bool immediate) noexcept
{
    if (immediate)
        value.setCurrentAndTargetValue (target);
    else
        value.setTargetValue (target);
}

/** The same for a gain block's dB value; the block also needs to know whether it ramps. */
template <typename GainBlock>
void setGainTarget (GainBlock& block, float gainDb, bool immediate) noexcept
{
    setRampTarget (block.gainDb(), gainDb, immediate);
    block.isRamping = immediate || block.gainDb().isSmoothing();
}
