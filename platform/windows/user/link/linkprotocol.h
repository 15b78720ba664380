// What programs say to each other over the link: one request, one reply, each
// a single packet. Little-endian records with fixed headers; a packet that
// does not parse is refused, never half read.
#pragma once

#include "win/types.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace user::link {

enum class Operation : BYTE {
    Find = 1, // a top-level window by class and title
    IsWindow,
    IsIconic,
    LastActivePopup,
    Show,
    BringToTop,
    OpenIcon,
    Post,
};

struct Request {
    Operation operation = Operation::Find;
    WORD window = 0;  // the window in the receiving program
    DWORD number = 0; // the show command, or the message posted
    DWORD wParam = 0;
    LONG lParam = 0;
    std::optional<std::string> className; // Find: null matches any
    std::optional<std::string> title;
};

enum class Status : BYTE {
    Done = 0,
    Refused = 1,   // the message is not one the program takes from outside
    Malformed = 2, // the request did not parse
};

struct Reply {
    Status status = Status::Done;
    DWORD value = 0; // a handle, a BOOL
};

// Request: operation (1), window (2), number (4), wParam (4), lParam (4),
// flags (1: class present, 2: title present), class length (2), title
// length (2), then the class and title bytes.
namespace requestfield {
constexpr std::size_t Operation = 0;
constexpr std::size_t Window = 1;
constexpr std::size_t Number = 3;
constexpr std::size_t WParam = 7;
constexpr std::size_t LParam = 11;
constexpr std::size_t Flags = 15;
constexpr std::size_t ClassLength = 16;
constexpr std::size_t TitleLength = 18;
constexpr std::size_t Size = 20; // the fixed header
} // namespace requestfield
static_assert(requestfield::Window == requestfield::Operation + 1);
static_assert(requestfield::Number == requestfield::Window + sizeof(WORD));
static_assert(requestfield::WParam == requestfield::Number + sizeof(DWORD));
static_assert(requestfield::LParam == requestfield::WParam + sizeof(DWORD));
static_assert(requestfield::Flags == requestfield::LParam + sizeof(LONG));
static_assert(requestfield::ClassLength == requestfield::Flags + 1);
static_assert(requestfield::TitleLength == requestfield::ClassLength + sizeof(WORD));
static_assert(requestfield::Size == requestfield::TitleLength + sizeof(WORD));

// Reply: status (1), value (4).
constexpr std::size_t ReplySize = 5;

// Class names and titles longer than this are not sent.
constexpr std::size_t MaxText = 1024;
constexpr std::size_t MaxPacket = requestfield::Size + 2 * MaxText;

// An empty vector when the request cannot be sent (a text too long).
std::vector<BYTE> Encode(const Request& request);
std::optional<Request> DecodeRequest(std::span<const BYTE> packet);
std::array<BYTE, ReplySize> Encode(const Reply& reply);
std::optional<Reply> DecodeReply(std::span<const BYTE> packet);

} // namespace user::link
