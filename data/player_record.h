// The 136-byte record of one player, and the visiting caller's copy.
#pragma once

#include <cstdint>

namespace data {

constexpr int kPlayerRecordSize = 136;

struct PlayerRecord {
    int16_t recordNumber = 0;    // > 0 the slot's own number; 0 free; < 0 damaged
    char name[32] = {};          // 31 characters padded with blanks, NUL at [31]
    char nickname[32] = {};      // NUL-terminated, at most 31 characters
    char lastPlayDate[12] = {};  // DateStamp
    uint8_t unused[4] = {};      // offset 78; kept as read
    int32_t secondsToday = 0;
    int16_t visitsToday = 0;
    int16_t graphicsMode = 0;  // 0-3
    int32_t money = 0;
    int16_t brokeFlag = 0;   // 0 normal; -1 broke
    int16_t pauseIndex = 0;  // PauseFactor - 1
    int16_t spareWord = 0;
    int32_t spareCounters[9] = {};
};

// Little-endian, field by field.
void encode_player(const PlayerRecord& record, uint8_t out[kPlayerRecordSize]);
PlayerRecord decode_player(const uint8_t in[kPlayerRecordSize]);

}  // namespace data
