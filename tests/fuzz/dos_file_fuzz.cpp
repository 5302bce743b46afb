// The DOS file layer on any file (the input after its first byte is the file): read whole,
// byte by byte or line by line from any position, a binary stream gives the bytes as they
// stand, a text stream the bytes up to a Ctrl-Z with CR LF read as "\n"; a line read ends
// within its buffer; a write lands where it was asked, "\n" as CR LF in text. The first
// byte picks the mode, the seek position and the line buffer's size.
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "platform/dos_file.h"

namespace {

// What a text stream reads of `bytes`.
std::string as_text(const std::string& bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\x1A') break;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        out += bytes[i];
    }
    return out;
}

std::unique_ptr<platform::DosFile> open_file(const char* mode) {
    platform::OpenRequest request;
    request.write = std::strchr(mode, '+') != nullptr;
    platform::OpenError error = platform::OpenError::kNone;
    platform::FileHandle handle = platform::open_handle("FILE.DAT", request, error);
    FUZZ_CHECK(handle.valid());
    std::unique_ptr<platform::DosFile> file = platform::DosFile::attach(handle, mode);
    FUZZ_CHECK(file != nullptr);
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzzing::start();
    static const char* const kModes[] = {"rb", "r", "r+b", "r+"};
    const char* mode = kModes[data[0] & 3];
    const bool binary = std::strchr(mode, 'b') != nullptr;
    const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t from = content.empty() ? 0 : (data[0] >> 2) % (content.size() + 1);
    const int lineSize = 1 + (data[0] >> 2) % 40;
    fuzzing::write_file("FILE.DAT", content);
    auto expected = [&](size_t at) {
        const std::string rest = content.substr(at);
        return binary ? rest : as_text(rest);
    };

    {
        std::unique_ptr<platform::DosFile> file = open_file(mode);
        std::string whole(content.size() + 1, '\0');
        whole.resize(file->read(whole.data(), whole.size()));
        FUZZ_CHECK(whole == expected(0));

        FUZZ_CHECK(file->seek(int64_t(from)));
        std::string bytes;
        for (int c; (c = file->getc()) != -1;) bytes += char(c);
        FUZZ_CHECK(bytes == expected(from));

        FUZZ_CHECK(file->seek(int64_t(from)));
        std::string lines;
        char buffer[48];
        for (;;) {
            std::memset(buffer, 0x5A, sizeof buffer);
            const int64_t before = file->tell();
            if (file->gets(buffer, lineSize) == nullptr) break;
            fuzzing::check_terminated(buffer, size_t(lineSize), "line read");
            for (size_t i = size_t(lineSize); i < sizeof buffer; ++i) FUZZ_CHECK(buffer[i] == 0x5A);
            FUZZ_CHECK(file->tell() > before);
        }
        FUZZ_CHECK(!file->seek(-1));
    }

    if (std::strchr(mode, '+') == nullptr) return 0;
    {
        std::unique_ptr<platform::DosFile> file = open_file(mode);
        FUZZ_CHECK(file->seek(int64_t(from)));
        FUZZ_CHECK(file->write("AB\nC", 4) == 4);
    }
    const std::string written = binary ? "AB\nC" : "AB\r\nC";
    std::string want = content;
    if (want.size() < from + written.size()) want.resize(from + written.size());
    want.replace(from, written.size(), written);
    FUZZ_CHECK(fuzzing::read_file("FILE.DAT") == want);
    return 0;
}
