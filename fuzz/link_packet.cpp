// One packet of the cross-program link as another program, or anything that
// can connect to the entry, may send it: the first byte chooses a request or
// a reply, the rest is the packet. A packet either decodes or is refused,
// and one that decodes says the same thing encoded again, byte for byte.
#include "link/linkprotocol.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace user::link;
    if (size == 0)
        return 0;
    std::span<const BYTE> packet(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        std::optional<Request> request = DecodeRequest(packet);
        if (!request)
            return 0;
        std::vector<BYTE> again = Encode(*request);
        if (!std::equal(again.begin(), again.end(), packet.begin(), packet.end()))
            __builtin_trap();
    } else {
        std::optional<Reply> reply = DecodeReply(packet);
        if (!reply)
            return 0;
        std::array<BYTE, ReplySize> again = Encode(*reply);
        if (!std::equal(again.begin(), again.end(), packet.begin(), packet.end()))
            __builtin_trap();
    }
    return 0;
}
