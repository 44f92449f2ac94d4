/*
 * Turns RGBA pixels into PNG bytes in memory and, for writePng, puts them on disk in one checked
 * step. encodePng wraps the pixels in an SDL surface and hands SDL_image a custom stream whose
 * callbacks work on the caller's vector. The stream keeps the vector's address in data1 and the
 * current position, stored as an integer, in data2.
 */
#include "engine/render/ImageWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/platform/OutputFile.h"

namespace engine {

namespace {

// SDL_image writes the PNG into a growing buffer: it does not check the close of a file it writes, so
// a full disk would pass for success. The program writes the bytes itself and checks every step.
std::vector<uint8_t>& bufferOf(SDL_RWops* ops) {
    return *static_cast<std::vector<uint8_t>*>(ops->hidden.unknown.data1);
}

Sint64 bufferSize(SDL_RWops* ops) { return Sint64(bufferOf(ops).size()); }

Sint64 bufferSeek(SDL_RWops* ops, Sint64 offset, int whence) {
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR) base = Sint64(reinterpret_cast<intptr_t>(ops->hidden.unknown.data2));
    if (whence == RW_SEEK_END) base = bufferSize(ops);
    const Sint64 position = base + offset;
    // The end itself is a valid position, but nothing past it: with 10 bytes held, 10 is accepted
    // and 11 gives -1.
    if (position < 0 || position > bufferSize(ops)) return -1;
    ops->hidden.unknown.data2 = reinterpret_cast<void*>(intptr_t(position));
    return position;
}

size_t bufferRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t bufferWrite(SDL_RWops* ops, const void* data, size_t size, size_t count) {
    std::vector<uint8_t>& buffer = bufferOf(ops);
    const size_t position = size_t(reinterpret_cast<intptr_t>(ops->hidden.unknown.data2));
    const size_t bytes = size * count;
    // Grows only for bytes past the end: with 10 held, 4 written at 8 make 12, while 4 written at
    // 2 overwrite and leave 10.
    if (position + bytes > buffer.size()) buffer.resize(position + bytes);
    if (bytes > 0) std::memcpy(buffer.data() + position, data, bytes);
    ops->hidden.unknown.data2 = reinterpret_cast<void*>(intptr_t(position + bytes));
    return count;
}

int bufferClose(SDL_RWops* ops) {
    // Frees the stream alone; the vector belongs to the caller and must outlive it.
    SDL_FreeRW(ops);
    return 0;
}

SDL_RWops* openBuffer(std::vector<uint8_t>& buffer) {
    SDL_RWops* ops = SDL_AllocRW();
    if (!ops) return nullptr;
    ops->type = SDL_RWOPS_UNKNOWN;
    ops->size = bufferSize;
    ops->seek = bufferSeek;
    ops->read = bufferRead;
    ops->write = bufferWrite;
    ops->close = bufferClose;
    ops->hidden.unknown.data1 = &buffer;
    ops->hidden.unknown.data2 = nullptr;  // the write position
    return ops;
}

}  // namespace

bool encodePng(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& png) {
    png.clear();
    if (!rgba || width <= 0 || height <= 0) return false;
    // SDL only reads the pixels here, whatever its signature says.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    SDL_RWops* out = openBuffer(png);
    // The final 1 makes SDL_image close the stream, which frees it through bufferClose, so it must
    // not be freed again here.
    const bool ok = out && IMG_SavePNG_RW(s, out, 1) == 0;
    SDL_FreeSurface(s);
    if (!ok) png.clear();
    return ok;
}

bool writePng(const std::string& file, const uint8_t* rgba, int width, int height, std::string* why) {
    std::vector<uint8_t> png;
    std::string reason = "the picture cannot be encoded";
    // A failed encoding skips the file entirely, leaving any existing one untouched and the
    // default reason in place.
    const bool ok = encodePng(rgba, width, height, png) && writeWholeFile(file, png.data(), png.size(), reason);
    if (!ok && why) *why = reason;
    return ok;
}

}  // namespace engine
