// Importing 10,000 vCards against libical's versit parser reading the same
// file alone (the mapping should cost no more than the parse), and the export.
#include "qxcontactstable.h"

#include <libical/vcc.h>
#include <libical/vobject.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// 10,000 cards in the shape address books export (3.0, with TYPE lists,
// an address, an organisation, a folded note), every tenth in 2.1 with
// quoted-printable and a small photo.
std::string TenThousandCards() {
    std::string s;
    char buf[1024];
    for (int i = 0; i < 10000; ++i) {
        if (i % 10 == 0) {
            snprintf(buf, sizeof buf,
                     "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller %d;J=C3=B6rg;;;\r\n"
                     "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=B6rg M=C3=BCller %d\r\n"
                     "TEL;CELL;PREF:+49 170 %07d\r\nEMAIL;INTERNET;HOME:j%d@example.de\r\n"
                     "PHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n /9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8UHRofHh0a\r\n\r\n"
                     "END:VCARD\r\n",
                     i, i, i, i);
        } else {
            snprintf(buf, sizeof buf,
                     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith %d;Anna;;Dr.;\r\nFN:Anna Smith %d\r\nORG:Acme\\, Inc.;Sales\r\n"
                     "TITLE:Manager\r\nitem1.EMAIL;type=INTERNET;type=pref:anna%d@acme.com\r\n"
                     "TEL;type=CELL;type=VOICE;type=pref:+1 555 %07d\r\nTEL;TYPE=WORK,FAX:+1 555 0101\r\n"
                     "item2.ADR;type=HOME;type=pref:;;%d Main St;Springfield;IL;62701;USA\r\n"
                     "NOTE:A note long enough to be folded by the program that wrote the card, as t\r\n hey are\r\n"
                     "X-SKYPE:anna.smith.%d\r\nEND:VCARD\r\n",
                     i, i, i, i, i, i);
        }
        s += buf;
    }
    return s;
}

const std::string& Cards() {
    static const std::string s = TenThousandCards();
    return s;
}

// The file cut into pieces of whole cards: the parser reads nothing of a
// text much over 96 KB, so it is fed pieces of at most 64 KB.
const std::vector<std::string>& Pieces() {
    static const std::vector<std::string> pieces = [] {
        std::vector<std::string> out(1);
        const std::string& s = Cards();
        for (size_t b = 0; b < s.size();) {
            size_t e = s.find("END:VCARD\r\n", b) + 11;
            if (out.back().size() + (e - b) > 65536) out.emplace_back();
            out.back().append(s, b, e - b);
            b = e;
        }
        return out;
    }();
    return pieces;
}

// The library alone: the parse, then a walk over every card's properties and
// their values, so that both sides touch what they read.
void BM_VersitParse10kCards(benchmark::State& State) {
    for (auto _ : State) {
        size_t n = 0, cards = 0;
        for (const std::string& piece : Pieces()) {
            VObject* list = Parse_MIME(piece.data(), static_cast<unsigned long>(piece.size()));
            for (VObject* card = list; card; card = nextVObjectInList(card)) {
                ++cards;
                VObjectIterator it;
                initPropIterator(&it, card);
                while (moreIteration(&it)) {
                    VObject* p = nextVObject(&it);
                    if (vObjectValueType(p) == VCVT_USTRINGZ) n += uStrLen(vObjectUStringZValue(p));
                    ++n;
                }
            }
            if (list) cleanVObjects(list);
        }
        benchmark::DoNotOptimize(n);
        State.counters["cards"] = double(cards);
    }
}
BENCHMARK(BM_VersitParse10kCards)->Unit(benchmark::kMillisecond);

void BM_ContactsImport10kCards(benchmark::State& State) {
    for (auto _ : State) {
        TQXContactsTable* table = new TQXContactsTable(nullptr);
        TMemoryStream s;
        s.WriteBuffer(Cards().data(), int32_t(Cards().size()));
        s.SetPosition(0);
        State.counters["cards"] = table->LoadFromVCardStream(&s);
        State.PauseTiming();
        FreeObject(table);
        State.ResumeTiming();
    }
}
BENCHMARK(BM_ContactsImport10kCards)->Unit(benchmark::kMillisecond);

void BM_ContactsExport10kCards(benchmark::State& State) {
    TQXContactsTable* table = new TQXContactsTable(nullptr);
    TMemoryStream in;
    in.WriteBuffer(Cards().data(), int32_t(Cards().size()));
    in.SetPosition(0);
    table->LoadFromVCardStream(&in);
    for (auto _ : State) {
        TMemoryStream out;
        table->SaveToVCardStream(&out, 4);
        benchmark::DoNotOptimize(out.GetSize());
    }
    FreeObject(table);
}
BENCHMARK(BM_ContactsExport10kCards)->Unit(benchmark::kMillisecond);

}  // namespace
