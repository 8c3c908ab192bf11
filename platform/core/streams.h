// Byte streams: memory and file streams, with little-endian helpers.
#pragma once

#include "core/bulkmemory.h"
#include "core/classes.h"

#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <utility>
#include <vector>

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// File modes of TFileStream.
inline constexpr uint16_t fmCreate = 0xFFFF;
inline constexpr uint16_t fmOpenRead = 0x0000;
inline constexpr uint16_t fmOpenWrite = 0x0001;
inline constexpr uint16_t fmOpenReadWrite = 0x0002;
inline constexpr uint16_t fmShareDenyWrite = 0x0020;

class TStream : public TObject {
    QX_CLASS(TStream)
public:
    // Read and Write move at most Count bytes and return how many moved.
    virtual int32_t Read(void* Buffer, int32_t Count) = 0;
    virtual int32_t Write(const void* Buffer, int32_t Count) = 0;
    virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;

    // Raise EReadError/EWriteError when fewer bytes than asked for move.
    void ReadBuffer(void* Buffer, int32_t Count);
    void WriteBuffer(const void* Buffer, int32_t Count);
    int64_t CopyFrom(TStream* Source, int64_t Count);

    int64_t GetPosition() { return Seek(0, soCurrent); }
    void SetPosition(int64_t Pos) { Seek(Pos, soBeginning); }
    virtual int64_t GetSize();
    virtual void SetSize(int64_t NewSize);
    // Bytes between the position and the end.
    int64_t Remaining() { return GetSize() - GetPosition(); }

    // Little-endian fixed-size values.
    int32_t ReadInt32();
    uint32_t ReadUInt32();
    uint16_t ReadUInt16();
    uint8_t ReadByte();
    bool ReadBool();
    void WriteInt32(int32_t V);
    void WriteUInt32(uint32_t V);
    void WriteUInt16(uint16_t V);
    void WriteByte(uint8_t V);
    void WriteBool(bool V) { WriteByte(V ? 1 : 0); }
    // A 32-bit byte count followed by that many bytes. A count that is
    // negative or larger than what is left raises EReadError before anything
    // is allocated.
    std::string ReadLString();
    void WriteLString(const std::string& S);
};

// The storage of memory streams: growing it leaves the new bytes as they are
// (a stream about to be written has no use for zeros), and a buffer of
// megabytes is bulk memory, so that copying tens of megabytes through a stream
// is not dominated by faulting them in page by page.
template <class T>
struct TStreamAllocator {
    using value_type = T;
    TStreamAllocator() = default;
    template <class U>
    TStreamAllocator(const TStreamAllocator<U>&) noexcept {}
    T* allocate(size_t N) { return static_cast<T*>(AllocateBulkMemory(N * sizeof(T))); }
    void deallocate(T* P, size_t N) noexcept { FreeBulkMemory(P, N * sizeof(T)); }
    template <class U>
    void construct(U* P) noexcept {
        ::new (static_cast<void*>(P)) U;
    }
    template <class U, class... A>
    void construct(U* P, A&&... Args) {
        ::new (static_cast<void*>(P)) U(std::forward<A>(Args)...);
    }
    template <class U>
    bool operator==(const TStreamAllocator<U>&) const noexcept {
        return true;
    }
};

using TStreamBytes = std::vector<uint8_t, TStreamAllocator<uint8_t>>;

class TCustomMemoryStream : public TStream {
    QX_CLASS(TCustomMemoryStream)
public:
    int32_t Read(void* Buffer, int32_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    const uint8_t* Memory() const { return FData.data(); }
    void SaveToStream(TStream* Stream);
    void SaveToFile(const std::string& FileName);
protected:
    TStreamBytes FData;
    int64_t FPosition = 0;
};

class TMemoryStream : public TCustomMemoryStream {
    QX_CLASS(TMemoryStream)
public:
    int32_t Write(const void* Buffer, int32_t Count) override;
    void SetSize(int64_t NewSize) override;
    void Clear();
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const std::string& FileName);
};

// Reads and writes are buffered. The stream keeps its own position and size,
// so asking for either (as every length check does) costs no seek.
class THandleStream : public TStream {
    QX_CLASS(THandleStream)
public:
    int32_t Read(void* Buffer, int32_t Count) override;
    int32_t Write(const void* Buffer, int32_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t GetSize() override { return FSize; }
    void SetSize(int64_t NewSize) override;
protected:
    // Takes over an open file: learns its size and sets up the buffer.
    void Attach(std::FILE* Handle);
    std::FILE* FHandle = nullptr;
    int64_t FPosition = 0;
    int64_t FSize = 0;
private:
    // The C library wants a seek between a write and a read that follows it
    // (and the other way round).
    enum { ioNone, ioRead, ioWrite } FLastIO = ioNone;
};

// fmCreate creates or truncates the file; the fmOpen modes open an existing
// one. Failure raises EFCreateError "Cannot create file <name>" or
// EFOpenError "Cannot open file <name>".
class TFileStream : public THandleStream {
    QX_CLASS(TFileStream)
public:
    TFileStream(const std::string& FileName, uint16_t Mode);
    ~TFileStream() override;
    const std::string& FileName() const { return FFileName; }
private:
    std::string FFileName;
};

// Pictures decoded during one read of outside bytes (a form, a collection's
// data, a file) share one budget of pixels, so that a small stream cannot
// make the reader allocate without bound. A budget opened while another is
// open shares the outer one. Without an open budget every picture is still
// held to its own limit.
class TPixelBudget {
public:
    static constexpr int64_t kDefaultPixels = int64_t(1) << 26;  // 64 megapixels, 256 MB decoded
    explicit TPixelBudget(int64_t Pixels = kDefaultPixels);
    ~TPixelBudget();
    TPixelBudget(const TPixelBudget&) = delete;
    TPixelBudget& operator=(const TPixelBudget&) = delete;
    // Takes Pixels from the open budget; raises EReadError, taking nothing,
    // when that would overdraw it.
    static void Take(int64_t Pixels);
};

// A memory stream over a string, for text.
class TStringStream : public TMemoryStream {
    QX_CLASS(TStringStream)
public:
    explicit TStringStream(const std::string& S = {});
    std::string DataString() const { return std::string(FData.begin(), FData.end()); }
};
