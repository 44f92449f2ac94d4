/*
 * Wraps one stdio stream so that open, write, flush and close all report into a single kept error
 * text, which stops further writes until the next open().
 */
#include "engine/platform/OutputFile.h"

#include <cerrno>
#include <cstring>

namespace engine {

OutputFile::~OutputFile() { close(); }

bool OutputFile::open(const std::string& path) {
    // Closing comes before the clearing, so an error from the previous file's last flush is not
    // charged to the new one.
    close();
    error_.clear();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) fail(errno);
    return file_ != nullptr;
}

void OutputFile::fail(int error) {
    // errno is not always set by a short write; the stream's error flag is.
    if (error_.empty()) error_ = error ? std::strerror(error) : "write error";
}

void OutputFile::write(const void* data, size_t size) {
    if (!file_ || failed() || size == 0) return;
    errno = 0;
    if (std::fwrite(data, 1, size, file_) != size) fail(errno);
}

void OutputFile::flush() {
    if (!file_ || failed()) return;
    errno = 0;
    if (std::fflush(file_) != 0) fail(errno);
}

bool OutputFile::close() {
    if (!file_) return !failed();
    flush();
    errno = 0;
    // Runs even after an earlier failure, so the handle is released; fail() keeps the first
    // reason.
    if (std::fclose(file_) != 0) fail(errno);
    file_ = nullptr;
    return !failed();
}

bool writeWholeFile(const std::string& path, const void* data, size_t size, std::string& why) {
    OutputFile file;
    if (file.open(path)) {
        file.write(data, size);
        if (file.close()) return true;
    }
    why = file.error();
    return false;
}

}  // namespace engine
