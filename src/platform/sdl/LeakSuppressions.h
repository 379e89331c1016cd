#pragma once

namespace platform {

// Memory the real backend's libraries keep until the process ends and never
// free: fontconfig's configuration (freed only by FcFini, which must not run
// while a font may still be used) and the D-Bus connection SDL opens for the
// desktop. The leak checker of sanitizer builds reads this list through
// __lsan_default_suppressions, which the files that bring these libraries
// in define (weakly, so either may be linked alone); other builds never call it.
constexpr const char* ThirdPartyLeaks = "leak:libfontconfig.so\nleak:libdbus-1.so\n";

} // namespace platform
