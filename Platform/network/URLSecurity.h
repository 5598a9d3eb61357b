#pragma once
// Which addresses a service (a store, the analytics endpoint) may be reached at: over https
// anywhere, over plain http only on this machine's loopback address, where nothing can listen
// in or answer in its place.
#include <string_view>

namespace platform {

// True for "https://host…", and for "http://host…" when the host is the loopback address
// (127.0.0.0/8, [::1] or localhost). The scheme is read in any letter case; user information
// before an "@" is no host.
bool isSecureOrLoopbackURL(std::string_view url);

}  // namespace platform
