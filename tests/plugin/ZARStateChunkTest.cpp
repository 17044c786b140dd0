/*
 * Checks the byte layout of a saved state, what loading it restores, and that refused data leaves
 * the processor as it was. A chunk is a four-byte magic, a little-endian 32-bit text length, the
 * XML and a closing zero; the helpers build, read or damage those parts. The tests usually give a
 * processor a recognisable state, save it, load the original or an altered chunk, and compare the
 * session tree and the loaded preset with what is expected. For refusals a Snapshot taken
 * beforehand is the reference, and log lines are counted as well.
 */
#include "core/ZARSessionInfo.h"
#include "plugin/ZARStateChunk.h"
#include "parameters/ZARPresetManagerInterface.h"
#include "support/LogTail.h"
#include "support/StateChunkBytes.h"
#include "support/ZAROfflineRender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace ZAROfflineRender;

namespace
{
// Reads bytes 4 to 7, so the chunk must have at least eight.
juce::uint32 lengthField (const juce::MemoryBlock& chunk)
{
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (chunk.getData()) + 4);
}

// Relies on the stored length, so it is meant for chunks whose length field is intact.
juce::String xmlTextOf (const juce::MemoryBlock& chunk)
{
    return juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8, (int) lengthField (chunk));
}

// A minimal state with empty Meta and App_State. The session and the preset's meta element can be
// left out separately, and the scalar of 1.5 differs from the 2.0 that giveDistinctState sets.
juce::MemoryBlock chunkWithMeta (const juce::String& metaElement, bool withSession = true)
{
    return chunkAround ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Veloxen><Meta/><App_State/>"
                        + juce::String (withSession ? "<SessionInfo GLOBAL_BPM_SCALAR=\"1.5\"/>" : "") + metaElement + "</Veloxen>");
}

// A session and a loaded preset that differ from a fresh instance's.
void giveDistinctState (VeloxenAudioProcessor& processor)
{
    auto& session = processor.getSessionInfo()->getTree();
    session.setProperty ("GLOBAL_BPM_SCALAR", 2.0, nullptr);
    // Differs from the default, which is 2, so a lost value shows.
    session.setProperty ("BROWSER_SORT_TYPE", 0, nullptr);
    processor.getSessionInfo()->setParameterLocked ("ZARVeloxenNode_Main_Feedback", true);
    processor.getSessionInfo()->setPropertyLocked (3, "ScaleType", true);
    // The ampersand, quotes and angle brackets must be escaped in XML, so a writer or reader that
    // mishandles them fails the comparisons. Note the argument order: uid comes before pack, while
    // the saved attributes have pack first.
    processor.getPresetManager()->loadPresetState (processor.getPresetManager()->createPresetState(), false,
                                                   "/presets/Wide & \"Bright\" <Comb>.xml", "Wide & \"Bright\" <Comb>",
                                                   "4f1c-uid", "Factory");
}

struct Snapshot
{
    // A juce::ValueTree is a reference to shared data. Without createCopy the snapshot would
    // follow the live session and compare equal whatever had changed.
    explicit Snapshot (VeloxenAudioProcessor& processor)
        : session (processor.getSessionInfo()->getTree().createCopy())
        , preset (processor.getPresetManager()->getLoadedPreset())
    {
    }

    bool operator== (const Snapshot& other) const
    {
        return session.isEquivalentTo (other.session) && preset.filePath == other.preset.filePath && preset.name == other.preset.name
               && preset.uid == other.preset.uid && preset.pack == other.preset.pack && preset.loaded == other.preset.loaded;
    }

    juce::ValueTree session;
    ZARLoadedPresetInfo preset;
};

// The phrase is the one the processor logs when it refuses a state; changing that message means
// changing it here too.
int countIgnoredLines (const LogTail& tail)
{
    int count = 0;
    for (const auto& line : tail.lines())
        count += line.contains ("Host state ignored") ? 1 : 0;
    return count;
}
} // namespace

//==============================================================================
TEST (ZARStateChunk, HasTheMagicTheLengthOneLineOfXmlAndAClosingZero)
{
    auto processor = makeProcessor();
    giveDistinctState (*processor);
    const auto chunk = stateOf (*processor);
    const auto* bytes = static_cast<const char*> (chunk.getData());

    // Eight header bytes and the closing zero make 9, so anything larger has some text.
    ASSERT_GT (chunk.getSize(), 9u);
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
    // The length covers the text alone: a chunk of 1009 bytes stores 1000.
    EXPECT_EQ (lengthField (chunk), chunk.getSize() - 9);
    EXPECT_EQ (bytes[chunk.getSize() - 1], 0);
    // A zero inside the text would end it early for a reader that treats it as a C string.
    EXPECT_EQ (std::memchr (bytes + 8, 0, chunk.getSize() - 9), nullptr);

    const auto text = xmlTextOf (chunk);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Veloxen")) << text;
    EXPECT_FALSE (text.containsAnyOf ("\r\n\t"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    const auto children = xml->getNumChildElements();
    // Two elements are expected at the front and two at the end. Others may stand between them, so
    // the last two are found by counting back from the end.
    ASSERT_GE (children, 4);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "Meta");
    EXPECT_EQ (xml->getChildElement (1)->getTagName(), "App_State");
    EXPECT_EQ (xml->getChildElement (children - 2)->getTagName(), "SessionInfo");

    const auto* meta = xml->getChildElement (children - 1);
    EXPECT_EQ (meta->getTagName(), "session_preset_meta");
    ASSERT_EQ (meta->getNumAttributes(), 4);
    const juce::StringArray order { "preset_file_path", "preset_file_name", "preset_file_pack", "preset_file_uid" };
    const juce::StringArray values { "/presets/Wide & \"Bright\" <Comb>.xml", "Wide & \"Bright\" <Comb>", "Factory", "4f1c-uid" };
    // Checks the attributes by index, so their order is part of the format. The parser has already
    // undone the escaping, hence the plain strings.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (meta->getAttributeName (i), order[i]);
        EXPECT_EQ (meta->getAttributeValue (i), values[i]);
    }
}

TEST (ZARStateChunk, RoundTripRestoresSessionAndPresetFieldsAndIsByteIdentical)
{
    auto source = makeProcessor();
    giveDistinctState (*source);
    const auto saved = stateOf (*source);

    auto target = makeProcessor();
    // Unknown to the source, so the trees can only match if restoring also removes keys that the
    // chunk does not have.
    target->getSessionInfo()->getTree().setProperty ("ONLY_IN_THE_LIVE_TREE", 1, nullptr);
    restore (*target, saved);

    EXPECT_EQ (Snapshot (*target).session.isEquivalentTo (Snapshot (*source).session), true)
        << target->getSessionInfo()->getTree().toXmlString();
    const auto& preset = target->getPresetManager()->getLoadedPreset();
    EXPECT_EQ (preset.filePath, "/presets/Wide & \"Bright\" <Comb>.xml");
    EXPECT_EQ (preset.name, "Wide & \"Bright\" <Comb>");
    EXPECT_EQ (preset.uid, "4f1c-uid");
    EXPECT_EQ (preset.pack, "Factory");
    EXPECT_TRUE (target->getSessionInfo()->isParameterLocked ("ZARVeloxenNode_Main_Feedback"));
    EXPECT_TRUE (target->getSessionInfo()->isPropertyLocked (3, "ScaleType"));
    EXPECT_FLOAT_EQ (target->getSessionInfo()->getBpmScalar(), 2.0f); // the live tree's listener stayed attached

    // Saving again must reproduce the order of elements and attributes too, not just equal values.
    EXPECT_EQ (stateOf (*target), saved);
}

TEST (ZARStateChunk, SessionKeysTheChunkLacksAreRemovedThenTheDefaultsAddedAgain)
{
    auto processor = makeProcessor();
    auto& session = processor->getSessionInfo()->getTree();
    // One key without a default and one set away from its default; the chunk carries neither, so
    // they show removal and resetting separately.
    session.setProperty ("ONLY_IN_THE_LIVE_TREE", 1, nullptr);
    session.setProperty ("BROWSER_SORT_TYPE", 0, nullptr);

    restore (*processor, chunkWithMeta ("<session_preset_meta/>"));
    EXPECT_FALSE (session.hasProperty ("ONLY_IN_THE_LIVE_TREE"));
    // Neither the 0 set above nor a missing key: the default has been put back.
    EXPECT_EQ ((int) session["BROWSER_SORT_TYPE"], 2);
    EXPECT_EQ ((double) session["GLOBAL_BPM_SCALAR"], 1.5);
    // Not in the chunk either, so it was added again after the removal.
    EXPECT_TRUE (session.hasProperty ("SESSION_ID"));
    EXPECT_FLOAT_EQ (processor->getSessionInfo()->getBpmScalar(), 1.5f);
}

//==============================================================================
struct MetaCase
{
    const char* label;
    juce::String metaElement;
    bool withSession;
    // The values expected after the restore, in the order path, name, pack, uid.
    juce::String path, name, pack, uid;
};

void PrintTo (const MetaCase& c, std::ostream* os) { *os << c.label; }

class ZARStateChunkMetaTest : public ::testing::TestWithParam<MetaCase>
{
};

TEST_P (ZARStateChunkMetaTest, MissingPartsTakeTheirDefaults)
{
    const auto& c = GetParam();
    auto processor = makeProcessor();
    // Starts from a preset that has none of the defaults, so a default seen afterwards was set by
    // the restore and not left from construction.
    giveDistinctState (*processor);
    // A copy, since the live tree is what the restore may change.
    const auto sessionBefore = processor->getSessionInfo()->getTree().createCopy();

    restore (*processor, chunkWithMeta (c.metaElement, c.withSession));

    const auto& preset = processor->getPresetManager()->getLoadedPreset();
    EXPECT_EQ (preset.filePath, c.path);
    EXPECT_EQ (preset.name, c.name);
    EXPECT_EQ (preset.pack, c.pack);
    EXPECT_EQ (preset.uid, c.uid);
    // The preset fields are replaced even when the session is missing; only the session is kept.
    if (! c.withSession)
    {
        EXPECT_TRUE (processor->getSessionInfo()->getTree().isEquivalentTo (sessionBefore)) << "a chunk without a session keeps the live one";
    }
}

// A missing name and an empty one differ: without the attribute the name becomes "Default", while
// an attribute that is present but empty stays empty when there is no path to take a name from.
INSTANTIATE_TEST_SUITE_P (
    Cases, ZARStateChunkMetaTest,
    ::testing::Values (MetaCase { "meta without attributes", "<session_preset_meta/>", true, "", "Default", "User", "NA" },
                       MetaCase { "no meta element", "", true, "", "Default", "User", "NA" },
                       MetaCase { "no session element", "<session_preset_meta preset_file_name=\"Kept\"/>", false, "", "Kept", "User", "NA" },
                       MetaCase { "neither", "", false, "", "Default", "User", "NA" },
                       MetaCase { "empty name, no path", "<session_preset_meta preset_file_name=\"\"/>", true, "", "", "User", "NA" }));

TEST (ZARStateChunk, AnEmptyNameIsTakenFromThePresetFileWhenItExists)
{
    // Used just to get an unused path. The folder is created and removed by hand, as it will have
    // a file in it.
    const juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto preset = folder.getFile().getChildFile ("Bright Comb.xml");
    ASSERT_TRUE (preset.replaceWithText ("<Veloxen/>"));

    auto processor = makeProcessor();
    // Writes the name as an empty attribute, because leaving it out would give "Default". Building
    // the element with XmlElement also escapes whatever the path contains.
    const auto meta = [] (const juce::File& file)
    {
        juce::XmlElement element ("session_preset_meta");
        element.setAttribute ("preset_file_path", file.getFullPathName());
        element.setAttribute ("preset_file_name", "");
        return element.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
    };

    restore (*processor, chunkWithMeta (meta (preset)));
    // The file's name without its extension.
    EXPECT_EQ (processor->getPresetManager()->getLoadedPreset().name, "Bright Comb");
    EXPECT_EQ (processor->getPresetManager()->getLoadedPreset().filePath, preset.getFullPathName());

    // The path is stored in the chunk but no such file exists, so the name must stay empty:
    // neither "Gone" nor the "Bright Comb" of the restore before.
    restore (*processor, chunkWithMeta (meta (folder.getFile().getChildFile ("Gone.xml"))));
    EXPECT_EQ (processor->getPresetManager()->getLoadedPreset().name, "");
    folder.getFile().deleteRecursively();
}

//==============================================================================
namespace
{
// Takes the chunk by value, so the caller's stays intact. It overwrites bytes 4 to 7 and so needs
// at least eight, and stores the length little-endian on any host.
juce::MemoryBlock withLengthField (juce::MemoryBlock chunk, juce::uint32 length)
{
    const auto le = juce::ByteOrder::swapIfBigEndian (length);
    std::memcpy (static_cast<char*> (chunk.getData()) + 4, &le, 4);
    return chunk;
}

// Copies from the start, so size must not exceed that of the chunk.
juce::MemoryBlock truncated (const juce::MemoryBlock& chunk, size_t size)
{
    return juce::MemoryBlock (chunk.getData(), size);
}

// The tags are balanced, so the text is well-formed however deep it is. A depth of 200000 gives
// about 1.4 MB, and a parser that recurses would need stack for every level.
juce::MemoryBlock deeplyNested (int depth)
{
    std::string text ("<Veloxen>");
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    text += "</Veloxen>";
    return chunkAroundBytes (juce::MemoryBlock (text.data(), text.size()));
}
} // namespace

TEST (ZARStateChunk, BadChunksChangeNothingAndLeaveOneClearLine)
{
    auto processor = makeProcessor();
    giveDistinctState (*processor);
    const auto good = stateOf (*processor);
    // Taken once for the whole table: as no case may change the processor, it stays valid from one
    // to the next.
    const Snapshot before (*processor);

    juce::MemoryBlock randomBytes (4096);
    // A fixed seed gives the same bytes on every run.
    std::mt19937 random (7);
    for (size_t i = 0; i < randomBytes.getSize(); ++i)
        randomBytes[i] = (char) (random() & 0xff);
    auto randomAfterMagic = randomBytes;
    // With the real magic in front, the random bytes get past the first check and reach the
    // handling of length and text.
    std::memcpy (randomAfterMagic.getData(), good.getData(), 4);

    // Goes from missing or damaged headers through broken text to well-formed XML that the preset
    // load refuses. The lengths from 2^31 up are negative as signed 32-bit values, unlike the
    // 0x7fffffff that a later test expects to be accepted. The cut UTF-8 case has length 11: nine
    // bytes of "<Veloxen>" and two of the three that make up the euro sign.
    const std::vector<std::pair<const char*, juce::MemoryBlock>> cases {
        { "empty", juce::MemoryBlock() },
        { "eight bytes", truncated (good, 8) },
        { "wrong magic", [&]
          { auto c = good; c[0] = 'X'; return c; }() },
        { "length 0", withLengthField (good, 0) },
        { "length 2^31", withLengthField (good, 0x80000000u) },
        { "length 2^32 - 1", withLengthField (good, 0xffffffffu) },
        { "truncated in the XML", truncated (good, good.getSize() / 2) },
        { "truncated after the header", truncated (good, 9) },
        { "random bytes", randomBytes },
        { "random bytes after the magic", randomAfterMagic },
        { "not XML", chunkAround ("Veloxen state, honestly") },
        { "foreign XML", chunkAround ("<?xml version=\"1.0\"?> <VST3PluginState><IComponent>AA==</IComponent></VST3PluginState>") },
        { "root of another case", chunkAround ("<veloxen><SessionInfo GLOBAL_BPM_SCALAR=\"9\"/></veloxen>") },
        { "invalid UTF-8", chunkAroundBytes (juce::MemoryBlock ("<Veloxen name=\"\xff\xfe\"/>", 17)) },
        { "cut inside a UTF-8 sequence", withLengthField (chunkAround (juce::String::fromUTF8 ("<Veloxen>\xe2\x82\xac")), 11) },
        { "nested past any state of ours", deeplyNested (200000) },
        // Refused by the preset load: the session they carry is not taken either.
        { "a newer version", chunkAround ("<Veloxen><Meta VERSION=\"2.0.0\"/><App_State/><SessionInfo SESSION_ID=\"theirs\" GLOBAL_BPM_SCALAR=\"4\"/></Veloxen>") },
        { "no App_State", chunkAround ("<Veloxen><SessionInfo SESSION_ID=\"theirs\"/></Veloxen>") },
        { "input straight to output", chunkAround ("<Veloxen><App_State><Connections><Connection SourceNode=\"AudioInputNode\" SourceChannel=\"0\" "
                                                   "DestinationNode=\"AudioOutputNode\" DestinationChannel=\"0\"/></Connections></App_State>"
                                                   "<SessionInfo SESSION_ID=\"theirs\"/></Veloxen>") },
    };

    for (const auto& [label, chunk] : cases)
    {
        // Created anew for every case, so the count below belongs to that case alone.
        LogTail tail;
        processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_TRUE (Snapshot (*processor) == before) << label;
        EXPECT_EQ (countIgnoredLines (tail), 1) << label << "\n"
                                                << tail.text();
    }

    LogTail tail;
    // A negative size with good data, then no data with a positive size: each has to be refused
    // with a line of its own.
    processor->setStateInformation (good.getData(), -1);
    processor->setStateInformation (nullptr, 100);
    EXPECT_EQ (countIgnoredLines (tail), 2);
    EXPECT_TRUE (Snapshot (*processor) == before);
}

TEST (ZARStateChunk, ALengthBeyondTheBytesIsCutToThem)
{
    auto source = makeProcessor();
    giveDistinctState (*source);
    // The largest positive signed 32-bit length, far beyond the chunk. The text itself is
    // complete, so once the length is limited to the bytes present the state loads normally.
    const auto chunk = withLengthField (stateOf (*source), 0x7fffffffu);

    auto target = makeProcessor();
    restore (*target, chunk);
    EXPECT_EQ (target->getPresetManager()->getLoadedPreset().uid, "4f1c-uid");
}

// Thousands of damaged copies of a real chunk: none may crash or read out of bounds (run under
// AddressSanitizer too), and every one the reader turns down leaves the instance as it was.
TEST (ZARStateChunk, FuzzedChunksNeverCrashAndRejectedOnesChangeNothing)
{
    auto source = makeProcessor();
    giveDistinctState (*source);
    const auto good = stateOf (*source);

    auto processor = makeProcessor();
    // The fixed seed makes a run repeatable, so the iteration number in a failure message leads
    // back to the same damaged chunk.
    std::mt19937 random (20240611);
    // Gives 0 to n - 1, and 0 for an empty range, where the modulo would divide by zero.
    const auto below = [&random] (size_t n)
    { return n == 0 ? (size_t) 0 : (size_t) (random() % n); };
    int rejected = 0;

    for (int iteration = 0; iteration < 4000; ++iteration)
    {
        juce::MemoryBlock chunk (good);
        // One to four changes, applied on top of each other. An earlier one may have left the
        // chunk short or even empty, which is why the cases below check the size first.
        const auto mutations = 1 + below (4);
        for (size_t m = 0; m < mutations; ++m)
        {
            switch (below (6))
            {
                // The XOR value is 1 to 255, never 0, so the chosen byte really changes.
                case 0: // flip bits anywhere, the header included
                    if (chunk.getSize() > 0)
                        chunk[below (chunk.getSize())] ^= (char) (1 + below (255));
                    break;
                case 1: // cut the end off
                    // The new size can be anything from 0 to the present one, so an empty chunk is
                    // possible.
                    chunk.setSize (below (chunk.getSize() + 1));
                    break;
                case 2: // random bytes in the middle
                {
                    juce::MemoryBlock noise (1 + below (16));
                    for (size_t i = 0; i < noise.getSize(); ++i)
                        noise[i] = (char) below (256);
                    chunk.insert (noise.getData(), noise.getSize(), below (chunk.getSize() + 1));
                    break;
                }
                case 3: // a stretch of the text removed
                    // Starts after the header, so this case leaves the magic and the length field
                    // as they are, and the length then no longer fits the text. removeSection
                    // stops at the end of the block if the stretch is longer than what is left.
                    if (chunk.getSize() > 8)
                        chunk.removeSection (8 + below (chunk.getSize() - 8), 1 + below (64));
                    break;
                case 4: // a random length field
                    if (chunk.getSize() >= 8)
                        chunk = withLengthField (chunk, (juce::uint32) random());
                    break;
                default: // a markup character somewhere in the text
                    // Picks one of seven characters, the last being the zero written out in the
                    // literal, so the text can also be broken by a zero in the middle.
                    if (chunk.getSize() > 8)
                        chunk[8 + below (chunk.getSize() - 8)] = "<>/\"=&\0"[below (7)];
                    break;
            }
        }

        juce::String error;
        // Asks the reader for its verdict separately. A chunk that parses may still be refused by
        // the preset load, so only refusals by the reader are held to the check below.
        const auto accepted = ZARStateChunk::parse (chunk.getData(), (int) chunk.getSize(), error) != nullptr;
        // Taken again in every iteration, because an accepted chunk may have changed the
        // processor.
        const Snapshot before (*processor);
        processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
        if (! accepted)
        {
            ++rejected;
            ASSERT_TRUE (Snapshot (*processor) == before) << "iteration " << iteration << ": " << error;
        }
    }
    // Guards the test itself: if nearly all damaged chunks were accepted, the check for unchanged
    // state would hardly have run.
    EXPECT_GT (rejected, 1000);
}
