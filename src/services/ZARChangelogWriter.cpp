#include "services/ZARChangelogWriter.h"

juce::String ZARChangelogWriter::withCrLf (const juce::String& text)
{
    return text.replace ("\r\n", "\n").replace ("\r", "\n").replace ("\n", "\r\n");
}

bool ZARChangelogWriter::isWithinLimit (const juce::String& text)
{
    return text.getNumBytesAsUTF8() <= maxBytes;
}

bool ZARChangelogWriter::write (const juce::File& target, const juce::String& text)
{
    if (! isWithinLimit (text))
        return false;

    juce::TemporaryFile temporary (target);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (out.failedToOpen())
            return false;
        const auto utf8 = withCrLf (text).toUTF8();
        if (! out.write (utf8.getAddress(), utf8.sizeInBytes() - 1))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}
