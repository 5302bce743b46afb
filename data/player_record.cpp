/*
 * Turns a player record into its 136 bytes on disk and back. A cursor over the caller's buffer
 * moves on by the size of each field, so the order of the calls is the file layout. Encoding and
 * decoding must therefore list the same fields in the same order; swapping two of equal size in
 * one of them would pass the final size check and still mix up their values.
 */
#include "data/player_record.h"

#include <cstdlib>
#include <cstring>

#include "platform/little_endian.h"

namespace data {

namespace {

// The fields in file order, little-endian.
class Writer {
  public:
    explicit Writer(uint8_t* out) : out_(out) {}
    void s16(int16_t v) {
        platform::le_put16(out_ + at_, v);
        at_ += 2;
    }
    void s32(int32_t v) {
        platform::le_put32(out_ + at_, v);
        at_ += 4;
    }
    void bytes(const void* p, size_t n) {
        std::memcpy(out_ + at_, p, n);
        at_ += n;
    }
    size_t at() const { return at_; }

  private:
    // Borrowed from the caller, who provides room for the whole record; the cursor does not check
    // bounds.
    uint8_t* out_;
    size_t at_ = 0;
};

class Reader {
  public:
    explicit Reader(const uint8_t* in) : in_(in) {}
    int16_t s16() {
        const int16_t v = platform::le_get16(in_ + at_);
        at_ += 2;
        return v;
    }
    int32_t s32() {
        const int32_t v = platform::le_get32(in_ + at_);
        at_ += 4;
        return v;
    }
    void bytes(void* p, size_t n) {
        std::memcpy(p, in_ + at_, n);
        at_ += n;
    }
    size_t at() const { return at_; }

  private:
    const uint8_t* in_;
    size_t at_ = 0;
};

}  // namespace

void encode_player(const PlayerRecord& r, uint8_t out[kPlayerRecordSize]) {
    Writer w(out);
    w.s16(r.recordNumber);
    w.bytes(r.name, sizeof r.name);
    w.bytes(r.nickname, sizeof r.nickname);
    w.bytes(r.lastPlayDate, sizeof r.lastPlayDate);
    w.bytes(r.unused, sizeof r.unused);
    // Starts at offset 82 (2 + 32 + 32 + 12 + 4), not a multiple of four, so copying the struct
    // whole would normally bring in padding.
    w.s32(r.secondsToday);
    w.s16(r.visitsToday);
    w.s16(r.graphicsMode);
    w.s32(r.money);
    w.s16(r.brokeFlag);
    w.s16(r.pauseIndex);
    w.s16(r.spareWord);
    // Nine counters of 4 bytes fill offsets 100 to 135.
    for (int32_t v : r.spareCounters) w.s32(v);
    // The fields above are the record's layout: a size that differs is a fault of this code.
    if (w.at() != size_t(kPlayerRecordSize)) std::abort();
}

PlayerRecord decode_player(const uint8_t in[kPlayerRecordSize]) {
    PlayerRecord r;
    Reader rd(in);
    r.recordNumber = rd.s16();
    rd.bytes(r.name, sizeof r.name);
    rd.bytes(r.nickname, sizeof r.nickname);
    rd.bytes(r.lastPlayDate, sizeof r.lastPlayDate);
    rd.bytes(r.unused, sizeof r.unused);
    r.secondsToday = rd.s32();
    r.visitsToday = rd.s16();
    r.graphicsMode = rd.s16();
    r.money = rd.s32();
    r.brokeFlag = rd.s16();
    r.pauseIndex = rd.s16();
    r.spareWord = rd.s16();
    for (int32_t& v : r.spareCounters) v = rd.s32();
    if (rd.at() != size_t(kPlayerRecordSize)) std::abort();  // the layout, as above
    // The texts end within their fields whatever a damaged file holds.
    r.name[sizeof r.name - 1] = '\0';
    // A field filled to its 32nd byte loses that byte, so encoding the record again need not give
    // back the bytes read.
    r.nickname[sizeof r.nickname - 1] = '\0';
    r.lastPlayDate[sizeof r.lastPlayDate - 1] = '\0';
    return r;
}

}  // namespace data
