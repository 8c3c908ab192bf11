// A group bar's fields held in plain structures, written and read with
// QDataStream: the baseline the bar's own stream copies are measured against.
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QString>

#include <vector>

// The same fields held in plain structures, written and read with QDataStream.
struct TPlainItem {
    // One item of this shape takes 57 bytes in the stream when its caption is "Item caption 0": 24
    // for the five integers and the null Hint, 32 for the caption (4 of length, 14 UTF-16
    // characters) and 1 for the bool.
    qint32 ImageIndex = -1, OverImageIndex = -1, Data = 0, Tag = 0;
    QString Caption, Hint;
    bool ShowHint = false;
};
struct TPlainGroup {
    QString Caption, Hint;
    qint32 Data = 0, EndColor = 0, Color = 0, StartColor = 0, CaptionColor = 0, Tag = 0;
    quint8 BitmapEmpty = 1, Style = 0, ImageSize = 1;
    bool FixedBitmap = true, ShowHint = false;
    std::vector<TPlainItem> Items;
};

// Sets captions and image indexes only; the other fields keep their defaults. PlainGroups(2, 3)
// gives "Group 0" and "Group 1", each with items 0 to 2 whose ImageIndex equals their position.
inline std::vector<TPlainGroup> PlainGroups(int Groups, int Items) {
    std::vector<TPlainGroup> groups(static_cast<size_t>(Groups));
    for (int g = 0; g < Groups; ++g) {
        groups[g].Caption = QString("Group %1").arg(g);
        groups[g].Items.resize(static_cast<size_t>(Items));
        for (int i = 0; i < Items; ++i) {
            groups[g].Items[i].Caption = QString("Item caption %1").arg(i);
            groups[g].Items[i].ImageIndex = i;
        }
    }
    return groups;
}

// The stream holds no field names, so the order and width of each value here is the format;
// ReadPlain has to change together with it.
inline void WritePlain(QDataStream& s, const std::vector<TPlainGroup>& groups) {
    s << qint32(100) << qint32(groups.size());
    for (const TPlainGroup& g : groups) {
        s << qint32(100) << g.Caption << g.Data << g.EndColor << g.Color << g.StartColor << g.BitmapEmpty << g.Style
          << g.CaptionColor << g.FixedBitmap << g.Tag << g.ImageSize << g.Hint << g.ShowHint;
        s << qint32(100) << qint32(g.Items.size());
        for (const TPlainItem& i : g.Items)
            s << qint32(100) << i.ImageIndex << i.OverImageIndex << i.Caption << i.Data << i.Tag << i.Hint
              << i.ShowHint;
    }
}

inline void ReadPlain(QDataStream& s, std::vector<TPlainGroup>& groups) {
    qint32 version, count;
    s >> version >> count;
    // Clearing first destroys the previous pass's groups. With resize alone, a second read of the
    // same count would reuse the old strings and item vectors, and the time would leave out
    // building them.
    groups.clear();
    groups.resize(size_t(count));
    for (TPlainGroup& g : groups) {
        s >> version >> g.Caption >> g.Data >> g.EndColor >> g.Color >> g.StartColor >> g.BitmapEmpty >> g.Style >>
            g.CaptionColor >> g.FixedBitmap >> g.Tag >> g.ImageSize >> g.Hint >> g.ShowHint;
        qint32 items;
        s >> version >> items;
        g.Items.resize(size_t(items));
        for (TPlainItem& i : g.Items)
            s >> version >> i.ImageIndex >> i.OverImageIndex >> i.Caption >> i.Data >> i.Tag >> i.Hint >> i.ShowHint;
    }
}

