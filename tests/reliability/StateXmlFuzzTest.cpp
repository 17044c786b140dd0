#include "core/ZARXmlReader.h"
#include "plugin/ZARStateChunk.h"
#include "reliability/ReliabilityHarness.h"
#include "support/HostileDocuments.h"
#include "support/StateChunkBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

// A structure-aware fuzzer over the state chunk's XML, as a seeded loop: it starts from the committed
// corpus and from a state the plug-in saved, changes values, structure, comments, CDATA, DTDs, escapes
// and depth, and hands each document to a real processor. Whatever it does, the processor stays whole,
// its parameters stay in range, and what it saves next is taken by its own load and loads to the same state.
// VELOXEN_FUZZ_CASES raises the number of cases for a longer run.
namespace
{

using HostileDocuments::repeat;

class Mutator
{
public:
    explicit Mutator (juce::int64 seed)
        : random (seed) {}

    juce::String mutate (const juce::XmlElement& base)
    {
        auto tree = std::make_unique<juce::XmlElement> (base);
        const int structural = random.nextInt (4);
        for (int i = 0; i < structural; ++i)
            mutateStructure (*tree);

        auto text = tree->toString (juce::XmlElement::TextFormat().singleLine());
        const int textual = random.nextInt (3);
        for (int i = 0; i < textual; ++i)
            text = mutateText (text);
        return text;
    }

    // The text as bytes, now and then with a sequence that is no UTF-8 or decodes to no character put
    // somewhere: a surrogate, overlong forms, a code past U+10FFFF, stray bytes.
    juce::MemoryBlock bytesOf (const juce::String& text)
    {
        juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
        if (below (4) != 0)
            return bytes;

        static const char* const sequences[] = { "\xed\xa0\x80", "\xed\xbf\xbf", "\xc0\x80", "\xc1\xbf", "\xe0\x80\xaf", "\xf0\x80\x80\xaf",
                                                 "\xf4\x90\x80\x80", "\xf8\x88\x80\x80\x80", "\x80", "\xff", "\xc3" };
        const auto* sequence = sequences[below ((int) std::size (sequences))];
        bytes.insert (sequence, std::strlen (sequence), (size_t) below ((int) bytes.getSize() + 1));
        return bytes;
    }

private:
    int below (int n) { return n > 0 ? random.nextInt (n) : 0; }

    std::vector<juce::XmlElement*> elementsOf (juce::XmlElement& root)
    {
        std::vector<juce::XmlElement*> all { &root };
        for (size_t i = 0; i < all.size(); ++i)
            for (auto* child : all[i]->getChildIterator())
                all.push_back (child);
        return all;
    }

    juce::String value()
    {
        static const char* const values[] = { "", "0", "-1", "1", "0.5", "1e308", "-1e308", "inf", "-inf", "nan", "NaNa", "-nan", "1e-320", "99999999999999999999",
                                              "0x10", "abc", " 3", "3 ", "1.0.4", "99.0.0", "-0", "2147483648", "true", "&", "<>" };
        switch (below (5))
        {
            case 0:
                return repeat ("x", 1 + below (70000));
            case 1:
                return repeat ("\"&<", 1 + below (2000));
            default:
                return values[below ((int) std::size (values))];
        }
    }

    void mutateStructure (juce::XmlElement& root)
    {
        auto all = elementsOf (root);
        auto* target = all[(size_t) below ((int) all.size())];
        switch (below (7))
        {
            case 0: // a value changed or added
                if (target->getNumAttributes() > 0 && random.nextBool())
                    target->setAttribute (target->getAttributeName (below (target->getNumAttributes())), value());
                else
                    target->setAttribute ("k" + juce::String (below (40)), value());
                break;
            case 1: // an element removed
                if (target != &root)
                    for (auto* parent : all)
                        if (parent->containsChildElement (target))
                        {
                            parent->removeChildElement (target, true);
                            break;
                        }
                break;
            case 2: // an element copied elsewhere
                all[(size_t) below ((int) all.size())]->addChildElement (new juce::XmlElement (*target));
                break;
            case 3: // a chain of nested elements, sometimes just past what a state may hold
            {
                const int depth = random.nextBool() ? 50 + below (20) : 1 + below (3000);
                auto* at = target;
                for (int i = 0; i < depth; ++i)
                    at = at->createNewChildElement ("n");
                break;
            }
            case 4: // a tag renamed
                if (target != &root)
                    target->setTagName (random.nextBool() ? "Node_Properties" : "x" + juce::String (below (10)));
                break;
            case 5: // many siblings
                for (int i = below (3000); --i >= 0;)
                    target->createNewChildElement ("s" + juce::String (below (50)));
                break;
            default: // a section the load reads moved to the root
                root.addChildElement (new juce::XmlElement (*target));
                break;
        }
    }

    juce::String markup()
    {
        static const char* const pieces[] = {
            "<!-- </a></a></a> -->", "<![CDATA[</n></n><n>]]>", "<?pi </x>?>", "<!DOCTYPE Veloxen [<!ENTITY a \"&a;\">]>",
            "<!DOCTYPE Veloxen [<!ENTITY z SYSTEM \"/dev/zero\">]>", "<!ENTITY e \"x\">", "&a;", "&z;", "&amp;", "&#x1F600;", "&#0;",
            "&#xD800;", "&bogus;", "<", ">", "</", "/>", "\"", "'", "=", "\xff", "\xc3", "<n>", "</n>", "<n/>"
        };
        switch (below (6))
        {
            case 0:
                return "<!--" + repeat ("</n>", below (5000)) + "-->";
            case 1:
                return "<![CDATA[" + repeat ("</n>", below (5000)) + "]]>";
            case 2:
                return repeat ("&amp;", below (100000));
            default:
                return pieces[below ((int) std::size (pieces))];
        }
    }

    juce::String mutateText (const juce::String& text)
    {
        const auto bytes = text.getNumBytesAsUTF8();
        const auto at = (int) below ((int) bytes + 1);
        const juce::String head = juce::String::fromUTF8 (text.toRawUTF8(), at);
        const juce::String tail = juce::String::fromUTF8 (text.toRawUTF8() + at, (int) bytes - at);
        switch (below (4))
        {
            case 0: // a DTD up front, or markup before the root
                return markup() + text;
            case 1: // cut short
                return head;
            default: // markup inside
                return head + markup() + tail;
        }
    }

    juce::Random random;
};

// The XML text of a chunk of ours.
std::string textOf (const juce::MemoryBlock& chunk)
{
    const auto* bytes = static_cast<const char*> (chunk.getData());
    return chunk.getSize() > 9 ? std::string (bytes + 8, chunk.getSize() - 9) : std::string();
}

int caseCount()
{
    if (const auto* env = std::getenv ("VELOXEN_FUZZ_CASES"))
        return juce::jmax (1, juce::String (env).getIntValue());
    return 1000;
}

std::vector<std::unique_ptr<juce::XmlElement>> corpus (juce::AudioProcessor& processor)
{
    std::vector<std::unique_ptr<juce::XmlElement>> seeds;
    const auto saved = ZAROfflineRender::stateOf (processor);
    juce::String error;
    seeds.push_back (ZARStateChunk::parse (saved.getData(), (int) saved.getSize(), error));

    const auto folder = juce::File (VELOXEN_RELIABILITY_FIXTURES).getChildFile ("state-xml-corpus");
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.xml"))
        seeds.push_back (ZARXmlReader::parseFile (file, ZARXmlReader::documentLimits, error));
    return seeds;
}
} // namespace

TEST (ReliabilityStateFuzz, StructureAwareDocumentsNeverBreakTheStateOrItsSave)
{
    auto processor = ZAROfflineRender::makeProcessor();
    auto reopened = ZAROfflineRender::makeProcessor();
    const auto seeds = corpus (*processor);
    ASSERT_GE (seeds.size(), 4u);
    for (const auto& seed : seeds)
        ASSERT_NE (seed, nullptr);

    Mutator mutator (67);
    int accepted = 0;
    const int cases = caseCount();
    for (int i = 0; i < cases; ++i)
    {
        const auto document = mutator.mutate (*seeds[(size_t) i % seeds.size()]);
        const auto chunk = chunkAroundBytes (mutator.bytesOf (document));
        juce::String error;
        accepted += ZARStateChunk::parse (chunk.getData(), (int) chunk.getSize(), error) != nullptr ? 1 : 0;

        processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
        for (auto* parameter : processor->getParameters())
        {
            const auto value = parameter->getValue();
            ASSERT_TRUE (std::isfinite (value) && value >= 0.0f && value <= 1.0f) << "case " << i << ": " << parameter->getName (64);
        }

        const auto saved = ZAROfflineRender::stateOf (*processor);
        ASSERT_NE (ZARStateChunk::parse (saved.getData(), (int) saved.getSize(), error), nullptr) << "case " << i << ": our own save is refused: " << error;

        // And it loads again to the same state: another instance given it saves the same bytes.
        reopened->setStateInformation (saved.getData(), (int) saved.getSize());
        const auto again = ZAROfflineRender::stateOf (*reopened);
        const auto savedXml = ZARStateChunk::parse (saved.getData(), (int) saved.getSize(), error);
        const auto againXml = ZARStateChunk::parse (again.getData(), (int) again.getSize(), error);
        ASSERT_NE (againXml, nullptr) << "case " << i << ": " << error;
        // Attributes come in the order the live tree first held them, which differs between instances.
        ASSERT_TRUE (againXml->isEquivalentTo (savedXml.get(), true)) << "case " << i << ": the save does not load again to the same state\n"
                                                                      << textOf (saved) << "\n"
                                                                      << textOf (again);
    }
    // Both sides of the reader are reached.
    EXPECT_GT (accepted, cases / 10);
    EXPECT_LT (accepted, cases - cases / 10);

    // After all of it the processor still plays finite sound.
    ZAROfflineRender::prepare (*processor, 48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::Random random (1);
    Reliability::OutputReport report;
    long allocations = 0;
    Reliability::renderNoise (*processor, buffer, random, 50, report, allocations);
    EXPECT_EQ (report.nonFinite, 0);
}
