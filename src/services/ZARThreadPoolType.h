#pragma once

// The six job pools, each made on first use.
enum class ZARThreadPoolType
{
    primaryAction = 0,     // "Primary Action"
    primaryDownload,       // "Primary Download"
    backgroundDownload,    // "Background Download"
    bulkDownloadJob,       // "Bulk Download Job"
    presetContentDownload, // "Preset Content Download"
    localFileManipulation, // "Local File Manipulation"
    numTypes
};
