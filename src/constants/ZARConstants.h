#pragma once

// The one header of shared constants: identifiers, keys and name tables read everywhere.
// Every constant is built once (inline variables) before any processor exists and never changes.

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <map>
#include <vector>

// Graph connections as saved in the graph state.
namespace ZARConnectionIds
{
inline const juce::Identifier connection { "Connection" };
inline const juce::Identifier sourceNode { "SourceNode" };
inline const juce::Identifier sourceChannel { "SourceChannel" };
inline const juce::Identifier destinationNode { "DestinationNode" };
inline const juce::Identifier destinationChannel { "DestinationChannel" };
} // namespace ZARConnectionIds

// Node type names of the five graph nodes and their node ids.
inline const std::map<juce::String, int> ZARNodeTypeIds {
    { "AudioInputNode", 1 },
    { "MidiInputNode", 2 },
    { "ZARVeloxenNode_Main", 3 },
    { "AudioOutputNode", 4 },
    { "MidiOutputNode", 5 },
};

// Port names of the effect node; 4096 is the graph's MIDI channel index.
namespace ZARNodePortNames
{
inline const std::map<int, juce::String> inputNumberToName { { 0, "AudioIn0" }, { 1, "AudioIn1" }, { 4096, "MidiChannelIndex" } };
inline const std::map<juce::String, int> inputNameToNumber { { "AudioIn0", 0 }, { "AudioIn1", 1 }, { "MidiChannelIndex", 4096 } };
inline const std::map<int, juce::String> outputNumberToName { { 0, "AudioOut0" }, { 1, "AudioOut1" }, { 4096, "MidiChannelIndex" } };
inline const std::map<juce::String, int> outputNameToNumber { { "AudioOut0", 0 }, { "AudioOut1", 1 }, { "MidiChannelIndex", 4096 } };
} // namespace ZARNodePortNames

inline const juce::String ZARSessionInfoType { "SessionInfo" };
inline const juce::Identifier ZAROversamplingFactorId { "OversamplingFactor" };
inline const juce::Identifier ZARInternalBlockSizeId { "InternalBlockSize" };
inline const juce::Identifier ZARProcessorProfilingId { "PROCESSOR_PROFILING" };
inline const juce::Identifier ZARPlayStandaloneTestSampleId { "PLAY_STANDALONE_TEST_SAMPLE" };
inline const juce::Identifier ZARStandaloneTestSamplePathId { "STANDALONE_TEST_SAMPLE_PATH_ID" };
inline const juce::String ZARBuildNumber { "1" };

// Keys of the machine-wide settings (and the session's tempo factor) that several parts read and write.
namespace ZARSettingsKeys
{
inline const juce::Identifier editorScaleFactor { "EDITOR_SCALE_FACTOR" };
inline const juce::Identifier tooltipState { "TOOLTIP_STATE" };
inline const juce::Identifier enableOpenGL { "ENABLE_OPEN_GL" };
inline const juce::Identifier frameRateIndex { "FRAME_RATE_INDEX" };
inline const juce::Identifier globalBpmScalar { "GLOBAL_BPM_SCALAR" };
} // namespace ZARSettingsKeys

// Sections of a saved state, read by index.
inline const juce::StringArray ZARStateSectionNames {
    "Node_Properties", "Processor_Group_States", "Processor_Group_Bank_States",
    "Parameters", "Global_Properties", "Connections"
};

// Preset-file fields saved beside the preset tree in the host's state chunk.
namespace ZARSessionPresetMeta
{
inline const juce::String element { "session_preset_meta" };
inline const juce::String filePath { "preset_file_path" };
inline const juce::String filePack { "preset_file_pack" };
inline const juce::String fileName { "preset_file_name" };
inline const juce::String fileUid { "preset_file_uid" };
} // namespace ZARSessionPresetMeta

// Element 0: a node's bypass flag; element 1: the name of its loaded sub-preset.
inline const std::vector<juce::Identifier> ZARNodeStateProperties { juce::Identifier { "Bypassed" }, juce::Identifier { "SubPresetName" } };

inline const juce::String ZARVeloxenNodeTypeName { "ZARVeloxenNode_Main" };
inline const juce::StringArray ZARNodeClassNames { "ZARVeloxenNode" };

// Extensions of the maker's protected sample files; a ".tw_table" file is wave-table data in the WAV form.
namespace ZARSampleFileExtensions
{
inline const juce::String protectedWav { ".tw_wav" };
inline const juce::String protectedMp3 { ".tw_mp3" };
inline const juce::String protectedWaveTable { ".tw_table" };
} // namespace ZARSampleFileExtensions

// Switch properties of the effect node's state tree.
namespace ZARVeloxenNodeProperties
{
inline const juce::Identifier flangerMode { "FlangerMode" };
inline const juce::Identifier scaleModeBypassed { "ScaleModeBypassed" };
inline const juce::Identifier scaleType { "ScaleType" };
inline const juce::Identifier voicingMode { "VoicingMode" };
inline const juce::Identifier modBypass { "ModBypass" };
inline const juce::Identifier stereoRandomizeActive { "StereoRandomizeActive" };
inline const juce::Identifier inputSendMode { "InputSendMode" };
inline const juce::Identifier outputLimiterMode { "OutputLimiterMode" };

inline const juce::Identifier frequencyCurrentMapping { "FrequencyCurrentMapping" };
inline const juce::Identifier pitchOffsetCurrentMapping { "PitchOffsetCurrentMapping" };
inline const juce::Identifier modRateCurrentMapping { "ModRateCurrentMapping" };
inline const juce::Identifier modShapeCurrentMapping { "ModShapeCurrentMapping" };
} // namespace ZARVeloxenNodeProperties

// Names of the four peak meters the effect node publishes.
namespace ZARMeterNames
{
inline const juce::String inputAmpLeft { "INPUT_AMP_LEFT" };
inline const juce::String inputAmpRight { "INPUT_AMP_RIGHT" };
inline const juce::String outputAmpLeft { "OUTPUT_AMP_LEFT" };
inline const juce::String outputAmpRight { "OUTPUT_AMP_RIGHT" };
} // namespace ZARMeterNames

// Suffixes of the five per-slot modulation properties of a modulatable parameter, in kind order:
// amount, bypass, bipolar, remap skew, depth range.
inline const juce::StringArray ZARModulationPropertySuffixes { "ModAmount", "ModBypass", "ModBiPolar", "ModRemapSkew", "DepthModRange" };

// Display names of the six job pools, in pool-type order.
inline const juce::StringArray ZARThreadPoolNames { "Primary Action", "Primary Download", "Background Download", "Bulk Download Job", "Preset Content Download", "Local File Manipulation" };

// Node id for a node type name, -1 for a name that is not a node type.
int getNodeTypeId (const juce::String& nodeTypeName);

// Glyphs first: the note names and help texts are built from them.
#include "constants/ZARGlyphs.h"
#include "constants/ZARNameTables.h"
#include "constants/ZARNoteNamePattern.h"
#include "constants/ZARHelpText.h"
#include "constants/ZARPalette.h"
#include "constants/ZARBinaryAssets.h"
// ZARFonts.h needs juce_graphics, so the editor includes it itself and DSP code stays GUI-free.
