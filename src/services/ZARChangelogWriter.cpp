/*
 * Sizes the CR LF form of a text without building it, then converts and saves it if it fits.
 * writtenSize and withCrLf must treat line breaks alike, or the cap would not match the bytes
 * written.
 */
#include "services/ZARChangelogWriter.h"

std::string ZARChangelogWriter::withCrLf (const juce::String& text)
{
    // The UTF-8 block lives until the end of this function; nothing keeps a pointer into it.
    const auto utf8 = text.toStdString();
    std::string out;
    out.reserve (utf8.size() + utf8.size() / 8);
    for (size_t i = 0; i < utf8.size(); ++i)
    {
        const auto c = utf8[i];
        if (c == '\r')
        {
            // The LF of a pair is skipped so it is not converted again: "a", CR LF, LF, "b" gives
            // two breaks and 6 bytes.
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n')
                ++i;
            out += "\r\n";
        }
        else if (c == '\n')
        {
            out += "\r\n";
        }
        else
        {
            out += c;
        }
    }
    return out;
}

size_t ZARChangelogWriter::writtenSize (const juce::String& text)
{
    size_t size = 0;
    bool afterCr = false;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        // The CR already counted both bytes. Clearing the flag makes a further LF count again, so
        // CR LF LF gives 4.
        if (c == '\n' && afterCr)
        {
            afterCr = false;
            continue;
        }
        afterCr = c == '\r';
        size += (c == '\r' || c == '\n') ? 2 : juce::CharPointer_UTF8::getBytesRequiredFor (c);
    }
    return size;
}

bool ZARChangelogWriter::isWithinLimit (const juce::String& text)
{
    // Sized before converting: a text far past the cap is not copied first.
    return text.getNumBytesAsUTF8() <= maxBytes && writtenSize (text) <= maxBytes;
}

bool ZARChangelogWriter::write (const juce::File& target, const juce::String& text)
{
    if (! isWithinLimit (text))
        return false;

    const auto bytes = withCrLf (text);
    juce::TemporaryFile temporary (target);
    {
        // The inner scope closes the stream before the move, since Windows does not replace a file
        // with one still open.
        juce::FileOutputStream out (temporary.getFile());
        if (out.failedToOpen())
            return false;
        if (! out.write (bytes.data(), bytes.size()))
            return false;
        // Buffered bytes may fail only when flushed, so the status is read afterwards.
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}
