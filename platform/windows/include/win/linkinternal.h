// What tests need of the cross-program link beyond its calls: where its log
// lines go and how a peer's credentials are judged.
#pragma once

#include "win/exports.h"

#include <functional>
#include <string>
#include <sys/types.h>

namespace programlink::internal {

// Where the link's log lines (refused connections and entries, dropped
// messages) go; standard error when none is set. Returns the one before.
using LogHandler = std::function<void(const std::string& line)>;
INTERNAL_API LogHandler SetLogHandler(LogHandler handler);

// Who is at the other end of a connection, as the system reports it.
struct PeerCredentials {
    pid_t process = 0;
    uid_t user = 0;
};
// Whether a peer may be talked to; by default, when it runs as this
// program's user. Returns the one before; an empty check restores the default.
using CredentialCheck = std::function<bool(const PeerCredentials&)>;
INTERNAL_API CredentialCheck SetCredentialCheck(CredentialCheck check);

// The link directory the program uses now, or empty when there is none.
INTERNAL_API std::string Directory();
// The host file of the program's own entry while the link is open.
INTERNAL_API std::string OwnEntry();

} // namespace programlink::internal
