#include "data/casino_config.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/door_errors.h"
#include "data/error_log.h"
#include "data/shared_file.h"
#include "platform/sysop_report.h"

namespace data {

namespace {

constexpr int kPieceBuffer = 255;  // so at most 254 characters a read
constexpr int kSysopNameLength = 31;
constexpr int kConfigNotOpened = 100;

struct LineField {
    char* field;
    size_t maxLength;
    int errorCode;  // the message when the line cannot be read
};

}  // namespace

platform::Result<void> load_casino_config(CasinoConfig& casinoConfig) {
    static_assert(sizeof casinoConfig.sysopName == kSysopNameLength + 1, "31 and a NUL");
    SharedFile config;
    std::snprintf(config.path, sizeof config.path, "%s", kConfigFile);
    if (const platform::Result<void> opened = open_shared(config, kModeRead, 0, 0); !opened)
        return platform::Failure{kConfigNotOpened, config.path, opened.failure().sysErrno, ""};
    const LineField lines[5] = {
        {casinoConfig.bbsName, 79, 107},        {casinoConfig.docFilePath, 79, 106},
        {casinoConfig.bulletinPath, 79, 105},   {casinoConfig.sysopName, 31, 104},
        {casinoConfig.editorPassword, 79, 103},
    };
    for (int k = 0; k < 5; ++k) {
        char piece[kPieceBuffer];
        if (!shared_gets(config, piece, sizeof piece)) {
            close_shared(config);
            return platform::Failure{lines[k].errorCode, config.path, 0,
                                     "it ends before line " + std::to_string(k + 1)};
        }
        size_t length = std::strcspn(piece, "\r\n");
        if (length > lines[k].maxLength) length = lines[k].maxLength;
        std::memcpy(lines[k].field, piece, length);
        lines[k].field[length] = '\0';
        if (lines[k].field == casinoConfig.sysopName) {
            while (length < size_t(kSysopNameLength)) casinoConfig.sysopName[length++] = ' ';
            casinoConfig.sysopName[kSysopNameLength] = '\0';
        }
    }
    close_shared(config);
    return {};
}

bool config_failure_shown(const platform::Failure& failure) {
    return failure.number != kConfigNotOpened;
}

void read_casino_config(CasinoFiles& files, const VisitRecords& visit, const char* tag) {
    const platform::Result<void> loaded = load_casino_config(files.casinoConfig);
    if (loaded) return;
    const platform::Failure& failure = loaded.failure();
    log_error(files, visit, config_failure_shown(failure), error_text(failure.number, tag).c_str(),
              failure.text());
}

std::vector<std::string> sample_config_lines(const CasinoConfig& config) {
    // The sample's lines (the examples' MIRABET.CFG, the demo casino's).
    const struct {
        const char* field;
        const char* what;
        const char* sample;
        bool shown;  // a password is not repeated
    } samples[] = {
        {config.bbsName, "line 1, the BBS's name", "Le BBS de Demonstration", true},
        {config.sysopName, "line 4, the sysop's name", "SYSOP", true},
        {config.editorPassword, "line 5, the player editor's password", "demo", false},
    };
    std::vector<std::string> lines;
    // "SYSOP" alone is no sign: many a sysop plays under that name.
    const bool sample = std::string(config.bbsName) == samples[0].sample ||
                        std::string(config.editorPassword) == samples[2].sample;
    if (!sample) return lines;
    for (const auto& s : samples) {
        std::string value = s.field;
        while (!value.empty() && value.back() == ' ') value.pop_back();
        if (value != s.sample) continue;
        lines.push_back(std::string(s.what) +
                        (s.shown ? std::string(", \"") + s.sample + "\"" : ", the sample's"));
    }
    return lines;
}

}  // namespace data
