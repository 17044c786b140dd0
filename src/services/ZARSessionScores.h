#pragma once

#include <cstdint>
#include <string>

// The session summary's scores and classification, all in single precision like the events' readers expect.
struct ZARSessionScores
{
    struct Inputs
    {
        int32_t parameterEdits = 0, macroEdits = 0, modulationsCreated = 0, depthModulationsCreated = 0;
        int32_t searchesTriggered = 0, presetsSaved = 0, presetsLoaded = 0;
        float uiOpenSeconds = 0.0f;
        float audioUiOpenSeconds = 0.0f, audioUiClosedSeconds = 0.0f, audioPreviewingSeconds = 0.0f;
        bool endedByProductExit = false;
    };

    static ZARSessionScores compute (const Inputs& in);

    float decay = 1.0f;
    float editsIntensity = 0.0f; // S
    float macro = 0.0f;          // M
    float browsing = 0.0f;       // B
    float total = 0.0f;          // T
    float creationSuccess = 0.0f;
    bool successful = false;
    std::string sessionType;
};
