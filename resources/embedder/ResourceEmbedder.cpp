// Build-time tool that prepares the program's documents and picture and turns them into C++.
//
//   ResourceEmbedder utf16 <document.xml> <out.xml>
//       Re-encodes a UTF-8 XML document as UTF-16 little-endian with a byte-order mark and
//       declares encoding="UTF-16", the form in which the program ships its documents.
//   ResourceEmbedder cpp <out.cpp> (<type> <name> <file>)...
//       Writes the table of embedded resources as byte arrays.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// Reads the whole file as raw bytes, so the text is handed on with no line-ending changes; a file
// that cannot be opened stops the tool with an error.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // Truncates any earlier output, and the stream state is checked only after the write, so both
    // a failed open and a failed write report "cannot write".
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// Strict: a document that is not valid UTF-8 stops the build instead of shipping replacement marks.
std::vector<char32_t> DecodeUtf8(const std::string& text)
{
    std::vector<char32_t> out;
    std::size_t i = 0;
    while (i < text.size())
    {
        // The lead byte fixes the sequence length and its payload bits; `minimum` is the smallest
        // code point that length may encode, which later rejects overlong forms.
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        if (lead < 0x80)
        {
            length = 1;
            c = lead;
        }
        else if ((lead & 0xE0) == 0xC0)
        {
            length = 2;
            c = lead & 0x1F;
            minimum = 0x80;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            length = 3;
            c = lead & 0x0F;
            minimum = 0x800;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            length = 4;
            c = lead & 0x07;
            minimum = 0x10000;
        }
        else
            throw std::runtime_error("invalid UTF-8 lead byte at offset " + std::to_string(i));
        // Checked before the continuation bytes are read, so a sequence cut off at the end of the
        // file never reads past the string.
        if (i + static_cast<std::size_t>(length) > text.size())
            throw std::runtime_error("truncated UTF-8 sequence at offset " + std::to_string(i));
        for (int k = 1; k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                throw std::runtime_error("invalid UTF-8 continuation at offset " + std::to_string(i));
            c = (c << 6) | (next & 0x3F);
        }
        // Example: C0 80 decodes to 0, below the two-byte minimum 0x80, and is refused; F4 90 80
        // 80 gives 0x110000, above the Unicode range; ED A0 80 gives 0xD800, a surrogate.
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            throw std::runtime_error("invalid UTF-8 code point at offset " + std::to_string(i));
        out.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

void AppendUtf16Unit(std::string& out, std::uint16_t unit)
{
    // Low byte first, which makes the output little-endian; the mark 0xFEFF therefore comes out as
    // FF FE.
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
}

std::string ToUtf16Document(std::string text)
{
    const std::string declared = "encoding=\"UTF-8\"";
    const auto declarationEnd = text.find("?>");
    const auto encoding = text.find(declared);
    // The declaration must start at offset 0, and the first `encoding="UTF-8"` in the text must
    // lie before the first "?>", so a match inside the body does not count.
    if (text.rfind("<?xml", 0) != 0 || encoding == std::string::npos || encoding > declarationEnd)
        throw std::runtime_error("the document must open with an XML declaration that says " + declared);
    // Replaced while the text is still UTF-8; both strings are ASCII, so the swap cannot break the
    // later decode.
    text.replace(encoding, declared.size(), "encoding=\"UTF-16\"");

    std::string out;
    AppendUtf16Unit(out, 0xFEFF);
    for (char32_t c : DecodeUtf8(text))
    {
        if (c < 0x10000)
            AppendUtf16Unit(out, static_cast<std::uint16_t>(c));
        else
        {
            // Characters above U+FFFF become surrogate pairs. Example: U+1F600 minus 0x10000 is
            // 0xF600, giving high 0xD800 + 0x3D = 0xD83D and low 0xDC00 + 0x200 = 0xDE00.
            c -= 0x10000;
            AppendUtf16Unit(out, static_cast<std::uint16_t>(0xD800 + (c >> 10)));
            AppendUtf16Unit(out, static_cast<std::uint16_t>(0xDC00 + (c & 0x3FF)));
        }
    }
    return out;
}

// The table and its count are named after the table: "EmbeddedResource" gives
// EmbeddedResourceTable and EmbeddedResourceCount.
std::string ToCpp(const std::string& table, const std::vector<std::string>& triples)
{
    std::ostringstream cpp;
    cpp << "// Written by the resource embedder at build time.\n"
           "#include \"resources/EmbeddedResources.h\"\n\n"
           "namespace Orvo\n{\nnamespace\n{\n";
    // `triples` holds type, name and file in turn; main admits only lengths that are a multiple of
    // three.
    const std::size_t count = triples.size() / 3;
    for (std::size_t r = 0; r < count; ++r)
    {
        const std::string bytes = ReadFile(triples[3 * r + 2]);
        // An empty file would produce `Data0[] = {}`, a zero-size array, which C++ does not
        // accept.
        if (bytes.empty())
            throw std::runtime_error(triples[3 * r + 2] + " is empty");
        cpp << "const unsigned char Data" << r << "[] = {";
        // Eight bytes is room for "0xff," and its terminating NUL; a new source line starts every
        // 20 bytes.
        char hex[8];
        for (std::size_t i = 0; i < bytes.size(); ++i)
        {
            std::snprintf(hex, sizeof hex, "0x%02x,", static_cast<unsigned char>(bytes[i]));
            cpp << (i % 20 == 0 ? "\n    " : "") << hex;
        }
        cpp << "\n};\n";
    }
    // The byte arrays stay in an unnamed namespace, while the table and count are declared
    // `extern` because a namespace-scope const would otherwise have internal linkage and the
    // resource files could not link to it.
    cpp << "} // namespace\n\nextern const EmbeddedResource " << table << "Table[] = {\n";
    for (std::size_t r = 0; r < count; ++r)
        cpp << "    {\"" << triples[3 * r] << "\", \"" << triples[3 * r + 1] << "\", Data" << r
            << ", sizeof Data" << r << "},\n";
    cpp << "};\nextern const std::size_t " << table << "Count = " << count << ";\n\n} // namespace Orvo\n";
    return cpp.str();
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    try
    {
        // "cpp" needs the output path plus at least one triple (5 arguments), and "cpp-table"
        // additionally needs the table name (6 arguments).
        if (args.size() == 3 && args[0] == "utf16")
            WriteFile(args[2], ToUtf16Document(ReadFile(args[1])));
        else if (args.size() >= 5 && args[0] == "cpp" && (args.size() - 2) % 3 == 0)
            WriteFile(args[1], ToCpp("EmbeddedResource", {args.begin() + 2, args.end()}));
        else if (args.size() >= 6 && args[0] == "cpp-table" && (args.size() - 3) % 3 == 0)
            WriteFile(args[2], ToCpp(args[1], {args.begin() + 3, args.end()}));
        else
        {
            std::fprintf(stderr,
                         "usage: %s utf16 <in.xml> <out.xml>\n"
                         "       %s cpp <out.cpp> (<type> <name> <file>)...\n"
                         "       %s cpp-table <table> <out.cpp> (<type> <name> <file>)...\n",
                         argv[0], argv[0], argv[0]);
            // Exit code 2 marks wrong usage, 1 marks a failed read, write or check, and 0 marks
            // success.
            return 2;
        }
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "ResourceEmbedder: %s\n", e.what());
        return 1;
    }
    return 0;
}
