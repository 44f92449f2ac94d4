#pragma once
// A file the program writes for its user (a trace, frame times, a recording, a picture), where every
// write, flush and close is checked: a full disk or /dev/full would otherwise leave an empty file and a
// run that says nothing. The first failure is kept, with its reason, for the one line that reports it.

#include <cstddef>
#include <cstdio>
#include <string>

namespace engine {

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    /// Creates or truncates `path`; false when it cannot be opened (error() says why).
    bool open(const std::string& path);
    bool isOpen() const { return file_ != nullptr; }
    /// Appends `size` bytes; after the first failure nothing more is written.
    void write(const void* data, size_t size);
    void write(const std::string& text) { write(text.data(), text.size()); }
    /// Hands what is buffered to the system, so that a run that ends abruptly keeps it.
    void flush();
    /// Flushes and closes; true when every step since open() succeeded.
    bool close();
    bool failed() const { return !error_.empty(); }
    /// The reason of the first failure ("No space left on device"); empty while none.
    const std::string& error() const { return error_; }

private:
    void fail(int error);
    std::FILE* file_ = nullptr;
    std::string error_;
};

/// Writes `size` bytes as the whole of `path`; false with the reason in `why`.
bool writeWholeFile(const std::string& path, const void* data, size_t size, std::string& why);

}  // namespace engine
