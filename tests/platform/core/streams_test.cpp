/*
 * Checks the memory and file streams through the same kind of sequence: write typed values, move
 * the position, read them back, then run off the end. Integers are stored low byte first and
 * strings carry a four-byte length before their bytes. Reads and writes share one position, so a
 * test must rewind before it reads what it wrote. Short reads, bad lengths, negative counts and
 * failed opens must raise the matching exception class.
 */
#include "core/streams.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <fstream>

TEST(MemoryStream, ReadWriteSeekAndSize) {
    TMemoryStream m;
    m.WriteInt32(100);
    m.WriteLString("abc");
    m.WriteByte(7);
    // Four bytes for the integer, four for the string length, three letters and one byte: 12.
    EXPECT_EQ(m.GetSize(), 4 + 4 + 3 + 1);
    const uint8_t expected[] = {100, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c', 7};
    EXPECT_EQ(std::vector<uint8_t>(m.Memory(), m.Memory() + m.GetSize()),
              std::vector<uint8_t>(std::begin(expected), std::end(expected)));
    m.SetPosition(0);
    EXPECT_EQ(m.ReadInt32(), 100);
    EXPECT_EQ(m.ReadLString(), "abc");
    EXPECT_EQ(m.ReadByte(), 7);
    EXPECT_THROW(m.ReadByte(), EReadError);
    // One before the end is position 11, the byte 7 written last.
    m.Seek(-1, soEnd);
    EXPECT_EQ(m.ReadByte(), 7);
}

// Growing from a small buffer past the size where a buffer is mapped on its
// own, sizing up and down, and writing past the end all keep what was there.
TEST(MemoryStream, LargeBuffersKeepTheirBytesAcrossResizes) {
    // The value depends on the index (0, 16, 32, 49 and so on), so bytes that were lost or moved
    // show up as a mismatch.
    auto pattern = [](int64_t i) { return uint8_t((i * 131) >> 3); };
    TMemoryStream m;
    std::vector<uint8_t> chunk(1 << 16);
    // 9 MiB, written as 144 chunks of 64 KiB, so the buffer has to grow many times.
    const int64_t total = int64_t(9) << 20;
    for (int64_t at = 0; at < total; at += int64_t(chunk.size())) {
        for (size_t k = 0; k < chunk.size(); ++k) chunk[k] = pattern(at + int64_t(k));
        m.WriteBuffer(chunk.data(), int32_t(chunk.size()));
    }
    // Asks for Memory() on every access instead of keeping the pointer, because a resize may move
    // the block.
    auto holds = [&](int64_t Size) {
        for (int64_t i = 0; i < Size; ++i)
            if (m.Memory()[i] != pattern(i)) return false;
        return true;
    };
    ASSERT_EQ(m.GetSize(), total);
    EXPECT_TRUE(holds(total));
    m.SetSize(total * 2);
    EXPECT_EQ(m.GetSize(), total * 2);
    // Just the old bytes are compared; nothing is claimed about the added half.
    EXPECT_TRUE(holds(total));
    m.SetSize(3 << 20);
    // Shrinking below the position pulls it back to the new end.
    EXPECT_EQ(m.GetPosition(), 3 << 20);
    EXPECT_TRUE(holds(3 << 20));
    m.Seek(0, soEnd);
    m.WriteInt32(0x01020304);
    EXPECT_EQ(m.GetSize(), (3 << 20) + 4);
    EXPECT_TRUE(holds(3 << 20));
    m.Clear();
    EXPECT_EQ(m.GetSize(), 0);
}

TEST(MemoryStream, ShortReadRaisesAndKeepsWhatWasRead) {
    TMemoryStream m;
    m.WriteUInt16(0x0102);
    m.SetPosition(0);
    uint8_t buf[4] = {0, 0, 0, 0};
    EXPECT_THROW(m.ReadBuffer(buf, 4), EReadError);
    // The two bytes that were there, low byte first, are delivered before the exception is raised.
    EXPECT_EQ(buf[0], 2);
    EXPECT_EQ(buf[1], 1);
}

TEST(MemoryStream, ImpossibleStringLengthRaisesBeforeAllocating) {
    // A negative length, one byte more than the four that follow, and one that would ask for 2
    // GiB. The length has to be compared with what is left before a buffer is made.
    for (int32_t len : {-1, 5, 0x7FFFFFFF}) {
        TMemoryStream m;
        m.WriteInt32(len);
        m.WriteBuffer("abcd", 4);
        m.SetPosition(0);
        EXPECT_THROW(m.ReadLString(), EReadError) << len;
    }
}

TEST(MemoryStream, NegativeCountIsAnError) {
    TMemoryStream m;
    char c;
    EXPECT_THROW(m.ReadBuffer(&c, -1), EReadError);
    EXPECT_THROW(m.WriteBuffer(&c, -1), EWriteError);
}

TEST(FileStream, CreateWriteReopenRead) {
    TempDir dir;
    std::string name = dir.File("data.bin");
    {
        TFileStream f(name, fmCreate);
        f.WriteLString("hello");
    }
    {
        TFileStream f(name, fmOpenRead | fmShareDenyWrite);
        // Four length bytes plus five letters.
        EXPECT_EQ(f.GetSize(), 9);
        EXPECT_EQ(f.ReadLString(), "hello");
        EXPECT_THROW(f.ReadByte(), EReadError);
    }
    {
        TFileStream f(name, fmCreate);  // truncates
        EXPECT_EQ(f.GetSize(), 0);
    }
}

// The stream keeps its own position and size: reads and writes that follow
// each other at one position, overwrites, seeks from the end and truncation
// all see the bytes the file holds.
TEST(FileStream, MixedReadsAndWritesKeepPositionAndSize) {
    TempDir dir;
    std::string name = dir.File("mixed.bin");
    TFileStream f(name, fmCreate);
    f.WriteBuffer("abcdefghij", 10);
    EXPECT_EQ(f.GetSize(), 10);
    f.SetPosition(2);
    char three[3];
    f.ReadBuffer(three, 3);
    EXPECT_EQ(std::string(three, 3), "cde");
    // Overwrites f and g, which moves the position from 5 to 7, where h follows.
    f.WriteBuffer("XY", 2);  // right after a read, at position 5
    EXPECT_EQ(f.GetPosition(), 7);
    EXPECT_EQ(f.ReadByte(), 'h');  // right after a write
    EXPECT_EQ(f.Seek(-1, soEnd), 9);
    // Starts at 9, so J replaces the last letter and K and L extend the file from 10 to 12 bytes.
    f.WriteBuffer("JKL", 3);  // grows the file
    EXPECT_EQ(f.GetSize(), 12);
    EXPECT_EQ(f.Remaining(), 0);
    // Cuts the file below the position, which moves to the new end; abcde and X remain.
    f.SetSize(6);
    EXPECT_EQ(f.GetPosition(), 6);
    f.SetPosition(0);
    char all[6];
    f.ReadBuffer(all, 6);
    EXPECT_EQ(std::string(all, 6), "abcdeX");
    EXPECT_THROW(f.ReadByte(), EReadError);
    // A target before the start is reported as -1, not by an exception.
    EXPECT_EQ(f.Seek(-1, soBeginning), -1);
}

TEST(FileStream, ErrorsNameTheFile) {
    TempDir dir;
    std::string missing = dir.File("missing.bin");
    try {
        TFileStream f(missing, fmOpenRead);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file " + missing);
    }
    // Creating a file does not create the folders on its path, so this must fail.
    std::string bad = dir.File("no/such/folder/x.bin");
    try {
        TFileStream f(bad, fmCreate);
        FAIL();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file " + bad);
    }
    EXPECT_THROW(TFileStream(dir.Path(), fmOpenRead), EFOpenError);  // a folder is no file
}
