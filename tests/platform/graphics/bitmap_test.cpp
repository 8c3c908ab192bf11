/*
 * Checks how bitmaps are written to and read from BMP data, and how a failed read behaves. The
 * helpers save a small sample picture to bytes, patch header fields at fixed offsets and feed the
 * result back through a memory stream, so each test can compare exact bytes or spoil a single
 * field. Failed reads are expected to raise one of two exceptions and leave the picture already
 * held untouched. Later tests cover run-length coded pictures, a pixel budget shared between
 * reads, files, assignment and resizing.
 */
#include "core/streams.h"
#include "graphics/graphics.h"
#include "pixels.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(TMemoryStream& m) { return std::vector<uint8_t>(m.Memory(), m.Memory() + m.GetSize()); }

// Reads a little-endian number, the byte order of BMP headers: the bytes 54, 0, 0, 0 give 54. The
// caller must make sure that four bytes exist from "at" on.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
void SetU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
void SetU16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// A small picture with distinct corners.
std::unique_ptr<TBitmap> Sample() {
    // A width of 5 gives rows of 15 bytes, so each stored row needs padding. The corners differ so
    // that a flipped picture shows, and 0x123456 has three different bytes so that swapped
    // channels show too.
    auto b = std::make_unique<TBitmap>(5, 3);
    b->SetPixel(0, 0, clRed);
    b->SetPixel(4, 0, clLime);
    b->SetPixel(0, 2, clBlue);
    b->SetPixel(4, 2, 0x123456);
    return b;
}

std::vector<uint8_t> SampleBmp() {
    TMemoryStream m;
    Sample()->SaveToStream(&m);
    return Bytes(m);
}

void Load(TBitmap& b, const std::vector<uint8_t>& bytes) {
    TMemoryStream m;
    // An empty vector may have a null data pointer, so nothing is written for it and the load
    // meets an empty stream.
    if (!bytes.empty()) m.WriteBuffer(bytes.data(), int32_t(bytes.size()));
    // Writing leaves the position at the end; without this the load would find nothing to read.
    m.SetPosition(0);
    b.LoadFromStream(&m);
}

}  // namespace

TEST(BitmapFiles, SavesACompleteBmpThatRoundTripsByteForByte) {
    const std::vector<uint8_t> first = SampleBmp();
    // Rounds a row up to a multiple of four bytes: 15 + 3 is 18, and clearing the low two bits
    // gives 16. With three rows the file has 14 + 40 + 48 = 102 bytes.
    const uint32_t stride = (5 * 3 + 3) & ~3u;
    ASSERT_EQ(first.size(), 14u + 40u + stride * 3);
    EXPECT_EQ(first[0], 'B');
    EXPECT_EQ(first[1], 'M');
    EXPECT_EQ(U32(first, 2), first.size());
    // The pixel data starts straight after the file header of 14 bytes and the info header of 40,
    // as 24-bit rows need no palette.
    EXPECT_EQ(U32(first, 10), 54u);
    EXPECT_EQ(U32(first, 14), 40u);
    EXPECT_EQ(U32(first, 18), 5u);
    EXPECT_EQ(U32(first, 22), 3u);
    EXPECT_EQ(first[28], 24);
    // bottom-up rows, blue green red
    EXPECT_EQ(first[54], 0xFF);      // (0,2) blue
    // The top row is stored last, at 54 + 2 * 16 = 86, and red is the third byte of a pixel, so
    // this is byte 88.
    EXPECT_EQ(first[54 + 2 * stride + 2], 0xFF);  // (0,0) red

    TBitmap b;
    Load(b, first);
    EXPECT_EQ(b.GetWidth(), 5);
    EXPECT_EQ(b.GetHeight(), 3);
    EXPECT_EQ(b.GetPixel(0, 0), clRed);
    EXPECT_EQ(b.GetPixel(4, 2), 0x123456);
    EXPECT_EQ(b.GetPixelFormat(), pf24bit);
    TMemoryStream again;
    b.SaveToStream(&again);
    EXPECT_EQ(Bytes(again), first);
}

TEST(BitmapFiles, AnEmbeddedBmpIsReadExactlyToItsEnd) {
    const std::vector<uint8_t> bmp = SampleBmp();
    TMemoryStream m;
    m.WriteInt32(77);
    m.WriteBuffer(bmp.data(), int32_t(bmp.size()));
    m.WriteInt32(1234);
    m.WriteLString("after");
    // Skips the leading number, so the picture does not begin at the start of the stream and
    // offsets have to count from where it does begin.
    m.SetPosition(4);
    TBitmap b;
    b.LoadFromStream(&m);
    // The reader must stop at 4 + 102 = 106, or the number and the string stored behind the
    // picture could not be read.
    EXPECT_EQ(m.GetPosition(), int64_t(4 + bmp.size()));
    EXPECT_EQ(m.ReadInt32(), 1234);
    EXPECT_EQ(m.ReadLString(), "after");
    EXPECT_EQ(b.GetPixel(4, 0), clLime);
}

TEST(BitmapFiles, EmptyBitmapWritesNothing) {
    TBitmap b;
    EXPECT_TRUE(b.GetEmpty());
    TMemoryStream m;
    b.SaveToStream(&m);
    EXPECT_EQ(m.GetSize(), 0);
    TBitmap c;
    EXPECT_THROW(c.LoadFromStream(&m), EReadError);
}

TEST(BitmapFiles, BadImagesRaiseAndKeepTheOldPicture) {
    const std::vector<uint8_t> good = SampleBmp();
    // Each case damages one copy of a good file. ReadError tells which exception is due: a read
    // error for data that is cut short or has a wrong signature or file size, and an invalid
    // graphic for header values that make no usable picture.
    struct Case {
        const char* What;
        std::function<void(std::vector<uint8_t>&)> Spoil;
        bool ReadError;  // else EInvalidGraphic
    } cases[] = {
        {"short header", [](auto& b) { b.resize(10); }, true},
        {"truncated rows", [](auto& b) { b.resize(b.size() - 5); }, true},
        {"not BM", [](auto& b) { b[1] = 'X'; }, true},
        {"file size too small", [](auto& b) { SetU32(b, 2, 20); }, true},
        {"file size past the stream", [](auto& b) { SetU32(b, 2, 0x7FFFFFF0); }, true},
        {"unknown info header size", [](auto& b) { SetU32(b, 14, 41); }, false},
        {"zero width", [](auto& b) { SetU32(b, 18, 0); }, false},
        {"absurd width", [](auto& b) { SetU32(b, 18, 100000); }, false},
        {"too many pixels", [](auto& b) { SetU32(b, 18, 30000); SetU32(b, 22, 30000); }, false},
        {"bad bit count", [](auto& b) { SetU16(b, 28, 7); }, false},
        {"rows missing from the image", [](auto& b) { SetU32(b, 22, 50); }, false},
        {"pixel data offset past the end", [](auto& b) { SetU32(b, 10, 5000); }, false},
    };
    for (const Case& k : cases) {
        std::vector<uint8_t> bad = good;
        k.Spoil(bad);
        auto b = Sample();
        b->SetPixel(2, 1, clYellow);
        // The target gets a size and a pixel the sample does not have, so a load that failed
        // halfway and had already replaced something would show in the checks below.
        b->SetSize(6, 4);
        try {
            Load(*b, bad);
            ADD_FAILURE() << k.What << ": no error";
        } catch (const EReadError& e) {
            EXPECT_TRUE(k.ReadError) << k.What;
            EXPECT_STREQ(e.what(), "Stream read error") << k.What;
        } catch (const EInvalidGraphic& e) {
            EXPECT_FALSE(k.ReadError) << k.What;
            EXPECT_STREQ(e.what(), "Bitmap image is not valid") << k.What;
        }
        EXPECT_EQ(b->GetWidth(), 6) << k.What;
        EXPECT_EQ(b->GetHeight(), 4) << k.What;
        EXPECT_EQ(b->GetPixel(2, 1), clYellow) << k.What;
    }
}

TEST(BitmapFiles, ReadsOtherDepthsThroughTheCodec) {
    // An 8-bit paletted, top-down 2 x 2 image: palette red, green.
    std::vector<uint8_t> bmp(14 + 40 + 8 + 8, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    // The file has 70 bytes: 54 of headers, 8 for two palette entries and 8 for two rows.
    SetU32(bmp, 2, uint32_t(bmp.size()));
    SetU32(bmp, 10, 14 + 40 + 8);
    SetU32(bmp, 14, 40);
    SetU32(bmp, 18, 2);
    // A negative height, stored in two's complement, means that the first stored row is the top
    // one.
    SetU32(bmp, 22, uint32_t(-2));  // top-down
    SetU16(bmp, 26, 1);
    SetU16(bmp, 28, 8);
    SetU32(bmp, 46, 2);  // colours used
    bmp[54 + 2] = 0xFF;  // palette 0: red (B, G, R, 0)
    bmp[58 + 1] = 0xFF;  // palette 1: green
    bmp[62] = 0;
    bmp[63] = 1;  // first row: red, green
    // A row holds two pixel bytes and two of padding, so the second row starts at 62 + 4 = 66.
    bmp[66] = 1;
    bmp[67] = 0;  // second row: green, red
    TBitmap b;
    Load(b, bmp);
    EXPECT_EQ(b.GetPixelFormat(), pf8bit);
    EXPECT_EQ(b.GetPixel(0, 0), clRed);
    EXPECT_EQ(b.GetPixel(1, 0), clLime);
    EXPECT_EQ(b.GetPixel(0, 1), clLime);
    EXPECT_EQ(b.GetPixel(1, 1), clRed);
}

namespace {
// Rows of Width pixels coded as runs of colour 1, each row closed by a line end.
std::vector<uint8_t> RunRows(int Width, int Height) {
    std::vector<uint8_t> codes;
    for (int y = 0; y < Height; ++y) {
        // A run's count is a single byte, so a long row is split: 300 pixels become a run of 255
        // and one of 45.
        for (int left = Width; left > 0; left -= 255) codes.insert(codes.end(), {uint8_t(std::min(left, 255)), 1});
        codes.insert(codes.end(), {0, 0});
    }
    // The pair 0, 1 ends the picture, whereas 0, 0 above ends only a row.
    codes.insert(codes.end(), {0, 1});
    return codes;
}
}  // namespace

// A coded picture is read when its bytes can describe it; one that claims
// far more pixels than its bytes could code is refused from its header,
// before anything is decoded.
TEST(BitmapFiles, RunLengthPicturesAreHeldToWhatTheirBytesCanCode) {
    TBitmap b;
    Load(b, Rle8Bmp(300, 200, RunRows(300, 200)));
    EXPECT_EQ(b.GetWidth(), 300);
    EXPECT_EQ(b.GetPixel(299, 199), clWhite);

    // The header claims over 16 million pixels, yet the only code is the end mark. Even 1024 bytes
    // of full runs, two bytes for 255 pixels, could give no more than 130560.
    std::vector<uint8_t> bomb = Rle8Bmp(4096, 4096, {0, 1});
    bomb.resize(1024);  // a kilobyte of padding after the picture's end
    // The size field follows the resize, so the padding counts as part of the file.
    SetU32(bomb, 2, uint32_t(bomb.size()));
    EXPECT_THROW(Load(b, bomb), EReadError);
    EXPECT_THROW(Load(b, Rle8Bmp(4096, 4096, RunRows(4096, 1))), EReadError);  // every other row skipped
    EXPECT_EQ(b.GetWidth(), 300);  // the picture read before stays
}

// Pictures read while a budget is open share it; a budget opened inside
// another draws on the outer one.
TEST(BitmapFiles, PicturesOfOneReadShareAPixelBudget) {
    TBitmap b;
    // The budget is 40 pixels. The first read leaves 25 and the one inside the inner scope leaves
    // 10, so the next 15 are refused. Closing the inner budget gives nothing back, so 15 are
    // refused again, while the final 2 by 5 picture uses the 10 that remain. A refused read must
    // not use up any of the budget.
    TPixelBudget outer(2 * 15 + 10);
    Load(b, SampleBmp());  // 15 pixels
    {
        TPixelBudget inner;  // shares what is left: 25
        Load(b, SampleBmp());
        EXPECT_THROW(Load(b, SampleBmp()), EReadError);
    }
    EXPECT_THROW(Load(b, SampleBmp()), EReadError);
    EXPECT_NO_THROW(Load(b, Rle8Bmp(2, 5, {2, 1, 0, 0, 0, 1})));  // 10 pixels still fit
}

TEST(BitmapFiles, FilesAndAssign) {
    TempDir dir;
    auto b = Sample();
    b->SaveToFile(dir.File("a.bmp"));
    TBitmap c;
    c.LoadFromFile(dir.File("a.bmp"));
    EXPECT_EQ(c.GetPixel(0, 2), clBlue);
    // A file that cannot be opened raises its own exception, distinct from the read error for bad
    // contents.
    EXPECT_THROW(c.LoadFromFile(dir.File("missing.bmp")), EFOpenError);

    TBitmap d;
    d.Assign(b.get());
    b->SetPixel(0, 0, clBlack);
    EXPECT_EQ(d.GetPixel(0, 0), clRed) << "an assigned bitmap owns its pixels";
    d.Assign(nullptr);
    EXPECT_TRUE(d.GetEmpty());

    TPicture pic;
    int changes = 0;
    pic.OnChange = [&](TObject*) { ++changes; };
    pic.LoadFromFile(dir.File("a.bmp"));
    EXPECT_EQ(pic.GetWidth(), 5);
    // One load gives one notification, even though it sets both the size and the pixels.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(b->SaveToPNG(dir.File("a.png")));
    TBitmap e;
    e.LoadFromImageFile(dir.File("a.png"));
    // PNG is lossless, so the colour can be compared exactly.
    EXPECT_EQ(e.GetPixel(0, 2), clBlue);
}

TEST(BitmapFiles, SizeChangesKeepPixelsAndNotify) {
    TBitmap b;
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    b.SetSize(4, 4);
    EXPECT_EQ(changes, 1);
    b.SetPixel(3, 3, clRed);
    // Growing keeps the old pixels and fills the new columns with white.
    b.SetWidth(8);
    EXPECT_EQ(b.GetPixel(3, 3), clRed);
    EXPECT_EQ(b.GetPixel(7, 3), clWhite);
    b.SetHeight(2);
    EXPECT_EQ(b.GetHeight(), 2);
    EXPECT_THROW(b.SetSize(40000, 10), EInvalidGraphic);
    // The refused size must change neither dimension, so the width is still the 8 set before.
    EXPECT_EQ(b.GetWidth(), 8);
    b.SetSize(0, 0);
    EXPECT_TRUE(b.GetEmpty());
}
