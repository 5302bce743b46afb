#include "fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "casino/door_state.h"
#include "platform/host.h"
#include "support/installed_door.h"
#include "terminal/terminal_state.h"

namespace fuzzing {

namespace {

std::filesystem::path privateDir;
fake::FakeHost* fakeHost = nullptr;

void remove_private_dir() {
    std::error_code ignored;
    std::filesystem::current_path("/", ignored);
    std::filesystem::remove_all(privateDir, ignored);
}

// The path `arg` names, made absolute against the directory the harness was started in.
std::string absolute(const std::string& arg) {
    if (arg.empty() || arg[0] == '/') return arg;
    return (std::filesystem::current_path() / arg).string();
}

}  // namespace

fake::FakeHost& host() {
    if (fakeHost == nullptr) std::abort();  // start() comes first
    return *fakeHost;
}

fake::FakeHost& start() {
    if (privateDir.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/mira_fuzz_XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        privateDir = pattern;
        std::filesystem::current_path(privateDir);
        std::atexit(remove_private_dir);
    }
    // A fresh machine for each input, so that nothing scripted for one input reaches the
    // next (the old one is kept until the new one is in place).
    static std::unique_ptr<fake::FakeHost> current;
    std::unique_ptr<fake::FakeHost> next = std::make_unique<fake::FakeHost>();
    platform::set_host(next.get());
    current = std::move(next);
    fakeHost = current.get();
    // Every layer's state back to its start values, as a run of the door starts.
    install_door_state(&door());
    door().reset();
    return *fakeHost;
}

casino::DoorState& door() {
    static casino::DoorState state;
    return state;
}

std::vector<std::string> split_files(const uint8_t* data, size_t size, size_t count) {
    static const std::string kSeparator = "\n#FILE#\n";
    const std::string all(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    size_t from = 0;
    while (parts.size() + 1 < count) {
        const size_t at = all.find(kSeparator, from);
        if (at == std::string::npos) break;
        parts.push_back(all.substr(from, at - from));
        from = at + kSeparator.size();
    }
    parts.push_back(from <= all.size() ? all.substr(from) : std::string());
    parts.resize(count);
    return parts;
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

void remove_file(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

void check_terminated(const char* field, size_t size, const char* what) {
    if (std::memchr(field, '\0', size) != nullptr) return;
    std::fprintf(stderr, "no NUL within its %zu bytes: %s\n", size, what);
    std::abort();
}

void check_padded(const char* field, size_t length, const char* what) {
    if (field[length] == '\0' && std::memchr(field, '\0', length) == nullptr) return;
    std::fprintf(stderr, "not %zu characters and a NUL: %s [%.*s]\n", length, what, int(length),
                 field);
    std::abort();
}

int take_le16(const uint8_t*& data, size_t& size) {
    if (size < 2) return 0;
    const int v = int16_t(uint16_t(data[0] | data[1] << 8));
    data += 2;
    size -= 2;
    return v;
}

}  // namespace fuzzing

// The harnesses work in their private directory (start() makes it current), so the paths
// given to libFuzzer (inputs, corpora, dictionary, artifacts) are made absolute before it
// reads them, and a crash's input is written where the harness was started unless
// -artifact_prefix says otherwise.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<std::string> args;
    static std::vector<char*> pointers;
    bool prefix = false;
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        static const char* const kPathFlags[] = {
            "-artifact_prefix=", "-exact_artifact_path=", "-dict="};
        for (const char* flag : kPathFlags) {
            const size_t n = std::strlen(flag);
            if (arg.compare(0, n, flag) == 0) arg = flag + fuzzing::absolute(arg.substr(n));
        }
        if (arg.compare(0, 17, "-artifact_prefix=") == 0) prefix = true;
        if (i > 0 && !arg.empty() && arg[0] != '-') arg = fuzzing::absolute(arg);
        args.push_back(arg);
    }
    if (!prefix)
        args.push_back("-artifact_prefix=" + std::filesystem::current_path().string() + "/");
    for (std::string& arg : args) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    *argc = int(args.size());
    *argv = pointers.data();
    return 0;
}
