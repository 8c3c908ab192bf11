// Saving and loading the whole bar: streams, files and the registry.
#include "qxbar.h"

namespace {

std::string GroupKey(const std::string& Path, int GroupIndex) {
    return Path + "\\Group " + std::to_string(GroupIndex + 1);
}

std::string ItemKey(const std::string& Path, int GroupIndex, int ItemIndex) {
    return GroupKey(Path, GroupIndex) + "\\Item " + std::to_string(ItemIndex + 1);
}

}  // namespace

// ---------------------------------------------------------------- the bar

void TQXBar::SaveToStream(TStream* Stream) { FGroups->WriteData(Stream); }

void TQXBar::LoadFromStream(TStream* Stream) { FGroups->ReadData(Stream); }

void TQXBar::SaveToFile(const std::string& FileName) {
    {
        TFileStream stream(FileName, fmCreate);
        SaveToStream(&stream);
    }
    RepaintBar();
}

void TQXBar::LoadFromFile(const std::string& FileName) {
    TFileStream stream(FileName, fmOpenRead);
    LoadFromStream(&stream);
}

void TQXBar::SaveToRegistry(HKEY RootKey, const std::string& Path) {
    TRegistry registry;
    registry.SetRootKey(RootKey);
    registry.OpenKey(Path, true);
    FGroups->SaveToRegistry(&registry, Path);
}

void TQXBar::LoadFromRegistry(HKEY RootKey, const std::string& Path) {
    TRegistry registry;
    registry.SetRootKey(RootKey);
    registry.OpenKey(Path, false);
    FGroups->LoadFromRegistry(&registry, Path);
    RepaintBar();
}

// ---------------------------------------------------------------- groups

void TQXBarGroups::SaveToRegistry(TRegistry* Registry, const std::string& Path) {
    Registry->WriteInteger("Groups", GetCount());
    for (TQXBarGroup* group : FList) group->SaveToRegistry(Registry, Path);
}

void TQXBarGroups::LoadFromRegistry(TRegistry* Registry, const std::string& Path) {
    Clear();
    int32_t count = Registry->ReadInteger("Groups");
    for (int32_t i = 0; i < count; ++i) Add(std::string())->LoadFromRegistry(Registry, Path);
}

void TQXBarGroup::SaveToRegistry(TRegistry* Registry, const std::string& Path) {
    Registry->OpenKey(GroupKey(Path, GetIndex()), true);
    Registry->WriteString("Caption", FCaption);
    Registry->WriteInteger("End Color", FEndColor);
    Registry->WriteInteger("Color", FColor);
    Registry->WriteInteger("Start Color", FStartColor);
    Registry->WriteInteger("Style", int32_t(FStyle));
    Registry->WriteInteger("Caption Color", FCaptionColor);
    Registry->WriteInteger("Fixed Bitmap", FFixedBitmap ? 1 : 0);
    Registry->WriteInteger("Tag", FTag);
    Registry->WriteInteger("Image Size", int32_t(FImageSize));
    Registry->WriteString("Hint", FHint);
    Registry->WriteInteger("Show Hint", FShowHint ? 1 : 0);
    FItems->SaveToRegistry(Registry, Path);
}

void TQXBarGroup::LoadFromRegistry(TRegistry* Registry, const std::string& Path) {
    // A missing key leaves the previous one open; the missing values then
    // raise the registry error.
    Registry->OpenKey(GroupKey(Path, GetIndex()), false);
    FCaption = Registry->ReadString("Caption");
    FEndColor = Registry->ReadInteger("End Color");
    FColor = Registry->ReadInteger("Color");
    FStartColor = Registry->ReadInteger("Start Color");
    int32_t style = Registry->ReadInteger("Style");
    if (style < gbColor || style > gbGradient) throw ERegistryException("Invalid data type for 'Style'");
    FStyle = TQXBGroupBackgroungStyle(style);
    FCaptionColor = Registry->ReadInteger("Caption Color");
    FFixedBitmap = Registry->ReadInteger("Fixed Bitmap") != 0;
    FTag = Registry->ReadInteger("Tag");
    int32_t size = Registry->ReadInteger("Image Size");
    if (size < isSmall || size > isLarge) throw ERegistryException("Invalid data type for 'Image Size'");
    FImageSize = TQXBImageSize(size);
    FHint = Registry->ReadString("Hint");
    FShowHint = Registry->ReadInteger("Show Hint") != 0;
    FItems->LoadFromRegistry(Registry, Path);
}

// ---------------------------------------------------------------- items

void TQXBarItems::SaveToRegistry(TRegistry* Registry, const std::string& Path) {
    Registry->WriteInteger("Items", GetCount());
    for (TQXBarItem* item : FList) item->SaveToRegistry(Registry, Path);
}

void TQXBarItems::LoadFromRegistry(TRegistry* Registry, const std::string& Path) {
    Clear();
    int32_t count = Registry->ReadInteger("Items");
    for (int32_t i = 0; i < count; ++i) Add(std::string(), -1)->LoadFromRegistry(Registry, Path);
}

void TQXBarItem::SaveToRegistry(TRegistry* Registry, const std::string& Path) {
    int group = FGroup ? FGroup->GetIndex() : -1;
    Registry->OpenKey(ItemKey(Path, group, GetIndex()), true);
    Registry->WriteInteger("Image Index", FImageIndex);
    Registry->WriteInteger("Over Image Index", FOverImageIndex);
    Registry->WriteString("Caption", FCaption);
    Registry->WriteInteger("Tag", FTag);
    Registry->WriteString("Hint", FHint);
    Registry->WriteInteger("Show Hint", FShowHint ? 1 : 0);
}

void TQXBarItem::LoadFromRegistry(TRegistry* Registry, const std::string& Path) {
    int group = FGroup ? FGroup->GetIndex() : -1;
    Registry->OpenKey(ItemKey(Path, group, GetIndex()), false);
    FImageIndex = Registry->ReadInteger("Image Index");
    FOverImageIndex = Registry->ReadInteger("Over Image Index");
    FCaption = Registry->ReadString("Caption");
    FTag = Registry->ReadInteger("Tag");
    FHint = Registry->ReadString("Hint");
    FShowHint = Registry->ReadInteger("Show Hint") != 0;
}
