// lzcompress: a file compressed in the system's LZ format (win/lzexpand.h),
// for the installation's compressed files.
//
//     lzcompress IN OUT
//
// writes OUT as the 14-byte "SZDD" header (with the last character of IN's
// name and IN's size) followed by LZSS data on a 4096-byte ring: each flag
// byte, low bit first, marks a literal byte (1) or a two-byte match (0) of 3
// to 18 bytes at a 12-bit ring position. Matches are found greedily along
// chains of earlier positions with the same three bytes, and reach back at
// most 4095 bytes, so the ring still holds every byte they copy.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::size_t Ring = 4096;
constexpr std::size_t RingStart = Ring - 16; // where the expander writes the first byte
constexpr std::size_t MinMatch = 3;
constexpr std::size_t MaxMatch = 18;
constexpr std::size_t MaxDistance = Ring - 1;
constexpr int ChainLimit = 512; // candidates tried per position
constexpr std::size_t HashSize = 1 << 15;

std::size_t Hash(const unsigned char* p)
{
    return ((p[0] << 10) ^ (p[1] << 5) ^ p[2]) & (HashSize - 1);
}

std::string Compress(const std::vector<unsigned char>& data, char lastCharacter)
{
    std::string out = "SZDD\x88\xF0\x27\x33";
    out += 'A';
    out += lastCharacter;
    auto size = static_cast<std::uint32_t>(data.size());
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>(size >> shift & 0xFF);

    const std::size_t none = data.size();
    std::vector<std::size_t> head(HashSize, none);
    std::vector<std::size_t> previous(data.size(), none);
    auto insert = [&](std::size_t at) {
        if (at + MinMatch > data.size())
            return;
        std::size_t h = Hash(&data[at]);
        previous[at] = head[h];
        head[h] = at;
    };

    std::size_t i = 0;
    while (i < data.size()) {
        std::size_t flagsAt = out.size();
        out += '\0';
        unsigned flags = 0;
        for (int bit = 0; bit < 8 && i < data.size(); ++bit) {
            std::size_t longest = std::min(MaxMatch, data.size() - i);
            std::size_t best = 0, bestFrom = 0;
            if (longest >= MinMatch) {
                std::size_t candidate = head[Hash(&data[i])];
                for (int tries = 0; candidate != none && i - candidate <= MaxDistance && tries < ChainLimit;
                     ++tries, candidate = previous[candidate]) {
                    std::size_t length = 0;
                    while (length < longest && data[candidate + length] == data[i + length])
                        ++length;
                    if (length > best) {
                        best = length;
                        bestFrom = candidate;
                        if (best == longest)
                            break;
                    }
                }
            }
            if (best >= MinMatch) {
                std::size_t slot = (RingStart + bestFrom) % Ring;
                out += static_cast<char>(slot & 0xFF);
                out += static_cast<char>(((slot >> 4) & 0xF0) | (best - MinMatch));
            } else {
                flags |= 1u << bit;
                out += static_cast<char>(data[i]);
                best = 1;
            }
            for (std::size_t k = 0; k < best; ++k)
                insert(i + k);
            i += best;
        }
        out[flagsAt] = static_cast<char>(flags);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: lzcompress IN OUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "lzcompress: %s: cannot be opened\n", argv[1]);
        return 1;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string name = argv[1];
    char last = name.empty() ? '_' : name.back();
    std::string compressed = Compress(data, last);
    // Written beside the output and renamed over it, so a build stopped
    // half-way leaves no half file under the output's name.
    std::string temporary = std::string(argv[2]) + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(compressed.data(), static_cast<std::streamsize>(compressed.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "lzcompress: %s: cannot be written\n", temporary.c_str());
            std::remove(temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "lzcompress: %s: cannot be written\n", argv[2]);
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
