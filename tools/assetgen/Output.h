#pragma once
// Where generated files go. Every file is written under the output root, except when the source
// tree already provides a file of the same relative path: an artist's file always wins.
// Unchanged files are not rewritten, so their time stamps stay and incremental builds stay quiet.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class Canvas;

class Output {
public:
    Output(std::string outRoot, std::string sourceRoot);

    /// True when the source tree holds `relative` (the generator must leave it alone).
    bool providedBySource(const std::string& relative) const;
    /// For files that only work together (a sheet's plist and its texture, a tileset and its
    /// image): true when the source holds any of them, so that none is generated and an artist's
    /// set is never mixed with generated parts. Warns when the source holds only some of them.
    bool setProvidedBySource(const std::vector<std::string>& relatives);
    /// Writes bytes to `relative` under the output root unless the source provides it.
    bool write(const std::string& relative, const std::vector<uint8_t>& bytes);
    bool writeText(const std::string& relative, const std::string& text);
    bool writePng(const std::string& relative, const Canvas& canvas);
    /// Copies a file from outside the tree (installed fonts).
    bool copyFile(const std::string& from, const std::string& relative);

    void fail(const std::string& message);
    int written() const { return written_; }
    int unchanged() const { return unchanged_; }
    int skipped() const { return skipped_; }
    int failures() const { return failures_; }

private:
    std::string outRoot_;
    std::string sourceRoot_;
    std::atomic<int> written_{0}, unchanged_{0}, skipped_{0}, failures_{0};
};

}  // namespace assetgen
