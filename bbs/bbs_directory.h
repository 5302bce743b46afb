// The BBS directory named on the command line, where the BBS leaves the drop files: the text
// the sysop gave and the form the door joins to a file's name (the text with a backslash at
// its end, as DOS paths are written; platform/dos_file.h finds the Linux file).
#pragma once

#include <string>

namespace bbs {

class BbsDirectory {
  public:
    // No directory: the supervisor's files, in the casino directory.
    BbsDirectory() = default;
    // `given` as the command line names it; null is no directory.
    explicit BbsDirectory(const char* given);

    // The text of the command line, as given.
    const std::string& given() const { return given_; }
    // Empty, or the directory ending in a backslash; empty too when it does not fit.
    const std::string& text() const { return text_; }
    // False when the directory with its backslash is longer than the caller's record keeps
    // (terminal/caller_info.h): it then names no file.
    bool fits() const { return fits_; }
    // The DOS path of the file `name` in the directory: its text followed by the name.
    std::string file(const char* name) const { return text_ + name; }

  private:
    std::string given_;
    std::string text_;
    bool fits_ = true;
};

}  // namespace bbs
