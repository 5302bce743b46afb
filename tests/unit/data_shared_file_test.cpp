/*
 * Exercises data::SharedFile on real files: opening and creating, text translation, positions,
 * mode switches, sharing between writers, and DOS names. An open file's state is its mode plus
 * one, and 0 means closed. switch_shared_mode saves the state, text mode and position that
 * restore_shared_mode brings back by opening the file again. Sharing is tried with a second
 * SharedFile in this process and with OtherNode, a child process that holds the file until it is
 * released.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/shared_file.h"
#include "data_support.h"
#include "platform/dos_file.h"

using namespace data;

namespace fs = std::filesystem;
using testdir::open_errno;
using testdir::opened;
using testdir::OtherNode;
using testdir::read_all;
using testdir::refused;
using testdir::set_path;
using testdir::write_all;

namespace {

// A closed file has no stream and gives an empty text, so failed opens can be compared in the same
// way as good ones.
std::string mode_text(const SharedFile& file) {
    return file.stream ? file.stream->mode_text() : "";
}

class SharedFileTest : public ::testing::Test {
  protected:
    testdir::ScopedCasinoDir dir;
};

TEST_F(SharedFileTest, ModesOfAnExistingFile) {
    struct Row {
        int mode, binary;
        int16_t state;
        const char* modeText;
        const char* left;  // the file after opening
    } rows[] = {
        {kModeRead, 0, 1, "r", "abc"},     {kModeRead, 1, 1, "rb", "abc"},
        {kModeUpdate, 1, 2, "r+b", "abc"}, {kModeAppend, 0, 3, "a+", "abc"},
        {kModeRewrite, 1, 4, "w+b", ""},   {kModeRewrite, 0, 4, "w+", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.modeText);
        // Written anew for each row, since the rewrite modes empty the file.
        write_all("F.DAT", "abc");
        SharedFile file;
        set_path(file, "F.DAT");
        ASSERT_TRUE(opened(open_shared(file, row.mode, row.binary, 0)));
        EXPECT_EQ(file.state, row.state);
        EXPECT_TRUE(file.is_open());
        EXPECT_EQ(file.open_mode(), row.mode);
        EXPECT_EQ(file.attempts_left(), 0);
        EXPECT_EQ(file.binary, row.binary);
        EXPECT_GE(file.handle, 0);
        EXPECT_EQ(mode_text(file), row.modeText);
        EXPECT_EQ(read_all("F.DAT"), row.left);
        close_shared(file);
        EXPECT_EQ(file.state, 0);
        EXPECT_FALSE(file.is_open());
    }
}

TEST_F(SharedFileTest, MissingFiles) {
    struct Row {
        const char* path;
        int mode, create;
        int sysErrno;          // of the failed open; 0 when it opened
        const char* modeText;  // of the stream when opened
        bool created;
    } rows[] = {
        {"NONE.DAT", kModeRead, 0, ENOENT, "", false},
        {"NONE.DAT", kModeUpdate, 0, ENOENT, "", false},
        // Created, the log is still appended to: another node's first entry is kept.
        {"NONE.ERR", kModeAppend, 1, 0, "a+", true},
        {"NONE.BIN", kModeRewrite, 1, 0, "w+", true},
        {"NODIR/NONE.DAT", kModeRewrite, 1, ENOENT, "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        SharedFile file;
        set_path(file, row.path);
        const platform::Result<void> result = open_shared(file, row.mode, 0, row.create);
        EXPECT_EQ(open_errno(result), row.sysErrno);
        if (!result) {
            // The failure carries the path as the caller gave it.
            EXPECT_EQ(result.failure().path, row.path);
        }
        EXPECT_EQ(mode_text(file), row.modeText);
        // A log created in append mode has state 3, the same as one that existed; a failed open
        // leaves 0.
        EXPECT_EQ(file.state, row.sysErrno == 0 ? row.mode + 1 : 0);
        EXPECT_EQ(fs::exists(row.path), row.created);
        if (row.created) {
            EXPECT_EQ(fs::file_size(row.path), 0u);
        }
        close_shared(file);
    }
    // Creating applies to the file alone: a missing directory on the way is an error and is not
    // made.
    EXPECT_FALSE(fs::exists("NODIR"));
}

TEST_F(SharedFileTest, ReasonsNoRetryCanChangeEndTheAttempts) {
    fs::create_directory("ADIR");
    write_all("PLAIN", "x");
    // One path is a directory, the other goes through a plain file as if it were a directory.
    // Neither can be opened for update, even with creation allowed.
    for (const char* path : {"ADIR", "PLAIN/INSIDE"}) {
        SCOPED_TRACE(path);
        SharedFile file;
        set_path(file, path);
        EXPECT_TRUE(refused(open_shared(file, kModeUpdate, 1, 1)));
        EXPECT_EQ(file.state, 0);
    }
}

TEST_F(SharedFileTest, AccessDeniedUsesUpTheAttempts) {
    if (::geteuid() == 0) GTEST_SKIP() << "root is never denied";
    write_all("RO.DAT", "x");
    // Only reading is left to the owner, so the update is refused while the read of the same file
    // at the end succeeds.
    fs::permissions("RO.DAT", fs::perms::owner_read);
    SharedFile file;
    set_path(file, "RO.DAT");
    EXPECT_TRUE(refused(open_shared(file, kModeUpdate, 1, 0)));
    EXPECT_EQ(file.state, 0);
    EXPECT_TRUE(opened(open_shared(file, kModeRead, 1, 0)));
}

TEST_F(SharedFileTest, CreatedWithReadAndWriteForAllAsTheUmaskAllows) {
    // A umask of 022 takes the write bit from group and others, turning 0666 into 0644. It belongs
    // to the whole process, so the old one is put back right after the open.
    mode_t old = ::umask(022);
    SharedFile file;
    set_path(file, "NEW.DAT");
    ASSERT_TRUE(opened(open_shared(file, kModeRewrite, 1, 1)));
    ::umask(old);
    struct stat st;
    ASSERT_EQ(::stat("NEW.DAT", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(SharedFileTest, TextModeStoresCrLfAndReadsLf) {
    SharedFile file;
    set_path(file, "T.TXT");
    ASSERT_TRUE(opened(open_shared(file, kModeRewrite, 0, 1)));
    EXPECT_TRUE(shared_puts(file, "one\ntwo\n"));
    // The count is of the caller's bytes: 2 is returned although the line takes three bytes in the
    // file.
    EXPECT_EQ(shared_write(file, "3\n", 2), 2u);
    close_shared(file);
    EXPECT_EQ(read_all("T.TXT"), "one\r\ntwo\r\n3\r\n");

    write_all("T.TXT", "a\r\nb\rc\n\r\nz\x1Atail");
    ASSERT_TRUE(opened(open_shared(file, kModeRead, 0, 0)));
    char line[255];
    EXPECT_STREQ(shared_gets(file, line, sizeof line), "a\n");
    EXPECT_STREQ(shared_gets(file, line, sizeof line), "b\rc\n");  // a lone CR stays
    EXPECT_STREQ(shared_gets(file, line, sizeof line), "\n");
    EXPECT_STREQ(shared_gets(file, line, sizeof line), "z");  // Ctrl-Z ends the text
    EXPECT_EQ(shared_gets(file, line, sizeof line), nullptr);
    EXPECT_EQ(shared_getc(file), -1);
    close_shared(file);

    // In binary mode the same file gives all 15 bytes, with the CRs, the Ctrl-Z and the text
    // behind it.
    ASSERT_TRUE(opened(open_shared(file, kModeRead, 1, 0)));
    char raw[32] = {};
    EXPECT_EQ(shared_read(file, raw, sizeof raw), 15u);
    EXPECT_EQ(std::string(raw, 15), "a\r\nb\rc\n\r\nz\x1Atail");
}

TEST_F(SharedFileTest, TextLinesAcrossTheBufferAndInPieces) {
    std::string first(4095, 'x');  // its CR ends one buffer, its LF starts the next
    std::string second(300, 'y');
    write_all("L.TXT", first + "\r\n" + second + "\r\n");
    SharedFile file;
    set_path(file, "L.TXT");
    ASSERT_TRUE(opened(open_shared(file, kModeRead, 0, 0)));
    std::string line(5000, '\0');
    ASSERT_NE(shared_gets(file, line.data(), 5000), nullptr);
    EXPECT_EQ(std::string(line.c_str()), first + "\n");
    char piece[255];
    ASSERT_NE(shared_gets(file, piece, sizeof piece), nullptr);
    // A buffer of 255 takes 254 characters and the NUL, so the 300 characters come as 254 and then
    // 46 with the newline.
    EXPECT_EQ(std::string(piece), std::string(254, 'y'));
    ASSERT_NE(shared_gets(file, piece, sizeof piece), nullptr);
    EXPECT_EQ(std::string(piece), std::string(46, 'y') + "\n");
    // The position counts bytes of the file, not characters handed out: 4095 + 2 for the first
    // line and 300 + 2 for the second, CRs included.
    EXPECT_EQ(shared_tell(file), int32_t(4097 + 302));
}

TEST_F(SharedFileTest, AppendWritesAtTheEndWhereverTheStreamStands) {
    write_all("A.ERR", "abc");
    SharedFile file;
    set_path(file, "A.ERR");
    ASSERT_TRUE(opened(open_shared(file, kModeAppend, 0, 1)));
    // Seeks succeed in append mode but do not move the writes: both texts land at the end, in the
    // order written.
    EXPECT_TRUE(shared_seek(file, 0));
    EXPECT_TRUE(shared_puts(file, "d\n"));
    EXPECT_TRUE(shared_seek(file, 1));
    EXPECT_TRUE(shared_puts(file, "e"));
    close_shared(file);
    EXPECT_EQ(read_all("A.ERR"), "abcd\r\ne");
}

TEST_F(SharedFileTest, PositionedReadsAndWrites) {
    write_all("P.DAT", "0123456789");
    SharedFile file;
    set_path(file, "P.DAT");
    ASSERT_TRUE(opened(open_shared(file, kModeUpdate, 1, 0)));
    // A negative offset is rejected, so a record position worked out wrongly cannot reach the
    // file.
    EXPECT_FALSE(shared_seek(file, -136));
    EXPECT_TRUE(shared_seek(file, 4));
    EXPECT_EQ(shared_getc(file), '4');
    // The write follows a read, and a read follows the write, with no seek between, which plain C
    // streams do not allow. The read of '4' leaves position 5, XY replaces bytes 5 and 6, and the
    // next read gives '7'.
    EXPECT_EQ(shared_write(file, "XY", 2), 2u);
    EXPECT_EQ(shared_tell(file), 7);
    EXPECT_EQ(shared_getc(file), '7');
    EXPECT_TRUE(shared_seek(file, 3));
    char buf[8] = {};
    EXPECT_EQ(shared_read(file, buf, 4), 4u);
    EXPECT_STREQ(buf, "34XY");
    // Past the end: fewer bytes, and a whole-record read that cannot be had fails.
    EXPECT_TRUE(shared_seek(file, 8));
    EXPECT_EQ(shared_read(file, buf, 4), 2u);
    // Seeking beyond the ten bytes is allowed; only the read shows that nothing is there.
    EXPECT_TRUE(shared_seek(file, 20));
    EXPECT_EQ(shared_read(file, buf, 4), 0u);
    close_shared(file);
    EXPECT_EQ(read_all("P.DAT"), "01234XY789");
    // A closed file reads and writes nothing.
    EXPECT_EQ(shared_read(file, buf, 4), 0u);
    EXPECT_EQ(shared_write(file, "x", 1), 0u);
    EXPECT_FALSE(shared_seek(file, 0));
    EXPECT_EQ(shared_gets(file, buf, 8), nullptr);
}

TEST_F(SharedFileTest, ARecordReadAfterASeekIsWhatTheFileHoldsNow) {
    write_all("CSPLAYER.DAT", std::string(272, 'a'));
    SharedFile reader, writer;
    set_path(reader, "CSPLAYER.DAT");
    set_path(writer, "CSPLAYER.DAT");
    ASSERT_TRUE(opened(open_shared(reader, kModeRead, 1, 0)));
    char record[136];
    // Reading the first of the two 136-byte records may bring the second into the reader's buffer
    // as well. The seek below must not serve that older copy.
    ASSERT_EQ(shared_read(reader, record, sizeof record), 136u);
    ASSERT_TRUE(opened(open_shared(writer, kModeUpdate, 1, 0)));
    ASSERT_TRUE(shared_seek(writer, 136));
    // The writer is not closed before the reader looks, so the record has to reach the file with
    // the write itself.
    ASSERT_EQ(shared_write(writer, std::string(136, 'b').data(), 136), 136u);
    ASSERT_TRUE(shared_seek(reader, 136));
    ASSERT_EQ(shared_read(reader, record, sizeof record), 136u);
    EXPECT_EQ(std::string(record, 136), std::string(136, 'b'));
}

TEST_F(SharedFileTest, SwitchAndRestoreKeepModeTextModeAndPosition) {
    write_all("S.TXT", "line1\r\nline2\r\n");
    SharedFile file;
    set_path(file, "S.TXT");
    ASSERT_TRUE(opened(open_shared(file, kModeRead, 0, 0)));
    char line[80];
    // Reads five letters, CR and LF, which leaves the position at 7, the value the switch has to
    // save.
    ASSERT_NE(shared_gets(file, line, sizeof line), nullptr);
    ASSERT_TRUE(opened(switch_shared_mode(file, kModeUpdate, 1, 1)));
    EXPECT_EQ(file.state, 2);
    EXPECT_EQ(file.binary, 1);
    EXPECT_EQ(file.savedState, 1);
    EXPECT_TRUE(file.was_open());
    EXPECT_EQ(file.saved_mode(), kModeRead);
    EXPECT_EQ(file.open_mode(), kModeUpdate);
    EXPECT_EQ(file.savedBinary, 0);
    EXPECT_EQ(file.savedPosition, 7);
    // Moves away from the saved position on purpose: the restore must return to 7, not to where
    // this write ends.
    EXPECT_TRUE(shared_seek(file, 0));
    EXPECT_EQ(shared_write(file, "LINE1", 5), 5u);
    ASSERT_TRUE(opened(restore_shared_mode(file)));
    EXPECT_EQ(file.state, 1);
    EXPECT_EQ(file.binary, 0);
    EXPECT_EQ(mode_text(file), "r");
    EXPECT_EQ(shared_tell(file), 7);
    EXPECT_STREQ(shared_gets(file, line, sizeof line), "line2\n");
    EXPECT_EQ(read_all("S.TXT"), "LINE1\r\nline2\r\n");
}

TEST_F(SharedFileTest, SwitchOfAnOpenFileNeverCreatesIt) {
    write_all("GONE.DAT", "x");
    SharedFile file;
    set_path(file, "GONE.DAT");
    ASSERT_TRUE(opened(open_shared(file, kModeRead, 1, 0)));
    fs::remove("GONE.DAT");
    // The switch opens the file again by name, so a removed file is not found. The creation flag
    // is set but does not count for a file that was open, which keeps an empty file from taking
    // the place of lost data.
    EXPECT_EQ(open_errno(switch_shared_mode(file, kModeUpdate, 1, 1)), ENOENT);
    EXPECT_EQ(file.state, 0);
    EXPECT_FALSE(fs::exists("GONE.DAT"));
    // A closed file may be created by the switch.
    EXPECT_TRUE(opened(switch_shared_mode(file, kModeRewrite, 1, 1)));
    EXPECT_TRUE(fs::exists("GONE.DAT"));
    // Restoring its closed state closes it.
    EXPECT_FALSE(file.was_open());
    EXPECT_TRUE(opened(restore_shared_mode(file)));
    EXPECT_EQ(file.state, 0);
    // A closed file has no mode to give: asking for one is a fault of the caller.
    EXPECT_DEATH(file.open_mode(), "");
    EXPECT_DEATH(file.saved_mode(), "");
}

TEST_F(SharedFileTest, FailedRestoreLeavesTheFileClosed) {
    write_all("R.DAT", "x");
    SharedFile file;
    set_path(file, "R.DAT");
    ASSERT_TRUE(opened(open_shared(file, kModeRead, 1, 0)));
    ASSERT_TRUE(opened(switch_shared_mode(file, kModeUpdate, 1, 0)));
    // The restore needs the name again to reopen the file. When that fails, the file is closed in
    // both modes and no new one is made.
    fs::remove("R.DAT");
    EXPECT_EQ(open_errno(restore_shared_mode(file)), ENOENT);
    EXPECT_EQ(file.state, 0);
    EXPECT_FALSE(fs::exists("R.DAT"));
}

TEST_F(SharedFileTest, AWriterInThisProcessShutsOutAnother) {
    write_all("W.DAT", "abc");
    SharedFile first, second;
    set_path(first, "W.DAT");
    // The other spelling leads to the same file, so the two writers must be recognised as rivals
    // despite their different paths.
    set_path(second, "w.dat");
    ASSERT_TRUE(opened(open_shared(first, kModeUpdate, 1, 0)));
    EXPECT_TRUE(refused(open_shared(second, kModeRewrite, 1, 0)));
    // A rewrite empties the file, so the refusal has to come before anything is cut.
    EXPECT_EQ(read_all("W.DAT"), "abc");
    EXPECT_TRUE(opened(open_shared(second, kModeRead, 1, 0)));
    close_shared(first);
    // Closing the first writer frees the place, and the reader can now become the writer.
    EXPECT_TRUE(opened(switch_shared_mode(second, kModeUpdate, 1, 0)));
}

TEST_F(SharedFileTest, AnotherNodeHoldingUpdateModeRefusesEveryWriter) {
    write_all("CSPLAYER.DAT", std::string(272, 'p'));
    // The holder is another process here, so the refusals below cannot come from a record kept
    // inside this one.
    OtherNode node("CSPLAYER.DAT", kModeUpdate);
    ASSERT_TRUE(node.holds());

    SharedFile file;
    set_path(file, "CSPLAYER.DAT");
    ASSERT_TRUE(opened(open_shared(file, kModeRead, 1, 0)));  // a reader is never blocked
    EXPECT_TRUE(shared_seek(file, 136));
    uint8_t record[136];
    EXPECT_EQ(shared_read(file, record, sizeof record), 136u);

    EXPECT_TRUE(refused(switch_shared_mode(file, kModeUpdate, 1, 0)));
    // A refused switch does not fall back to the old mode: the file is closed, though the position
    // 136 + 136 = 272 stays saved. The caller has to open it again, as is done after the release.
    EXPECT_EQ(file.state, 0);
    EXPECT_EQ(file.savedPosition, 272);
    for (int mode : {kModeAppend, kModeRewrite}) {
        EXPECT_TRUE(refused(open_shared(file, mode, 1, 1)));
        EXPECT_EQ(file.state, 0);
    }
    EXPECT_EQ(fs::file_size("CSPLAYER.DAT"), 272u);  // the refused rewrite cut nothing

    node.release();
    ASSERT_TRUE(opened(open_shared(file, kModeRead, 1, 0)));
    EXPECT_TRUE(opened(switch_shared_mode(file, kModeUpdate, 1, 0)));
    EXPECT_TRUE(opened(restore_shared_mode(file)));
}

TEST_F(SharedFileTest, AReaderOnAnotherNodeBlocksNobody) {
    // The explicit length keeps the final NUL, which a plain literal would lose in the conversion
    // to a string.
    write_all("CSINFO.DAT", std::string("Jan 15 1989\0", 12));
    OtherNode node("CSINFO.DAT", kModeRead);
    ASSERT_TRUE(node.holds());
    SharedFile file;
    set_path(file, "CSINFO.DAT");
    ASSERT_TRUE(opened(open_shared(file, kModeRead, 1, 0)));
    ASSERT_TRUE(opened(switch_shared_mode(file, kModeUpdate, 1, 0)));
    // Nothing was read before the switch, so the position is still 0 and the three letters replace
    // "Jan" without touching the rest.
    EXPECT_EQ(shared_write(file, "Feb", 3), 3u);
    EXPECT_TRUE(opened(restore_shared_mode(file)));
    EXPECT_EQ(read_all("CSINFO.DAT"), std::string("Feb 15 1989\0", 12));
}

TEST_F(SharedFileTest, AWriterHereMakesTheOtherNodesOpenFail) {
    write_all("CSINFO.DAT", "x");
    SharedFile file;
    set_path(file, "CSINFO.DAT");
    ASSERT_TRUE(opened(open_shared(file, kModeUpdate, 1, 0)));
    OtherNode writer("CSINFO.DAT", kModeUpdate);
    // The child's open is refused while this process writes, yet the reader below gets in: writers
    // shut out writers only.
    EXPECT_FALSE(writer.holds());
    OtherNode reader("CSINFO.DAT", kModeRead);
    EXPECT_TRUE(reader.holds());
}

TEST_F(SharedFileTest, DosNamesFindFilesWhateverTheirCase) {
    fs::create_directories("Node1/sub");
    write_all("door.sys", "lower");
    write_all("Node1/sub/Chain.Txt", "chain");
    write_all("A.TXT", "upper");
    write_all("a.txt", "lower");
    // These two names differ only in case and neither is the one asked for. Capitals come before
    // small letters in byte order, so "B.txt" wins over "b.TXT".
    write_all("b.TXT", "bee");
    write_all("B.txt", "BEE");
    struct Row {
        const char* dosName;
        const char* content;
    } rows[] = {
        {"DOOR.SYS", "lower"},
        {"NODE1\\SUB\\CHAIN.TXT", "chain"},
        {"./node1/Sub/chain.txt", "chain"},
        {"A.TXT", "upper"},  // the exact case comes first
        {"a.txt", "lower"},
        {"b.txt", "BEE"},  // neither exact: the first in byte order
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dosName);
        SharedFile file;
        set_path(file, row.dosName);
        ASSERT_TRUE(opened(open_shared(file, kModeRead, 1, 0)));
        // One byte fewer than the buffer is read, so the zero fill always ends the text.
        char buf[16] = {};
        shared_read(file, buf, sizeof buf - 1);
        EXPECT_STREQ(buf, row.content);
    }
    // The temporary directory keeps its exact spelling, and the rest mixes both separators and the
    // wrong case, so an absolute path is resolved part by part.
    std::string absolute = (dir.path() / "NODE1").string() + "\\Sub\\CHAIN.TXT";
    SharedFile file;
    set_path(file, absolute);
    EXPECT_TRUE(opened(open_shared(file, kModeRead, 1, 0)));

    // Creating a name that exists in another case opens the existing file.
    set_path(file, "DOOR.SYS");
    ASSERT_TRUE(opened(open_shared(file, kModeAppend, 1, 1)));
    EXPECT_TRUE(shared_puts(file, "!"));
    close_shared(file);
    EXPECT_EQ(read_all("door.sys"), "lower!");
    EXPECT_FALSE(fs::exists(dir.path() / "DOOR.SYS"));

    // A new file in a directory found without regard to case.
    set_path(file, "NODE1\\NEW.DAT");
    ASSERT_TRUE(opened(open_shared(file, kModeRewrite, 1, 1)));
    // The directory is matched to the existing Node1, while the new file keeps the spelling it was
    // asked for.
    EXPECT_TRUE(fs::exists("Node1/NEW.DAT"));
}

TEST_F(SharedFileTest, NameWithoutItsNulStopsAtTheBuffer) {
    SharedFile file;
    // Fills the whole field so that no NUL is left; opening must stop reading the name at the
    // field's end and report an ordinary missing file.
    std::memset(file.path, 'N', sizeof file.path);
    EXPECT_EQ(open_errno(open_shared(file, kModeRead, 1, 0)), ENOENT);
}

}  // namespace
