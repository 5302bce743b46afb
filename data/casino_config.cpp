#include "data/casino_config.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "data/error_log.h"
#include "data/shared_file.h"
#include "platform/dos_file.h"
#include "platform/sysop_report.h"

namespace {

constexpr int kPieceBuffer = 255;  // so at most 254 characters a read
constexpr int kSysopNameLength = 31;

struct LineField {
    char* field;
    size_t maxLength;
    int errorCode;  // the message when the line cannot be read
};

}  // namespace

void read_casino_config(CasinoConfig& casinoConfig, const char* tag) {
    static_assert(sizeof casinoConfig.sysopName == kSysopNameLength + 1, "31 and a NUL");
    char message[80];
    SharedFile config;
    std::snprintf(config.path, sizeof config.path, "MIRABET.CFG");
    if (open_shared(config, kModeRead, 0, 0) != 0) {
        std::snprintf(message, sizeof message,
                      "Erreur (100) - Peut pas ouvrir la configuration. [%s]", tag);
        log_error(0, message, platform::path_error(config.path, platform::last_file_error()));
        return;
    }
    const LineField lines[5] = {
        {casinoConfig.bbsName, 79, 107},        {casinoConfig.docFilePath, 79, 106},
        {casinoConfig.bulletinPath, 79, 105},   {casinoConfig.sysopName, 31, 104},
        {casinoConfig.editorPassword, 79, 103},
    };
    for (int k = 0; k < 5; ++k) {
        char piece[kPieceBuffer];
        if (!shared_gets(config, piece, sizeof piece)) {
            std::snprintf(message, sizeof message,
                          "Erreur (%d) - Peut pas lire la configuration, ligne %d. [%s]",
                          lines[k].errorCode, k + 1, tag);
            log_error(1, message,
                      platform::absolute_path(config.path) + ": it ends before line " +
                          std::to_string(k + 1));
            close_shared(config);
            return;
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
}
