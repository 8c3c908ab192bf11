/*
 * Moves bytes between memory, files and typed values through a small stream interface. The helpers
 * for integers, strings and copying are built on ReadBuffer and WriteBuffer, which turn a short
 * transfer into an exception, and those rest on the virtual Read, Write and Seek of the concrete
 * stream. Memory streams work on a byte vector and a position; file streams sit on a buffered C
 * file and track position and size themselves. A separate per-thread counter limits how many
 * pixels may be decoded while a budget is open.
 */
#include "core/streams.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

void TStream::ReadBuffer(void* Buffer, int32_t Count) {
    if (Count < 0) throw EReadError(SysConsts::SReadError);
    if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError(SysConsts::SReadError);
}

void TStream::WriteBuffer(const void* Buffer, int32_t Count) {
    if (Count < 0) throw EWriteError(SysConsts::SWriteError);
    if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError(SysConsts::SWriteError);
}

// A Count of 0 means the whole source from its start, while any other count copies from the
// source's current position. If the source runs short, ReadBuffer raises after earlier 64 KB
// blocks have already been written.
int64_t TStream::CopyFrom(TStream* Source, int64_t Count) {
    if (Count == 0) {
        Source->SetPosition(0);
        Count = Source->GetSize();
    }
    int64_t result = Count;
    char buffer[65536];
    while (Count > 0) {
        int32_t n = int32_t(std::min<int64_t>(Count, sizeof buffer));
        Source->ReadBuffer(buffer, n);
        WriteBuffer(buffer, n);
        Count -= n;
    }
    return result;
}

// Measures by seeking to the end and back, so a stream that inherits this needs a working Seek;
// the position is restored before returning.
int64_t TStream::GetSize() {
    int64_t pos = Seek(0, soCurrent);
    int64_t size = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return size;
}

void TStream::SetSize(int64_t) {}

int32_t TStream::ReadInt32() {
    uint8_t b[4];
    ReadBuffer(b, 4);
    // Each byte is widened to unsigned before shifting, because a top byte of 0x80 or more would
    // not fit a signed int. Bytes 78 56 34 12 give 0x12345678.
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

uint32_t TStream::ReadUInt32() { return uint32_t(ReadInt32()); }

uint16_t TStream::ReadUInt16() {
    uint8_t b[2];
    ReadBuffer(b, 2);
    return uint16_t(b[0] | b[1] << 8);
}

uint8_t TStream::ReadByte() {
    uint8_t b;
    ReadBuffer(&b, 1);
    return b;
}

bool TStream::ReadBool() { return ReadByte() != 0; }

void TStream::WriteInt32(int32_t V) { WriteUInt32(uint32_t(V)); }

void TStream::WriteUInt32(uint32_t V) {
    uint8_t b[4] = {uint8_t(V), uint8_t(V >> 8), uint8_t(V >> 16), uint8_t(V >> 24)};
    WriteBuffer(b, 4);
}

void TStream::WriteUInt16(uint16_t V) {
    uint8_t b[2] = {uint8_t(V), uint8_t(V >> 8)};
    WriteBuffer(b, 2);
}

void TStream::WriteByte(uint8_t V) { WriteBuffer(&V, 1); }

std::string TStream::ReadLString() {
    int32_t n = ReadInt32();
    if (n < 0 || n > Remaining()) throw EReadError(SysConsts::SReadError);
    std::string s(size_t(n), '\0');
    ReadBuffer(s.data(), n);
    return s;
}

void TStream::WriteLString(const std::string& S) {
    WriteInt32(int32_t(S.size()));
    WriteBuffer(S.data(), int32_t(S.size()));
}

// ---------------------------------------------------------------- pixel budget

namespace {
// Depth and remainder belong to the thread, so a budget opened on one thread does not limit
// decoding on another.
thread_local int gBudgetDepth = 0;
thread_local int64_t gBudgetLeft = 0;
}  // namespace

TPixelBudget::TPixelBudget(int64_t Pixels) {
    if (gBudgetDepth++ == 0) gBudgetLeft = Pixels;
}

TPixelBudget::~TPixelBudget() { --gBudgetDepth; }

void TPixelBudget::Take(int64_t Pixels) {
    if (gBudgetDepth == 0) return;
    // A negative request is refused because subtracting it would enlarge the budget.
    if (Pixels < 0 || Pixels > gBudgetLeft) throw EReadError(SysConsts::SReadError);
    gBudgetLeft -= Pixels;
}

// ---------------------------------------------------------------- memory

int32_t TCustomMemoryStream::Read(void* Buffer, int32_t Count) {
    if (Count <= 0 || FPosition < 0) return 0;
    int64_t avail = int64_t(FData.size()) - FPosition;
    if (avail <= 0) return 0;
    int32_t n = int32_t(std::min<int64_t>(avail, Count));
    std::memcpy(Buffer, FData.data() + FPosition, size_t(n));
    FPosition += n;
    return n;
}

// The position is not clamped: past the end Read returns 0 and Write grows the data, while a
// negative position makes both move nothing.
int64_t TCustomMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    switch (Origin) {
    case soBeginning: FPosition = Offset; break;
    case soCurrent: FPosition += Offset; break;
    case soEnd: FPosition = int64_t(FData.size()) + Offset; break;
    }
    return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
    if (!FData.empty()) Stream->WriteBuffer(FData.data(), int32_t(FData.size()));
}

void TCustomMemoryStream::SaveToFile(const std::string& FileName) {
    TFileStream fs(FileName, fmCreate);
    SaveToStream(&fs);
}

int32_t TMemoryStream::Write(const void* Buffer, int32_t Count) {
    if (Count <= 0 || FPosition < 0) return 0;
    int64_t end = FPosition + Count;
    // The vector only grows here, so overwriting bytes in the middle keeps the tail.
    if (end > int64_t(FData.size())) FData.resize(size_t(end));
    std::memcpy(FData.data() + FPosition, Buffer, size_t(Count));
    FPosition = end;
    return Count;
}

void TMemoryStream::SetSize(int64_t NewSize) {
    FData.resize(size_t(std::max<int64_t>(0, NewSize)));
    if (FPosition > NewSize) FPosition = NewSize;
}

void TMemoryStream::Clear() {
    FData.clear();
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
    // The source is read from its start wherever it stood, and this stream is left at position 0,
    // ready to be read.
    Stream->SetPosition(0);
    int64_t n = Stream->GetSize();
    FData.resize(size_t(n));
    if (n) Stream->ReadBuffer(FData.data(), int32_t(n));
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
    TFileStream fs(FileName, fmOpenRead);
    LoadFromStream(&fs);
}

TStringStream::TStringStream(const std::string& S) {
    FData.assign(S.begin(), S.end());
}

// ---------------------------------------------------------------- files

namespace {
constexpr size_t kFileBufferSize = 1 << 16;
}

void THandleStream::Attach(std::FILE* Handle) {
    FHandle = Handle;
    // setvbuf must come before any other operation on the file, so Attach has to run straight
    // after opening.
    std::setvbuf(FHandle, nullptr, _IOFBF, kFileBufferSize);
    struct stat st;
    FSize = fstat(fileno(FHandle), &st) == 0 ? int64_t(st.st_size) : 0;
    FPosition = 0;
}

int32_t THandleStream::Read(void* Buffer, int32_t Count) {
    if (Count <= 0 || FPosition >= FSize) return 0;
    // The seek goes to where the stream already stands; it is there to let the C library change
    // direction from writing to reading.
    if (FLastIO == ioWrite) fseeko(FHandle, off_t(FPosition), SEEK_SET);
    FLastIO = ioRead;
    int32_t n = int32_t(fread_unlocked(Buffer, 1, size_t(Count), FHandle));
    FPosition += n;
    return n;
}

int32_t THandleStream::Write(const void* Buffer, int32_t Count) {
    if (Count <= 0) return 0;
    if (FLastIO == ioRead) fseeko(FHandle, off_t(FPosition), SEEK_SET);
    FLastIO = ioWrite;
    int32_t n = int32_t(fwrite_unlocked(Buffer, 1, size_t(Count), FHandle));
    FPosition += n;
    FSize = std::max(FSize, FPosition);
    return n;
}

int64_t THandleStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    int64_t target = Origin == soBeginning ? Offset : Origin == soCurrent ? FPosition + Offset : FSize + Offset;
    // GetPosition arrives here with offset 0, so this exit keeps position queries from disturbing
    // the buffer. FLastIO stays as it was, since no real seek took place.
    if (target == FPosition) return FPosition;
    if (target < 0 || fseeko(FHandle, off_t(target), SEEK_SET) != 0) return -1;
    FPosition = target;
    FLastIO = ioNone;
    return FPosition;
}

void THandleStream::SetSize(int64_t NewSize) {
    // Buffered bytes must reach the file before it is cut, or a later flush could write them
    // beyond the new end.
    std::fflush(FHandle);
    if (ftruncate(fileno(FHandle), off_t(NewSize)) != 0) throw EStreamError("Cannot set the stream size");
    FSize = NewSize;
    if (FPosition > NewSize) Seek(NewSize, soBeginning);
}

TFileStream::TFileStream(const std::string& FileName, uint16_t Mode) : FFileName(FileName) {
    if (Mode == fmCreate) {
        std::FILE* f = std::fopen(FileName.c_str(), "w+b");
        if (!f) throw EFCreateError("Cannot create file " + FileName);
        Attach(f);
        return;
    }
    const char* how = "rb";
    // The low two bits hold the access mode and sharing bits are dropped: 0x0022 & 3 is 2,
    // fmOpenReadWrite. Writing uses "r+b" because "wb" would empty an existing file.
    switch (Mode & 3) {
    case fmOpenWrite:
    case fmOpenReadWrite: how = "r+b"; break;
    default: break;
    }
    std::FILE* f = std::fopen(FileName.c_str(), how);
    struct stat st;
    // fopen can succeed on a directory when reading, so that case is closed and reported as an
    // open failure.
    if (f && (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode))) {
        std::fclose(f);
        f = nullptr;
    }
    if (!f) throw EFOpenError("Cannot open file " + FileName);
    Attach(f);
}

TFileStream::~TFileStream() {
    // Closing also writes out what is still buffered. THandleStream does not close the handle
    // itself, so this class owns it.
    if (FHandle) std::fclose(FHandle);
}
