/*
 * Draws the pictures of an image list onto white bitmaps and counts the pixels of each colour that
 * land there, so a wrong size, offset or mask shows as a wrong count. Other tests follow the
 * list's announcements: change links count the changes they hear, and a component records the
 * removal of a list it asked about. The lifetime tests free lists, links and owners in different
 * orders, since each side holds a pointer to the other until it is unregistered. The stream test
 * writes a list, reads it back, then feeds the reader damaged copies.
 */
#include "core/streams.h"
#include "graphics/canvas.h"
#include "graphics/imagelist.h"
#include "pixels.h"

#include <gtest/gtest.h>

namespace {

// The caller owns the bitmap. Tests often pass the pointer of a temporary that dies at the end of
// the statement, so the list has to hold its own pixels by the time Add returns.
std::unique_ptr<TBitmap> Solid(int W, int H, TColor C) {
    auto b = std::make_unique<TBitmap>(W, H);
    b->GetCanvas()->GetBrush()->SetColor(C);
    b->GetCanvas()->FillRect(Rect(0, 0, W, H));
    return b;
}

// Hears an image list's removal.
class Watcher : public TComponent {
public:
    using TComponent::TComponent;
    TComponent* Removed = nullptr;
    // Stores the component for opRemove only, so a notice of insertion leaves Removed as it was.
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove) Removed = AComponent;
    }
};

}  // namespace

TEST(ImageLists, AddAndDrawByIndex) {
    TImageList list(nullptr, 8, 6);
    EXPECT_EQ(list.Add(Solid(8, 6, clRed).get()), 0);
    EXPECT_EQ(list.Add(Solid(20, 20, clBlue).get()), 1);  // cut to the list's size
    EXPECT_EQ(list.GetCount(), 2);
    auto b = WhiteBitmap(40, 20);
    list.Draw(b->GetCanvas(), 3, 4, 0);
    // An 8 by 6 picture at (3, 4) ends at 3 + 8 = 11 and 4 + 6 = 10, both exclusive, and covers 48
    // pixels.
    EXPECT_EQ(InkBox(*b), TRect(3, 4, 11, 10));
    EXPECT_EQ(CountColor(*b, clRed), 48);
    list.Draw(b->GetCanvas(), 20, 4, 1);
    // The 20 by 20 source would give 400 blue pixels; cut to the list's 8 by 6 it gives 48.
    EXPECT_EQ(CountColor(*b, clBlue), 48);
    // Indexes the list does not hold draw nothing.
    auto before = CountColor(*b, clWhite);
    list.Draw(b->GetCanvas(), 0, 0, 2);
    list.Draw(b->GetCanvas(), 0, 0, -1);
    EXPECT_EQ(CountColor(*b, clWhite), before);
}

TEST(ImageLists, MasksAndTransparentPixels) {
    TImageList list(nullptr, 4, 4);
    auto pic = Solid(4, 4, clRed);
    auto mask = Solid(4, 4, clBlack);
    mask->SetPixel(0, 0, clWhite);  // white in the mask: transparent
    list.Add(pic.get(), mask.get());
    auto small = Solid(2, 2, clBlue);  // padded: the rest is transparent
    list.Add(small.get());
    auto keyed = Solid(4, 4, clFuchsia);
    keyed->SetPixel(1, 1, clGreen);
    list.AddMasked(keyed.get(), clFuchsia);

    auto b = WhiteBitmap(20, 10);
    list.Draw(b->GetCanvas(), 0, 0, 0);
    list.Draw(b->GetCanvas(), 5, 0, 1);
    list.Draw(b->GetCanvas(), 10, 0, 2);
    EXPECT_EQ(b->GetPixel(0, 0), clWhite);
    // One of the 16 red pixels is masked out, which leaves 15. The 2 by 2 blue picture adds 4 and
    // nothing for its padding, and the keyed one keeps just its green pixel.
    EXPECT_EQ(CountColor(*b, clRed), 15);
    EXPECT_EQ(CountColor(*b, clBlue), 4);
    EXPECT_EQ(CountColor(*b, clGreen), 1);
    EXPECT_EQ(CountColor(*b, clFuchsia), 0);
}

TEST(ImageLists, DisabledPicturesAreGreyed) {
    TImageList list(nullptr, 6, 6);
    list.Add(Solid(6, 6, clNavy).get());
    auto b = WhiteBitmap(10, 10);
    list.Draw(b->GetCanvas(), 1, 1, 0, false);
    EXPECT_EQ(CountColor(*b, clNavy), 0);
    // The picture has 36 pixels and more than 20 must take the shadow colour. The box below ends
    // at 8 rather than 7, which allows ink one pixel past the picture's right and bottom edges.
    EXPECT_GT(CountColor(*b, ColorToRGB(clBtnShadow)), 20);
    EXPECT_TRUE(Inside(InkBox(*b), TRect(1, 1, 8, 8)));
}

TEST(ImageLists, ChangeLinksHearEveryChange) {
    TImageList list(nullptr, 4, 4);
    TChangeLink link;
    int heard = 0;
    link.OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &list);
        ++heard;
    };
    list.RegisterChanges(&link);
    EXPECT_EQ(link.GetSender(), &list);
    list.Add(Solid(4, 4, clRed).get());
    list.Add(Solid(4, 4, clRed).get());
    list.Replace(0, Solid(4, 4, clBlue).get());
    list.Delete(1);
    list.Clear();
    // Two adds, a replace, a delete and a clear make five. The width change that follows counts as
    // a sixth even though the list is empty by then.
    EXPECT_EQ(heard, 5);
    list.SetWidth(8);
    EXPECT_EQ(heard, 6);

    list.BeginUpdate();
    list.Add(Solid(8, 4, clRed).get());
    list.Add(Solid(8, 4, clRed).get());
    EXPECT_EQ(heard, 6);
    list.EndUpdate();
    EXPECT_EQ(heard, 7) << "one change for the whole update";

    // The list holds two pictures, so index 5 raises. The count is still 7 at the end of the test,
    // which shows that the failed delete announced nothing.
    EXPECT_THROW(list.Delete(5), EListError);
    list.UnRegisterChanges(&link);
    EXPECT_EQ(link.GetSender(), nullptr);
    list.Clear();
    EXPECT_EQ(heard, 7);
}

TEST(ImageLists, LinksAndListsMayGoInEitherOrder) {
    auto link = std::make_unique<TChangeLink>();
    {
        TImageList list(nullptr);
        list.RegisterChanges(link.get());
        auto other = std::make_unique<TChangeLink>();
        list.RegisterChanges(other.get());
        // The link goes while still registered. The Add below would call into freed memory if the
        // list kept its pointer.
        other.reset();  // unregisters itself
        list.Add(Solid(16, 16, clRed).get());
    }
    EXPECT_EQ(link->GetSender(), nullptr) << "the list let go of its clients";
}

TEST(ImageLists, ALinkThatGoesWhileTheListsOwnerIsTornDownIsForgotten) {
    // The owner's teardown marks the list as going before it frees the
    // clients created after the list; each that unregisters is forgotten.
    auto* owner = new TComponent(nullptr);
    auto* list = new TImageList(owner);
    auto link = std::make_unique<TChangeLink>();
    list->RegisterChanges(link.get());
    // Only marks the teardown; the list itself is still alive, so the link can unregister and be
    // freed before FreeObject runs.
    owner->Destroying();
    list->UnRegisterChanges(link.get());
    EXPECT_EQ(link->GetSender(), nullptr);
    link.reset();
    FreeObject(owner);  // the list must not reach the freed link
}

TEST(ImageLists, RemovalNotifiesComponentsThatAsked) {
    TComponent owner(nullptr);
    auto* watcher = new Watcher(&owner);
    // This list has no owner, so the test deletes it itself, while the watcher goes with its
    // owner.
    auto* list = new TImageList(nullptr);
    watcher->FreeNotification(list);
    delete list;
    EXPECT_EQ(watcher->Removed, list);
}

TEST(ImageLists, BitmapPropertyRoundTripsAndRejectsBadData) {
    TImageList list(nullptr, 5, 3);
    list.Add(Solid(5, 3, clRed).get());
    auto masked = Solid(5, 3, clBlue);
    auto mask = Solid(5, 3, clBlack);
    mask->SetPixel(2, 1, clWhite);
    list.Add(masked.get(), mask.get());
    TMemoryStream m;
    list.WriteData(&m);

    TImageList copy(nullptr);
    // Writing leaves the position at the end, so it is put back before reading.
    m.SetPosition(0);
    int heard = 0;
    copy.OnChange = [&](TObject*) { ++heard; };
    copy.ReadData(&m);
    // The size and both pictures arrive as a single change. The copy starts without an explicit
    // size, so the 5 by 3 checked next comes from the stream.
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(copy.GetWidth(), 5);
    EXPECT_EQ(copy.GetHeight(), 3);
    ASSERT_EQ(copy.GetCount(), 2);
    auto b = WhiteBitmap(10, 5);
    copy.Draw(b->GetCanvas(), 0, 0, 1);
    EXPECT_EQ(CountColor(*b, clBlue), 14);
    EXPECT_EQ(b->GetPixel(2, 1), clWhite);

    const std::vector<uint8_t> good(m.Memory(), m.Memory() + m.GetSize());
    struct Case {
        const char* What;
        size_t At;
        uint8_t Value;
        size_t Keep;  // bytes kept (0: all)
    } cases[] = {{"magic", 0, 'X', 0},        {"version", 4, 9, 0},     {"width", 8, 0, 0},
                 {"huge count", 19, 0x40, 0}, {"picture length", 23, 0x7F, 0}, {"PNG bytes", 30, 0, 0},
                 {"truncated", 0, 0, 40}};
    // Each case spoils one byte of a fresh copy or, when Keep is not zero, cuts the data to that
    // many bytes. The list must still have its two pictures and its width of 5 afterwards, so a
    // failed read may not leave it half changed.
    for (const Case& k : cases) {
        std::vector<uint8_t> bad = good;
        if (k.Keep) bad.resize(k.Keep);
        else bad[k.At] = k.Value;
        TMemoryStream s;
        s.WriteBuffer(bad.data(), int32_t(bad.size()));
        s.SetPosition(0);
        EXPECT_THROW(copy.ReadData(&s), EReadError) << k.What;
        EXPECT_EQ(copy.GetCount(), 2) << k.What;
        EXPECT_EQ(copy.GetWidth(), 5) << k.What;
    }
}

TEST(ImageLists, GetBitmapAndAssign) {
    TImageList list(nullptr, 4, 4);
    list.Add(Solid(2, 2, clRed).get());
    TBitmap out;
    // The brush colour shows wherever the picture is transparent: (3, 3) lies outside the 2 by 2
    // red source and comes out yellow.
    out.GetCanvas()->GetBrush()->SetColor(clYellow);
    list.GetBitmap(0, &out);
    EXPECT_EQ(out.GetWidth(), 4);
    EXPECT_EQ(out.GetPixel(0, 0), clRed);
    EXPECT_EQ(out.GetPixel(3, 3), clYellow);
    TImageList copy(nullptr);
    copy.Assign(&list);
    EXPECT_EQ(copy.GetCount(), 1);
    EXPECT_EQ(copy.GetWidth(), 4);
}
