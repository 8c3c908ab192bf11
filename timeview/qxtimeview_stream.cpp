// The items' stream: records, the collection, assignment through the stream,
// the "Data" property of form files, and the view's streams and files.
#include "qxtimeview.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kVersion = 110;
constexpr int32_t kVersionWithoutUserValue = 100;

void PutI32(std::string& B, int32_t V) {
    uint32_t u = uint32_t(V);
    char c[4] = {char(u), char(u >> 8), char(u >> 16), char(u >> 24)};
    B.append(c, 4);
}

void PutTime(std::string& B, TDateTime V) {
    char c[8];
    std::memcpy(c, &V, 8);
    B.append(c, 8);
}

void PutStr(std::string& B, const std::string& S) {
    PutI32(B, int32_t(S.size()));
    B.append(S);
}

void PutBool(std::string& B, bool V) { B.push_back(V ? 1 : 0); }

// A time that is not a number would reach an integer conversion when drawn.
TDateTime ReadTime(TStream* Stream) {
    TDateTime v;
    Stream->ReadBuffer(&v, 8);
    if (!std::isfinite(v)) throw EReadError("Invalid time value");
    return v;
}

// Data is an application pointer; the stream keeps its low 32 bits, read back
// sign-extended.
void* ReadPointer(TStream* Stream) { return reinterpret_cast<void*>(intptr_t(Stream->ReadInt32())); }
int32_t PointerBits(void* P) { return int32_t(uint32_t(reinterpret_cast<uintptr_t>(P))); }

void Flush(std::string& B, TStream* Stream) {
    constexpr size_t kChunk = 1 << 20;
    for (size_t at = 0; at < B.size(); at += kChunk)
        Stream->WriteBuffer(B.data() + at, int32_t(std::min(kChunk, B.size() - at)));
    B.clear();
}


}  // namespace

// ---------------------------------------------------------------- item records

std::string TQXTimeViewItem::ReadString(TStream* Stream) { return Stream->ReadLString(); }

void TQXTimeViewItem::WriteString(const std::string& Value, TStream* Stream) { Stream->WriteLString(Value); }

// Fields are stored as they are read: a record cut short keeps what came.
void TQXTimeViewItem::ReadData(TStream* Stream) {
    int32_t version = Stream->ReadInt32();
    FCaption = ReadString(Stream);
    FStartTime = ReadTime(Stream);
    FEndTime = ReadTime(Stream);
    FColor = Stream->ReadInt32();
    UserIndex = Stream->ReadInt32();
    FAllDay = Stream->ReadBool();
    FAllDayColor = Stream->ReadInt32();
    FShowReminder = Stream->ReadBool();
    FPrivateItem = Stream->ReadBool();
    FData = ReadPointer(Stream);
    UserFlag = Stream->ReadBool();
    UserText = ReadString(Stream);
    if (version == kVersion) UserValue = Stream->ReadInt32();
}

void TQXTimeViewItem::WriteData(TStream* Stream) {
    std::string record;
    WriteRecord(record);
    Flush(record, Stream);
}

void TQXTimeViewItem::WriteRecord(std::string& R) const {
    PutI32(R, kVersion);
    PutStr(R, FCaption);
    PutTime(R, FStartTime);
    PutTime(R, FEndTime);
    PutI32(R, FColor);
    PutI32(R, UserIndex);
    PutBool(R, FAllDay);
    PutI32(R, FAllDayColor);
    PutBool(R, FShowReminder);
    PutBool(R, FPrivateItem);
    PutI32(R, PointerBits(FData));
    PutBool(R, UserFlag);
    PutStr(R, UserText);
    PutI32(R, UserValue);
}

// ---------------------------------------------------------------- the collection

void TQXTimeViewItems::ReadRecords(TStream* Stream) {
    Clear();
    Stream->ReadInt32();  // collection version
    int32_t count = Stream->ReadInt32();
    if (count < 0) throw EReadError(SysConsts::SReadError);
    // Nothing is reserved from the count: each record is read as its item is
    // added, so a count larger than the data ends at the stream's end.
    // Read inside an update bracket, the items are attached to the days by
    // the caller once all are read: an item joins the list as Add would
    // make it there, with no days yet.
    for (int32_t i = 0; i < count; ++i) {
        auto* item = new TQXTimeViewItem(this);
        FList.push_back(item);
        item->FAttached = true;
        item->FStartTime = item->FEndTime = 0;
        if (FView) FView->ItemsChanged();
        item->ReadData(Stream);
    }
    if (FView && FView->Live()) FView->CalcDisplay();
}

void TQXTimeViewItems::ReadData(TStream* Stream) {
    TQXTimeViewItems::TUpdateScope update(this);
    ReadRecords(Stream);
}

void TQXTimeViewItems::WriteData(TStream* Stream) {
    std::string b;
    PutI32(b, kVersion);
    PutI32(b, GetCount());
    for (TQXTimeViewItem* item : FList) {
        item->WriteRecord(b);
        if (b.size() >= (1u << 20)) Flush(b, Stream);
    }
    Flush(b, Stream);
}

void TQXTimeViewItems::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TQXTimeViewItems*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // The stream keeps 32 bits of Data: copies in memory take the whole
    // values, taken before reading so that assigning to itself works.
    std::vector<void*> data;
    data.reserve(source->FList.size());
    for (TQXTimeViewItem* item : source->FList) data.push_back(item->FData);
    TQXTimeViewItems::TUpdateScope update(this);
    {
        TMemoryStream stream;
        source->WriteData(&stream);
        stream.SetPosition(0);
        ReadRecords(&stream);
    }
    for (size_t i = 0; i < FList.size() && i < data.size(); ++i) FList[i]->FData = data[i];
    ReattachToDays();
}

// Compares record bytes: IsEqual leaves fields out (UserText among them) that
// an inherited form must still store when they change.
bool TQXTimeViewItems::StoredData(TFiler* Filer) {
    auto* ancestor = dynamic_cast<TQXTimeViewItems*>(Filer->GetAncestor());
    if (!ancestor) return GetCount() > 0;
    if (ancestor->GetCount() != GetCount()) return true;
    std::string a, b;
    for (int i = 0; i < GetCount(); ++i) {
        a.clear();
        b.clear();
        FList[size_t(i)]->WriteRecord(a);
        ancestor->FList[size_t(i)]->WriteRecord(b);
        if (a != b) return true;
    }
    return false;
}

void TQXTimeViewItems::DefineProperties(TFiler* Filer) {
    TPersistent::DefineProperties(Filer);
    // Items read from a form are attached at once; Loaded lays them out.
    Filer->DefineBinaryProperty(
        "Data",
        [this](TStream* s) {
            TQXTimeViewItems::TUpdateScope update(this);
            ReadRecords(s);
            ReattachToDays();
        },
        [this](TStream* s) { WriteData(s); }, StoredData(Filer));
}

// ---------------------------------------------------------------- the view

void TQXTimeView::SaveToStream(TStream* Stream) { FItems->WriteData(Stream); }

void TQXTimeView::LoadFromStream(TStream* Stream) {
    // One layout at the end, not one per item.
    TQXTimeViewItems::TUpdateScope update(FItems.get());
    FItems->ReadData(Stream);
    FItems->ReattachToDays();
}

void TQXTimeView::SaveToFile(const std::string& FileName) {
    TFileStream stream(FileName, fmCreate);
    SaveToStream(&stream);
}

void TQXTimeView::LoadFromFile(const std::string& FileName) {
    TFileStream stream(FileName, fmOpenRead);
    LoadFromStream(&stream);
}

void TQXTimeView::SetItems(TQXTimeViewItems* Value) { FItems->Assign(Value); }
