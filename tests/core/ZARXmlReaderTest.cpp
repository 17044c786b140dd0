/*
 * Feeds ZARXmlReader texts, raw bytes and files, and checks what it accepts, what it refuses and
 * which reason it gives. A refusal is a null result with a message in the error string; accepted
 * input yields a juce::XmlElement tree. Tests of the limits pass small ones, so that short input
 * reaches each bound. Values and elements are also measured before writing, so that what is saved
 * can be loaded again.
 */
#include "core/ZARXmlReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Limits = ZARXmlReader::Limits;

std::unique_ptr<juce::XmlElement> read (const juce::String& text, juce::String& error, const Limits& limits = ZARXmlReader::documentLimits)
{
    return ZARXmlReader::parse (text, limits, error);
}

juce::String repeat (const juce::String& piece, int times)
{
    juce::MemoryOutputStream out;
    for (int i = 0; i < times; ++i)
        out << piece;
    return out.toString();
}

// Every character the framework's writer escapes, and some it writes as they are.
juce::String awkwardText()
{
    juce::String text;
    // Starts at 1 because a zero would end the juce::String.
    for (juce::juce_wchar c = 1; c < 128; ++c)
        text += juce::String::charToString (c);
    // Adds characters of two, three and four bytes, then text that looks like escapes and must
    // come back as typed, not decoded a second time.
    return text + juce::String::fromUTF8 ("\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e") + "&amp;&#10;";
}
} // namespace

// What the framework writes, in either layout, reads back as the same tree.
TEST (ZARXmlReader, ReadsBackWhatTheFrameworkWrites)
{
    juce::XmlElement root ("Veloxen");
    root.setAttribute ("plain", "value");
    root.setAttribute ("awkward", awkwardText());
    root.setAttribute ("empty", "");
    auto* child = root.createNewChildElement ("App_State");
    child->setAttribute ("number", 0.25);
    child->createNewChildElement ("Leaf")->setAttribute ("x", "<'\"&>");
    root.createNewChildElement ("Second");

    // The default layout puts line breaks and indents between elements, which must not become
    // children; the single-line one has none.
    for (const auto& format : { juce::XmlElement::TextFormat(), juce::XmlElement::TextFormat().singleLine() })
    {
        juce::String error;
        const auto parsed = read (root.toString (format), error);
        ASSERT_NE (parsed, nullptr) << error;
        EXPECT_TRUE (parsed->isEquivalentTo (&root, false));
        EXPECT_EQ (parsed->getStringAttribute ("awkward"), awkwardText());
    }
}

// Names are counted in bytes: one of multi-byte characters is read whole and no further, also where it ends
// the input (a file's bytes are not followed by a zero).
TEST (ZARXmlReader, NamesOfMultiByteCharactersReadExactly)
{
    const std::string text = "<r\xc3\xa9 \xc3\xa9t=\"1\"><\xc3\xa9\xc3\xa9/></r\xc3\xa9>";
    // A std::string keeps a zero after its text; this copy ends at the last byte, so reading on
    // would leave the buffer.
    const std::vector<char> exact (text.begin(), text.end());
    juce::String error;
    const auto parsed = ZARXmlReader::parse (exact.data(), exact.size(), ZARXmlReader::documentLimits, error);
    ASSERT_NE (parsed, nullptr) << error;
    EXPECT_EQ (parsed->getTagName(), juce::String::fromUTF8 ("r\xc3\xa9"));
    EXPECT_EQ (parsed->getStringAttribute (juce::String::fromUTF8 ("\xc3\xa9t")), "1");
    ASSERT_EQ (parsed->getNumChildElements(), 1);
    EXPECT_EQ (parsed->getChildElement (0)->getTagName(), juce::String::fromUTF8 ("\xc3\xa9\xc3\xa9"));

    // Cut off after a start tag's name: refused, without reading past the last byte.
    const std::string cut = "<a><\xc3\xa9\xc3\xa9\xc3\xa9";
    const std::vector<char> cutBytes (cut.begin(), cut.end());
    EXPECT_EQ (ZARXmlReader::parse (cutBytes.data(), cutBytes.size(), ZARXmlReader::documentLimits, error), nullptr);
}

TEST (ZARXmlReader, SkipsCommentsCdataInstructionsAndText)
{
    juce::String error;
    // The comment, the CDATA section and the instruction each hide a closing r tag. Reading one as
    // markup would end the root early and leave the c element outside it.
    const auto parsed = read (juce::String::fromUTF8 ("\xef\xbb\xbf") + "<?xml version=\"1.0\"?>\n<!-- a <b> -->\n<r a='1'>text &amp; more<!-- </r> --><![CDATA[</r><x>]]><?pi </r>?>"
                                                                        "<c/>\n</r>\n<!-- after -->\n",
                              error);
    ASSERT_NE (parsed, nullptr) << error;
    // JUCE keeps text as child elements of its own, so a count of 1 also shows that the text was
    // dropped.
    EXPECT_EQ (parsed->getNumChildElements(), 1);
    EXPECT_EQ (parsed->getChildElement (0)->getTagName(), "c");
    EXPECT_EQ (parsed->getStringAttribute ("a"), "1");
}

TEST (ZARXmlReader, RefusesWhatNoneOfOurFormatsHolds)
{
    struct Case
    {
        const char* name;
        juce::String text;
        const char* reason;
    };
    // Entity declarations are refused outright instead of being expanded. Character references
    // must name a real character: 0, the surrogate D800 and 110000, one past the last code point
    // 10FFFF, all fail.
    const Case cases[] = {
        { "DTD before the root", "<!DOCTYPE r [<!ENTITY a \"&a;\">]><r x=\"&a;\"/>", "declares a DTD" },
        { "DTD naming a file", "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"/dev/zero\"><r/>", "declares a DTD" },
        { "declaration inside an element", "<r><!ENTITY a \"b\"></r>", "declares a DTD" },
        { "unknown entity", "<r x=\"&nbsp;\"/>", "unknown entity" },
        { "unterminated escape", "<r x=\"&amp\"/>", "escape" },
        { "character 0", "<r x=\"&#0;\"/>", "out of range" },
        { "surrogate", "<r x=\"&#xD800;\"/>", "out of range" },
        { "beyond Unicode", "<r x=\"&#x110000;\"/>", "out of range" },
        { "mismatched closing tag", "<r><a></b></r>", "mismatched" },
        { "unclosed element", "<r><a>", "unterminated" },
        { "unterminated comment", "<r><!-- </r>", "unterminated comment" },
        { "unterminated CDATA", "<r><![CDATA[ </r>", "unterminated CDATA" },
        { "second root", "<r/><r/>", "after the root" },
        { "text after the root", "<r/>x", "after the root" },
        { "repeated attribute", "<r a=\"1\" a=\"2\"/>", "repeated attribute" },
        { "unquoted attribute", "<r a=1/>", "not quoted" },
        { "attributes run together", "<r a=\"1\"b=\"2\"/>", "separated" },
        { "no root", "  <!-- nothing -->  ", "no root" },
    };
    for (const auto& c : cases)
    {
        juce::String error;
        EXPECT_EQ (read (c.text, error), nullptr) << c.name;
        if (c.reason != nullptr)
        {
            EXPECT_TRUE (error.contains (c.reason)) << c.name << ": " << error;
        }
    }

    juce::String error;
    // Four bytes make a complete document, then come a zero and a space. A reader that stopped at
    // the zero would accept it, so the given size has to decide where the input ends.
    const char withZero[] = { '<', 'r', '/', '>', 0, ' ' };
    EXPECT_EQ (ZARXmlReader::parse (withZero, sizeof (withZero), ZARXmlReader::documentLimits, error), nullptr);
}

// Bytes that are no UTF-8, or decode to no character, in a value: each would come back from our save as
// something our load refuses, or cut the value short.
TEST (ZARXmlReader, RefusesAnythingButStrictUtf8)
{
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // Overlong rows spell a value in more bytes than it needs, as C0 80 does for 0. ED A0 80 and
    // ED BF BF are D800 and DFFF, the ends of the surrogate range, and F4 90 80 80 is 110000, one
    // past the last code point.
    const Case cases[] = {
        { "cut short", "\xc3" },
        { "surrogate", "\xed\xa0\x80" },
        { "low surrogate", "\xed\xbf\xbf" },
        { "overlong zero", "\xc0\x80" },
        { "overlong slash", "\xc1\xaf" },
        { "overlong three bytes", "\xe0\x80\xaf" },
        { "overlong four bytes", "\xf0\x80\x80\xaf" },
        { "beyond Unicode", "\xf4\x90\x80\x80" },
        { "lead byte past F4", "\xf5\x80\x80\x80" },
        { "lone continuation", "\x80" },
        { "continuation missing", "\xe2\x82x" },
    };
    for (const auto& c : cases)
    {
        // The y after the bytes matters: behind a lone C3 it stands where a continuation byte
        // belongs, and a decoder going by the lead byte alone would swallow it.
        const auto text = "<r a=\"x" + c.bytes + "y\"/>";
        juce::String error;
        EXPECT_EQ (ZARXmlReader::parse (text.data(), text.size(), ZARXmlReader::documentLimits, error), nullptr) << c.name;
        // The exact message shows that the encoding was refused, not the markup.
        EXPECT_EQ (error, "text is not UTF-8") << c.name;
    }

    // The largest character of each length reads.
    const std::string widest = "<r a=\"\x7f\xdf\xbf\xef\xbf\xbf\xf4\x8f\xbf\xbf\xee\x80\x80\"/>";
    juce::String error;
    const auto parsed = ZARXmlReader::parse (widest.data(), widest.size(), ZARXmlReader::documentLimits, error);
    ASSERT_NE (parsed, nullptr) << error;
    EXPECT_EQ (parsed->getStringAttribute ("a").length(), 5);
}

TEST (ZARXmlReader, WritableValuesAreCharactersWithinTheLength)
{
    // 65,536 characters of three bytes each, 196,608 bytes, pass while 65,537 single bytes fail:
    // the limit counts characters.
    EXPECT_TRUE (ZARXmlReader::isWritableValue (repeat (juce::String::fromUTF8 ("\xe2\x82\xac"), 65536), ZARXmlReader::documentLimits));
    EXPECT_FALSE (ZARXmlReader::isWritableValue (repeat ("a", 65537), ZARXmlReader::documentLimits));
    EXPECT_FALSE (ZARXmlReader::isWritableValue (juce::String::charToString ((juce::juce_wchar) 0xd800), ZARXmlReader::documentLimits));
}

// Each limit holds at its value and refuses one past it.
TEST (ZARXmlReader, LimitsHoldAtTheirValueAndRefuseOnePast)
{
    // In order: 4096 bytes, depth 4, 8 characters in a value, 12 elements and attributes together,
    // 3 attributes on an element, 6 distinct names, 5 bytes in a name.
    const Limits small { 4096, 4, 8, 12, 3, 6, 5 };
    struct Case
    {
        const char* name;
        juce::String atLimit, pastLimit;
    };
    // Each longer text passes one limit and keeps the others, so the refusal has a single cause. A
    // root with 11 children makes 12 elements; its tags take 7 bytes, so 4,089 spaces give 4096.
    // The closing tags inside the comment would make a naive depth count drop by three and let the
    // fifth level through.
    const Case cases[] = {
        { "depth", "<a><b><c><d/></c></b></a>", "<a><b><c><d><e/></d></c></b></a>" },
        { "depth hidden behind a comment", "<a><!--</a></a></a>--><b><c><d/></c></b></a>", "<a><!--</a></a></a>--><b><c><d><e/></d></c></b></a>" },
        { "attribute length after escapes", "<a x=\"&amp;&amp;345678\"/>", "<a x=\"&amp;&amp;3456789\"/>" },
        { "attribute length in characters", juce::String ("<a x=\"") + juce::String::fromUTF8 ("\xe2\x82\xac\xe2\x82\xac"
                                                                                               "345678")
                                                + "\"/>",
          juce::String ("<a x=\"") + juce::String::fromUTF8 ("\xe2\x82\xac\xe2\x82\xac"
                                                             "3456789")
              + "\"/>" },
        { "attributes on an element", "<a x=\"\" y=\"\" z=\"\"/>", "<a w=\"\" x=\"\" y=\"\" z=\"\"/>" },
        { "distinct names", "<a><b/><c/><d/><e/><f/></a>", "<a><b/><c/><d/><e/><f/><g/></a>" },
        { "elements and attributes", "<a>" + repeat ("<b/>", 11) + "</a>", "<a>" + repeat ("<b/>", 12) + "</a>" },
        { "name length", "<abcde/>", "<abcdef/>" },
        { "bytes", "<a>" + repeat (" ", 4096 - 7) + "</a>", "<a>" + repeat (" ", 4096 - 6) + "</a>" },
    };
    for (const auto& c : cases)
    {
        juce::String error;
        EXPECT_NE (read (c.atLimit, error, small), nullptr) << c.name << ": " << error;
        EXPECT_EQ (read (c.pastLimit, error, small), nullptr) << c.name;
    }
}

// 400,000 escapes in one document: read once each, in one pass.
TEST (ZARXmlReader, ManyEscapesAcrossAttributesReadInFull)
{
    juce::String text ("<r");
    for (int i = 0; i < 8; ++i)
        text << " e" << i << "=\"" << repeat ("&amp;", 50000) << "\"";
    text << "/>";

    juce::String error;
    const auto parsed = read (text, error);
    ASSERT_NE (parsed, nullptr) << error;
    EXPECT_EQ (parsed->getStringAttribute ("e7"), repeat ("&", 50000));
}

// A kept part is measured as it would be written: escapes grow a value six-fold.
TEST (ZARXmlReader, KeptPartsAreMeasuredAsWritten)
{
    // Only the first limit, 64 bytes, is in reach. Nine quotes written as six bytes each take 54
    // and the element around them 9, which makes 63; a tenth gives 69.
    const Limits limits { 64, 8, 100, 100, 10, 10, 10 };
    juce::XmlElement element ("a");
    element.setAttribute ("x", repeat ("\"", 9));
    juce::String error;
    EXPECT_TRUE (ZARXmlReader::readsBackWithin (element, limits, error)) << error;
    element.setAttribute ("x", repeat ("\"", 10));
    EXPECT_FALSE (ZARXmlReader::readsBackWithin (element, limits, error));
}

// Files that are not regular files are never read from: no blocking, no reading without end.
TEST (ZARXmlReader, ReadsOnlyRegularFilesOfBoundedSize)
{
    const auto folder = juce::File::createTempFile ("xml-reader");
    ASSERT_TRUE (folder.createDirectory());

    const auto fifo = folder.getChildFile ("x.xml");
    // Opening a FIFO for reading blocks until a writer comes, and none does, so a plain open would
    // hang the test.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto zero = folder.getChildFile ("zero.xml");
    // The device never ends, and the path is a link, so the type has to be judged after following
    // it.
    ASSERT_EQ (symlink ("/dev/zero", zero.getFullPathName().toRawUTF8()), 0);
    const auto large = folder.getChildFile ("large.xml");
    ASSERT_TRUE (large.replaceWithText ("<r>" + repeat (" ", 5000) + "</r>"));
    const auto good = folder.getChildFile ("good.xml");
    ASSERT_TRUE (good.replaceWithText ("<r a=\"1\"/>"));
    const auto linkToGood = folder.getChildFile ("link.xml");
    // Links as such are fine: this one leads to a regular file and must be read.
    ASSERT_EQ (symlink (good.getFullPathName().toRawUTF8(), linkToGood.getFullPathName().toRawUTF8()), 0);

    const Limits limits { 4096, 8, 100, 100, 10, 10, 10 };
    juce::String error;
    EXPECT_EQ (ZARXmlReader::parseFile (fifo, limits, error), nullptr);
    EXPECT_EQ (error, "not a regular file");
    EXPECT_EQ (ZARXmlReader::parseFile (zero, limits, error), nullptr);
    EXPECT_EQ (error, "not a regular file");
    EXPECT_EQ (ZARXmlReader::parseFile (large, limits, error), nullptr);
    EXPECT_EQ (error, "larger than 4096 bytes");
    EXPECT_EQ (ZARXmlReader::parseFile (folder.getChildFile ("missing.xml"), limits, error), nullptr);
    EXPECT_NE (ZARXmlReader::parseFile (good, limits, error), nullptr) << error;
    EXPECT_NE (ZARXmlReader::parseFile (linkToGood, limits, error), nullptr) << error;

    folder.deleteRecursively();
}
