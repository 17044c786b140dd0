#include "plugin/ZARStateChunk.h"

#include "constants/ZARConstants.h"
#include "core/ZARLogMessage.h"
#include "core/ZARLogger.h"
#include "core/ZARProcessorInterface.h"
#include "core/ZARSessionInfo.h"
#include "core/ZARXmlReader.h"
#include "parameters/ZARPresetManagerInterface.h"
#include "state/ZARPresetActions.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>

namespace
{
constexpr int warningLevel = 3;
const juce::String rootType { "Veloxen" };
const juce::String defaultPresetName { "Default" };
const juce::String defaultPresetPack { "User" };
const juce::String defaultPresetUid { "NA" };

constexpr int chunkErrorLevel = 4;
} // namespace

void ZARStateChunk::save (juce::MemoryBlock& destination)
{
    auto* presets = processor->getPresetManager();
    auto xml = presets->createPresetState().createXml();
    if (xml == nullptr)
        xml = std::make_unique<juce::XmlElement> (rootType);

    const auto& session = processor->getSessionInfo()->getTree();
    if (session.isValid())
        if (auto sessionXml = session.createXml())
            xml->addChildElement (sessionXml.release());

    const auto& loaded = presets->getLoadedPreset();
    auto* meta = xml->createNewChildElement (ZARSessionPresetMeta::element);
    meta->setAttribute (ZARSessionPresetMeta::filePath, loaded.filePath);
    meta->setAttribute (ZARSessionPresetMeta::fileName, loaded.name);
    meta->setAttribute (ZARSessionPresetMeta::filePack, loaded.pack);
    meta->setAttribute (ZARSessionPresetMeta::fileUid, loaded.uid);

    // What a load keeps is bounded so that this cannot happen; if it ever does, say so rather than hand the
    // host a state that the next load refuses without a word.
    juce::String error;
    if (! ZARXmlReader::readsBackWithin (*xml, ZARXmlReader::documentLimits, error))
        processor->log().setLevel (chunkErrorLevel).appendText ("Saved state would not load again: " + error);

    juce::AudioProcessor::copyXmlToBinary (*xml, destination);
}

std::unique_ptr<juce::XmlElement> ZARStateChunk::parse (const void* data, int sizeInBytes, juce::String& error)
{
    if (data == nullptr || sizeInBytes < headerSize + 1)
    {
        error = "shorter than its header (" + juce::String (juce::jmax (0, sizeInBytes)) + " bytes)";
        return {};
    }

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
    {
        error = "not a Veloxen state (unknown header)";
        return {};
    }

    const auto length = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (length <= 0)
    {
        error = "invalid text length " + juce::String (length);
        return {};
    }

    // A length beyond the bytes present is cut to them, as long as the text's closing 0 byte is there;
    // without it the chunk was cut off on the way, and what is left may still parse.
    const auto present = (size_t) (sizeInBytes - headerSize);
    const auto available = juce::jmin ((size_t) length, present);
    const auto* text = bytes + headerSize;
    const auto* end = static_cast<const char*> (std::memchr (text, 0, present));
    if ((size_t) length > present && end == nullptr)
    {
        error = "truncated (text length " + juce::String (length) + ", " + juce::String (present) + " bytes present)";
        return {};
    }

    if (end != nullptr && (size_t) (end - text) > available)
        end = nullptr;
    const auto textBytes = end != nullptr ? (size_t) (end - text) : available;

    auto xml = ZARXmlReader::parse (text, textBytes, ZARXmlReader::documentLimits, error);
    if (xml == nullptr)
        return {};

    if (xml->getTagName() != rootType)
    {
        error = "foreign root element <" + xml->getTagName() + ">";
        return {};
    }

    return xml;
}

void ZARStateChunk::restore (const void* data, int sizeInBytes)
{
    juce::String error;
    const auto xml = parse (data, sizeInBytes, error);
    if (xml == nullptr)
    {
        processor->log().setLevel (warningLevel).appendText ("Host state ignored: " + error);
        return;
    }

    // A state the preset load would refuse (a newer version, no path through the effect) is refused
    // whole: its session id and locks are not taken either.
    auto* presets = processor->getPresetManager();
    const auto tree = juce::ValueTree::fromXml (*xml);
    if (auto* actions = presets->getPresetActions(); actions != nullptr && ! actions->accepts (tree))
    {
        processor->log().setLevel (warningLevel).appendText ("Host state ignored: the preset load refuses it");
        return;
    }

    restoreSession (xml->getChildByName (ZARSessionInfoType));

    const auto* meta = xml->getChildByName (ZARSessionPresetMeta::element);
    const auto attribute = [meta] (const juce::String& name, const juce::String& fallback)
    { return meta != nullptr ? meta->getStringAttribute (name, fallback) : fallback; };

    auto path = attribute (ZARSessionPresetMeta::filePath, {});
    if (path.isNotEmpty())
        path = juce::File::getCurrentWorkingDirectory().getChildFile (path).getFullPathName();

    auto name = attribute (ZARSessionPresetMeta::fileName, defaultPresetName);
    if (meta != nullptr && meta->hasAttribute (ZARSessionPresetMeta::fileName) && name.isEmpty() && path.isNotEmpty())
        if (const juce::File file (path); file.exists())
            name = file.getFileNameWithoutExtension();

    // The record is saved with the next state as it stands: what that save could not write (a relative
    // path grown past the attribute limit once made absolute, a file name the reader would refuse) is
    // dropped here rather than making the next save one our load refuses.
    const auto keptOrDropped = [this] (const juce::String& what, const juce::String& value, const juce::String& fallback)
    {
        if (ZARXmlReader::isWritableValue (value, ZARXmlReader::documentLimits))
            return value;
        processor->log().setLevel (warningLevel).appendText ("Saved preset " + what + " dropped, it would not save again: " + ZARLogger::cutValue (value));
        return fallback;
    };
    path = keptOrDropped ("path", path, {});
    name = keptOrDropped ("name", name, defaultPresetName);
    const auto pack = attribute (ZARSessionPresetMeta::filePack, defaultPresetPack);
    const auto uid = attribute (ZARSessionPresetMeta::fileUid, defaultPresetUid);

    presets->loadPresetState (tree, true, path, name, uid, pack);
}

void ZARStateChunk::restoreSession (const juce::XmlElement* sessionXml)
{
    auto* session = processor->getSessionInfo();

    // A chunk without a session keeps the live one rather than wiping locks and the session id.
    juce::String error;
    if (sessionXml != nullptr && ! ZARXmlReader::readsBackWithin (*sessionXml, ZARXmlReader::keptPartLimits, error))
        processor->log().setLevel (warningLevel).appendText ("Saved session ignored: " + error);
    else if (sessionXml != nullptr)
    {
        const auto restored = juce::ValueTree::fromXml (*sessionXml);
        if (restored.isValid())
            session->getTree().copyPropertiesAndChildrenFrom (restored, nullptr);
    }
    session->applyDefaults();
}
