#pragma once
// A file that is written beside its target and replaces it in one step, so that a crash or
// a full disk never leaves a half-written file: either the old text or the whole new one.

#include <string>
#include <string_view>

namespace shell {

class ReplacingFile {
public:
    // Opens a temporary file in the target's folder; Failed() tells whether that worked. An
    // existing target that cannot be written is refused like a failed open.
    explicit ReplacingFile(std::string targetPath);
    ~ReplacingFile();  // discards the temporary file unless Commit succeeded
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool Failed() const { return error_ != 0; }
    int Error() const { return error_; }  // the errno of the first failure, 0 when none

    void Append(std::string_view bytes);
    // Flushes to disk and renames over the target. Returns the errno of the first failure
    // of the whole write, 0 on success.
    int Commit();

private:
    void Discard();

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace shell
