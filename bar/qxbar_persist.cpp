// Saving and loading the whole bar: streams, files and the registry.
#include "qxbar.h"

namespace {

// Keys count from 1 while indexes count from 0: index 0 becomes "Group 1" under Path. Saving and
// loading share this function, so a change to the format makes earlier saves unreadable.
std::string GroupKey(const std::string& Path, int GroupIndex) {
    return Path + "\\Group " + std::to_string(GroupIndex + 1);
}

// Items are nested under their group: group index 0 and item index 2 give "Group 1\Item 3" under
// Path.
std::string ItemKey(const std::string& Path, int GroupIndex, int ItemIndex) {
    return GroupKey(Path, GroupIndex) + "\\Item " + std::to_string(ItemIndex + 1);
}

// A key the counts promise but the store lacks makes the store corrupt; the
// key opened before must never stand in for it.
void OpenExistingKey(TRegistry* Registry, const std::string& Key) {
    // The false argument means the key is not created, so loading never adds empty keys to the
    // store.
    if (!Registry->OpenKey(Key, false)) throw ERegistryException("Failed to open key '" + Key + "'");
}

}  // namespace

// ---------------------------------------------------------------- the bar

void TQXBar::SaveToStream(TStream* Stream) { FGroups->WriteData(Stream); }

void TQXBar::LoadFromStream(TStream* Stream) { FGroups->ReadData(Stream); }

void TQXBar::SaveToFile(const std::string& FileName) {
    {
        // fmCreate replaces an existing file. The inner block closes the stream before the bar is
        // repainted.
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
    // Values go to the key that is open, so Path must be opened, and created if need be, before
    // the group count is written.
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
    // The count has to be written before the loop, because each group opens its own key and later
    // values would land there instead. Loading goes by this count, so keys numbered above it are
    // not read.
    Registry->WriteInteger("Groups", GetCount());
    // Indexes go down with the calls: looking each one up would make a save
    // quadratic in the number of items.
    for (size_t i = 0; i < FList.size(); ++i) FList[i]->SaveToRegistryAt(Registry, Path, int(i));
}

void TQXBarGroups::LoadFromRegistry(TRegistry* Registry, const std::string& Path) {
    // Loading replaces the contents. The old groups are gone before the first value is read, so an
    // exception later on leaves the bar with only what was loaded up to then.
    Clear();
    // Read before the loop for the same reason as in saving: the first group moves the registry to
    // another key. A count of zero or less leaves the bar empty.
    int32_t count = Registry->ReadInteger("Groups");
    for (int32_t i = 0; i < count; ++i) Add(std::string())->LoadFromRegistryAt(Registry, Path, i);
}

void TQXBarGroup::SaveToRegistry(TRegistry* Registry, const std::string& Path) {
    // A group saved on its own goes under the number of its present position, so moving it between
    // a save and a load makes it use another group's key.
    SaveToRegistryAt(Registry, Path, GetIndex());
}

void TQXBarGroup::LoadFromRegistry(TRegistry* Registry, const std::string& Path) {
    LoadFromRegistryAt(Registry, Path, GetIndex());
}

void TQXBarGroup::SaveToRegistryAt(TRegistry* Registry, const std::string& Path, int Index) {
    // Opens the group's own key, which all the writes below depend on.
    Registry->OpenKey(GroupKey(Path, Index), true);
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
    // Must stay last: the items first write their count into this group's key, which is still
    // open, and then move on to keys of their own.
    FItems->SaveToRegistryAt(Registry, Path, Index);
}

void TQXBarGroup::LoadFromRegistryAt(TRegistry* Registry, const std::string& Path, int Index) {
    OpenExistingKey(Registry, GroupKey(Path, Index));
    FCaption = Registry->ReadString("Caption");
    FEndColor = Registry->ReadInteger("End Color");
    FColor = Registry->ReadInteger("Color");
    FStartColor = Registry->ReadInteger("Start Color");
    int32_t style = Registry->ReadInteger("Style");
    // The number is checked before the cast, so a value outside the range ends the load instead of
    // becoming an invalid style. Fields read before it keep their new values.
    if (style < gbColor || style > gbGradient) throw ERegistryException("Invalid data type for 'Style'");
    FStyle = TQXBGroupBackgroungStyle(style);
    FCaptionColor = Registry->ReadInteger("Caption Color");
    // Saved as 1 or 0, but any other nonzero number also loads as true.
    FFixedBitmap = Registry->ReadInteger("Fixed Bitmap") != 0;
    FTag = Registry->ReadInteger("Tag");
    int32_t size = Registry->ReadInteger("Image Size");
    if (size < isSmall || size > isLarge) throw ERegistryException("Invalid data type for 'Image Size'");
    FImageSize = TQXBImageSize(size);
    FHint = Registry->ReadString("Hint");
    FShowHint = Registry->ReadInteger("Show Hint") != 0;
    // Comes after the group's own values because loading the items leaves a different key open.
    FItems->LoadFromRegistryAt(Registry, Path, Index);
}

// ---------------------------------------------------------------- items

void TQXBarItems::SaveToRegistry(TRegistry* Registry, const std::string& Path) {
    // Items without a group pass -1, which becomes "Group 0", a number that no group in the list
    // uses.
    SaveToRegistryAt(Registry, Path, FGroup ? FGroup->GetIndex() : -1);
}

void TQXBarItems::LoadFromRegistry(TRegistry* Registry, const std::string& Path) {
    LoadFromRegistryAt(Registry, Path, FGroup ? FGroup->GetIndex() : -1);
}

void TQXBarItems::SaveToRegistryAt(TRegistry* Registry, const std::string& Path, int GroupIndex) {
    // Writes into whichever key is open, so the caller must have opened the group's key;
    // SaveToRegistryAt of the group does so.
    Registry->WriteInteger("Items", GetCount());
    for (size_t i = 0; i < FList.size(); ++i) FList[i]->SaveToRegistryAt(Registry, Path, GroupIndex, int(i));
}

void TQXBarItems::LoadFromRegistryAt(TRegistry* Registry, const std::string& Path, int GroupIndex) {
    // Empties the list first, so loading twice does not double the items.
    Clear();
    int32_t count = Registry->ReadInteger("Items");
    // The empty caption is a placeholder that the load overwrites at once. If an item's key is
    // absent, the exception leaves that blank item at the end of the list.
    for (int32_t i = 0; i < count; ++i) Add(std::string(), -1)->LoadFromRegistryAt(Registry, Path, GroupIndex, i);
}

void TQXBarItem::SaveToRegistry(TRegistry* Registry, const std::string& Path) {
    SaveToRegistryAt(Registry, Path, FGroup ? FGroup->GetIndex() : -1, GetIndex());
}

void TQXBarItem::LoadFromRegistry(TRegistry* Registry, const std::string& Path) {
    LoadFromRegistryAt(Registry, Path, FGroup ? FGroup->GetIndex() : -1, GetIndex());
}

void TQXBarItem::SaveToRegistryAt(TRegistry* Registry, const std::string& Path, int GroupIndex, int Index) {
    // The item's key remains open on return, so a caller cannot write further values of its own
    // without reopening its key.
    Registry->OpenKey(ItemKey(Path, GroupIndex, Index), true);
    Registry->WriteInteger("Image Index", FImageIndex);
    Registry->WriteInteger("Over Image Index", FOverImageIndex);
    Registry->WriteString("Caption", FCaption);
    Registry->WriteInteger("Tag", FTag);
    Registry->WriteString("Hint", FHint);
    Registry->WriteInteger("Show Hint", FShowHint ? 1 : 0);
}

void TQXBarItem::LoadFromRegistryAt(TRegistry* Registry, const std::string& Path, int GroupIndex, int Index) {
    // Throws before any field changes if the key is absent, so the item then keeps its former
    // values.
    OpenExistingKey(Registry, ItemKey(Path, GroupIndex, Index));
    FImageIndex = Registry->ReadInteger("Image Index");
    FOverImageIndex = Registry->ReadInteger("Over Image Index");
    FCaption = Registry->ReadString("Caption");
    FTag = Registry->ReadInteger("Tag");
    FHint = Registry->ReadString("Hint");
    FShowHint = Registry->ReadInteger("Show Hint") != 0;
}
