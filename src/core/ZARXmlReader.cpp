/*
 * Turns UTF-8 text into a tree of juce::XmlElement in one forward pass under limits on size,
 * depth, names, nodes and attributes. parse() checks the bytes as a whole first, because Reader
 * relies on valid UTF-8 without a 0 byte. Reader then moves one pointer through the text and keeps
 * the open elements on its own stack; the first failure stores its reason, and false travels back
 * to read(). The closing functions tell whether a value or a tree would pass the same limits once
 * written.
 */
#include "core/ZARXmlReader.h"

#include "core/ZARRegularFile.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace
{
bool isSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The characters the framework's writer puts in names; anything past ASCII is a letter of some script.
bool isNameChar (char c)
{
    const auto u = (unsigned char) c;
    return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ':' || c == '.';
}

bool isNameStart (char c)
{
    return isNameChar (c) && ! (c >= '0' && c <= '9') && c != '-' && c != '.';
}

// Control characters other than 0 are let through; just 0, the surrogates and values past 0x10ffff
// are refused.
bool isCharacter (juce::uint32 c)
{
    return c != 0 && c <= 0x10ffff && ! (c >= 0xd800 && c <= 0xdfff);
}

// Strict UTF-8: the framework's own check lets surrogates and overlong forms through, which then decode
// to characters our writer cannot write back (a surrogate) or to a 0 that cuts a value short.
bool isStrictUtf8 (const char* text, size_t numBytes)
{
    const auto* s = reinterpret_cast<const unsigned char*> (text);
    for (size_t i = 0; i < numBytes;)
    {
        const auto lead = s[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        size_t extra = 0;
        // smallest is the least code point that needs this many bytes; a lower result is an
        // overlong form. The bytes e0 80 af decode to 0x2f, which is below 0x800, and are refused.
        juce::uint32 code = 0, smallest = 0;
        // The leads 0xc0 and 0xc1 could only begin overlong forms, and those from 0xf5 up only
        // code points past 0x10ffff, so neither range has a branch.
        if (lead >= 0xc2 && lead <= 0xdf)
            extra = 1, code = lead & 0x1fu, smallest = 0x80;
        else if ((lead & 0xf0) == 0xe0)
            extra = 2, code = lead & 0x0fu, smallest = 0x800;
        else if (lead >= 0xf0 && lead <= 0xf4)
            extra = 3, code = lead & 0x07u, smallest = 0x10000;
        else
            return false;

        // Makes sure that the whole sequence is there before its continuation bytes are read. A
        // two-byte lead in the last position leaves 1 byte with 1 extra needed, and 1 <= 1 refuses
        // it.
        if (numBytes - i <= extra)
            return false;
        for (size_t k = 1; k <= extra; ++k)
        {
            if ((s[i + k] & 0xc0) != 0x80)
                return false;
            // Each continuation byte adds six bits: c3 a9 starts with 3 and becomes (3 << 6) |
            // 0x29 = 0xe9.
            code = (code << 6) | (s[i + k] & 0x3fu);
        }
        if (code < smallest || ! isCharacter (code))
            return false;
        i += extra + 1;
    }
    return true;
}

// Expects a code point that isCharacter has accepted, as readEscape makes sure. 0x20ac is written
// as e2 82 ac.
void appendUtf8 (std::string& out, juce::uint32 c)
{
    if (c < 0x80)
        out += (char) c;
    else if (c < 0x800)
    {
        out += (char) (0xc0 | (c >> 6));
        out += (char) (0x80 | (c & 0x3f));
    }
    else if (c < 0x10000)
    {
        out += (char) (0xe0 | (c >> 12));
        out += (char) (0x80 | ((c >> 6) & 0x3f));
        out += (char) (0x80 | (c & 0x3f));
    }
    else
    {
        out += (char) (0xf0 | (c >> 18));
        out += (char) (0x80 | ((c >> 12) & 0x3f));
        out += (char) (0x80 | ((c >> 6) & 0x3f));
        out += (char) (0x80 | (c & 0x3f));
    }
}

// Serves a single parse, since the position, the counters and the sets of names are not reset. It
// keeps views into the text and a reference to the limits, so both must outlive it.
class Reader
{
public:
    Reader (const char* text, size_t numBytes, const ZARXmlReader::Limits& l)
        : p (text)
        , end (text + numBytes)
        , limits (l) {}

    std::unique_ptr<juce::XmlElement> read (juce::String& error)
    {
        // Steps over a UTF-8 byte order mark, which would otherwise be taken for content before
        // the root.
        if (p + 3 <= end && (unsigned char) p[0] == 0xef && (unsigned char) p[1] == 0xbb && (unsigned char) p[2] == 0xbf)
            p += 3;

        // The steps run in this order and stop at the first failure, so problem holds the reason
        // of the step that failed.
        if (! skipMisc() || ! readRoot() || ! skipMisc())
        {
            error = problem;
            return {};
        }
        // skipMisc also succeeds when it stops at an element or at text, so the rest has to be
        // refused here: "<a/><b/>" stops at the second element.
        if (p != end)
        {
            error = "content after the root element";
            return {};
        }
        return std::move (root);
    }

private:
    // An element whose end has not been reached. Its children wait in the vector until closeTop
    // attaches them together, and the name is a view into the source text, ready to be compared
    // with the end tag.
    struct Open
    {
        std::unique_ptr<juce::XmlElement> element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
        std::string_view name;
    };

    // Returns false so that a caller can store the reason and leave in one statement.
    bool fail (const juce::String& why)
    {
        problem = why;
        return false;
    }

    bool startsWith (std::string_view s) const { return (size_t) (end - p) >= s.size() && std::string_view (p, s.size()) == s; }

    // Leaves p just behind the terminator, or where it was when there is none.
    bool skipPast (std::string_view terminator, const char* what)
    {
        const std::string_view rest (p, (size_t) (end - p));
        const auto at = rest.find (terminator);
        if (at == std::string_view::npos)
            return fail (juce::String ("unterminated ") + what);
        p += at + terminator.size();
        return true;
    }

    void skipSpace()
    {
        while (p < end && isSpace (*p))
            ++p;
    }

    // Finding no markup is no error, so the result needs a third value beside success and failure.
    enum class Skipped
    {
        nothing, // p is at an element, an end tag or text
        markup,
        failed
    };

    // A comment, a processing instruction, or inside the root a CDATA section. A declaration of any other
    // kind can only be a DTD or a part of one.
    Skipped skipMarkup (bool insideRoot)
    {
        const auto skip = [this] (std::string_view opening, std::string_view closing, const char* what)
        {
            // The opening is passed before the search begins, so it cannot lend characters to the
            // closing: in "<!-->" just ">" is left to search, and the comment counts as
            // unterminated.
            p += opening.size();
            return skipPast (closing, what) ? Skipped::markup : Skipped::failed;
        };

        if (startsWith ("<!--"))
            return skip ("<!--", "-->", "comment");
        if (insideRoot && startsWith ("<![CDATA["))
            return skip ("<![CDATA[", "]]>", "CDATA section");
        if (startsWith ("<?"))
            return skip ("<?", "?>", "processing instruction");
        // Has to come after the tests for comments and CDATA, which begin with the same two
        // characters. A CDATA section outside the root ends up here and is refused as well.
        if (startsWith ("<!"))
        {
            fail ("declares a DTD");
            return Skipped::failed;
        }
        return Skipped::nothing;
    }

    // Comments, processing instructions and white space, around the root.
    bool skipMisc()
    {
        // Stops at the first thing that is no markup, the end of the text included, and counts
        // that as success; the caller decides whether it may stand there.
        for (;;)
        {
            skipSpace();
            const auto skipped = skipMarkup (false);
            if (skipped != Skipped::markup)
                return skipped == Skipped::nothing;
        }
    }

    bool readName (std::string_view& name)
    {
        const auto* start = p;
        if (p >= end || ! isNameStart (*p))
            return fail ("name expected");
        while (p < end && isNameChar (*p))
            ++p;
        name = std::string_view (start, (size_t) (p - start));
        // Counted in bytes, so a name in letters beyond ASCII reaches the limit with fewer
        // characters.
        if ((int) name.size() > limits.maximumNameLength)
            return fail ("a name longer than " + juce::String (limits.maximumNameLength) + " bytes");
        return true;
    }

    // Each distinct name is kept by the framework for the life of the process: counted before it is made.
    bool countName (std::string_view name)
    {
        // Elements and attributes share this set for the whole text, and only a name not seen
        // before can push it over the limit.
        if (names.insert (name).second && (int) names.size() > limits.maximumNames)
            return fail ("more than " + juce::String (limits.maximumNames) + " distinct names");
        // Repeated names count here too: <a b="1"><a b="2"/></a> has two distinct names but four
        // nodes.
        if (++nodes > limits.maximumNodes)
            return fail ("more than " + juce::String (limits.maximumNodes) + " elements and attributes");
        return true;
    }

    // Reads one escape after its '&' into out (when given).
    bool readEscape (std::string* out)
    {
        // The longest reference accepted below is "#x", eight digits and the semicolon, 11 bytes
        // in all. A window of 12 holds it and spares a search through the rest of the text when
        // the semicolon is missing.
        const std::string_view rest (p, (size_t) juce::jmin<std::ptrdiff_t> (end - p, 12));
        const auto semicolon = rest.find (';');
        if (semicolon == std::string_view::npos)
            return fail ("unterminated or unknown escape");

        const auto body = rest.substr (0, semicolon);
        p += semicolon + 1;

        // Compares without regard to case, so "&AMP;" is read like "&amp;".
        const auto named = [&body] (std::string_view n)
        {
            if (body.size() != n.size())
                return false;
            for (size_t i = 0; i < n.size(); ++i)
                if (juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) body[i]) != (juce::juce_wchar) n[i])
                    return false;
            return true;
        };
        char plain = 0;
        if (named ("amp"))
            plain = '&';
        else if (named ("lt"))
            plain = '<';
        else if (named ("gt"))
            plain = '>';
        else if (named ("quot"))
            plain = '"';
        else if (named ("apos"))
            plain = '\'';

        if (plain != 0)
        {
            if (out != nullptr)
                *out += plain;
            return true;
        }

        // An entity other than the five above is refused, since without a DTD nothing could define
        // it.
        if (body.size() < 2 || body[0] != '#')
            return fail ("unknown entity");

        const bool hex = body[1] == 'x' || body[1] == 'X';
        const auto digits = body.substr (hex ? 2 : 1);
        if (digits.empty() || digits.size() > 8)
            return fail ("malformed character reference");

        juce::uint32 code = 0;
        for (auto c : digits)
        {
            const int value = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) c) : (c >= '0' && c <= '9' ? c - '0' : -1);
            if (value < 0)
                return fail ("malformed character reference");
            // The range is tested after each digit, so code is at most 0x10ffff before the next
            // multiplication and 32 bits cannot overflow. For "#x41" it goes from 4 to 4 * 16 + 1
            // = 65, an 'A'.
            code = code * (hex ? 16u : 10u) + (juce::uint32) value;
            if (code > 0x10ffff)
                return fail ("character reference out of range");
        }
        // A 0 would cut the framework's strings short; surrogates are no characters of their own.
        if (! isCharacter (code))
            return fail ("character reference out of range");

        if (out != nullptr)
            appendUtf8 (*out, code);
        return true;
    }

    // Takes everything up to the matching quote as it stands, line breaks and '<' included; just
    // '&' is decoded. The other kind of quote is ordinary text inside the value.
    bool readAttributeValue (std::string& value)
    {
        if (p >= end || (*p != '"' && *p != '\''))
            return fail ("attribute value not quoted");
        const char quote = *p++;

        // The caller passes the same string for each attribute of an element, so the previous
        // value has to go.
        value.clear();
        int characters = 0;
        for (;;)
        {
            if (p >= end)
                return fail ("unterminated attribute value");

            const char c = *p;
            if (c == quote)
            {
                ++p;
                return true;
            }

            if (c == '&')
            {
                ++p;
                const auto before = value.size();
                if (! readEscape (&value))
                    return false;
                // An escape counts as one character however many bytes it adds: "&#x20ac;" adds
                // three bytes and one character.
                characters += (value.size() > before) ? 1 : 0;
            }
            else
            {
                value += c;
                ++p;
                // Continuation bytes are left out of the count, so the limit is in characters and
                // not in bytes.
                if (((unsigned char) c & 0xc0) != 0x80)
                    ++characters;
            }

            // Tested inside the loop, so an overlong value is refused as soon as it passes the
            // limit and not after it has been stored whole.
            if (characters > limits.maximumAttributeLength)
                return fail ("an attribute longer than " + juce::String (limits.maximumAttributeLength) + " characters");
        }
    }

    // After '<' of a start tag. Returns with the new element open on the stack, or closed when empty.
    bool readStartTag()
    {
        // The sum is the depth the new element would have: with a limit of 1 the root passes and
        // its first child is refused.
        if ((int) stack.size() + 1 > limits.maximumDepth)
            return fail ("elements nested deeper than " + juce::String (limits.maximumDepth));

        std::string_view name;
        if (! readName (name) || ! countName (name))
            return false;

        Open open;
        open.name = name;
        open.element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name.data(), (int) name.size()));

        // The set is shared by all start tags, so it is emptied before the attributes of this one
        // are read.
        attributeNames.clear();
        std::string value;
        for (;;)
        {
            const auto* beforeSpace = p;
            skipSpace();
            if (p >= end)
                return fail ("unterminated start tag");

            if (*p == '/' || *p == '>')
            {
                const bool empty = *p == '/';
                // For "/>" this steps on to the '>', so that both endings go through the same
                // test.
                p += empty ? 1 : 0;
                if (p >= end || *p != '>')
                    return fail ("malformed start tag");
                ++p;
                // An empty element is pushed too, because closeTop works on the top of the stack
                // and links it to its parent from there.
                stack.push_back (std::move (open));
                return empty ? closeTop() : true;
            }

            // No white space was skipped, so this attribute touches what came before it, as in
            // b="1"c="2".
            if (p == beforeSpace)
                return fail ("attributes must be separated by white space");

            std::string_view attributeName;
            if (! readName (attributeName) || ! countName (attributeName))
                return false;
            // The framework's setter would replace the earlier value without a word, so the
            // repetition is caught before it is called.
            if (! attributeNames.insert (attributeName).second)
                return fail ("a repeated attribute");
            if ((int) attributeNames.size() > limits.maximumAttributesPerElement)
                return fail ("more than " + juce::String (limits.maximumAttributesPerElement) + " attributes on an element");

            skipSpace();
            if (p >= end || *p != '=')
                return fail ("attribute without a value");
            ++p;
            skipSpace();
            if (! readAttributeValue (value))
                return false;

            // The framework's setter looks for the name among those already set: the per-element limit
            // bounds that walk.
            open.element->setAttribute (juce::Identifier (juce::String::fromUTF8 (attributeName.data(), (int) attributeName.size())),
                                        juce::String::fromUTF8 (value.data(), (int) value.size()));
        }
    }

    // The framework appends a child by walking the list of its siblings: prepending in reverse is linear.
    bool closeTop()
    {
        // Moved out before the pop, which destroys the entry on the stack.
        auto open = std::move (stack.back());
        stack.pop_back();
        // release() hands the child over to the parent element, which deletes its children along
        // with itself.
        for (auto it = open.children.rbegin(); it != open.children.rend(); ++it)
            open.element->prependChildElement (it->release());

        // The stack runs empty when the root closes, which also ends the loop in readRoot.
        if (stack.empty())
            root = std::move (open.element);
        else
            stack.back().children.push_back (std::move (open.element));
        return true;
    }

    bool readEndTag()
    {
        std::string_view name;
        if (! readName (name))
            return false;
        // There is an open element here, because readRoot looks for end tags only while the stack
        // is not empty. The names are compared byte for byte, so case matters.
        if (name != stack.back().name)
            return fail ("mismatched closing tag");
        skipSpace();
        if (p >= end || *p != '>')
            return fail ("malformed closing tag");
        ++p;
        return closeTop();
    }

    // Uses the stack in place of recursion, so deep nesting takes no call stack while parsing. A
    // start tag pushes, an end tag or an empty element pops, and the loop ends once the root is
    // gone; for "<a/>" it is never entered.
    bool readRoot()
    {
        if (p >= end || *p != '<')
            return fail ("no root element");
        ++p;
        if (! readStartTag())
            return false;

        while (! stack.empty())
        {
            if (p >= end)
                return fail ("unterminated element");

            if (*p != '<')
            {
                // None of our formats keeps text: it is read for its escapes and dropped.
                if (*p == '&')
                {
                    ++p;
                    if (! readEscape (nullptr))
                        return false;
                }
                else
                    ++p;
                continue;
            }

            // Tested before skipMarkup, which reports nothing for "</" and would leave the end tag
            // to be read as a start tag.
            if (startsWith ("</"))
            {
                p += 2;
                if (! readEndTag())
                    return false;
            }
            else if (const auto skipped = skipMarkup (true); skipped == Skipped::failed)
                return false;
            else if (skipped == Skipped::nothing)
            {
                // skipMarkup has not moved p in this case, so it still stands at the '<'.
                ++p;
                if (! readStartTag())
                    return false;
            }
        }
        return true;
    }

    // Moves only forward, and is compared with end before it is read.
    const char* p;
    const char* const end;
    const ZARXmlReader::Limits& limits;
    // The root is at the bottom and the innermost open element at the back.
    std::vector<Open> stack;
    std::unique_ptr<juce::XmlElement> root;
    // names grows over the whole text, attributeNames starts afresh with each element. Both hold
    // views, so the text must stay in place while they are in use.
    std::unordered_set<std::string_view> names, attributeNames;
    int nodes = 0;
    juce::String problem;
};
} // namespace

std::unique_ptr<juce::XmlElement> ZARXmlReader::parse (const char* text, size_t numBytes, const Limits& limits, juce::String& error)
{
    // Comes first, so that the scans below run over no more than the permitted number of bytes.
    if (numBytes > limits.maximumBytes)
    {
        error = "larger than " + juce::String ((juce::int64) limits.maximumBytes) + " bytes";
        return {};
    }
    if (text == nullptr || numBytes == 0)
    {
        error = "empty";
        return {};
    }
    // isStrictUtf8 takes a plain 0 for ASCII and lets it pass, so it is looked for separately; the
    // framework's strings would end at it.
    if (std::memchr (text, 0, numBytes) != nullptr)
    {
        error = "contains a 0 byte";
        return {};
    }
    // The framework's decoder reads past the end of a sequence cut short: check before anything decodes.
    if (! isStrictUtf8 (text, numBytes))
    {
        error = "text is not UTF-8";
        return {};
    }

    return Reader (text, numBytes, limits).read (error);
}

// The pointer leads into the string's own storage, which the caller's reference keeps alive during
// the call. The byte count leaves out the terminating 0, which would otherwise be refused.
std::unique_ptr<juce::XmlElement> ZARXmlReader::parse (const juce::String& text, const Limits& limits, juce::String& error)
{
    return parse (text.toRawUTF8(), text.getNumBytesAsUTF8(), limits, error);
}

// The byte limit already applies while the file is read, so an oversized one is refused before
// parsing starts.
std::unique_ptr<juce::XmlElement> ZARXmlReader::parseFile (const juce::File& file, const Limits& limits, juce::String& error)
{
    juce::MemoryBlock bytes;
    if (! ZARRegularFile::read (file, limits.maximumBytes, bytes, error))
        return {};
    return parse (static_cast<const char*> (bytes.getData()), bytes.getSize(), limits, error);
}

// Applies the same character test and the same count as the reader does to an attribute value. A
// value of exactly maximumAttributeLength characters passes, one more does not.
bool ZARXmlReader::isWritableValue (const juce::String& value, const Limits& limits)
{
    int characters = 0;
    for (auto p = value.getCharPointer(); ! p.isEmpty();)
    {
        if (! isCharacter ((juce::uint32) p.getAndAdvance()) || ++characters > limits.maximumAttributeLength)
            return false;
    }
    return true;
}

// Writes the element out, parses the result and throws the new tree away, so a call costs a full
// round trip. The byte limit is measured on a single line without the XML header; a layout with
// line breaks or a header takes more bytes.
bool ZARXmlReader::readsBackWithin (const juce::XmlElement& element, const Limits& limits, juce::String& error)
{
    const auto text = element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    return parse (text, limits, error) != nullptr;
}

bool ZARXmlReader::readsBackWithin (const juce::ValueTree& tree, const Limits& limits, juce::String& error)
{
    // createXml gives nothing for an invalid tree, which is reported as an error of its own.
    if (auto xml = tree.createXml())
        return readsBackWithin (*xml, limits, error);
    error = "not a tree";
    return false;
}
