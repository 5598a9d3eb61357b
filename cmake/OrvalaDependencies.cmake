# Every dependency is a Debian package installed by scripts/setup.sh.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ICU 72 REQUIRED COMPONENTS uc i18n data)
pkg_check_modules(MSGPACK REQUIRED IMPORTED_TARGET msgpack)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
# Text is laid out and drawn with Pango on fontconfig; views are drawn with Cairo.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(PANGO REQUIRED IMPORTED_TARGET pango pangocairo pangoft2)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
# Sound output (Platform/audio) and the app's window front end (Orvala/Program/WindowFrontEnd.cpp).
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# ALSA, under SDL2's audio: only its error reports are redirected (Platform/audio/SoundOutput.cpp).
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
find_package(ZLIB REQUIRED)
# URL sessions (Platform/network) and the loopback store (tools/orvala-store, TLS by OpenSSL).
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(OpenSSL 3 REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
include(GoogleTest)
