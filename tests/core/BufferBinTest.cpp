#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <vector>

#include "TestSupport.h"
#include "core/BufferBin.h"
#include "core/File.h"

using namespace testsupport;

namespace {
std::vector<uint8_t> B(std::initializer_list<int> bytes) {
    std::vector<uint8_t> out;
    for (int b : bytes) out.push_back(static_cast<uint8_t>(b));
    return out;
}
TBaseBuffer FromBytes(const std::vector<uint8_t>& bytes) {
    TBaseBuffer buffer;
    for (uint8_t b : bytes) buffer.PutByte(b);
    return buffer;
}
std::string UserFile(const std::string& name) { return UserFolder() + "/" + name; }
}  // namespace

TEST(Checksum, GivesTheCheckValues) {
    const struct {
        std::string text;
        uint32_t seed;
        uint32_t expected;
    } cases[] = {
        {"abc", 0, 0x2C17398Cu},
        {"123456789", 0, 0x89A1897Fu},
        {"123456789", 0xFFFFFFFFu, 0x0376E6E7u},  // with the all-ones start it is CRC-32/MPEG-2
        {"", 0x12345678u, 0},
    };
    for (const auto& c : cases) {
        TBaseBuffer buffer;
        for (char ch : c.text) buffer.PutByte(static_cast<uint8_t>(ch));
        EXPECT_EQ(buffer.Checksum(c.seed), c.expected) << c.text;
    }
}

// Any one flipped bit is put back by the checksum it fails, whatever the seed; more bits of
// one byte, two changed bytes, or a block past the size limit, are left as they are.
TEST(Checksum, PutsBackOneFlippedBitAndNothingElse) {
    std::vector<uint8_t> saved;
    for (int i = 0; i < 61; ++i) saved.push_back(static_cast<uint8_t>(i * 37 + 11));
    for (uint32_t seed : {0u, 0x1234567u}) {
        const uint32_t stored = Crc32(saved.data(), saved.size(), seed);
        for (size_t at = 0; at < saved.size(); ++at) {
            for (int bit = 0; bit < 8; ++bit) {
                std::vector<uint8_t> damaged = saved;
                damaged[at] ^= static_cast<uint8_t>(1 << bit);
                ASSERT_TRUE(MendOneFlippedBit(damaged, stored, seed)) << at << " " << bit;
                ASSERT_EQ(damaged, saved) << at << " " << bit;
            }
            for (int change : {0x03, 0x5A, 0x81, 0xFF}) {
                std::vector<uint8_t> damaged = saved;
                damaged[at] ^= static_cast<uint8_t>(change);
                const std::vector<uint8_t> asDamaged = damaged;
                EXPECT_FALSE(MendOneFlippedBit(damaged, stored, seed)) << at << " " << change;
                EXPECT_EQ(damaged, asDamaged) << at << " " << change;
            }
        }
        std::vector<uint8_t> twoChanged = saved;
        twoChanged[3] ^= 0x40;
        twoChanged[40] ^= 0x01;
        const std::vector<uint8_t> asDamaged = twoChanged;
        EXPECT_FALSE(MendOneFlippedBit(twoChanged, stored, seed));
        EXPECT_EQ(twoChanged, asDamaged);
        std::vector<uint8_t> whole = saved;
        EXPECT_FALSE(MendOneFlippedBit(whole, stored, seed));
    }
    std::vector<uint8_t> large(kMaxMendedSize + 1, 7);
    const uint32_t stored = Crc32(large.data(), large.size(), 0);
    large[5] = 6;
    EXPECT_FALSE(MendOneFlippedBit(large, stored, 0));
    EXPECT_EQ(large[5], 6);
}

namespace {
// The checksum differences a one-place change of a file of `size` data bytes and its 4
// checksum bytes can make: one for each changed bit (or for each value of a changed byte,
// when `wholeBytes`) of the data, and the stored checksum's own. Any damage whose
// difference is among them passes for such a change. Sorted; `distinct` tells how many
// differ.
std::vector<uint32_t> Explanations(size_t size, bool wholeBytes, size_t& distinct) {
    std::vector<uint32_t> differences;
    for (uint32_t change = 1; change < 256; ++change) {
        if (!wholeBytes && (change & (change - 1)) != 0) continue;
        // The difference of the change followed by `zeros` zero bytes (the checksum is linear).
        std::vector<uint8_t> bytes{static_cast<uint8_t>(change)};
        uint32_t c = Crc32(bytes.data(), 1, 0);
        const uint8_t zero = 0;
        for (size_t zeros = 0; zeros < size; ++zeros) {
            differences.push_back(c);
            c = Crc32(&zero, 1, c);
        }
        for (int shift = 0; shift < 32; shift += 8) differences.push_back(change << shift);
    }
    std::sort(differences.begin(), differences.end());
    distinct = static_cast<size_t>(std::unique(differences.begin(), differences.end()) - differences.begin());
    return differences;
}
}  // namespace

// What the checksum's arithmetic gives: in a profile of 439 bytes (435 of data) and in a
// file of the largest size mended, every single flipped bit has a difference of its own, so
// the mend is never in doubt, and random damage passes for one 32 times less often than
// it passed for one changed byte.
TEST(Checksum, EveryFlippedBitHasADifferenceOfItsOwn) {
    for (size_t size : {size_t(435), kMaxMendedSize}) {
        size_t bits = 0, bytes = 0;
        Explanations(size, false, bits);
        Explanations(size, true, bytes);
        EXPECT_EQ(bits, 8 * (size + 4)) << size;
        const double in = 4294967296.0;
        std::printf("%zu bytes of data and 4 of checksum: %zu single-bit explanations (1 in %.0f of all differences),"
                    " %zu single-byte ones (1 in %.0f)\n",
                    size, bits, in / static_cast<double>(bits), bytes, in / static_cast<double>(bytes));
    }
}

TEST(BaseBuffer, EncodesValuesLittleEndian) {
    TBaseBuffer buffer;
    buffer.WriteInt(-2);
    buffer.WriteInt(0x01020304);
    buffer.WriteFixed(1.0f);
    buffer.WriteFixed(-0.0015f);  // -1.5 truncates toward zero
    buffer.WriteFixed(0.4f);
    buffer.WriteShort(-1);
    buffer.WriteShort(0x12345);  // the low 16 bits only
    buffer.WriteBool(true);
    buffer.WriteBool(false);
    buffer.WriteString("ab");
    buffer.WriteString("");
    buffer.WriteBytes(B({9, 8}));
    EXPECT_EQ(buffer.Bytes(), B({0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1, 0xE8, 3, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x90, 1, 0, 0,
                                 0xFF, 0xFF, 0x45, 0x23, 1, 0, 2, 0, 'a', 'b', 0, 0, 2, 0, 0, 0, 9, 8}));

    EXPECT_EQ(buffer.ReadInt(), -2);
    EXPECT_EQ(buffer.ReadInt(), 0x01020304);
    EXPECT_FLOAT_EQ(buffer.ReadFixed(), 1.0f);
    EXPECT_FLOAT_EQ(buffer.ReadFixed(), -0.001f);
    EXPECT_FLOAT_EQ(buffer.ReadFixed(), 0.4f);
    EXPECT_EQ(buffer.ReadShort(), -1);
    EXPECT_EQ(buffer.ReadShort(), 0x2345);
    EXPECT_TRUE(buffer.ReadBool());
    EXPECT_FALSE(buffer.ReadBool());
    EXPECT_EQ(buffer.ReadString(), "ab");
    EXPECT_EQ(buffer.ReadString(), "");
    std::vector<uint8_t> bytes{7};
    EXPECT_TRUE(buffer.ReadBytes(bytes));
    EXPECT_EQ(bytes, B({9, 8}));
    EXPECT_TRUE(buffer.AtEnd());
    EXPECT_FALSE(buffer.ReadFailed());

    TBaseBuffer odd = FromBytes(B({5}));
    EXPECT_TRUE(odd.ReadBool());  // any non-zero byte is true
}

TEST(BaseBuffer, RealsOutsideTheIntegerRangeAreClamped) {
    TBaseBuffer buffer;
    buffer.WriteFixed(std::numeric_limits<float>::infinity());
    buffer.WriteFixed(-1e30f);
    buffer.WriteFixed(std::nanf(""));
    EXPECT_EQ(buffer.ReadInt(), INT32_MAX);
    EXPECT_EQ(buffer.ReadInt(), INT32_MIN);
    EXPECT_EQ(buffer.ReadInt(), 0);
}

TEST(BaseBuffer, ReadsPastTheEndFailWithoutAllocating) {
    TBaseBuffer empty;
    EXPECT_EQ(empty.GetByte(), 0);
    EXPECT_EQ(empty.ReadInt(), 0);
    EXPECT_TRUE(empty.ReadFailed());

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } strings[] = {
        {"length beyond the data", B({0xFF, 0x7F, 'a', 'b'})},
        {"top bit of the length set", B({0x00, 0x80, 'a'})},
        {"length cut short", B({0x05})},
    };
    for (const auto& c : strings) {
        TBaseBuffer buffer = FromBytes(c.bytes);
        EXPECT_EQ(buffer.ReadString(), "") << c.name;
        EXPECT_TRUE(buffer.ReadFailed()) << c.name;
    }

    TBaseBuffer huge = FromBytes(B({0xFF, 0xFF, 0xFF, 0x7F, 1, 2}));
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_FALSE(huge.ReadBytes(bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(huge.ReadFailed());

    TBaseBuffer nested = FromBytes(B({3, 0, 0, 0, 1}));
    TBaseBuffer inner;
    EXPECT_FALSE(nested.GetBuffer(inner));
}

TEST(BaseBuffer, LongStringsAreCutSoTheyReadBack) {
    TBaseBuffer buffer;
    buffer.WriteString(std::string(40000, 'x'));
    buffer.WriteInt(77);
    EXPECT_EQ(buffer.ReadString(), std::string(32767, 'x'));
    EXPECT_EQ(buffer.ReadInt(), 77);
    EXPECT_FALSE(buffer.ReadFailed());
}

TEST(BaseBuffer, NestedBufferCarriesBytesAndChecksum) {
    TBaseBuffer inner = FromBytes(B({'a', 'b', 'c'}));
    TBaseBuffer outer;
    outer.PutBuffer(inner);
    outer.WriteInt(5);
    EXPECT_EQ(outer.Bytes(), B({3, 0, 0, 0, 'a', 'b', 'c', 0x8C, 0x39, 0x17, 0x2C, 5, 0, 0, 0}));

    TBaseBuffer read;
    EXPECT_TRUE(outer.GetBuffer(read));
    EXPECT_EQ(read.Bytes(), B({'a', 'b', 'c'}));
    EXPECT_EQ(read.GetByte(), 'a');  // a fresh buffer reads from its start
    EXPECT_EQ(outer.ReadInt(), 5);
}

TEST(BufferBin, SavesChecksumThenBytesAndLoadsThemBack) {
    UseGameIdentity();
    TBufferBin buffer;
    for (char c : std::string("abc")) buffer.PutByte(static_cast<uint8_t>(c));
    ASSERT_TRUE(buffer.SaveToFile("user:a.dat", true, 0));
    EXPECT_EQ(ReadFile(UserFile("a.dat")), std::string("\x8C\x39\x17\x2C" "abc"));
    EXPECT_FALSE(PathExists(UserFile("a.dat.tmp")));
    ASSERT_TRUE(buffer.SaveToFile("user:b.dat", false, 0));
    EXPECT_EQ(ReadFile(UserFile("b.dat")), "abc");

    TBufferBin loaded;
    ASSERT_TRUE(loaded.LoadFromFile("user:a.dat", true, 0));
    EXPECT_EQ(loaded.Bytes(), B({'a', 'b', 'c'}));
    EXPECT_FALSE(loaded.HasError());
    ASSERT_TRUE(loaded.LoadFromFile("user:b.dat", false, 0));
    EXPECT_EQ(loaded.Size(), 3u);

    // Saving it again writes the same bytes: the loaded buffer counts as written.
    ASSERT_TRUE(loaded.SaveToFile("user:c.dat", true, 0));
    EXPECT_EQ(ReadFile(UserFile("c.dat")), ReadFile(UserFile("a.dat")));

    TBufferBin empty;
    ASSERT_TRUE(empty.SaveToFile("user:empty.dat", true, 0));
    EXPECT_EQ(ReadFile(UserFile("empty.dat")), std::string(4, '\0'));
    EXPECT_TRUE(empty.LoadFromFile("user:empty.dat", true, 0));
    EXPECT_EQ(empty.Size(), 0u);
}

// A save is left out only where it would change nothing: a plain file of the folder's own
// that holds the same bytes and their checksum. A link or a second name would become a file
// of its own by a save, so it is no save already made, whatever bytes it leads to.
TEST(BufferBin, IsSavedOnlyInAPlainFileOfItsOwnHoldingItsBytes) {
    UseGameIdentity();
    EmptyUserFolder();
    TBufferBin buffer;
    for (char c : std::string("abc")) buffer.PutByte(static_cast<uint8_t>(c));
    ASSERT_TRUE(buffer.SaveToFile("user:same.dat", true, 0));
    const std::string same = ReadFile(UserFile("same.dat"));
    std::string otherByte = same, otherSum = same;
    otherByte.back() = 'd';
    otherSum[0] = static_cast<char>(otherSum[0] ^ 1);
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        bool saved;
    } cases[] = {
        {"the same bytes", [&](const std::string& path) { WriteFile(path, same); }, true},
        {"another byte", [&](const std::string& path) { WriteFile(path, otherByte); }, false},
        {"the bytes with another checksum", [&](const std::string& path) { WriteFile(path, otherSum); }, false},
        {"the bytes without a checksum", [&](const std::string& path) { WriteFile(path, "abc"); }, false},
        {"the bytes and one more", [&](const std::string& path) { WriteFile(path, same + "d"); }, false},
        {"nothing", [](const std::string&) {}, false},
        {"a link to the same bytes",
         [&](const std::string& path) { ASSERT_EQ(symlink(UserFile("same.dat").c_str(), path.c_str()), 0); }, false},
        {"a second name of the same bytes",
         [&](const std::string& path) { ASSERT_EQ(link(UserFile("same.dat").c_str(), path.c_str()), 0); }, false},
    };
    for (const auto& c : cases) {
        std::remove(UserFile("target.dat").c_str());
        c.make(UserFile("target.dat"));
        EXPECT_EQ(buffer.IsSavedIn("user:target.dat", 0), c.saved) << c.name;
    }
}

TEST(BufferBin, DamagedFilesFailAndLeaveTheBufferEmpty) {
    UseGameIdentity();
    const std::string good = std::string("\x8C\x39\x17\x2C" "abc");
    std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"shorter than the checksum", good.substr(0, 3)},
        {"truncated", good.substr(0, 6)},
        {"surplus byte", good + "d"},
    };
    for (size_t i = 0; i < good.size(); ++i) {
        std::string flipped = good;
        flipped[i] = static_cast<char>(flipped[i] ^ 0x10);
        cases.push_back({"byte " + std::to_string(i) + " flipped", flipped});
    }
    for (const auto& c : cases) {
        WriteFile(UserFile("d.dat"), c.second);
        TBufferBin buffer;
        buffer.PutByte(1);
        EXPECT_FALSE(buffer.LoadFromFile("user:d.dat", true, 0)) << c.first;
        EXPECT_EQ(buffer.Size(), 0u) << c.first;
        EXPECT_TRUE(buffer.HasError()) << c.first;
        EXPECT_EQ(ReadFile(UserFile("d.dat")), c.second) << c.first;  // loading never touches the file
    }
    TBufferBin missing;
    EXPECT_FALSE(missing.LoadFromFile("user:none.dat", true, 0));
    EXPECT_FALSE(missing.HasError());
}

// A load of a file that does not open (missing, or there but unreadable) reads nothing:
// the error flag still tells of the last file that was read, whichever way that went.
TEST(BufferBin, AFileThatDoesNotOpenLeavesTheErrorFlagAsItWas) {
    UseGameIdentity();
    const std::string good = std::string("\x8C\x39\x17\x2C" "abc");
    ASSERT_TRUE(WriteFile(UserFile("good.dat"), good));
    ASSERT_TRUE(WriteFile(UserFile("bad.dat"), good.substr(0, 3)));  // shorter than its checksum
    ASSERT_TRUE(WriteFile(UserFile("closed.dat"), good));
    InjectFileFailure(UserFile("closed.dat"), EACCES);
    for (const bool mending : {false, true})
        for (const char* last : {"user:good.dat", "user:bad.dat"})
            for (const char* absent : {"user:none.dat", "user:closed.dat"}) {
                const std::string what = std::string(last) + " then " + absent + (mending ? ", mending" : "");
                TBufferBin buffer;
                const auto load = [&](const char* path) {
                    return mending ? buffer.LoadFromFileMendingOneBit(path, 0) : buffer.LoadFromFile(path, true, 0);
                };
                const bool wasRead = load(last);
                const bool error = buffer.HasError();
                EXPECT_EQ(error, !wasRead) << what;
                EXPECT_FALSE(load(absent)) << what;
                EXPECT_EQ(buffer.HasError(), error) << what;
                EXPECT_EQ(buffer.Size(), 0u) << what;
            }
    InjectFileFailure(UserFile("closed.dat"), 0);
}

TEST(BufferBin, FailedSaveKeepsTheOldFile) {
    UseGameIdentity();
    WriteFile(UserFile("keep.dat"), "old");
    TBufferBin buffer;
    buffer.PutByte('n');
    // The temporary cannot be created: nothing changes.
    MakeDirs(UserFile("keep.dat.tmp"));
    EXPECT_FALSE(buffer.SaveToFile("user:keep.dat", true, 0));
    EXPECT_EQ(ReadFile(UserFile("keep.dat")), "old");
    RemoveTree(UserFile("keep.dat.tmp"));
    // The target cannot be replaced: the temporary is removed again.
    MakeDirs(UserFile("dir.dat"));
    EXPECT_FALSE(buffer.SaveToFile("user:dir.dat", true, 0));
    EXPECT_FALSE(PathExists(UserFile("dir.dat.tmp")));
    EXPECT_FALSE(buffer.SaveToFile("user:no/such/folder.dat", true, 0));
}

// The temporary file of a save is made as a file of its own: a link planted under its name
// (to a file elsewhere, or to a name that is not there yet), a second name of another file
// or a named pipe is replaced, never written through, and the save goes through.
TEST(BufferBin, ASaveNeverWritesThroughWhatLiesUnderItsTemporaryName) {
    UseGameIdentity();
    alarm(60);  // a save that opened the pipe for writing would wait for a reader for ever
    // Beside it, so that the second name can be made on any file system.
    const std::string target = UserFile("precious.txt");
    struct Case {
        const char* name;
        std::function<void()> plant;
        std::string targetAfter;  // "" for no file there
    };
    const std::vector<Case> cases = {
        {"a link to a file", [&] { std::filesystem::create_symlink(target, UserFile("s.dat.tmp")); }, "precious"},
        {"a link to a missing name",
         [&] {
             std::remove(target.c_str());
             std::filesystem::create_symlink(target, UserFile("s.dat.tmp"));
         },
         ""},
        {"a second name of a file", [&] { ASSERT_EQ(link(target.c_str(), UserFile("s.dat.tmp").c_str()), 0); },
         "precious"},
        {"a named pipe", [&] { ASSERT_EQ(mkfifo(UserFile("s.dat.tmp").c_str(), 0644), 0); }, "precious"},
    };
    for (const Case& c : cases) {
        std::remove(UserFile("s.dat").c_str());
        std::remove(UserFile("s.dat.tmp").c_str());
        ASSERT_TRUE(WriteFile(target, "precious"));
        c.plant();
        TBufferBin buffer;
        for (char ch : std::string("abc")) buffer.PutByte(static_cast<uint8_t>(ch));
        EXPECT_TRUE(buffer.SaveToFile("user:s.dat", false, 0)) << c.name;
        EXPECT_EQ(ReadFile(UserFile("s.dat")), "abc") << c.name;
        EXPECT_EQ(PathExists(target), !c.targetAfter.empty()) << c.name;
        if (!c.targetAfter.empty()) {
            EXPECT_EQ(ReadFile(target), c.targetAfter) << c.name;
        }
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(UserFile("s.dat.tmp")))) << c.name;
    }
    alarm(0);
}

// A file that is there but cannot be read (its owner or mode deny the game: an injected
// open failure here, as the tests may run as root; a named pipe; a folder) is neither
// missing nor damaged, and a save never replaces it. Nothing blocks on the pipe.
TEST(BufferBin, AFileThereThatCannotBeReadIsNeitherMissingNorReplaced) {
    UseGameIdentity();
    alarm(60);
    const std::string path = UserFile("u.dat");
    struct Case {
        const char* name;
        std::function<void()> make;
        int error;
    };
    const std::vector<Case> cases = {
        {"another user's file",
         [&] {
             WriteFile(path, "\x8C\x39\x17\x2C" "abc");
             InjectFileFailure(path, EACCES);
         },
         EACCES},
        {"a named pipe", [&] { mkfifo(path.c_str(), 0644); }, ENXIO},
        {"a folder", [&] { MakeDirs(path); }, EISDIR},
    };
    for (const Case& c : cases) {
        RemoveTree(path);
        c.make();
        TBufferBin buffer;
        EXPECT_FALSE(buffer.LoadFromFile("user:u.dat", true, 0)) << c.name;
        EXPECT_TRUE(buffer.IsUnreadable()) << c.name;
        EXPECT_FALSE(buffer.HasError()) << c.name;
        EXPECT_EQ(buffer.LoadError(), c.error) << c.name;
        EXPECT_FALSE(buffer.LoadFromFileMendingOneBit("user:u.dat", 0)) << c.name;
        EXPECT_TRUE(buffer.IsUnreadable()) << c.name;
        buffer.PutByte('n');
        EXPECT_FALSE(buffer.SaveToFile("user:u.dat", true, 0)) << c.name;
        InjectFileFailure(path, 0);
        std::error_code error;
        const auto status = std::filesystem::status(path, error);
        if (c.error == EACCES) {
            EXPECT_EQ(ReadFile(path), std::string("\x8C\x39\x17\x2C" "abc")) << c.name;
        }
        if (c.error == ENXIO) {
            EXPECT_EQ(status.type(), std::filesystem::file_type::fifo) << c.name;
        }
        if (c.error == EISDIR) {
            EXPECT_EQ(status.type(), std::filesystem::file_type::directory) << c.name;
        }
        EXPECT_FALSE(PathExists(path + ".tmp")) << c.name;
    }
    RemoveTree(path);
    TBufferBin missing;
    EXPECT_FALSE(missing.LoadFromFile("user:u.dat", true, 0));
    EXPECT_FALSE(missing.IsUnreadable());
    EXPECT_EQ(missing.LoadError(), ENOENT);
    alarm(0);
}

// The mending load puts back any one flipped bit of a file, its checksum's included, and
// nothing more; its form for a file's bytes held in memory does the same.
TEST(BufferBin, TheMendingLoadPutsBackOneFlippedBitOfTheFile) {
    UseGameIdentity();
    TBufferBin saved;
    for (int i = 0; i < 300; ++i) saved.PutByte(static_cast<uint8_t>(i * 7));
    ASSERT_TRUE(saved.SaveToFile("user:m.dat", true, 0));
    const std::string good = ReadFile(UserFile("m.dat"));
    TBufferBin buffer, fromBytes;
    // Loads the file both ways; both must come to the same.
    const auto load = [&](const std::string& file, const std::string& what) {
        EXPECT_TRUE(WriteFile(UserFile("m.dat"), file));
        const bool loaded = buffer.LoadFromFileMendingOneBit("user:m.dat", 0);
        EXPECT_EQ(fromBytes.LoadFromBytesMendingOneBit(std::vector<uint8_t>(file.begin(), file.end()), 0), loaded)
            << what;
        EXPECT_EQ(fromBytes.Mended(), buffer.Mended()) << what;
        EXPECT_EQ(fromBytes.HasError(), buffer.HasError()) << what;
        EXPECT_EQ(fromBytes.Bytes(), buffer.Bytes()) << what;
        EXPECT_EQ(ReadFile(UserFile("m.dat")), file) << what;  // loading never touches the file
        return loaded;
    };
    ASSERT_TRUE(load(good, "the saved file"));
    EXPECT_FALSE(buffer.Mended());
    for (size_t at = 0; at < good.size(); ++at)
        for (const int change : {0x01, 0x80, 0x5A}) {
            const bool oneBit = (change & (change - 1)) == 0;
            std::string damaged = good;
            damaged[at] = static_cast<char>(damaged[at] ^ change);
            const std::string what = "byte " + std::to_string(at) + " ^ " + std::to_string(change);
            ASSERT_EQ(load(damaged, what), oneBit) << what;
            EXPECT_EQ(buffer.Mended(), oneBit) << what;
            EXPECT_EQ(buffer.HasError(), !oneBit) << what;
            EXPECT_EQ(buffer.Bytes(), oneBit ? saved.Bytes() : std::vector<uint8_t>()) << what;
        }
    std::string twice = good;
    twice[10] ^= 1;
    twice[200] ^= 1;
    EXPECT_FALSE(load(twice, "two bits flipped"));
    EXPECT_TRUE(buffer.HasError());
    EXPECT_EQ(buffer.Size(), 0u);
    EXPECT_FALSE(load(good.substr(0, 100), "cut short"));
    EXPECT_FALSE(load(good.substr(0, 3), "shorter than its checksum"));
    EXPECT_TRUE(fromBytes.HasError());
}
