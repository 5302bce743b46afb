#include "league/whole_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/whole_file.h"

namespace league {

bool write_whole(const std::string& path, const std::string& bytes, std::string& error) {
    int err = platform::write_file_whole(path.c_str(), bytes.data(), bytes.size());
    if (err == 0) return true;
    error = "cannot write " + path + ": " + std::strerror(err);
    return false;
}

bool send_to_outbox(const std::string& outbox, const std::string& name, const std::string& bytes,
                    std::string& error) {
    std::string hidden = outbox + "/.miraleague";
    if (::mkdir(hidden.c_str(), 0755) != 0 && errno != EEXIST) {
        error = "cannot create " + hidden + ": " + std::strerror(errno);
        return false;
    }
    std::string staged = hidden + "/" + name;
    if (!write_whole(staged, bytes, error)) return false;
    std::string target = outbox + "/" + name;
    if (std::rename(staged.c_str(), target.c_str()) != 0) {
        error = "cannot move " + staged + " to " + target + ": " + std::strerror(errno);
        std::remove(staged.c_str());
        return false;
    }
    return true;
}

}  // namespace league
