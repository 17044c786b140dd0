/*
 * Turns a session's counters and durations into activity scores, a success flag and a session
 * type, using nothing but its inputs. The decay comes first because it scales all three activity
 * scores; classification comes last because it needs those scores, their total and the flag.
 */
#include "services/ZARSessionScores.h"

#include <algorithm>
#include <cmath>

namespace
{
std::string classify (float s, float m, float b, float total, bool successful)
{
    const auto mx = std::max ({ s, m, b });
    const auto mn = std::min ({ s, m, b });

    if (mx >= 1.0f)
    {
        // Tested before the single-score leads: scores of 4, 3.5 and 3.2 differ by 0.8, under a
        // quarter of 4, so they are balanced.
        if (total > 2.0f && mx - mn < 0.25f * mx)
            return "balanced";
        if (s > 1.3f * m && s > 1.3f * b)
            return "sound_design";
        if (m > 1.3f * s && m > 1.3f * b)
            return "preset_focused";
        // Previewing alone gives at most 6, so this also takes at least one search.
        if (s < 1.0f && m < 1.0f && b > 6.0f)
            return "browsing_only";
    }

    return total >= 1.0f || successful ? "unknown" : "abandoned";
}
} // namespace

ZARSessionScores ZARSessionScores::compute (const Inputs& in)
{
    ZARSessionScores out;
    const auto u = in.uiOpenSeconds;
    const auto audio = in.audioUiOpenSeconds + in.audioUiClosedSeconds;

    // Long editor sessions weigh less: fully decayed after 15 minutes of open editor.
    out.decay = 1.0f - 0.75f * std::clamp (u / 60.0f / 15.0f, 0.0f, 1.0f);

    const auto edits = (float) in.parameterEdits + 3.0f * (float) in.modulationsCreated
                       + 4.0f * (float) in.depthModulationsCreated + 6.0f * (float) in.presetsSaved;
    // At 600 seconds the decay is 0.5 and the bonus already applies, so 10 parameter edits alone
    // give 0.5 * 10 * 1.1 = 5.5.
    out.editsIntensity = out.decay * edits * (u >= 600.0f ? 1.1f : 1.0f);

    out.macro = out.decay * (2.0f * (float) in.macroEdits + (float) in.presetsLoaded) * (u > 900.0f ? 0.9f : 1.0f);

    // A logarithmic curve from 0 at no previewing to its cap of 6 at 20 seconds; longer previewing
    // adds nothing.
    const auto previewing = std::min (6.0f * std::log1p (in.audioPreviewingSeconds) / std::log1p (20.0f), 6.0f);
    out.browsing = (previewing + 2.0f * (float) in.searchesTriggered) * out.decay * (u > 1200.0f ? 0.8f : 1.0f);

    out.total = (out.editsIntensity + out.macro) + out.browsing;
    out.successful = out.total >= 4.0f && in.audioUiOpenSeconds >= 10.0f && in.audioUiClosedSeconds >= 20.0f;

    const auto a = std::min (10.0f * std::log1p (audio) / std::log1p (600.0f), 10.0f);
    const auto e = std::min (0.5f * out.browsing + (out.editsIntensity + out.macro), 10.0f);
    const auto closed = in.audioUiClosedSeconds;
    const auto uiBonus = closed >= 60.0f ? 5.0f : (closed >= 20.0f ? 2.0f : 0.0f);
    // A session torn down before half a minute of audio most likely never got going.
    const auto penalty = in.endedByProductExit && audio < 30.0f ? -10.0f : 0.0f;
    // The terms a and e stop at 10 each and uiBonus at 5, so the highest sum is 25.
    out.creationSuccess = std::clamp (penalty + (uiBonus + (a + e)), -10.0f, 30.0f);

    out.sessionType = classify (out.editsIntensity, out.macro, out.browsing, out.total, out.successful);
    return out;
}
