#include <gtest/gtest.h>

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A module that exported the engine's functions would let a host bind them to another loaded
// module's copy, and a function the loader picks per processor would be bound lazily, on the
// audio thread at its first call: neither may leave a module.
namespace
{
struct Exported
{
    std::string name;
    unsigned type;
};

std::vector<Exported> definedDynamicSymbols (const char* path)
{
    std::ifstream file (path, std::ios::binary);
    const std::vector<char> bytes ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
    std::vector<Exported> symbols;

    if (bytes.size() < sizeof (Elf64_Ehdr) || std::memcmp (bytes.data(), ELFMAG, SELFMAG) != 0)
        return symbols;

    Elf64_Ehdr header;
    std::memcpy (&header, bytes.data(), sizeof (header));

    auto sectionAt = [&] (size_t index)
    {
        Elf64_Shdr section;
        std::memcpy (&section, bytes.data() + header.e_shoff + index * header.e_shentsize, sizeof (section));
        return section;
    };

    for (size_t i = 0; i < header.e_shnum; ++i)
    {
        const auto table = sectionAt (i);

        if (table.sh_type != SHT_DYNSYM)
            continue;

        const auto names = sectionAt (table.sh_link);

        for (size_t offset = 0; offset + sizeof (Elf64_Sym) <= table.sh_size; offset += sizeof (Elf64_Sym))
        {
            Elf64_Sym symbol;
            std::memcpy (&symbol, bytes.data() + table.sh_offset + offset, sizeof (symbol));

            if (symbol.st_shndx != SHN_UNDEF && symbol.st_name != 0)
                symbols.push_back ({ bytes.data() + names.sh_offset + symbol.st_name, ELF64_ST_TYPE (symbol.st_info) });
        }
    }

    return symbols;
}

void expectNoEngineExports (const char* path)
{
    const auto symbols = definedDynamicSymbols (path);
    ASSERT_FALSE (symbols.empty()) << path;

    for (const auto& symbol : symbols)
    {
        EXPECT_NE (symbol.type, (unsigned) STT_GNU_IFUNC) << symbol.name;
        EXPECT_EQ (symbol.name.find ("ZAR"), std::string::npos) << symbol.name;
    }
}
} // namespace

TEST (ModuleExports, Vst3ModuleKeepsTheEngineToItself) { expectNoEngineExports (VELOXEN_VST3_BINARY); }

TEST (ModuleExports, Vst2ModuleKeepsTheEngineToItself) { expectNoEngineExports (VELOXEN_VST2_MODULE); }
