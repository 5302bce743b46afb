// Every file the league writes is written whole beside the old one and moved into place
// (platform/whole_file.h); these wrap that with the reason in plain words.
#pragma once

#include <string>

namespace league {

bool write_whole(const std::string& path, const std::string& bytes, std::string& error);

// Puts `bytes` into `outbox` as `name`. The file is made whole in the outbox's hidden folder
// .miraleague/ and then moved in, so a mailer scanning the outbox at any moment sends either
// nothing or the whole file, never a part or a temporary name.
bool send_to_outbox(const std::string& outbox, const std::string& name, const std::string& bytes,
                    std::string& error);

}  // namespace league
