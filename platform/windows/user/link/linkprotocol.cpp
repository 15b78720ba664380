#include "link/linkprotocol.h"

#include <bit>
#include <cstring>

namespace user::link {

namespace {

template <class T> void Put(BYTE* at, T value)
{
    static_assert(std::endian::native == std::endian::little);
    std::memcpy(at, &value, sizeof value);
}

template <class T> T Get(const BYTE* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

constexpr BYTE HasClass = 1;
constexpr BYTE HasTitle = 2;

} // namespace

std::vector<BYTE> Encode(const Request& request)
{
    std::size_t classLength = request.className ? request.className->size() : 0;
    std::size_t titleLength = request.title ? request.title->size() : 0;
    if (classLength > MaxText || titleLength > MaxText)
        return {};
    std::vector<BYTE> packet(requestfield::Size + classLength + titleLength);
    BYTE* at = packet.data();
    at[requestfield::Operation] = static_cast<BYTE>(request.operation);
    Put<WORD>(at + requestfield::Window, request.window);
    Put<DWORD>(at + requestfield::Number, request.number);
    Put<DWORD>(at + requestfield::WParam, request.wParam);
    Put<LONG>(at + requestfield::LParam, request.lParam);
    at[requestfield::Flags] =
        static_cast<BYTE>((request.className ? HasClass : 0) | (request.title ? HasTitle : 0));
    Put<WORD>(at + requestfield::ClassLength, static_cast<WORD>(classLength));
    Put<WORD>(at + requestfield::TitleLength, static_cast<WORD>(titleLength));
    if (classLength)
        std::memcpy(at + requestfield::Size, request.className->data(), classLength);
    if (titleLength)
        std::memcpy(at + requestfield::Size + classLength, request.title->data(), titleLength);
    return packet;
}

std::optional<Request> DecodeRequest(std::span<const BYTE> packet)
{
    if (packet.size() < requestfield::Size)
        return std::nullopt;
    const BYTE* at = packet.data();
    BYTE operation = at[requestfield::Operation];
    if (operation < static_cast<BYTE>(Operation::Find) || operation > static_cast<BYTE>(Operation::Post))
        return std::nullopt;
    BYTE flags = at[requestfield::Flags];
    std::size_t classLength = Get<WORD>(at + requestfield::ClassLength);
    std::size_t titleLength = Get<WORD>(at + requestfield::TitleLength);
    if ((flags & ~(HasClass | HasTitle)) || (!(flags & HasClass) && classLength) ||
        (!(flags & HasTitle) && titleLength) || classLength > MaxText || titleLength > MaxText ||
        packet.size() != requestfield::Size + classLength + titleLength)
        return std::nullopt;
    Request request;
    request.operation = static_cast<Operation>(operation);
    request.window = Get<WORD>(at + requestfield::Window);
    request.number = Get<DWORD>(at + requestfield::Number);
    request.wParam = Get<DWORD>(at + requestfield::WParam);
    request.lParam = Get<LONG>(at + requestfield::LParam);
    const char* text = reinterpret_cast<const char*>(at + requestfield::Size);
    if (flags & HasClass)
        request.className.emplace(text, classLength);
    if (flags & HasTitle)
        request.title.emplace(text + classLength, titleLength);
    return request;
}

std::array<BYTE, ReplySize> Encode(const Reply& reply)
{
    std::array<BYTE, ReplySize> packet{};
    packet[0] = static_cast<BYTE>(reply.status);
    Put<DWORD>(packet.data() + 1, reply.value);
    return packet;
}

std::optional<Reply> DecodeReply(std::span<const BYTE> packet)
{
    if (packet.size() != ReplySize || packet[0] > static_cast<BYTE>(Status::Malformed))
        return std::nullopt;
    return Reply{static_cast<Status>(packet[0]), Get<DWORD>(packet.data() + 1)};
}

} // namespace user::link
